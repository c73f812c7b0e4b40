#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace base {
class Stream;
class StreamCreator;
} // namespace base

namespace file {

class Archiver;
class FileInfo;

// Abstract root of every container.
class Container {
public:
    virtual ~Container() = default;
};

// The full container interface: answers whether a path exists, lists folders
// and hands out streams. The public operations resolve the file manager's
// mounts first, then call the implementation slots (Do*) of this container or
// of the pack that serves the mounted prefix.
class FileContainer : public Container {
public:
    explicit FileContainer(uint8_t isArchive = 0);
    ~FileContainer() override;

    // Extensions include their dot (".png"); `extensions` may be null with a count of 0.
    virtual FileInfo* GetFileInfo(const std::u16string& path, const char16_t* const* extensions = nullptr,
                                  int count = 0, int* outIndex = nullptr);
    virtual base::Stream* OpenStream(const std::u16string& path) = 0;
    virtual base::StreamCreator* CreateStreamCreator(const std::u16string& path) = 0;
    virtual std::u16string GetRootPath() const;
    virtual int32_t GetFiles(const std::u16string& folder, bool recursive, std::vector<std::u16string>& out,
                             bool relative);
    virtual int32_t GetDirectories(const std::u16string& folder, std::vector<std::u16string>& out, bool relative);
    virtual bool FileExists(const std::u16string& path, const char16_t* const* extensions = nullptr, int count = 0,
                            int* outIndex = nullptr);
    virtual bool DirectoryExists(const std::u16string& path);

    uint8_t IsArchive() const { return mIsArchive; }

    // Forgets the packs opened through mounts, so that the next lookup reads
    // their directories again (after a pack has been rebuilt).
    void DropPackCache();
    // What is wrong with the pack mounted at `prefix` ("is not a pack (bad
    // magic)", ...); empty when it reads whole or nothing is mounted there.
    std::u16string MountedPackDamage(const std::u16string& prefix);

protected:
    virtual int32_t DoGetFiles(const std::u16string& outputPrefix, const std::u16string& searchBase,
                               const std::u16string& subFolder, bool recursive, std::vector<std::u16string>& out,
                               bool relative) = 0;
    virtual int32_t DoGetDirectories(const std::u16string& outputPrefix, const std::u16string& searchBase,
                                     const std::u16string& subFolder, std::vector<std::u16string>& out,
                                     bool relative) = 0;
    virtual bool DoFileExists(const std::u16string& path, const char16_t* const* extensions, int count,
                              int* outIndex) = 0;
    virtual bool DoDirectoryExists(const std::u16string& path) = 0;

    // The pack that answers for `path` under a mounted prefix, with the
    // remainder of the path; null when no mount applies.
    Archiver* ResolveMount(const std::u16string& path, std::u16string& remainder);

private:
    uint8_t mIsArchive;
    std::unique_ptr<std::map<std::u16string, std::unique_ptr<Archiver>>> mPackCache;
};

} // namespace file
