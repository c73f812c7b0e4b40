#pragma once
// A data root of the fuzz process's own in shared memory (files written for
// every input stay off the disk), made the file manager's current folder,
// and a way to put the input under a name of the data set. The process
// changes its folder on the first input, so corpus folders given to these
// targets must be absolute paths.
#include "Core/File/FileManager.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzz {

inline std::filesystem::path DataRootPath()
{
    return "/dev/shm/kv_fuzz_root_" + std::to_string(::getpid());
}

inline const std::filesystem::path& DataRoot()
{
    static const std::filesystem::path root = [] {
        std::filesystem::path path = DataRootPath();
        std::filesystem::create_directories(path / "td");
        std::filesystem::create_directories(path / "data");
        const std::string text = path.string();
        file::FileManager::Instance().SetCurrentDirectory(std::u16string(text.begin(), text.end()));
        return path;
    }();
    return root;
}

// Writes the input as `name` below the data root.
inline void PutFile(const char* name, const uint8_t* data, size_t size)
{
    if (FILE* out = std::fopen((DataRoot() / name).c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
}

// Removes this process's data root, when a target made one.
inline void RemoveDataRoot()
{
    std::error_code ignored;
    std::filesystem::remove_all(DataRootPath(), ignored);
}

} // namespace fuzz
