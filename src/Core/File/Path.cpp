/*
 * Path helpers on UTF-16 strings that treat both "/" and "\\" as separators, plus two operations
 * backed by the file manager: recursive folder creation and whole-file text reading. The string
 * helpers build on LastSeparator and ExtensionDot. Directory parts keep their trailing separator,
 * and extensions keep their dot.
 */
#include "Core/File/Path.h"

#include "Core/Base/Stream.h"
#include "Core/File/FileInfo.h"
#include "Core/File/FileManager.h"

#include <memory>

namespace file {

namespace {

bool IsSeparator(char16_t c)
{
    return c == u'/' || c == u'\\';
}

// Index of the last "/" or "\", or npos.
size_t LastSeparator(std::u16string_view path)
{
    return path.find_last_of(u"/\\");
}

// Index of the last "." that follows the last separator, or npos.
size_t ExtensionDot(std::u16string_view path)
{
    const size_t dot = path.find_last_of(u'.');
    if (dot == std::u16string_view::npos) return dot;
    const size_t sep = LastSeparator(path);
    // A dot before the last separator belongs to a folder name: "a.b/c" has no extension.
    if (sep != std::u16string_view::npos && dot < sep) return std::u16string_view::npos;
    return dot;
}

} // namespace

std::u16string ToForwardSlashes(std::u16string_view path)
{
    std::u16string result(path);
    for (char16_t& c : result)
        if (c == u'\\') c = u'/';
    return result;
}

std::u16string StripTrailingSeparators(std::u16string_view path)
{
    size_t end = path.size();
    while (end > 0 && IsSeparator(path[end - 1])) --end;
    // "a//" gives "a", and "///" gives an empty string.
    return std::u16string(path.substr(0, end));
}

std::u16string NormalizeDirectoryPath(std::u16string_view path)
{
    std::u16string result = StripTrailingSeparators(ToForwardSlashes(path));
    // Empty input stays empty rather than becoming "/"; "a\\b\\" becomes "a/b/".
    if (!result.empty()) result += u'/';
    return result;
}

std::u16string GetDirectoryPart(std::u16string_view path)
{
    const size_t sep = LastSeparator(path);
    if (sep == std::u16string_view::npos) return {};
    // The separator is kept: "a/b/c.txt" gives "a/b/". A path with no separator gives an empty
    // string.
    return std::u16string(path.substr(0, sep + 1));
}

std::u16string GetDriveRelativeDirectory(std::u16string_view path)
{
    const size_t colon = path.find(u':');
    if (colon == std::u16string_view::npos) return GetDirectoryPart(path);
    // A colon not followed by a separator, as in "C:foo", gives an empty result. "C:\\x\\y.txt"
    // gives "\\x\\".
    if (colon + 1 >= path.size() || !IsSeparator(path[colon + 1])) return {};
    return GetDirectoryPart(path.substr(colon + 1));
}

std::u16string GetFileName(std::u16string_view path)
{
    const size_t sep = LastSeparator(path);
    return std::u16string(sep == std::u16string_view::npos ? path : path.substr(sep + 1));
}

std::u16string GetFileNameWithoutExtension(std::u16string_view path)
{
    const size_t sep = LastSeparator(path);
    const size_t start = sep == std::u16string_view::npos ? 0 : sep + 1;
    const size_t dot = ExtensionDot(path);
    const size_t end = dot == std::u16string_view::npos ? path.size() : dot;
    // "dir/name.tar.gz" gives "name.tar". ".hidden" gives an empty name, because its dot is at the
    // start.
    return std::u16string(path.substr(start, end - start));
}

std::u16string GetExtension(std::u16string_view path)
{
    const size_t dot = ExtensionDot(path);
    if (dot == std::u16string_view::npos) return {};
    // The dot is included: "a/b.gz" gives ".gz".
    return std::u16string(path.substr(dot));
}

int32_t CreateDirectories(const std::u16string& path)
{
    // Normalizing and then stripping yields the folder with forward slashes and no trailing "/":
    // "a\\b\\" becomes "a/b".
    const std::u16string folder = StripTrailingSeparators(NormalizeDirectoryPath(path));
    FileManager& manager = FileManager::Instance();
    // An existing folder returns 0 at once, which also ends the recursion at the first existing
    // ancestor.
    if (folder.empty() || manager.DirectoryExists(folder)) return 0;
    const std::u16string parent = StripTrailingSeparators(GetDirectoryPart(folder));
    if (!parent.empty()) {
        // With only "a" present, "a/b/c" creates "a/b" first, then "a/b/c". The first failure is
        // returned without going further.
        const int32_t result = CreateDirectories(parent);
        if (result != 0) return result;
    }
    return manager.CreateDirectory(folder);
}

std::string ReadTextFile(const std::u16string& path, bool* hadBom)
{
    if (hadBom) *hadBom = false;
    std::unique_ptr<FileInfo> info(FileManager::Instance().GetFileInfo(path));
    if (!info) return {};
    std::unique_ptr<base::Stream> stream(info->Open());
    if (!stream) return {};
    const uint32_t size = stream->GetSize();
    std::string text(size, '\0');
    // A short read returns empty text, and hadBom stays false.
    if (size != 0 && stream->Read(text.data(), size) != size) return {};
    // These three bytes are the UTF-8 byte-order mark.
    if (size >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        if (hadBom) *hadBom = true;
        text.erase(0, 3);
    }
    return text;
}

} // namespace file
