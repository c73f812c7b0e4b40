#pragma once
#include "Core/Base/ImageInfo.h"

#include <map>
#include <string>
#include <vector>

namespace file {

// The entries of a layout: keyed by name exactly as written, and in file order.
class LayoutEntries {
public:
    LayoutEntries() = default;
    LayoutEntries(const LayoutEntries&) = delete;
    LayoutEntries& operator=(const LayoutEntries&) = delete;

    // A repeated name replaces the earlier record and keeps its place in the order.
    void Add(base::ImageInfo info);

    const base::ImageInfo* Find(const std::u16string& name) const;
    const base::ImageInfo* At(int i) const;
    int Count() const { return static_cast<int>(mOrder.size()); }
    void ListImages(const std::u16string& folder, bool recursive, std::vector<std::u16string>& out,
                    bool relative) const;
    void ListFolders(const std::u16string& folder, std::vector<std::u16string>& out, bool relative) const;
    bool HasLowerCased(const std::u16string& name) const;
    bool HasSubfolders(const std::u16string& folder) const;

private:
    std::map<std::u16string, base::ImageInfo> mEntries;
    std::vector<const base::ImageInfo*> mOrder;
};

std::u16string ToLowerAscii(std::u16string text);
// "a\b" -> "a/b/", "" -> "": the prefix every name inside the folder starts with.
std::u16string LayoutFolderPrefix(const std::u16string& folder);

} // namespace file
