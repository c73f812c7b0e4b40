// Reads every file below "td/" once through a pack and once as loose files
// and prints both throughputs and their ratio, measured in the same run.
//
//   bench_pack_read [data root]
//
// Without a data root a tree of a few thousand files of mixed sizes is
// generated in a temporary folder. The pack is always built into a temporary
// folder, so a given data root is only read.
#include "Core/Base/Stream.h"
#include "Core/Base/StringConvert.h"
#include "Core/File/FileInfo.h"
#include "Core/File/FileManager.h"
#include "Core/File/PackBuilder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A deterministic tree: mostly small files (sheets, layouts), some medium
// (images) and a few large ones (music).
void GenerateTree(const fs::path& root, int count)
{
    std::mt19937 random(1234);
    std::vector<char> bytes;
    for (int i = 0; i < count; ++i) {
        const int kind = int(random() % 100);
        size_t size;
        if (kind < 70) size = 64 + random() % 4096;
        else if (kind < 97) size = 4096 + random() % (256 * 1024);
        else size = 512 * 1024 + random() % (2 * 1024 * 1024);
        bytes.resize(size);
        for (char& b : bytes) b = char(random());
        const fs::path path = root / "td" / ("folder" + std::to_string(i % 37)) / ("file" + std::to_string(i) + ".bin");
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
}

struct Pass {
    double seconds = 0;
    uint64_t bytes = 0;
    int failures = 0;
};

Pass ReadAll(const std::vector<std::u16string>& paths)
{
    file::FileManager& manager = file::FileManager::Instance();
    std::vector<char> buffer;
    Pass pass;
    const auto start = std::chrono::steady_clock::now();
    for (const std::u16string& path : paths) {
        std::unique_ptr<file::FileInfo> info(manager.GetFileInfo(path));
        std::unique_ptr<base::Stream> stream(info ? info->Open() : nullptr);
        if (!stream) {
            ++pass.failures;
            continue;
        }
        const uint32_t size = stream->GetSize();
        buffer.resize(size);
        if (stream->Read(buffer.data(), size) != size) ++pass.failures;
        pass.bytes += size;
    }
    pass.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return pass;
}

} // namespace

int main(int argc, char** argv)
{
    file::FileManager& manager = file::FileManager::Instance();
    const fs::path work = fs::temp_directory_path() / ("kv_bench_pack_" + std::to_string(::getpid()));
    fs::create_directories(work);
    const fs::path root = argc > 1 ? fs::absolute(argv[1]) : work / "root";
    if (argc <= 1) {
        std::printf("generating 3000 files in %s\n", root.c_str());
        GenerateTree(root, 3000);
    }
    if (manager.SetCurrentDirectory(base::ConvertToWide(root.string())) != 0) {
        std::fprintf(stderr, "cannot enter %s\n", root.c_str());
        return 1;
    }

    const std::u16string packPath = base::ConvertToWide((work / "bench.dat").string());
    file::PackBuilder builder;
    builder.SetErrorSink([](const std::u16string& message) {
        std::fprintf(stderr, "pack build failed: %s\n", base::ConvertToNarrow(message).c_str());
    });
    const auto buildStart = std::chrono::steady_clock::now();
    if (builder.BuildPack(u"td/", packPath) != 0) return 1;
    const double buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - buildStart).count();

    std::vector<std::u16string> paths;
    manager.GetDiskFiles(u"td/", true, paths, false);
    std::printf("%zu files, pack of %.1f MiB built in %.2f s\n", paths.size(), builder.GetPackSize() / 1048576.0,
                buildSeconds);

    // Alternate the two ways several times after a warm-up of each, so both
    // read from a warm page cache; keep the best pass of each.
    Pass bestLoose, bestPack;
    const int rounds = 5;
    for (int round = -1; round < rounds; ++round) {
        manager.Unmount(u"td/");
        const Pass loose = ReadAll(paths);
        manager.Mount(u"td/", packPath);
        const Pass pack = ReadAll(paths);
        if (loose.failures || pack.failures) {
            std::fprintf(stderr, "read failures: loose %d, pack %d\n", loose.failures, pack.failures);
            return 1;
        }
        if (round < 0) continue;
        if (round == 0 || loose.seconds < bestLoose.seconds) bestLoose = loose;
        if (round == 0 || pack.seconds < bestPack.seconds) bestPack = pack;
    }
    manager.Unmount(u"td/");

    const auto report = [&](const char* name, const Pass& pass) {
        std::printf("%-6s %8.1f MiB/s %9.0f files/s (%.3f s for %.1f MiB)\n", name,
                    pass.bytes / 1048576.0 / pass.seconds, double(paths.size()) / pass.seconds, pass.seconds,
                    pass.bytes / 1048576.0);
    };
    report("loose", bestLoose);
    report("pack", bestPack);
    std::printf("pack / loose throughput ratio: %.2f\n", bestLoose.seconds / bestPack.seconds);

    std::error_code ignored;
    fs::remove_all(work, ignored);
    return 0;
}
