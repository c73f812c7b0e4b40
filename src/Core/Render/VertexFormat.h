#pragma once
#include <cstdint>
#include <vector>

namespace render {

enum VertexUsage : uint32_t {
    UsagePositionXYZ = 0,
    UsagePositionXYZW = 1,
    UsageNormal = 2,
    UsageDiffuse = 3,
    UsageSpecular = 4,
    UsageTexCoord = 5,
};

struct VertexElement {
    const char* name;
    uint32_t offset;
    uint32_t size;
    uint32_t usage;
};

// One registered vertex layout. `index` is the registration order and is what
// the command buffer records; the caches are sized by the two capacities.
struct VertexFormatRecord {
    uint32_t index;
    uint32_t mainCapacity;
    uint32_t chunkCapacity;
    uint32_t stride;
    std::vector<VertexElement> elements;
    const VertexElement* position; // element with a position usage
    const VertexElement* texCoord; // null when the format has none

    const VertexElement* Find(uint32_t usage) const;
};

// Pre-transformed sprite vertex: the position goes through "Proj".
struct SVertex2D {
    float x, y, z, w;
    uint32_t diffuse;  // ARGB
    uint32_t specular; // ARGB; the tint shader reads (t, 255 - t) from green and blue
    float u, v;
    static const VertexFormatRecord& Format();
};

struct SVertexGeom {
    float x, y, z;
    uint32_t diffuse;
    static const VertexFormatRecord& Format();
};

struct SVertexRT {
    float x, y, z, w;
    float u, v;
    static const VertexFormatRecord& Format();
};

static_assert(sizeof(SVertex2D) == 32 && sizeof(SVertexGeom) == 16 && sizeof(SVertexRT) == 24);

// Every registered format in registration order.
const std::vector<const VertexFormatRecord*>& VertexFormats();

// (a, r, g, b) in [0, 1] packed as 32-bit ARGB, each channel (int)(c × 255).
inline uint32_t PackColour(float r, float g, float b, float a)
{
    return (static_cast<uint32_t>(static_cast<int>(a * 255.0f)) << 24) |
           ((static_cast<uint32_t>(static_cast<int>(r * 255.0f)) << 16) & 0xFFFFFF) |
           ((static_cast<uint32_t>(static_cast<int>(g * 255.0f)) << 8) & 0xFFFF) |
           (static_cast<uint32_t>(static_cast<int>(b * 255.0f)) & 0xFF);
}

} // namespace render
