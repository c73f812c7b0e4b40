/*
 * Stores layout entries in a map keyed by name, plus a vector of pointers in first-insertion
 * order, and answers folder queries by treating "/" in names as a separator. Image listings follow
 * file order. Folder listings walk the sorted map, so names that share a first component sit
 * together. Folder prefixes and lookup queries are lower-cased, but stored names are not.
 */
#include "Core/File/Layout/LayoutEntries.h"

#include "Core/File/Path.h"

namespace file {

std::u16string ToLowerAscii(std::u16string text)
{
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return text;
}

std::u16string LayoutFolderPrefix(const std::u16string& folder)
{
    if (folder.empty()) return {};
    std::u16string prefix = ToLowerAscii(NormalizeDirectoryPath(folder));
    // A root folder lists everything.
    return prefix == u"/" ? std::u16string() : prefix;
}

void LayoutEntries::Add(base::ImageInfo info)
{
    // std::map never moves its nodes, so the pointers kept in mOrder stay valid across later
    // inserts.
    auto [it, inserted] = mEntries.try_emplace(info.name);
    it->second = std::move(info);
    // Example: adding "a", "b", then "a" again gives the order a, b, with the second a's data.
    if (inserted) mOrder.push_back(&it->second);
}

const base::ImageInfo* LayoutEntries::Find(const std::u16string& name) const
{
    auto it = mEntries.find(name);
    return it == mEntries.end() ? nullptr : &it->second;
}

const base::ImageInfo* LayoutEntries::At(int i) const
{
    // Indexes out of range give null.
    return i >= 0 && i < Count() ? mOrder[i] : nullptr;
}

void LayoutEntries::ListImages(const std::u16string& folder, bool recursive, std::vector<std::u16string>& out,
                               bool relative) const
{
    const std::u16string prefix = LayoutFolderPrefix(folder);
    for (const base::ImageInfo* info : mOrder) {
        // An empty prefix matches every name.
        if (info->name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::u16string rest = info->name.substr(prefix.size());
        // Example: for prefix "ui/", "ui/btn" is listed but "ui/menu/btn" is left out unless
        // recursive is set.
        if (!recursive && rest.find(u'/') != std::u16string::npos) continue;
        out.push_back(relative ? rest : info->name);
    }
}

void LayoutEntries::ListFolders(const std::u16string& folder, std::vector<std::u16string>& out, bool relative) const
{
    const std::u16string prefix = LayoutFolderPrefix(folder);
    std::u16string last;
    bool any = false;
    for (const auto& [name, info] : mEntries) {
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const size_t slash = name.find(u'/', prefix.size());
        if (slash == std::u16string::npos) continue;
        const std::u16string component = name.substr(prefix.size(), slash - prefix.size());
        // Any key between two keys with the same component must share that component, so comparing
        // with the last one removes repeats.
        if (any && component == last) continue;
        any = true;
        last = component;
        out.push_back(relative ? component : prefix + component);
    }
}

bool LayoutEntries::HasLowerCased(const std::u16string& name) const
{
    // Example: the query "UI/Btn" finds a stored "ui/btn", but a stored "UI/Btn" is never found.
    return mEntries.count(ToLowerAscii(name)) != 0;
}

bool LayoutEntries::HasSubfolders(const std::u16string& folder) const
{
    const std::u16string prefix = LayoutFolderPrefix(folder);
    // Returns true at the first name that has a slash after the prefix, that is, a name inside a
    // nested folder.
    for (const auto& [name, info] : mEntries)
        if (name.compare(0, prefix.size(), prefix) == 0 && name.find(u'/', prefix.size()) != std::u16string::npos)
            return true;
    return false;
}

} // namespace file
