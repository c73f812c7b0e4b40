// Feeds arbitrary bytes to the pack reader as a pack file, then lists and
// reads every entry it kept. A damaged pack must never allocate beyond the
// file, overflow, or read outside it.
#include "Core/Base/Stream.h"
#include "Core/File/Archiver.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string& PackPath()
{
    static const std::string path = "/tmp/kv_fuzz_pack_" + std::to_string(::getpid()) + ".dat";
    return path;
}

// Lists and reads through the archiver's public container operations.
void Exercise(file::Archiver& pack)
{
    std::vector<std::u16string> names;
    pack.GetFiles(u"", true, names, true);
    std::vector<std::u16string> folders;
    pack.GetDirectories(u"", folders, false);
    for (const std::u16string& folder : folders) {
        pack.DirectoryExists(folder);
        pack.GetFiles(folder, false, names, false);
    }
    std::vector<char> buffer;
    for (const auto& [name, entry] : pack.GetEntries()) {
        std::unique_ptr<base::Stream> stream(pack.OpenStream(name));
        if (!stream) __builtin_trap(); // every kept entry opens
        buffer.resize(stream->GetSize());
        if (stream->Read(buffer.data(), uint32_t(buffer.size())) != buffer.size()) __builtin_trap();
        stream->Seek(-1, base::Stream::SeekEnd);
        stream->Read(buffer.data(), 1);
        const char16_t* const extensions[] = {u".png", u""};
        int index = -1;
        pack.FileExists(name, extensions, 2, &index);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(PackPath().c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    file::Archiver pack(u"td/", std::u16string(PackPath().begin(), PackPath().end()), nullptr);
    Exercise(pack);
    return 0;
}
