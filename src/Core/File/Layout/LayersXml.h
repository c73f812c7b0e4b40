#pragma once
#include "Core/Base/ImageInfo.h"

#include <string_view>
#include <vector>

namespace file {

// Reads the entries of a "layers.xml" document in file order. Rectangles are
// scaled by `layoutScale` (truncated to whole pixels) and then by
// `contentScale`; atlas file names are prefixed with `rootPath`. A "Layer"
// without a name ends the list; malformed XML yields no entries.
std::vector<base::ImageInfo> ParseLayersXml(std::string_view text, float layoutScale, float contentScale,
                                            const std::u16string& rootPath);

} // namespace file
