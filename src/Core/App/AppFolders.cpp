/*
 * Builds folder paths in one slash-terminated form and creates folders on disk with POSIX mkdir
 * and stat. Paths are narrowed from UTF-16 before touching the file system.
 */
#include "Core/App/AppFolders.h"

#include "Core/Base/StringConvert.h"

#include <cerrno>
#include <sys/stat.h>

namespace app {

std::u16string NormaliseFolder(std::u16string_view folder)
{
    std::u16string result(folder);
    for (char16_t& c : result)
        if (c == u'\\') c = u'/';
    while (!result.empty() && result.back() == u'/') result.pop_back();
    // "a\b\\" becomes "a/b/", and an empty string or "/" becomes "/".
    result.push_back(u'/');
    return result;
}

std::u16string UserDataFolder(std::u16string_view appDataFolder, std::u16string_view publisher,
                              std::u16string_view title)
{
    // No separator is added after appDataFolder, so it must already end in "/", as NormaliseFolder
    // leaves it.
    std::u16string result(appDataFolder);
    result += publisher;
    result += u'/';
    result += title;
    result += u'/';
    return result;
}

bool CreateFolders(std::u16string_view folder)
{
    const std::string path = base::ConvertToNarrow(folder);
    // Each prefix ending before a "/" is created, then the whole path. Starting at 1 skips an
    // empty prefix for a leading "/": "/a/b/" tries "/a", "/a/b", then "/a/b/".
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') continue;
        const std::string prefix = path.substr(0, pos);
        // An existing folder (EEXIST) is fine; any other mkdir error stops at once.
        if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    struct stat info {};
    // A file of the same name reports EEXIST above, so only this check shows that a folder, not a
    // file, is there.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace app
