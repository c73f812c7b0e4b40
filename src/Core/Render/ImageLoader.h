#pragma once
#include "Core/Base/Singletone.h"

#include <memory>
#include <string>

namespace base {
class ImageInfo;
class Stream;
} // namespace base

namespace render {

class ImageData;

// Picks the reader for an image: layered-document entries by their record,
// everything else by file extension.
class ImageLoader : public base::Singletone<ImageLoader> {
public:
    // Null when no reader handles the extension. A reader that failed yields
    // data that is not valid, which texture creation rejects.
    std::unique_ptr<ImageData> Load(base::Stream& stream, const std::u16string& extension,
                                    const base::ImageInfo* info);
};

} // namespace render
