#include "Core/File/PackBuilder.h"

#include "Core/Base/FileStream.h"
#include "Core/Base/Log.h"
#include "Core/Base/StringConvert.h"
#include "Core/File/Archiver.h"
#include "Core/File/FileManager.h"
#include "Core/File/Path.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace file {

namespace {

constexpr uint32_t kCopyChunk = 1024 * 1024;

std::u16string Number(uint64_t value)
{
    return base::ConvertToWide(std::to_string(value));
}

// Deletes the temporary pack unless the build got as far as renaming it.
class TemporaryFile {
public:
    explicit TemporaryFile(std::u16string path) : mPath(std::move(path)) {}
    ~TemporaryFile()
    {
        if (!mKept) FileManager::Instance().DeleteFile(mPath);
    }
    void Keep() { mKept = true; }
    const std::u16string& Path() const { return mPath; }

private:
    std::u16string mPath;
    bool mKept = false;
};

} // namespace

int32_t PackBuilder::Fail(const std::u16string& message)
{
    KV_LOG(u"pack build failed: %s\n") << message;
    if (mErrorSink) mErrorSink(message);
    return 1;
}

int32_t PackBuilder::BuildPack(const std::u16string& prefix, const std::u16string& packPath)
{
    FileManager& manager = FileManager::Instance();
    const std::u16string tempPath = packPath + u".tmp";
    mPackSize = 0;

    // The old pack stays until the new one is complete, so the loose files are
    // listed from the disk directly rather than through the mount.
    std::vector<std::u16string> names;
    manager.GetDiskFiles(prefix, true, names, true);
    const std::u16string folder = NormalizeDirectoryPath(prefix);

    Archiver pack;
    for (const std::u16string& name : names) {
        const std::u16string path = folder + name;
        if (path == packPath || path == tempPath) continue; // a pack never holds itself
        std::unique_ptr<base::Stream> source(manager.OpenStream(path));
        if (!source) return Fail(u"cannot open " + path);
        Archiver::Entry entry;
        entry.size = source->GetSize();
        pack.GetEntries().emplace(name, entry);
    }

    uint64_t offset = pack.DirectorySize();
    for (auto& [name, entry] : pack.GetEntries()) {
        if (offset + entry.size > Archiver::kMaxPackSize)
            return Fail(packPath + u" would exceed " + Number(Archiver::kMaxPackSize) + u" bytes at " + folder + name);
        entry.offset = static_cast<uint32_t>(offset);
        offset += entry.size;
    }

    TemporaryFile temp(tempPath);
    base::FileStream out;
    if (out.Open(temp.Path(), FileHandlePosix::ModeWrite, FileHandlePosix::CreateAlways) != 0)
        return Fail(u"cannot create " + temp.Path());
    if (pack.WriteDirectory(out) != 0) return Fail(u"cannot write the directory of " + temp.Path());

    std::vector<uint8_t> buffer;
    const auto total = static_cast<uint32_t>(pack.GetEntries().size());
    uint32_t index = 0;
    for (const auto& [name, entry] : pack.GetEntries()) {
        if (mProgress) mProgress(index++, total, name);
        const std::u16string path = folder + name;
        std::unique_ptr<base::Stream> source(manager.OpenStream(path));
        if (!source) return Fail(u"cannot open " + path);
        uint32_t left = entry.size;
        while (left > 0) {
            const uint32_t want = std::min(left, kCopyChunk);
            buffer.resize(want);
            // A source that yields less than it announced (a file shrinking
            // while the pack is built, a read error) would misplace every
            // later entry: stop rather than write a pack with wrong offsets.
            if (source->Read(buffer.data(), want) != want)
                return Fail(path + u" yields fewer bytes than its size " + Number(entry.size));
            if (out.Write(buffer.data(), want) != want) return Fail(u"cannot write to " + temp.Path());
            left -= want;
        }
    }
    if (out.SyncAndClose() != 0) return Fail(u"cannot finish writing " + temp.Path());
    if (std::rename(base::ConvertToNarrow(temp.Path()).c_str(), base::ConvertToNarrow(packPath).c_str()) != 0)
        return Fail(u"cannot replace " + packPath);
    temp.Keep();
    mPackSize = offset;
    // Archivers opened on the old pack hold its offsets.
    manager.DropPackCache();
    return 0;
}

int32_t PackBuilder::BuildMountedPacks()
{
    // A copy: building never changes the table, but callbacks might.
    const auto mounts = FileManager::Instance().GetMounts();
    for (const auto& [prefix, packPath] : mounts) {
        const int32_t result = BuildPack(prefix, packPath);
        if (result != 0) return result;
    }
    return 0;
}

} // namespace file
