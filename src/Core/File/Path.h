#pragma once
#include <string>
#include <string_view>

// Path helpers on wide strings; separators are "/" and "\".
namespace file {

std::u16string NormalizeDirectoryPath(std::u16string_view path);
std::u16string ToForwardSlashes(std::u16string_view path);
std::u16string GetDirectoryPart(std::u16string_view path);
std::u16string GetDriveRelativeDirectory(std::u16string_view path);
std::u16string GetFileName(std::u16string_view path);
std::u16string GetFileNameWithoutExtension(std::u16string_view path);
std::u16string GetExtension(std::u16string_view path);
std::u16string StripTrailingSeparators(std::u16string_view path);

// Creates the folder and its missing parents: 0 success, 1 failure.
int32_t CreateDirectories(const std::u16string& path);

// The whole file, read through the file manager (so packs apply), as UTF-8
// bytes with a leading byte-order mark removed. Empty on any failure.
std::string ReadTextFile(const std::u16string& path, bool* hadBom = nullptr);

} // namespace file
