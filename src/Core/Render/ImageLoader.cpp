#include "Core/Render/ImageLoader.h"

#include "Core/Base/ImageInfo.h"
#include "Core/Render/ImageData.h"

namespace render {

std::unique_ptr<ImageData> ImageLoader::Load(base::Stream& stream, const std::u16string& extension,
                                             const base::ImageInfo* info)
{
    std::unique_ptr<ImageData> data;
    if (info && info->fromPsd) {
        data = std::make_unique<ImageDataRaw>(static_cast<uint32_t>(info->rect[2]), static_cast<uint32_t>(info->rect[3]));
    } else {
        std::u16string ext = extension.substr(0, 4);
        for (char16_t& c : ext)
            if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        if (ext == u".dds")
            data = std::make_unique<ImageDataDDS>();
        else if (ext == u".bmp" || ext == u".gif" || ext == u".jpg" || ext == u".png" || ext == u".tga")
            data = std::make_unique<ImageDataSDL>();
        else
            return nullptr;
        ext = extension;
        for (char16_t& c : ext)
            if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        data->name = info ? info->name : std::u16string();
        data->Load(stream, ext);
        return data;
    }
    data->Load(stream, extension);
    return data;
}

} // namespace render
