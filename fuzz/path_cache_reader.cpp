// Feeds arbitrary bytes to the path cache reader. The first byte chooses how
// many links the level has; the rest is the cache file. A damaged cache must
// be rejected without allocating beyond the file or reading outside it, and
// an accepted one must hold only lanes of existing links.
#include "TD/Battle/TDPathGeometry.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const size_t links = data[0] % 16;
    TDPathGeometry geometry;
    if (!geometry.ReadCache(data + 1, size - 1, links)) {
        if (!geometry.Records().empty()) std::abort();
        return 0;
    }
    for (const TDPathGeometry::Record& record : geometry.Records()) {
        if (record.linkIndex < 0 || static_cast<size_t>(record.linkIndex) >= links) std::abort();
        for (const auto& [offset, lane] : record.lanes) {
            const TDPolyline* found = geometry.Find(record.linkIndex, offset);
            if (!found) std::abort();
            for (const TDPathSample& sample : lane) TDPathGraph::Interpolate(lane, sample.x);
        }
    }
    return 0;
}
