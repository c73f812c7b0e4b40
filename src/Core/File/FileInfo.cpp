/*
 * Holds the result of a container lookup and opens it by asking that container for a stream of the
 * stored path.
 */
#include "Core/File/FileInfo.h"

#include "Core/File/FileContainer.h"

namespace file {

FileInfo::FileInfo(std::u16string name_, std::u16string path_, FileContainer* container_, uint8_t isArchive_)
    : name(std::move(name_)), path(std::move(path_)), container(container_), isArchive(isArchive_)
{
}

base::Stream* FileInfo::Open() const
{
    return container ? container->OpenStream(path) : nullptr;
}

} // namespace file
