#pragma once
#include "Core/Base/NoCopy.h"
#include "Core/Base/Result.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace base {
class Stream;
}

struct SDL_Surface;

namespace render {

class HitMask;

// A decoded (or still block-compressed) image on its way into a texture.
class ImageData : public base::NoCopy {
public:
    enum Format : uint32_t { FormatARGB32 = 0, FormatDXT1 = 1, FormatDXT3 = 2, FormatDXT5 = 3 };

    virtual ~ImageData() = default;
    // `extension` with its dot, lower case (".png").
    virtual KVResultEnum Load(base::Stream& stream, const std::u16string& extension) = 0;
    // Writes width × height ARGB words (rows `pitch` bytes apart) and marks solid pixels.
    virtual KVResultEnum CopyTo(uint32_t* pixels, uint32_t pitch, HitMask& mask) = 0;
    // Turns the held pixels themselves into width × height ARGB words (rows
    // packed) and marks solid pixels, when the decoded layout allows it; null
    // when not, and the caller copies with CopyTo. The words stay valid as
    // long as this object, and no later CopyTo is allowed.
    virtual uint32_t* ConvertInPlace(HitMask& mask);
    uint32_t ByteSize() const { return mWidth * mHeight * 4; }

    bool IsValid() const { return mValid; }
    uint32_t Width() const { return mWidth; }
    uint32_t Height() const { return mHeight; }
    uint32_t MipLevels() const { return mMipLevels; }
    uint32_t GetFormat() const { return mFormat; }

    std::u16string name;

protected:
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    uint32_t mBytesPerPixel = 4;
    uint32_t mMipLevels = 1;
    uint32_t mFormat = FormatARGB32;
    bool mValid = false;
};

// DDS files: uncompressed 32-bit or DXT1/3/5, read by our own code. The header
// is checked against the data before anything is allocated; block-compressed
// images are decoded to 32-bit on copy.
class ImageDataDDS : public ImageData {
public:
    KVResultEnum Load(base::Stream& stream, const std::u16string& extension) override;
    KVResultEnum CopyTo(uint32_t* pixels, uint32_t pitch, HitMask& mask) override;

private:
    std::vector<uint8_t> mData; // level 0 only
    uint32_t mMasks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}; // r, g, b, a
};

// BMP, GIF, JPEG, PNG and TGA through SDL2_image, converted to 8-bit ARGB.
class ImageDataSDL : public ImageData {
public:
    ImageDataSDL();
    ~ImageDataSDL() override;
    KVResultEnum Load(base::Stream& stream, const std::u16string& extension) override;
    KVResultEnum CopyTo(uint32_t* pixels, uint32_t pitch, HitMask& mask) override;
    uint32_t* ConvertInPlace(HitMask& mask) override;

    // The decoder's name for a lower-case extension with its dot; null when
    // no decoder of this kind reads it.
    static const char* DecoderOf(const std::u16string& extension);
    // Whether the header of an encoded picture declares a size a texture can
    // take; the declared size is written when readable. Says nothing itself:
    // Load reports what it finds.
    enum class HeaderCheck { Fits, Unreadable, BeyondLimit };
    static HeaderCheck CheckHeader(const uint8_t* bytes, size_t size, const char* type, uint32_t& width,
                                   uint32_t& height);
    // Sets the decoders up once, before pictures are decoded on more than one
    // thread (their first use otherwise sets them up unguarded).
    static void PrepareDecoders();

private:
    struct SurfaceDeleter {
        void operator()(SDL_Surface* surface) const;
    };
    std::unique_ptr<SDL_Surface, SurfaceDeleter> mSurface; // as decoded
};

// Pixels of a layered-document entry: one ARGB word per pixel from a stream.
class ImageDataRaw : public ImageData {
public:
    ImageDataRaw(uint32_t width, uint32_t height);
    // Pixels already decoded (width × height ARGB words).
    void SetPixels(std::vector<uint32_t> argb);
    KVResultEnum Load(base::Stream& stream, const std::u16string& extension) override;
    KVResultEnum CopyTo(uint32_t* pixels, uint32_t pitch, HitMask& mask) override;

private:
    std::vector<uint32_t> mPixels;
};

} // namespace render
