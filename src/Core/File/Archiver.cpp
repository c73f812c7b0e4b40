/*
 * Reads a pack's directory once into a sorted name-to-entry map and answers lookups and listings
 * from that map alone. Streams are opened as windows over fresh handles on the pack. ReadDirectory
 * keeps every entry read before the first damage and records that damage in mDamage.
 * WriteDirectory and DirectorySize produce the same layout that ReadDirectory parses.
 */
#include "Core/File/Archiver.h"

#include "Core/Base/FileStream.h"
#include "Core/Base/FrameStream.h"
#include "Core/Base/Log.h"
#include "Core/File/Path.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

namespace file {

namespace {

// Fixed part of an entry record: name length, size, offset, two reserved fields.
constexpr uint64_t kEntryFixedSize = 4 + 4 + 4 + 1 + 4;

// Buffered little-endian reader that never reads past the size the file had
// when it was opened, so no length field can make it allocate or read more
// than the file holds.
class DirectoryReader {
public:
    DirectoryReader(base::FileStream& stream, uint64_t fileSize) : mStream(stream), mRemaining(fileSize) {}

    // Unread file bytes plus buffered bytes not yet consumed; name lengths are checked against
    // this before any allocation.
    uint64_t Remaining() const { return mRemaining + (mBuffer.size() - mBufferPos); }

    // Refills as often as needed; returns false when the file runs out first, leaving `out` partly
    // filled.
    bool ReadBytes(void* out, size_t count)
    {
        auto* dst = static_cast<uint8_t*>(out);
        while (count > 0) {
            if (mBufferPos == mBuffer.size() && !Refill()) return false;
            const size_t n = std::min(count, mBuffer.size() - mBufferPos);
            std::memcpy(dst, mBuffer.data() + mBufferPos, n);
            mBufferPos += n;
            dst += n;
            count -= n;
        }
        return true;
    }

    bool ReadU32(uint32_t& value)
    {
        uint8_t b[4];
        if (!ReadBytes(b, 4)) return false;
        value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        return true;
    }

    bool ReadU8(uint8_t& value) { return ReadBytes(&value, 1); }

private:
    bool Refill()
    {
        // At most 64 KiB per refill and never more than remains, so a 10-byte tail is read as 10
        // bytes.
        const uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(mRemaining, 64 * 1024));
        if (want == 0) return false;
        mBuffer.resize(want);
        mBufferPos = 0;
        const uint32_t got = mStream.Read(mBuffer.data(), want);
        mBuffer.resize(got);
        mRemaining -= got;
        if (got < want) mRemaining = 0; // the file shrank: nothing more to trust
        return got != 0;
    }

    base::FileStream& mStream;
    uint64_t mRemaining;
    std::vector<uint8_t> mBuffer;
    size_t mBufferPos = 0;
};

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

bool StartsWith(const std::u16string& text, const std::u16string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

// The 1 marks this container as an archive, which makes ResolveMount skip mount lookups inside it.
Archiver::Archiver(std::u16string prefix, std::u16string packPath, FileContainer* parent)
    : FileContainer(1), mParent(parent), mPrefix(std::move(prefix)), mPackPath(std::move(packPath))
{
    ReadDirectory();
    // Lookups of the lost entries simply fail; the log says why.
    if (!mDamage.empty())
        KV_LOG(u"pack %s %s; %d entries are used\n") << mPackPath << mDamage << mEntries.size();
}

void Archiver::ReadDirectory()
{
    base::FileStream stream;
    if (stream.Open(mPackPath, FileHandlePosix::ModeRead, FileHandlePosix::OpenExisting) != 0) {
        mDamage = u"cannot be opened";
        return;
    }
    const uint64_t fileSize = stream.GetHandle().GetSize();
    const uint64_t dataLimit = std::min(fileSize, kMaxPackSize);
    DirectoryReader reader(stream, fileSize);

    uint32_t magicLength = 0;
    char magic[kMagicLength];
    // The length must equal kMagicLength before any magic bytes are read, so a stored length never
    // sizes a read.
    if (!reader.ReadU32(magicLength) || magicLength != kMagicLength || !reader.ReadBytes(magic, kMagicLength) ||
        std::memcmp(magic, kMagic, kMagicLength) != 0) {
        mDamage = u"is not a pack (bad magic)";
        return;
    }
    uint32_t count = 0;
    if (!reader.ReadU32(count)) {
        mDamage = u"ends before its entry count";
        return;
    }
    // Each record takes at least kEntryFixedSize bytes, so the loop below is
    // bounded by the file size whatever the count claims.
    uint32_t rejected = 0;
    uint32_t unnamed = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t nameLength = 0;
        if (!reader.ReadU32(nameLength)) {
            mDamage = u"directory is truncated";
            break;
        }
        // The name plus the 13 bytes after it must fit: with 100 bytes left, a length of 50 needs
        // 113 and stops the loop before the vector is sized.
        if (uint64_t(nameLength) * 2 + (kEntryFixedSize - 4) > reader.Remaining()) {
            mDamage = u"has an entry name longer than the file";
            break;
        }
        std::vector<uint8_t> raw(size_t(nameLength) * 2);
        Entry entry;
        if (!reader.ReadBytes(raw.data(), raw.size()) || !reader.ReadU32(entry.size) ||
            !reader.ReadU32(entry.offset) || !reader.ReadU8(entry.reservedByte) ||
            !reader.ReadU32(entry.reservedWord)) {
            mDamage = u"directory is truncated";
            break;
        }
        // Summed in 64 bits so it cannot wrap: offset 0xFFFFFFF0 with size 0x20 gives 0x100000010,
        // which is beyond the limit, so that record is skipped but reading goes on.
        if (uint64_t(entry.offset) + entry.size > dataLimit) {
            ++rejected;
            continue;
        }
        std::u16string name(nameLength, u'\0');
        for (uint32_t c = 0; c < nameLength; ++c) name[c] = char16_t(raw[2 * c] | raw[2 * c + 1] << 8);
        // Stored as lookups spell names ("\\" is a separator there too); a
        // name that no lookup can spell is not kept.
        name = ToForwardSlashes(name);
        // A trailing slash would name a folder, and folders exist here only as prefixes of file
        // names.
        if (name.empty() || name.back() == u'/') {
            ++unnamed;
            continue;
        }
        // emplace keeps the first record when a name repeats.
        mEntries.emplace(std::move(name), entry);
    }
    // Only one problem is reported: a message set by a break wins, then out-of-range extents, then
    // unusable names.
    if (rejected != 0 && mDamage.empty()) mDamage = u"has entries whose bytes lie outside the file";
    if (unnamed != 0 && mDamage.empty()) mDamage = u"has entries with an empty or folder name";
}

const Archiver::Entry* Archiver::Find(const std::u16string& name) const
{
    const auto it = mEntries.find(name);
    return it == mEntries.end() ? nullptr : &it->second;
}

base::Stream* Archiver::OpenStream(const std::u16string& name)
{
    // Normalized the way the directory stores names, so a lookup spelled with backslashes finds
    // the entry.
    const Entry* entry = Find(ToForwardSlashes(name));
    if (!entry) return nullptr;
    // A fresh handle per stream means streams never share a file position; the FrameStream exposes
    // only the entry's size bytes at its offset.
    auto* pack = new base::FileStream();
    if (pack->Open(mPackPath, FileHandlePosix::ModeRead, FileHandlePosix::OpenExisting) != 0) {
        delete pack;
        return nullptr;
    }
    return new base::FrameStream(pack, true, entry->offset, entry->size);
}

base::StreamCreator* Archiver::CreateStreamCreator(const std::u16string& name)
{
    const Entry* entry = Find(ToForwardSlashes(name));
    if (!entry) return nullptr;
    auto* inner = new base::FileStreamCreator(mPackPath, FileHandlePosix::ModeRead, FileHandlePosix::OpenExisting);
    return new base::FrameStreamCreator(inner, true, entry->offset, entry->size);
}

std::u16string Archiver::GetRootPath() const
{
    return (mParent ? mParent->GetRootPath() : std::u16string()) + mPrefix;
}

bool Archiver::DoFileExists(const std::u16string& path, const char16_t* const* extensions, int count, int* outIndex)
{
    if (!extensions || count <= 0) return Find(path) != nullptr;
    // Extensions are tried in order and the first match wins: with {".png", ".jpg"} and only
    // "img/a.jpg" stored, outIndex gets 1. Null extensions are skipped.
    for (int i = 0; i < count; ++i) {
        if (!extensions[i] || !Find(path + extensions[i])) continue;
        if (outIndex) *outIndex = i;
        return true;
    }
    return false;
}

bool Archiver::DoDirectoryExists(const std::u16string& path)
{
    const std::u16string folder = StripTrailingSeparators(path);
    if (folder.empty()) return true; // the pack's root
    const std::u16string prefix = folder + u"/";
    // The map is sorted, so if any name starts with "ui/", the first name not below "ui/" does.
    // The slash keeps "uix/b" out of folder "ui".
    const auto it = mEntries.lower_bound(prefix);
    return it != mEntries.end() && StartsWith(it->first, prefix);
}

int32_t Archiver::DoGetFiles(const std::u16string& outputPrefix, const std::u16string& searchBase,
                             const std::u16string& subFolder, bool recursive, std::vector<std::u16string>& out,
                             bool relative)
{
    const std::u16string p = searchBase + subFolder;
    // Walks the sorted range of names beginning with p: with p "ui/", "ui/a.png" is always listed
    // and "ui/icons/b.png" only when recursive.
    for (auto it = mEntries.lower_bound(p); it != mEntries.end() && StartsWith(it->first, p); ++it) {
        const std::u16string rest = it->first.substr(p.size());
        if (rest.empty()) continue;
        if (!recursive && rest.find(u'/') != std::u16string::npos) continue;
        out.push_back(relative ? subFolder + rest : outputPrefix + subFolder + rest);
    }
    return 0;
}

int32_t Archiver::DoGetDirectories(const std::u16string& outputPrefix, const std::u16string& searchBase,
                                   const std::u16string& subFolder, std::vector<std::u16string>& out, bool relative)
{
    const std::u16string p = searchBase + subFolder;
    std::set<std::u16string> folders;
    for (auto it = mEntries.lower_bound(p); it != mEntries.end() && StartsWith(it->first, p); ++it) {
        // Takes the first path component after p; requiring slash > p.size() drops the empty
        // component of a name like "ui//x".
        const size_t slash = it->first.find(u'/', p.size());
        if (slash != std::u16string::npos && slash > p.size()) folders.insert(it->first.substr(p.size(), slash - p.size()));
    }
    // The set removes duplicates and sorts: "ui/icons/b" and "ui/icons/c" give "icons" once.
    for (const std::u16string& name : folders) out.push_back(relative ? subFolder + name : outputPrefix + subFolder + name);
    return 0;
}

uint64_t Archiver::DirectorySize() const
{
    // Header: 4 bytes of magic length, 6 of magic, 4 of count.
    uint64_t size = 8 + kMagicLength;
    // Per entry: 4 bytes of name length, 2 per UTF-16 unit, then 13 for size, offset and both
    // reserved fields; "a/b.png" takes 4 + 14 + 13 = 31.
    for (const auto& [name, entry] : mEntries) size += 4 + 2 * uint64_t(name.size()) + 13;
    return size;
}

int32_t Archiver::WriteDirectory(base::Stream& stream) const
{
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(DirectorySize()));
    PutU32(bytes, kMagicLength);
    bytes.insert(bytes.end(), kMagic, kMagic + kMagicLength);
    PutU32(bytes, static_cast<uint32_t>(mEntries.size()));
    // Map order is ascending name order, the order the format requires; offsets are written as
    // stored, not recomputed.
    for (const auto& [name, entry] : mEntries) {
        PutU32(bytes, static_cast<uint32_t>(name.size()));
        for (char16_t c : name) {
            bytes.push_back(uint8_t(c));
            bytes.push_back(uint8_t(c >> 8));
        }
        PutU32(bytes, entry.size);
        PutU32(bytes, entry.offset);
        bytes.push_back(entry.reservedByte);
        PutU32(bytes, entry.reservedWord);
    }
    // Stream writes take a 32-bit count, so a larger directory cannot go out in one call and
    // reports failure.
    if (bytes.size() > UINT32_MAX) return 1;
    const auto size = static_cast<uint32_t>(bytes.size());
    return stream.Write(bytes.data(), size) == size ? 0 : 1;
}

} // namespace file
