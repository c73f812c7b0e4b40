/*
 * Serves a layout folder whose entries are listed in its "layers.xml". The constructor turns the
 * folder into a prefix, reads and parses that file through the parent, and fills the entry table.
 * Later file operations join the prefix onto a name with InFolder and forward to the parent, so
 * image files are looked up beside layers.xml.
 */
#include "Core/File/Layout/PsdFolder.h"

#include "Core/Base/Stream.h"
#include "Core/File/Layout/LayersXml.h"

#include <memory>
#include <string>

namespace file {

namespace {

// The whole stream as bytes; empty on a read failure.
std::string ReadAll(base::Stream& stream)
{
    // The buffer is sized from GetSize. An empty stream skips the read and yields an empty string.
    std::string bytes(stream.GetSize(), '\0');
    if (!bytes.empty() && stream.Read(bytes.data(), static_cast<uint32_t>(bytes.size())) != bytes.size()) return {};
    return bytes;
}

} // namespace

// An empty suffix followed by five image extensions, used by ImageFileExists.
const char16_t* const kImageExtensions[6] = {u"", u".dds", u".jpg", u".gif", u".png", u".tga"};

PsdFolder::PsdFolder(FileContainer* parent, std::u16string folder, float layoutScale, float contentScale)
    : mFolder(std::move(folder)), mParent(parent)
{
    mPrefix = mFolder;
    while (!mPrefix.empty() && (mPrefix.back() == u'/' || mPrefix.back() == u'\\')) mPrefix.pop_back();
    // For example, "ui/menu\\" becomes "ui/menu/".
    mPrefix += u'/';
    std::unique_ptr<FileInfo> info(mParent->GetFileInfo(InFolder(u"layers.xml")));
    if (!info) return;
    std::unique_ptr<base::Stream> stream(info->Open());
    if (!stream) return;
    // A read failure hands empty text to the parser, which yields no entries.
    const std::string text = ReadAll(*stream);
    for (base::ImageInfo& entry : ParseLayersXml(text, layoutScale, contentScale, GetRootPath()))
        mEntries.Add(std::move(entry));
}

base::Stream* PsdFolder::OpenStream(const std::u16string& name)
{
    return mParent->OpenStream(InFolder(name));
}

base::StreamCreator* PsdFolder::CreateStreamCreator(const std::u16string& name)
{
    return mParent->CreateStreamCreator(InFolder(name));
}

std::u16string PsdFolder::GetRootPath() const
{
    return mParent->GetRootPath() + mPrefix;
}

ImageFileInfo* PsdFolder::GetImageFileInfo(const std::u16string& name, const char16_t* const* extensions, int count,
                                           int* outIndex)
{
    const base::ImageInfo* entry = mEntries.Find(name);
    if (!entry) return nullptr;
    // Atlased entries, or calls without extensions, use the bare name. Otherwise the parent picks
    // the extension: with {".png", ".tga"} and only "btn.tga" present, index is 1 and the path is
    // the prefix plus "btn.tga".
    if (!entry->isAtlased && extensions && count > 0) {
        int index = -1;
        if (!mParent->FileExists(InFolder(name), extensions, count, &index) || index < 0 || index >= count)
            return nullptr;
        if (outIndex) *outIndex = index;
        return new ImageFileInfo(name, InFolder(name + extensions[index]), mParent, mParent->IsArchive(), *entry);
    }
    return new ImageFileInfo(name, InFolder(name), mParent, mParent->IsArchive(), *entry);
}

bool PsdFolder::ImageFileExists(const std::u16string& name)
{
    // This checks files on disk through the parent rather than the entry table.
    return mParent->FileExists(InFolder(name), kImageExtensions, kImageExtensionCount);
}

} // namespace file
