#pragma once
#include "Core/Base/Singletone.h"

#include <map>
#include <string>
#include <string_view>

// The shown texts of the game by key, from "td/strings_en.csv". A key the
// file lacks is shown as the key itself and, as a help for whoever writes
// the file, appended to the file on disk with the placeholder value "???".
class LocalStrings : public base::Singletone<LocalStrings> {
public:
    // Loads "td/strings_en.csv" through the file manager; missing keys are
    // appended to the same path on disk (relative to the data root).
    LocalStrings();
    // A table from the given text; missing keys are appended to `appendPath`
    // (an empty path appends nowhere).
    LocalStrings(std::string_view text, std::string appendPath);

    // The localized text of the key, with "\" "n" turned into a line feed.
    std::u16string Get(const std::u16string& key);

    // Replaces the table's entries with the lines of a strings file text.
    void Load(std::string_view text);

    // Appends "key;???\r\n" to an existing file, first ending its last line
    // when it lacks a line break. A key holding ";", "\r" or "\n" (which would
    // break the file's lines), or an empty key, is never written. True when
    // the line was written.
    static bool AppendMissingKey(const std::string& path, std::string_view keyUtf8);

    // Key to value, as read (escapes are expanded by Get).
    std::map<std::u16string, std::u16string> table;

private:
    std::string mAppendPath;
};
