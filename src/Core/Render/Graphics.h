#pragma once
#include "Core/Render/DrawParam.h"
#include "Core/Render/Matrix4.h"
#include "Core/Render/RenderStateBlock.h"
#include "Core/Render/VertexFormat.h"

#include <string>

namespace render {

class Buffer;
class Font;
class Render;
class Shader;
class ShaderTextured;
class Texture;

// A run of sprite quads: 4 vertices per quad from the frame cache, starting
// on a multiple of four so that the renderer's static quad indices apply.
struct QuadBatch {
    SVertex2D* vertices = nullptr;
    uint32_t count = 0;
    uint32_t firstVertex = 0;
    uint32_t firstIndex = 0;
    Buffer* vertexBuffer = nullptr;
    Buffer* indexBuffer = nullptr;
};

// The drawing context: current colour, blend mode, shader mode, tint, clip
// rectangle and world transform, and one call per kind of drawing. Each call
// returns a draw parameter that commits the drawing when it is destroyed.
class Graphics {
public:
    enum ShaderMode : uint8_t { ShaderCustom = 0, ShaderTexturedMult = 1, ShaderTexturedTint = 2 };
    // Quads per allocation: an overflow chunk of the sprite vertex cache holds
    // them, so a full main buffer never makes a drawing fail; it moves on to a chunk.
    static constexpr uint32_t kMaxQuadsPerBatch = 2048;

    // The screen.
    explicit Graphics(Render* render);
    // A render target; outside a frame the context brackets its own frame and
    // executes it when finished.
    Graphics(Render* render, Texture* target);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    void SetColour(float r, float g, float b, float a);
    void SetTint(float t) { mTint = t; }
    void SetShaderMode(int mode);
    // Shader mode 0 with `shader`; null restores the textured-multiply shader.
    void SetCustomShader(ShaderTextured* shader);
    void SetBlendMode(int32_t mode);
    void SetClipRect(float x, float y, float width, float height);
    void ClearClipRect();
    void SetWorldTransform(const AffineTransform2D* transform) { mWorldTransform = transform; }
    void SetFont(Font* font) { mFont = font; }
    KVResultEnum Clear(uint32_t flags, const float colour[4], float depth = 1.0f, uint32_t stencil = 0);
    // Finishes a context that began its own frame (EndFrame and Execute); idempotent.
    KVResultEnum Finish();

    DrawUntransformedParam<DrawImageParam> DrawImage(const Image& image);
    DrawTransform2DParam<DrawImageParam> DrawImageInRect(const Image& image, float x, float y, float width,
                                                         float height);
    DrawTransform2DParam<DrawImageParam> DrawImagePart(const Image& image, const float src[4], float x, float y,
                                                       float width, float height);
    DrawUntransformedParam<DrawCustomParam> DrawLine(float x0, float y0, float x1, float y1);
    DrawUntransformedParam<DrawCustomParam> FillRect(float x, float y, float width, float height);
    DrawUntransformedParam<DrawTextParam> DrawText(const std::u16string& text);
    DrawUntransformedParam<DrawTextParam> DrawText(const std::u16string& text, float wrapWidth, float indent,
                                                   uint32_t align, bool justifyLetters);
    DrawUntransformedParam<DrawParticlesParam> DrawParticles(ParticleDrawable* system);

    // Building blocks for payloads (text, particles): allocate up to
    // min(wanted, kMaxQuadsPerBatch) quads, then submit them once their
    // positions are final (the pixel-centre adjustment is applied here).
    // `opaque`: every texel the quads show has full alpha; alpha blending
    // then draws them without blending, for the same pixels.
    KVResultEnum AllocateQuads(uint32_t wanted, QuadBatch& out);
    KVResultEnum SubmitQuads(const QuadBatch& batch, Texture* texture, bool opaque = false);
    // Applies the world transform (when set) to positions.
    KVResultEnum ApplyWorldTransform(void* vertices, const VertexFormatRecord& format, uint32_t count) const;
    // Whether every quad (positions in logical pixels, before the pixel-centre
    // adjustment) is axis-aligned at whole pixels and covers exactly one
    // texel of `texture` per pixel.
    static bool QuadsArePixelExact(const SVertex2D* vertices, uint32_t quads, const Texture* texture);
    // Subtracts half a pixel from x and y and sets z to 0.
    static void PixelCentreAdjust(void* vertices, const VertexFormatRecord& format, uint32_t count);
    // The same for sprite vertices, without looking their layout up (once per sprite).
    static void PixelCentreAdjust(SVertex2D* vertices, uint32_t count);

    Render* GetRender() const { return mRender; }
    Texture* GetTarget() const { return mState.target; }
    const RenderStateBlock& State() const { return mState; }
    Font* GetFont() const { return mFont; }
    ShaderTextured* GetTexturedShader() const { return mTexturedShader; }
    Shader* GetGeomShader() const { return mGeomShader; }
    int GetShaderMode() const { return mShaderMode; }
    uint32_t PackedColour() const;
    uint32_t PackedTint() const;
    float Tint() const { return mTint; }
    const float* Colour() const { return mColour; }
    const AffineTransform2D* WorldTransform() const { return mWorldTransform; }
    const math::Matrix4* Projection() const;

    // Hands the state (with this shader and buffers) to the renderer.
    void HandOverState(Shader* shader, Buffer* vertexBuffer, Buffer* indexBuffer);

private:
    // The program for quads of `texture`; `white`: every vertex at full colour.
    ShaderTextured* QuadShader(const Texture* texture, bool white) const;
    // Whether handing quads over with these would change nothing: the
    // renderer's pending state and the program's texture are still what this
    // context last handed over.
    bool IsHandedOver(const ShaderTextured* shader, const Texture* texture, bool exact, int32_t blendMode,
                      const QuadBatch& batch) const;

    Render* mRender;
    Shader* mGeomShader;
    ShaderTextured* mTexturedShader;
    RenderStateBlock mState;
    bool mStateDirty = true;    // mState differs from what was last handed over
    uint32_t mHandedSerial = 0; // the renderer's pending-state serial after that hand-over
    int32_t mHandedBlend = -1;  // the blend mode handed over (opaque quads may draw without blending)
    Font* mFont = nullptr;
    int mShaderMode = ShaderTexturedMult;
    float mColour[4] = {1, 1, 1, 1};
    float mTint = 0;
    const AffineTransform2D* mWorldTransform = nullptr;
    bool mExecuteOnFinish = false;
};

} // namespace render
