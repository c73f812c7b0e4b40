#pragma once
#include <cstdint>
#include <string>

namespace base {
class Stream;
}

namespace file {

class FileContainer;

// Result of a successful lookup in a container. The caller owns it.
class FileInfo {
public:
    FileInfo(std::u16string name, std::u16string path, FileContainer* container, uint8_t isArchive);
    virtual ~FileInfo() = default;

    // The container's OpenStream of `path`; the caller owns the stream (null on failure).
    base::Stream* Open() const;

    std::u16string name;          // file-name part of the asked path, without an appended extension
    std::u16string path;          // path inside the container, with the matched extension appended
    FileContainer* container;     // non-owning
    uint8_t isArchive;
};

} // namespace file
