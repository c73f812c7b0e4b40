/*
 * Exposes a parsed layered PSD document as a layout container. The constructor reads the whole
 * file through the parent and parses it. AddPsdEntries then turns each layer record into a named,
 * scaled entry and records which record each entry came from. GetPixels later uses that
 * name-to-record map to decode an entry's pixels from the document on demand. The stream calls
 * return null because no entry has a file of its own.
 */
#include "Core/File/Layout/PsdFile.h"

#include "Core/Base/Stream.h"
#include "Core/Base/StringConvert.h"

#include <memory>

namespace file {

void AddPsdEntries(const PsdDocument& document, float contentScale, LayoutEntries& entries,
                   std::map<std::u16string, size_t>* layerOfEntry)
{
    const std::vector<PsdDocument::Layer>& layers = document.GetLayers();
    // Stack of the group names that are open at this point. Each entry is prefixed by all of them,
    // outermost first.
    std::vector<std::u16string> groups;
    // From the top-most record down; the bottom-most record is the document's background and never an entry.
    for (size_t i = layers.size(); i-- > 1;) {
        const PsdDocument::Layer& layer = layers[i];
        const std::u16string name = base::ConvertToWide(layer.name);
        if (layer.type == PsdDocument::LayerGroupStart) {
            groups.push_back(name);
            continue;
        }
        if (layer.type == PsdDocument::LayerGroupEnd) {
            // An end record with no open group is ignored, so the stack is never popped when it is
            // empty.
            if (!groups.empty()) groups.pop_back();
            continue;
        }
        base::ImageInfo info;
        // For example, layer "ok" inside group "menu", which is inside "dialog", becomes
        // "dialog/menu/ok".
        for (const std::u16string& group : groups) info.name += group + u"/";
        info.name += name;
        info.opacity = layer.opacity;
        // The index is the record's position, so higher layers get larger indices.
        info.index = static_cast<int>(i);
        info.fromPsd = 1;
        info.contentScale = contentScale;
        float rect[4] = {float(layer.left), float(layer.top), float(layer.width), float(layer.height)};
        // A "|center" marker shrinks the rectangle to a zero-size point at its middle: left 10,
        // top 20, width 40, height 30 gives (30, 35, 0, 0). With hasImage at 0, GetPixels refuses
        // the entry. The marker stays part of the entry's name.
        if (name.find(u"|center") != std::u16string::npos) {
            rect[0] += rect[2] / 2;
            rect[1] += rect[3] / 2;
            rect[2] = rect[3] = 0;
            info.hasImage = 0;
        } else if (name.find(u"|box") != std::u16string::npos) {
            info.hasImage = 0;
        }
        // Layer coordinates are scaled here: contentScale 2 turns (30, 35, 0, 0) into (60, 70, 0,
        // 0).
        for (int k = 0; k < 4; ++k) info.rect[k] = rect[k] * contentScale;
        // When two records give the same full name, the lower record, visited later, wins in the
        // map.
        if (layerOfEntry) (*layerOfEntry)[info.name] = i;
        entries.Add(std::move(info));
    }
}

PsdFile::PsdFile(FileContainer* parent, std::u16string path, float contentScale)
    : mPath(std::move(path)), mParent(parent)
{
    std::unique_ptr<FileInfo> info(mParent->GetFileInfo(mPath));
    // Any failure in the constructor leaves the container without entries.
    if (!info) return;
    std::unique_ptr<base::Stream> stream(info->Open());
    if (!stream) return;
    std::vector<uint8_t> bytes(stream->GetSize());
    // A short read abandons the document. An empty file skips the read and is handed to Parse as
    // it is.
    if (!bytes.empty() && stream->Read(bytes.data(), uint32_t(bytes.size())) != bytes.size()) return;
    if (mDocument.Parse(std::move(bytes))) AddPsdEntries(mDocument, contentScale, mEntries, &mLayerOfEntry);
}

// The entries' pixels live inside the document, not in files of their own.
base::Stream* PsdFile::OpenStream(const std::u16string&)
{
    return nullptr;
}

base::StreamCreator* PsdFile::CreateStreamCreator(const std::u16string&)
{
    return nullptr;
}

std::u16string PsdFile::GetRootPath() const
{
    // The document path acts as a folder, so entries appear as files inside it.
    return mParent->GetRootPath() + mPath + u"/";
}

ImageFileInfo* PsdFile::GetImageFileInfo(const std::u16string& name, const char16_t* const*, int, int* outIndex)
{
    const base::ImageInfo* entry = mEntries.Find(name);
    if (!entry) return nullptr;
    // Extensions play no part here, so the chosen index is always 0.
    if (outIndex) *outIndex = 0;
    return new ImageFileInfo(name, mPath, mParent, mParent->IsArchive(), *entry);
}

bool PsdFile::GetPixels(const std::u16string& name, std::vector<uint8_t>& rgba, int& width, int& height) const
{
    auto it = mLayerOfEntry.find(name);
    const base::ImageInfo* entry = mEntries.Find(name);
    // Refuses names missing from either table, and entries marked as having no image.
    if (it == mLayerOfEntry.end() || !entry || !entry->hasImage) return false;
    const PsdDocument::Layer& layer = mDocument.GetLayers()[it->second];
    if (!mDocument.DecodePixels(layer, rgba)) return false;
    // The size comes from the layer record and is unscaled, unlike the entry's rectangle.
    width = layer.width;
    height = layer.height;
    return true;
}

} // namespace file
