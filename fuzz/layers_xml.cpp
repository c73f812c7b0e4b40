// Feeds arbitrary bytes to the "layers.xml" reader and to the layout entry
// queries built from its result.
#include "Core/File/Layout/LayersXml.h"
#include "Core/File/Layout/LayoutEntries.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    file::LayoutEntries entries;
    for (base::ImageInfo& info : file::ParseLayersXml(text, 1.5f, 1.0f, u"root/"))
        entries.Add(std::move(info));
    std::vector<std::u16string> out;
    entries.ListImages(u"a", true, out, true);
    entries.ListFolders(u"", out, false);
    entries.HasSubfolders(u"a");
    for (int i = 0; i < entries.Count(); ++i) entries.HasLowerCased(entries.At(i)->name);
    return 0;
}
