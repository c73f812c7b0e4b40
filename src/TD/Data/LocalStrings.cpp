/*
 * Holds the key-to-text table: a constructor fills it through Load, and Get looks a key up,
 * expanding the backslash-n escape on the way out. A key not in the table is stored mapped to
 * itself, so the strings file gets at most one appended line per key for this instance.
 * AppendMissingKey writes that line with plain POSIX calls to a file that must already exist.
 */
#include "TD/Data/LocalStrings.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConvert.h"
#include "Core/File/Path.h"
#include "TD/Data/TDSheetSyntax.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char kStringsPath[] = "td/strings_en.csv";

// Loops because write may take fewer bytes than asked; an interrupted call is retried, and an
// error or a zero-byte write ends with false.
bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// "\" followed by "n" becomes a line feed; every other backslash stays.
std::u16string ExpandLineBreaks(const std::u16string& value)
{
    // A value of zero or one character cannot hold the two-character escape, so it comes back
    // unchanged.
    if (value.size() <= 1 || value.find(u'\\') == std::u16string::npos) return value;
    std::u16string result;
    result.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        // Example: "a", backslash, "n", "b" gives "a", line feed, "b"; a lone backslash at the end
        // stays because i + 1 is past the end.
        if (value[i] == u'\\' && i + 1 < value.size() && value[i + 1] == u'n') {
            result += u'\n';
            ++i;
        } else {
            result += value[i];
        }
    }
    return result;
}

} // namespace

LocalStrings::LocalStrings() : mAppendPath(kStringsPath)
{
    Load(file::ReadTextFile(base::ConvertToWide(kStringsPath)));
}

LocalStrings::LocalStrings(std::string_view text, std::string appendPath) : mAppendPath(std::move(appendPath))
{
    Load(text);
}

void LocalStrings::Load(std::string_view text)
{
    // A row with one field gives an empty value; a key repeated in later rows keeps the value of
    // its last row.
    for (const auto& fields : tdsheet::SplitRows(text)) {
        std::string_view value = fields.size() > 1 ? fields[1] : std::string_view();
        // Only the value loses one "\r" (spaces before it stay); a "\r" in the key stays.
        if (!value.empty() && value.back() == '\r') value.remove_suffix(1);
        table[base::ConvertToWide(fields[0])] = base::ConvertToWide(value);
    }
}

std::u16string LocalStrings::Get(const std::u16string& key)
{
    auto found = table.find(key);
    if (found == table.end()) {
        if (!mAppendPath.empty()) AppendMissingKey(mAppendPath, base::ConvertToNarrow(key));
        // The key becomes its own value, so the next Get for it finds it and appends nothing
        // again.
        found = table.emplace(key, key).first;
    }
    return ExpandLineBreaks(found->second);
}

bool LocalStrings::AppendMissingKey(const std::string& path, std::string_view keyUtf8)
{
    if (keyUtf8.empty() || keyUtf8.find_first_of(";\r\n") != std::string_view::npos) {
        KV_LOG(u"strings: key \"%s\" cannot be written to the strings file\n") << keyUtf8;
        return false;
    }
    // The file is never created: a missing file means nobody edits strings here.
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    if (fd < 0) return false;
    std::string line;
    const off_t size = ::lseek(fd, 0, SEEK_END);
    char last = '\n';
    if (size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n') line = "\r\n";
    line.append(keyUtf8);
    line += ";???\r\n";
    const bool ok = WriteAll(fd, line);
    ::close(fd);
    return ok;
}
