/*
 * Loads pictures from a stream into an intermediate form, then writes them as ARGB words into
 * texture memory, marking pixels that count as solid in a HitMask. DDS files are parsed by hand:
 * uncompressed 32-bit pixels with channel masks, or DXT1/3/5 blocks that are decoded only on copy.
 * Other formats go through SDL_image once their header has passed a size check, and raw loaders
 * take ARGB words directly. Load or SetPixels must set mValid before CopyTo or ConvertInPlace will
 * work. ConvertInPlace clears mValid again.
 */
#include "Core/Render/ImageData.h"

#include "Core/Base/Log.h"
#include "Core/Base/Stream.h"
#include "Core/Render/ImageHeader.h"
#include "Core/Render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <optional>

namespace render {
namespace {

// The top byte is widened before shifting so the shift by 24 stays within an unsigned type.
uint32_t ReadU32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return static_cast<uint8_t>(a) | (static_cast<uint8_t>(b) << 8) | (static_cast<uint8_t>(c) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

// Block formats round up to whole 4×4 blocks, 8 bytes each for DXT1 and 16 otherwise. For example,
// a 10×6 DXT5 level is 3×2 blocks of 16, so 96 bytes.
uint64_t LevelBytes(uint32_t format, uint32_t width, uint32_t height)
{
    if (format == ImageData::FormatARGB32) return static_cast<uint64_t>(width) * height * 4;
    const uint64_t blocks = static_cast<uint64_t>((width + 3) / 4) * ((height + 3) / 4);
    return blocks * (format == ImageData::FormatDXT1 ? 8 : 16);
}

// Replicates the top bits of each 5- or 6-bit field into its low bits, so 31 becomes 255 and 0
// stays 0.
uint32_t Expand565(uint16_t c)
{
    const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// Averages only the low three bytes (blue, green, red) with the given weights and leaves alpha at
// zero. With weights 2 and 1 over 3, channels 255 and 0 give 170.
uint32_t Mix(uint32_t a, uint32_t b, int wa, int wb, int div)
{
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= ((ca * wa + cb * wb) / div) << shift;
    }
    return out;
}

// One 4×4 colour block: 16 RGB values (alpha in the top byte: 0 or 255).
void DecodeColourBlock(const uint8_t* block, bool allowTransparent, uint32_t out[16])
{
    const uint16_t c0 = static_cast<uint16_t>(block[0] | block[1] << 8);
    const uint16_t c1 = static_cast<uint16_t>(block[2] | block[3] << 8);
    uint32_t palette[4] = {Expand565(c0) | 0xFF000000u, Expand565(c1) | 0xFF000000u, 0, 0};
    // Four-colour mode applies when c0 > c1, or always for DXT3/5 colour blocks. Otherwise there
    // are three colours, and index 3 is transparent black.
    if (c0 > c1 || !allowTransparent) {
        palette[2] = Mix(palette[0], palette[1], 2, 1, 3) | 0xFF000000u;
        palette[3] = Mix(palette[0], palette[1], 1, 2, 3) | 0xFF000000u;
    } else {
        palette[2] = Mix(palette[0], palette[1], 1, 1, 2) | 0xFF000000u;
        palette[3] = 0;
    }
    // Two index bits per texel, texel 0 in the lowest bits, in row-major order.
    const uint32_t indices = ReadU32(block + 4);
    for (int i = 0; i < 16; ++i) out[i] = palette[(indices >> (2 * i)) & 3];
}

void DecodeAlphaBlock5(const uint8_t* block, uint8_t out[16])
{
    const uint32_t a0 = block[0], a1 = block[1];
    uint8_t palette[8] = {static_cast<uint8_t>(a0), static_cast<uint8_t>(a1)};
    // With a0 > a1 there are six interpolated steps: for a0 255 and a1 0, palette[2] is 1530 / 7 =
    // 218. Otherwise there are four steps plus fixed 0 and 255.
    if (a0 > a1) {
        for (int i = 1; i < 7; ++i) palette[i + 1] = static_cast<uint8_t>(((7 - i) * a0 + i * a1) / 7);
    } else {
        for (int i = 1; i < 5; ++i) palette[i + 1] = static_cast<uint8_t>(((5 - i) * a0 + i * a1) / 5);
        palette[6] = 0;
        palette[7] = 255;
    }
    uint64_t bits = 0;
    // The six index bytes form 48 bits, three per texel.
    for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i) out[i] = palette[(bits >> (3 * i)) & 7];
}

uint32_t ExtractChannel(uint32_t word, uint32_t mask)
{
    // Shifts the field down to its lowest set bit and rescales it to 0..255. With mask 0x1F, 31
    // gives 255 and 16 gives 131. A zero mask gives 0.
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const uint32_t max = mask >> shift;
    return ((word & mask) >> shift) * 255 / max;
}

} // namespace

KVResultEnum ImageDataDDS::Load(base::Stream& stream, const std::u16string& extension)
{
    uint8_t magic[4];
    if (stream.Read(magic, 4) != 4 || std::memcmp(magic, "DDS ", 4) != 0) return KV_FAIL;
    // Offsets below are relative to this 124-byte header, which follows the four magic bytes.
    uint8_t header[124];
    if (stream.Read(header, sizeof(header)) != sizeof(header)) {
        KV_LOG_BLOCK(u"DDS '%s': truncated header\n") << name;
        return KV_FAIL;
    }
    const uint32_t headerSize = ReadU32(header);
    const uint32_t height = ReadU32(header + 8);
    const uint32_t width = ReadU32(header + 12);
    const uint32_t mips = ReadU32(header + 24);
    const uint32_t pfFlags = ReadU32(header + 76);
    const uint32_t fourCC = ReadU32(header + 80);
    const uint32_t bitCount = ReadU32(header + 84);
    // The header size must be 124, and each side must be between 1 and Texture::kMaxSide.
    if (headerSize != 124 || width == 0 || height == 0 || width > Texture::kMaxSide || height > Texture::kMaxSide) {
        KV_LOG_BLOCK(u"DDS '%s': bad header (size %d, %d x %d)\n") << name << headerSize << width << height;
        return KV_FAIL;
    }
    // Flag 4 marks a FourCC-compressed format. Any FourCC other than the three DXT codes is
    // refused without a log entry.
    if (pfFlags & 4) {
        if (fourCC == FourCC('D', 'X', 'T', '1'))
            mFormat = FormatDXT1;
        else if (fourCC == FourCC('D', 'X', 'T', '3'))
            mFormat = FormatDXT3;
        else if (fourCC == FourCC('D', 'X', 'T', '5'))
            mFormat = FormatDXT5;
        else
            return KV_FAIL;
    } else {
        mFormat = FormatARGB32;
        if (bitCount != 32) {
            KV_LOG_BLOCK(u"DDS '%s': unsupported %d-bit pixels\n") << name << bitCount;
            return KV_FAIL;
        }
        // Masks are read only under flag 0x40; otherwise the default ARGB masks stay. The alpha
        // mask is taken only under flag 1. A zero alpha mask makes CopyTo treat the pixels as
        // opaque.
        if (pfFlags & 0x40) { // explicit channel masks
            for (int i = 0; i < 3; ++i) mMasks[i] = ReadU32(header + 88 + 4 * i);
            mMasks[3] = (pfFlags & 1) ? ReadU32(header + 100) : 0;
        }
    }
    mMipLevels = mips == 0 ? 1 : mips;
    // Every level the header declares must be present in the file.
    const uint32_t dataSize = stream.GetSize() >= 128 ? stream.GetSize() - 128 : 0;
    // Sums every declared level, halving each side down to 1. An 8×8 DXT1 file with 4 levels needs
    // 32 + 8 + 8 + 8 = 56 bytes. The loop stops at 32 levels, and more than that is refused.
    uint64_t needed = 0;
    uint32_t w = width, h = height;
    for (uint32_t level = 0; level < mMipLevels && level < 32; ++level) {
        needed += LevelBytes(mFormat, w, h);
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    if (mMipLevels > 32 || needed > dataSize) {
        KV_LOG_BLOCK(u"DDS '%s': header declares %d x %d with %d levels, file holds %d bytes of pixels\n")
            << name << width << height << mMipLevels << dataSize;
        return KV_FAIL;
    }
    // Only level 0 is read into memory; any later levels stay unread in the stream.
    const uint64_t level0 = LevelBytes(mFormat, width, height);
    mData.resize(static_cast<size_t>(level0));
    if (stream.Read(mData.data(), static_cast<uint32_t>(level0)) != level0) {
        KV_LOG_BLOCK(u"DDS '%s': short read\n") << name;
        mData.clear();
        return KV_FAIL;
    }
    // Size and validity are set only once the pixels have arrived.
    mWidth = width;
    mHeight = height;
    mValid = true;
    return KV_OK;
}

KVResultEnum ImageDataDDS::CopyTo(uint32_t* pixels, uint32_t pitch, HitMask& mask)
{
    if (!mValid) return KV_FAIL;
    // `put` drops texels outside the image, so the edge blocks of sizes that are not multiples of
    // 4 are clipped. Alpha above 10 marks a pixel solid.
    auto put = [&](uint32_t x, uint32_t y, uint32_t argb) {
        if (x >= mWidth || y >= mHeight) return;
        reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch)[x] = argb;
        if ((argb >> 24) > 10) mask.Set(x, y);
    };
    if (mFormat == FormatARGB32) {
        const uint8_t* p = mData.data();
        for (uint32_t y = 0; y < mHeight; ++y)
            for (uint32_t x = 0; x < mWidth; ++x, p += 4) {
                const uint32_t word = ReadU32(p);
                const uint32_t a = mMasks[3] ? ExtractChannel(word, mMasks[3]) : 255;
                put(x, y,
                    (a << 24) | (ExtractChannel(word, mMasks[0]) << 16) | (ExtractChannel(word, mMasks[1]) << 8) |
                        ExtractChannel(word, mMasks[2]));
            }
        return KV_OK;
    }
    // Blocks are stored row by row, each covering 4×4 texels.
    const uint32_t blockBytes = mFormat == FormatDXT1 ? 8 : 16;
    const uint8_t* block = mData.data();
    for (uint32_t by = 0; by < (mHeight + 3) / 4; ++by)
        for (uint32_t bx = 0; bx < (mWidth + 3) / 4; ++bx, block += blockBytes) {
            uint32_t colours[16];
            uint8_t alpha[16];
            if (mFormat == FormatDXT1) {
                // DXT1 alpha comes from the colour palette's top byte, either 255 or 0.
                DecodeColourBlock(block, true, colours);
                for (int i = 0; i < 16; ++i) alpha[i] = static_cast<uint8_t>(colours[i] >> 24);
            } else {
                // DXT3 and DXT5 blocks hold 8 bytes of alpha first, then 8 bytes of colour.
                DecodeColourBlock(block + 8, false, colours);
                if (mFormat == FormatDXT3) {
                    for (int i = 0; i < 16; ++i) {
                        // Two 4-bit alphas per byte, low nibble first. Multiplying by 17 maps 15
                        // to 255.
                        const uint8_t nibble = (block[i / 2] >> ((i & 1) * 4)) & 0xF;
                        alpha[i] = static_cast<uint8_t>(nibble * 17);
                    }
                } else {
                    DecodeAlphaBlock5(block, alpha);
                }
            }
            // Texel i of a block lies at column i % 4, row i / 4.
            for (int i = 0; i < 16; ++i)
                put(bx * 4 + i % 4, by * 4 + i / 4, (colours[i] & 0xFFFFFF) | (static_cast<uint32_t>(alpha[i]) << 24));
        }
    return KV_OK;
}

// The default returns null, so callers fall back to CopyTo.
uint32_t* ImageData::ConvertInPlace(HitMask&) { return nullptr; }

void ImageDataSDL::SurfaceDeleter::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

ImageDataSDL::ImageDataSDL() = default;
ImageDataSDL::~ImageDataSDL() = default;

namespace {

// Byte order of the decoder's surfaces that CopyTo reads directly (the usual
// PNG and JPEG results); any other layout is converted at load.
enum class SurfaceLayout { Unsupported, ARGB32, RGBA32, RGB24 };

// Any format listed here as Unsupported is converted to ARGB8888 at load.
SurfaceLayout LayoutOf(const SDL_Surface& surface)
{
    switch (surface.format->format) {
    case SDL_PIXELFORMAT_ARGB8888: return SurfaceLayout::ARGB32;
    case SDL_PIXELFORMAT_RGBA32: return SurfaceLayout::RGBA32;
    case SDL_PIXELFORMAT_RGB24: return SurfaceLayout::RGB24;
    default: return SurfaceLayout::Unsupported;
    }
}

} // namespace

// Matches the extension exactly, so it must be lower case and include its dot.
const char* ImageDataSDL::DecoderOf(const std::u16string& extension)
{
    if (extension == u".png") return "PNG";
    if (extension == u".jpg" || extension == u".jpeg") return "JPG";
    if (extension == u".gif") return "GIF";
    if (extension == u".bmp") return "BMP";
    if (extension == u".tga") return "TGA";
    return nullptr;
}

ImageDataSDL::HeaderCheck ImageDataSDL::CheckHeader(const uint8_t* bytes, size_t size, const char* type,
                                                    uint32_t& width, uint32_t& height)
{
    const std::optional<ImageHeader> header = ImageHeader::Read(bytes, size, type);
    if (!header) return HeaderCheck::Unreadable;
    width = header->width;
    height = header->height;
    // A side of zero, or one over Texture::kMaxSide, is refused before decoding.
    if (width == 0 || height == 0 || width > Texture::kMaxSide || height > Texture::kMaxSide)
        return HeaderCheck::BeyondLimit;
    return HeaderCheck::Fits;
}

// Only the PNG and JPG decoders are set up here.
void ImageDataSDL::PrepareDecoders() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }

KVResultEnum ImageDataSDL::Load(base::Stream& stream, const std::u16string& extension)
{
    const char* type = DecoderOf(extension);
    if (!type) return KV_FAIL;
    // The whole stream is buffered, because the header check and the decoder both read from
    // memory. An empty stream is refused.
    const uint32_t size = stream.GetSize();
    if (size == 0) return KV_FAIL;
    std::vector<uint8_t> bytes(size);
    if (stream.Read(bytes.data(), size) != size) return KV_FAIL;
    // The decoder allocates the whole picture before it reads a pixel, so a
    // small file declaring a huge size is refused from its header alone.
    uint32_t width = 0, height = 0;
    switch (CheckHeader(bytes.data(), bytes.size(), type, width, height)) {
    case HeaderCheck::Unreadable:
        KV_LOG_BLOCK(u"image '%s': no readable %s header; not decoded\n") << name << type;
        return KV_FAIL;
    case HeaderCheck::BeyondLimit:
        KV_LOG_BLOCK(u"image '%s': declares %d x %d, beyond the texture limit of %d; not decoded\n")
            << name << width << height << Texture::kMaxSide;
        return KV_FAIL;
    case HeaderCheck::Fits: break;
    }
    // Freesrc is 1, so IMG_LoadTyped_RW closes the RWops. `bytes` outlives it.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(size));
    if (!rw) return KV_FAIL;
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(IMG_LoadTyped_RW(rw, 1, type));
    if (!surface) return KV_FAIL;
    // The decoded pixels are kept as they are and turned into ARGB words only
    // when copied into the texture: a picture is held once on its way, not
    // three times.
    // A colour key becomes transparency in the conversion.
    if (LayoutOf(*surface) == SurfaceLayout::Unsupported || SDL_HasColorKey(surface.get()))
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    // The decoded size is checked again: it may differ from the header, and a failed conversion
    // leaves a null surface.
    if (!surface || surface->w <= 0 || surface->h <= 0 || static_cast<uint32_t>(surface->w) > Texture::kMaxSide ||
        static_cast<uint32_t>(surface->h) > Texture::kMaxSide)
        return KV_FAIL;
    mWidth = static_cast<uint32_t>(surface->w);
    mHeight = static_cast<uint32_t>(surface->h);
    mSurface = std::move(surface);
    mValid = true;
    return KV_OK;
}

KVResultEnum ImageDataSDL::CopyTo(uint32_t* pixels, uint32_t pitch, HitMask& mask)
{
    if (!mValid || !mSurface) return KV_FAIL;
    const SurfaceLayout layout = LayoutOf(*mSurface);
    // The surface must be locked before its `pixels` are read.
    if (SDL_LockSurface(mSurface.get()) != 0) return KV_FAIL;
    for (uint32_t y = 0; y < mHeight; ++y) {
        // The destination advances by `pitch`, the source by the surface's own pitch.
        uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch);
        const uint8_t* src = static_cast<const uint8_t*>(mSurface->pixels) + static_cast<size_t>(y) * mSurface->pitch;
        for (uint32_t x = 0; x < mWidth; ++x) {
            uint32_t argb = 0;
            switch (layout) {
            case SurfaceLayout::RGBA32: // R, G, B, A bytes
                argb = (uint32_t(src[x * 4 + 3]) << 24) | (uint32_t(src[x * 4]) << 16) |
                       (uint32_t(src[x * 4 + 1]) << 8) | src[x * 4 + 2];
                break;
            case SurfaceLayout::RGB24: // R, G, B bytes
                argb = 0xFF000000u | (uint32_t(src[x * 3]) << 16) | (uint32_t(src[x * 3 + 1]) << 8) | src[x * 3 + 2];
                break;
            // ARGB8888 is a packed native 32-bit word, so a plain copy gives the ARGB value
            // directly.
            default: std::memcpy(&argb, src + x * 4, 4); break;
            }
            row[x] = argb;
            // Alpha of 50 or more marks a pixel solid.
            if ((argb >> 24) >= 50) mask.Set(x, y);
        }
    }
    SDL_UnlockSurface(mSurface.get());
    return KV_OK;
}

uint32_t* ImageDataSDL::ConvertInPlace(HitMask& mask)
{
    // Four bytes a pixel in packed rows: each pixel is rewritten where it lies,
    // so the picture needs no second buffer on its way to the device.
    if (!mValid || !mSurface || mSurface->format->BytesPerPixel != 4 ||
        static_cast<uint32_t>(mSurface->pitch) != mWidth * 4 || LayoutOf(*mSurface) == SurfaceLayout::RGB24 ||
        SDL_MUSTLOCK(mSurface.get()))
        return nullptr;
    // The destination pitch equals the source pitch. CopyTo reads each 4-byte pixel before writing
    // the same address, so the conversion works in place. RGB24 is excluded because it is three
    // bytes a pixel.
    uint32_t* pixels = static_cast<uint32_t*>(mSurface->pixels);
    if (CopyTo(pixels, mWidth * 4, mask) != KV_OK) return nullptr;
    // Clearing mValid makes any later CopyTo fail.
    mValid = false; // the surface no longer holds its decoded layout
    return pixels;
}

// The size is fixed here; Load or SetPixels supplies the pixels.
ImageDataRaw::ImageDataRaw(uint32_t width, uint32_t height)
{
    mWidth = width;
    mHeight = height;
}

void ImageDataRaw::SetPixels(std::vector<uint32_t> argb)
{
    // A word count that differs from width × height, or a side out of range, leaves the data
    // invalid and the pixels are not taken.
    mValid = argb.size() == static_cast<size_t>(mWidth) * mHeight && mWidth > 0 && mHeight > 0 &&
             mWidth <= Texture::kMaxSide && mHeight <= Texture::kMaxSide;
    if (mValid) mPixels = std::move(argb);
}

KVResultEnum ImageDataRaw::Load(base::Stream& stream, const std::u16string& extension)
{
    if (mWidth == 0 || mHeight == 0 || mWidth > Texture::kMaxSide || mHeight > Texture::kMaxSide) return KV_FAIL;
    const uint64_t bytes = static_cast<uint64_t>(mWidth) * mHeight * 4;
    // The stream must hold at least width × height × 4 bytes. Words are read in their stored byte
    // order.
    if (stream.GetSize() < bytes) return KV_FAIL;
    mPixels.resize(static_cast<size_t>(mWidth) * mHeight);
    if (stream.Read(mPixels.data(), static_cast<uint32_t>(bytes)) != bytes) return KV_FAIL;
    mValid = true;
    return KV_OK;
}

KVResultEnum ImageDataRaw::CopyTo(uint32_t* pixels, uint32_t pitch, HitMask& mask)
{
    if (!mValid) return KV_FAIL;
    for (uint32_t y = 0; y < mHeight; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch);
        for (uint32_t x = 0; x < mWidth; ++x) {
            const uint32_t argb = mPixels[static_cast<size_t>(y) * mWidth + x];
            row[x] = argb;
            // Above 0x09FFFFFF means an alpha of at least 10.
            if (argb > 0x09FFFFFF) mask.Set(x, y);
        }
    }
    return KV_OK;
}

} // namespace render
