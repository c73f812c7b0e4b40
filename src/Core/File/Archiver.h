#pragma once
#include "Core/File/FileContainer.h"

#include <cstdint>
#include <map>
#include <string>

namespace base {
class Stream;
}

namespace file {

// A pack file as a read-only container. The directory is read once, at
// construction; every stream handed out opens its own handle on the pack and
// is a window into it.
//
// Format (little-endian): u32 magic length (6), "kvpack", u32 entry count,
// the entries in ascending name order (u32 name length in UTF-16 units, the
// name in UTF-16LE, u32 size, u32 absolute offset, u8 and u32 reserved), then
// the files' bytes back to back in the same order.
class Archiver : public FileContainer {
public:
    struct Entry {
        uint32_t size = 0;
        uint32_t offset = 0;
        uint8_t reservedByte = 0;
        uint32_t reservedWord = 0;
    };
    using Entries = std::map<std::u16string, Entry>;

    static constexpr char kMagic[] = "kvpack";
    static constexpr uint32_t kMagicLength = 6;
    // Streams seek with a signed 32-bit offset, so no byte of a pack may lie
    // beyond this: the builder refuses larger packs, the reader such entries.
    static constexpr uint64_t kMaxPackSize = 0x7FFFFFFF;

    // Reads the directory of `packPath`. A damaged directory keeps the
    // entries read before the damage (none when the magic is wrong).
    Archiver(std::u16string prefix, std::u16string packPath, FileContainer* parent);
    // An archiver with no pack behind it, filled by the pack builder.
    Archiver() : FileContainer(1) {}

    base::Stream* OpenStream(const std::u16string& name) override;
    base::StreamCreator* CreateStreamCreator(const std::u16string& name) override;
    std::u16string GetRootPath() const override;

    const Entries& GetEntries() const { return mEntries; }
    Entries& GetEntries() { return mEntries; }
    const std::u16string& GetPackPath() const { return mPackPath; }
    // What was wrong with the pack's directory; empty when it read cleanly.
    const std::u16string& GetDamage() const { return mDamage; }

    // The whole directory in one write: 0 success, 1 on a short write.
    int32_t WriteDirectory(base::Stream& stream) const;
    // Offset of the first file's bytes.
    uint64_t DirectorySize() const;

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
    void ReadDirectory();
    const Entry* Find(const std::u16string& name) const;

    FileContainer* mParent = nullptr;
    std::u16string mPrefix;
    std::u16string mPackPath;
    Entries mEntries;
    std::u16string mDamage;
};

} // namespace file
