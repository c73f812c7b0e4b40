// Runs a fuzz target's entry point over the empty input and its seed files.
// Built with the ordinary compilers and sanitizers, so every target keeps
// compiling with the code it reads and every seed stays a regression test.
//
//   seeds_<target> [seed file or folder]...
#include "../FuzzDataRoot.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

// Folders are read in name order: a failure names the same seed every run.
std::vector<fs::path> SeedFiles(const std::vector<fs::path>& arguments)
{
    std::vector<fs::path> files;
    for (const fs::path& argument : arguments) {
        if (!fs::is_directory(argument)) {
            files.push_back(argument);
            continue;
        }
        std::vector<fs::path> folder;
        for (const fs::directory_entry& entry : fs::directory_iterator(argument))
            if (entry.is_regular_file()) folder.push_back(entry.path());
        std::sort(folder.begin(), folder.end());
        files.insert(files.end(), folder.begin(), folder.end());
    }
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    // Every seed is read before the first input: targets may change the current folder.
    std::vector<std::pair<fs::path, std::string>> seeds;
    for (const fs::path& file : SeedFiles({argv + 1, argv + argc})) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read the seed %s\n", file.c_str());
            return 1;
        }
        seeds.emplace_back(file, std::string(std::istreambuf_iterator<char>(in), {}));
    }

    static const uint8_t kNothing = 0;
    LLVMFuzzerTestOneInput(&kNothing, 0);
    for (const auto& [file, bytes] : seeds) {
        std::printf("%s\n", file.filename().c_str());
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    fuzz::RemoveDataRoot();
    std::printf("%zu seeds and the empty input replayed\n", seeds.size());
    return 0;
}
