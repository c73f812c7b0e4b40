/*
 * Chooses and runs an image reader for a stream. An entry with layered-document info gets a raw
 * reader sized from its record. Any other entry is matched by its lower-cased extension to the DDS
 * reader or the SDL-based one, or by its leading bytes when no extension is given.
 */
#include "Core/Render/ImageLoader.h"

#include "Core/Base/ImageInfo.h"
#include "Core/Base/Stream.h"
#include "Core/File/Layout/LayoutEntries.h"
#include "Core/Render/ImageData.h"

#include <cstring>

namespace render {
namespace {

// A file named without an extension: tell the format from its first bytes.
std::u16string SniffExtension(base::Stream& stream)
{
    // Reads at most eight bytes and seeks back to the start, so the chosen reader sees the whole
    // stream. A format with no signature here, such as TGA, yields an empty extension and so no
    // reader.
    uint8_t magic[8] = {};
    const uint32_t n = stream.Read(magic, sizeof(magic));
    stream.Seek(0, base::Stream::SeekBegin);
    if (n >= 4 && std::memcmp(magic, "DDS ", 4) == 0) return u".dds";
    if (n >= 8 && std::memcmp(magic, "\x89PNG\r\n\x1a\n", 8) == 0) return u".png";
    if (n >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) return u".jpg";
    if (n >= 4 && std::memcmp(magic, "GIF8", 4) == 0) return u".gif";
    if (n >= 2 && magic[0] == 'B' && magic[1] == 'M') return u".bmp";
    return {};
}

} // namespace

std::unique_ptr<ImageData> ImageLoader::Load(base::Stream& stream, const std::u16string& extension,
                                             const base::ImageInfo* info)
{
    std::unique_ptr<ImageData> data;
    if (info && info->fromPsd) {
        data = std::make_unique<ImageDataRaw>(static_cast<uint32_t>(info->rect[2]), static_cast<uint32_t>(info->rect[3]));
    } else {
        // Only the first four characters of a given extension pick the reader; the reader then
        // receives the full lower-cased extension.
        std::u16string ext = file::ToLowerAscii(extension.empty() ? SniffExtension(stream) : extension.substr(0, 4));
        if (ext == u".dds")
            data = std::make_unique<ImageDataDDS>();
        else if (ext == u".bmp" || ext == u".gif" || ext == u".jpg" || ext == u".png" || ext == u".tga")
            data = std::make_unique<ImageDataSDL>();
        else
            return nullptr;
        if (!extension.empty()) ext = file::ToLowerAscii(extension);
        data->name = info ? info->name : std::u16string();
        data->Load(stream, ext);
        return data;
    }
    data->Load(stream, extension);
    return data;
}

} // namespace render
