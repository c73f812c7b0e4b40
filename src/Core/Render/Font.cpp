/*
 * Builds and commits text draw parameters. Commit has the font lay the text out, drawing it only
 * when a context is set, then reports width, height and a bounding box. TransformVertices applies
 * the anchor shift, then the owner's transform, then the context's world transform.
 */
#include "Core/Render/Font.h"

#include "Core/Render/Graphics.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace render {

DrawUntransformedParam<DrawTextParam> Font::MakeTextParam(const std::u16string& text)
{
    DrawTextParam p;
    // Only the address is kept, so the string must outlive the parameter.
    p.text = &text;
    p.font = this;
    return DrawUntransformedParam<DrawTextParam>(p);
}

KVResultEnum DrawTextParam::TransformVertices(void* vertices, const VertexFormatRecord& format, uint32_t count) const
{
    const float w = size[0], h = size[1];
    // With anchorX 1 the box moves left by its whole width, and with 2 by half of it, floored: w =
    // 101 gives dx = -51.
    const float dx = anchorX == 1 ? -w : anchorX == 2 ? std::floor(-w * 0.5f) : 0.0f;
    float dy = 0.0f;
    if (anchorY == 1) dy = -h;
    else if (anchorY == 2) dy = -std::floor(h * 0.5f);
    else if (anchorY == 3 && font) dy = -font->GetBase();
    if (dx != 0.0f || dy != 0.0f) KV_RETURN_IF_FAILED(TranslateVertices(vertices, format, count, dx, dy));
    if (owner) KV_RETURN_IF_FAILED(owner->TransformVertices(vertices, format, count));
    if (context) KV_RETURN_IF_FAILED(context->ApplyWorldTransform(vertices, format, count));
    return KV_OK;
}

KVResultEnum DrawTextParam::Commit(const DrawParam& ownerParam)
{
    if (!font || !text) return KV_FAIL;
    owner = &ownerParam;
    KV_RETURN_IF_FAILED(font->RenderText(context, *this, *text, options, size));
    if (outWidth) *outWidth = size[0];
    if (outHeight) *outHeight = size[1];
    if (outBox) {
        SVertexGeom corners[4] = {{0, 0, 0, 0}, {size[0], 0, 0, 0}, {size[0], size[1], 0, 0}, {0, size[1], 0, 0}};
        KV_RETURN_IF_FAILED(TransformVertices(corners, SVertexGeom::Format(), 4));
        // Bounds start inverted so the first corner sets them, and the extremes of all four
        // transformed corners enclose the box.
        outBox[0] = outBox[1] = FLT_MAX;
        outBox[2] = outBox[3] = -FLT_MAX;
        for (const SVertexGeom& c : corners) {
            outBox[0] = std::min(outBox[0], c.x);
            outBox[1] = std::min(outBox[1], c.y);
            outBox[2] = std::max(outBox[2], c.x);
            outBox[3] = std::max(outBox[3], c.y);
        }
    }
    return KV_OK;
}

} // namespace render
