#pragma once
#include "Core/File/FileContainer.h"

#include <set>
#include <sys/types.h>
#include <utility>

namespace file {

// Disk implementation of the container interface over POSIX calls.
class FileManagerPosix : public FileContainer {
public:
    FileManagerPosix();
    ~FileManagerPosix() override;

    base::Stream* OpenStream(const std::u16string& path) override;
    base::StreamCreator* CreateStreamCreator(const std::u16string& path) override;

    int32_t SetCurrentDirectory(const std::u16string& path);
    int32_t CreateDirectory(const std::u16string& path);
    int32_t DeleteFile(const std::u16string& path);

    // GetFiles on the disk alone: mounted packs are not consulted. The pack
    // builder lists the loose files with it while the old pack still exists.
    int32_t GetDiskFiles(const std::u16string& folder, bool recursive, std::vector<std::u16string>& out,
                         bool relative);

protected:
    int32_t DoGetFiles(const std::u16string& outputPrefix, const std::u16string& searchBase,
                       const std::u16string& subFolder, bool recursive, std::vector<std::u16string>& out,
                       bool relative) override;
    int32_t DoGetDirectories(const std::u16string& outputPrefix, const std::u16string& searchBase,
                             const std::u16string& subFolder, std::vector<std::u16string>& out,
                             bool relative) override;
    bool DoFileExists(const std::u16string& path, const char16_t* const* extensions, int count,
                      int* outIndex) override;
    bool DoDirectoryExists(const std::u16string& path) override;

private:
    void ListFiles(const std::u16string& outputPrefix, const std::u16string& searchBase,
                   const std::u16string& subFolder, bool recursive, std::vector<std::u16string>& out, bool relative,
                   std::set<std::pair<dev_t, ino_t>>& visited);
};

} // namespace file
