#pragma once
#include <string>
#include <string_view>

namespace app {

// A folder path in the form every engine folder uses: "\" turned into "/",
// trailing slashes removed, then exactly one "/" appended.
std::u16string NormaliseFolder(std::u16string_view folder);

// The per-user folder of a title: application-data folder + publisher + "/" + title + "/".
std::u16string UserDataFolder(std::u16string_view appDataFolder, std::u16string_view publisher,
                              std::u16string_view title);

// Creates the folder and its missing parents. True when it exists afterwards.
bool CreateFolders(std::u16string_view folder);

} // namespace app
