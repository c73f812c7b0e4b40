#pragma once
#include <cstdint>

namespace render {

class Buffer;
class Shader;
class Texture;

// The complete pipeline state one draw needs. The first five fields (target,
// scales, offsets) are the view prefix.
struct RenderStateBlock {
    Texture* target = nullptr; // null: the back buffer
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    Shader* shader = nullptr;
    Buffer* vertexBuffer = nullptr;
    Buffer* indexBuffer = nullptr;
    int32_t blendMode = 0;
    uint8_t scissorEnabled = 0;
    float scissorRect[4] = {0, 0, 0, 0}; // logical x, y, width, height
    uint8_t depthEnabled = 0;
    uint8_t depthWrite = 1;

    bool SameView(const RenderStateBlock& o) const
    {
        return target == o.target && scaleX == o.scaleX && scaleY == o.scaleY && offsetX == o.offsetX &&
               offsetY == o.offsetY;
    }
    bool SameScissorRect(const RenderStateBlock& o) const
    {
        return scissorRect[0] == o.scissorRect[0] && scissorRect[1] == o.scissorRect[1] &&
               scissorRect[2] == o.scissorRect[2] && scissorRect[3] == o.scissorRect[3];
    }
    bool operator==(const RenderStateBlock& o) const
    {
        return SameView(o) && shader == o.shader && vertexBuffer == o.vertexBuffer && indexBuffer == o.indexBuffer &&
               blendMode == o.blendMode && scissorEnabled == o.scissorEnabled && SameScissorRect(o) &&
               depthEnabled == o.depthEnabled && depthWrite == o.depthWrite;
    }
};

} // namespace render
