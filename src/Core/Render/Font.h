#pragma once
#include "Core/Render/DrawParam.h"
#include "Core/Render/TextOptions.h"
#include "Core/Resource/Resource.h"

#include <string>

namespace render {

class Graphics;

// A text face as a resource: metrics plus layout and drawing of strings.
class Font : public resource::Resource {
public:
    virtual float GetBase() const { return mBase; }
    virtual float GetDescent() const { return mSize - mBase; }
    virtual float GetSize() const { return mSize; }
    virtual float GetLineAdvance() const { return mSize + mLeading; }
    virtual float GetLeading() const { return mLeading; }
    // Lays the text out; draws it when `param` has a context; writes the box size to `outSize`.
    virtual KVResultEnum RenderText(Graphics* context, const DrawTextParam& param, const std::u16string& text,
                                    const TextOptions& options, float* outSize) = 0;
    virtual bool HasGlyph(char16_t c) const = 0;

    // A parameter without a context: committing it only measures.
    DrawUntransformedParam<DrawTextParam> MakeTextParam(const std::u16string& text);

protected:
    float mBase = 0;
    float mSize = 0;
    float mLeading = 0;
};

} // namespace render
