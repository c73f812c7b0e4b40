#pragma once
#include "Core/Base/Singletone.h"
#include "Core/File/FileContainer.h"

namespace file {

// Container rooted at the per-user writable folder. Every operation prefixes
// the path with the root and forwards to the file manager.
class UserDataFileContainerPosix : public FileContainer {
public:
    base::Stream* OpenStream(const std::u16string& path) override;
    base::StreamCreator* CreateStreamCreator(const std::u16string& path) override;
    std::u16string GetRootPath() const override { return mRootPath; }

    // Stores the folder (with a trailing "/") and creates it with its parents.
    int32_t SetRoot(const std::u16string& path);

    FileInfo* GetFileInfo(const std::u16string& path, const char16_t* const* extensions = nullptr, int count = 0,
                          int* outIndex = nullptr) override;
    int32_t GetFiles(const std::u16string& folder, bool recursive, std::vector<std::u16string>& out,
                     bool relative) override;
    int32_t GetDirectories(const std::u16string& folder, std::vector<std::u16string>& out, bool relative) override;
    bool FileExists(const std::u16string& path, const char16_t* const* extensions = nullptr, int count = 0,
                    int* outIndex = nullptr) override;
    bool DirectoryExists(const std::u16string& path) override;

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
    std::u16string mRootPath;
};

class UserDataFileContainer : public UserDataFileContainerPosix, public base::Singletone<UserDataFileContainer> {
public:
    // Every operation forwards to the file manager, which must outlive it.
    std::vector<std::type_index> GetDependencies() const override;
};

} // namespace file
