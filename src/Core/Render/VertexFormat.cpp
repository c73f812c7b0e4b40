/*
 * Holds the three vertex layouts in one function-local static table that is built on first use.
 * Each record stores element offsets, stride and cache capacities, and Finish resolves its
 * position and texture-coordinate pointers.
 */
#include "Core/Render/VertexFormat.h"

#include <cstddef>

namespace render {

// Returns the first element with the given usage, or null when there is none.
const VertexElement* VertexFormatRecord::Find(uint32_t usage) const
{
    for (const VertexElement& e : elements)
        if (e.usage == usage) return &e;
    return nullptr;
}

namespace {

VertexFormatRecord MakeRecord(uint32_t index, uint32_t mainCapacity, uint32_t chunkCapacity, uint32_t stride,
                              std::vector<VertexElement> elements)
{
    VertexFormatRecord r{index, mainCapacity, chunkCapacity, stride, std::move(elements), nullptr, nullptr};
    return r;
}

void Finish(VertexFormatRecord& r)
{
    // XYZW is tried before XYZ. The sprite and render-target formats resolve to XYZW, and the
    // geometry format to XYZ.
    r.position = r.Find(UsagePositionXYZW);
    if (!r.position) r.position = r.Find(UsagePositionXYZ);
    r.texCoord = r.Find(UsageTexCoord);
}

struct Table {
    VertexFormatRecord sprite, geom, rt;
    std::vector<const VertexFormatRecord*> all;

    // The offsets follow the struct layouts: for sprites, position at 0, diffuse at 16, specular
    // at 20 and UV at 24, within the 32-byte stride.
    Table()
        : sprite(MakeRecord(0, 40960, 10240, sizeof(SVertex2D),
                            {{"pos", 0, 16, UsagePositionXYZW},
                             {"diff", 16, 4, UsageDiffuse},
                             {"specular", 20, 4, UsageSpecular},
                             {"tutv", 24, 8, UsageTexCoord}})),
          geom(MakeRecord(1, 5120, 1024, sizeof(SVertexGeom), {{"pos", 0, 12, UsagePositionXYZ}, {"diff", 12, 4, UsageDiffuse}})),
          rt(MakeRecord(2, 0, 0, sizeof(SVertexRT), {{"pos", 0, 16, UsagePositionXYZW}, {"tutv", 16, 8, UsageTexCoord}}))
    {
        // Finish runs once the records sit in the table, so their pointers point into the table's
        // own element vectors, which live as long as the table.
        Finish(sprite);
        Finish(geom);
        Finish(rt);
        // The list keeps index order, so a record's position in it equals its index.
        all = {&sprite, &geom, &rt};
    }
};

Table& GetTable()
{
    static Table table;
    return table;
}

} // namespace

const VertexFormatRecord& SVertex2D::Format() { return GetTable().sprite; }
const VertexFormatRecord& SVertexGeom::Format() { return GetTable().geom; }
const VertexFormatRecord& SVertexRT::Format() { return GetTable().rt; }
const std::vector<const VertexFormatRecord*>& VertexFormats() { return GetTable().all; }

} // namespace render
