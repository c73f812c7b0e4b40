/*
 * Reads a layered PSD document held in memory. Parse checks the header, skips the colour and
 * resource sections, and records each layer's bounds, opacity, name and group marker, along with
 * where its channel data lies, without decoding any pixels. Every read goes through a
 * bounds-checked big-endian Reader, and each nested section gets its own Reader limited to its
 * declared length, so a bad length fails instead of reading outside the section. DecodePixels
 * later checks that a layer's channels are large enough, then decodes each colour and alpha
 * channel, raw or run-length packed, into RGBA. The document keeps the bytes that the recorded
 * offsets point into.
 */
#include "Core/File/Layout/PsdDocument.h"

#include "Core/Base/StringConvert.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace file {

namespace {

// Big-endian reader that fails instead of reading past the end.
class Reader {
public:
    // The Reader refers to the vector without copying it, so the vector must outlive the Reader,
    // and begin must not exceed end.
    Reader(const std::vector<uint8_t>& bytes, size_t begin, size_t end) : mBytes(bytes), mPos(begin), mEnd(end) {}

    bool Skip(size_t count)
    {
        // Comparing with the remaining count, rather than adding count to mPos, keeps huge counts
        // from wrapping around.
        if (count > mEnd - mPos) return Fail();
        mPos += count;
        return true;
    }
    bool U8(uint32_t& out) { return Number(1, out); }
    bool U16(uint32_t& out) { return Number(2, out); }
    bool U32(uint32_t& out) { return Number(4, out); }
    bool I32(int32_t& out)
    {
        uint32_t value = 0;
        if (!U32(value)) return false;
        out = static_cast<int32_t>(value);
        return true;
    }
    bool Bytes(size_t count, std::string& out)
    {
        if (count > mEnd - mPos) return Fail();
        out.assign(reinterpret_cast<const char*>(mBytes.data() + mPos), count);
        mPos += count;
        return true;
    }
    size_t Pos() const { return mPos; }
    size_t End() const { return mEnd; }
    bool Ok() const { return mOk; }

private:
    bool Fail()
    {
        mOk = false;
        // Moving to the end makes every later read of one byte or more fail too, so a chain of
        // reads stops at the first error.
        mPos = mEnd;
        return false;
    }
    bool Number(int size, uint32_t& out)
    {
        if (size_t(size) > mEnd - mPos) return Fail();
        out = 0;
        // Bytes are combined most significant first: 0x01 0x02 read as U16 gives 258.
        for (int i = 0; i < size; ++i) out = (out << 8) | mBytes[mPos++];
        return true;
    }

    const std::vector<uint8_t>& mBytes;
    size_t mPos, mEnd;
    bool mOk = true;
};

// Layers wider or taller than this are rejected.
constexpr int kMaxDimension = 30000; // the format's own limit

} // namespace

bool PsdDocument::Parse(std::vector<uint8_t> bytes)
{
    // Layers are cleared first so that a failed parse leaves none; mBytes keeps the data because
    // channel offsets point into it.
    mLayers.clear();
    mBytes = std::move(bytes);
    Reader r(mBytes, 0, mBytes.size());
    std::string signature;
    uint32_t version = 0, channels = 0, height = 0, width = 0, depth = 0, mode = 0, length = 0;
    // Header order: signature, version 1, six skipped bytes, then channel count, height, width,
    // depth and colour mode.
    if (!r.Bytes(4, signature) || signature != "8BPS" || !r.U16(version) || version != 1 || !r.Skip(6) ||
        !r.U16(channels) || !r.U32(height) || !r.U32(width) || !r.U16(depth) || !r.U16(mode))
        return false;
    // Only depth 8 with mode 3 is accepted; any other file fails.
    if (depth != 8 || mode != 3) return false;
    if (!r.U32(length) || !r.Skip(length)) return false; // colour mode data
    if (!r.U32(length) || !r.Skip(length)) return false; // image resources
    uint32_t maskInfoLength = 0, layerInfoLength = 0, count = 0;
    // Each length is checked against the bytes that remain instead of being added to the position,
    // so no sum can overflow.
    if (!r.U32(maskInfoLength) || maskInfoLength > r.End() - r.Pos()) return false;
    if (maskInfoLength == 0) return true; // a flat document has no layers
    if (!r.U32(layerInfoLength) || layerInfoLength > r.End() - r.Pos()) return false;
    if (layerInfoLength == 0) return true;
    // The layer info section gets its own Reader bounded by its length, so records cannot run past
    // it.
    Reader info(mBytes, r.Pos(), r.Pos() + layerInfoLength);
    if (!info.U16(count)) return false;
    // The count is read as signed 16-bit and its magnitude is used: 0xFFFE gives -2, which means 2
    // layers.
    const int layerCount = std::abs(static_cast<int16_t>(count));

    std::vector<Layer> layers;
    for (int i = 0; i < layerCount; ++i) {
        Layer layer;
        int32_t top = 0, left = 0, bottom = 0, right = 0;
        uint32_t channelCount = 0;
        if (!info.I32(top) || !info.I32(left) || !info.I32(bottom) || !info.I32(right) || !info.U16(channelCount))
            return false;
        // The edges are widened to 64 bits before subtracting, so left = -2147483648 with right =
        // 2147483647 gives a huge width that is rejected instead of an overflow.
        const int64_t w = int64_t(right) - left, h = int64_t(bottom) - top;
        if (w < 0 || h < 0 || w > kMaxDimension || h > kMaxDimension) return false;
        layer.left = left;
        layer.top = top;
        layer.width = int(w);
        layer.height = int(h);
        for (uint32_t c = 0; c < channelCount; ++c) {
            uint32_t id = 0, channelLength = 0;
            if (!info.U16(id) || !info.U32(channelLength)) return false;
            // Channel ids are signed 16-bit, so 0xFFFF becomes -1; offsets stay 0 until all
            // records have been read.
            layer.channels.push_back({int(int16_t(id)), 0, channelLength});
        }
        std::string blendSignature;
        uint32_t opacity = 0, extraLength = 0, nameLength = 0;
        // After the blend signature come four skipped bytes, the opacity byte, three more skipped
        // bytes, and then the length of the extra data.
        if (!info.Bytes(4, blendSignature) || blendSignature != "8BIM" || !info.Skip(4) || !info.U8(opacity) ||
            !info.Skip(3) || !info.U32(extraLength) || extraLength > info.End() - info.Pos())
            return false;
        layer.opacity = int(opacity);
        // The extra data gets its own Reader while info skips over it whole, so a short or failed
        // read inside it cannot shift the next record.
        Reader extra(mBytes, info.Pos(), info.Pos() + extraLength);
        info.Skip(extraLength);
        if (!extra.U32(length) || !extra.Skip(length)) return false; // layer mask
        if (!extra.U32(length) || !extra.Skip(length)) return false; // blending ranges
        if (!extra.U8(nameLength) || !extra.Bytes(nameLength, layer.name)) return false;
        // The name is padded so that the length byte plus the name fill a multiple of 4: a 5-byte
        // name takes 6 bytes, and 2 padding bytes bring it to 8.
        extra.Skip((4 - (nameLength + 1) % 4) % 4);
        // Additional layer information: the group markers and the Unicode name.
        while (extra.End() - extra.Pos() >= 12) {
            std::string blockSignature, key;
            uint32_t blockLength = 0;
            if (!extra.Bytes(4, blockSignature) || !extra.Bytes(4, key) || !extra.U32(blockLength)) break;
            // An over-long block stops the scan but keeps the layer and everything read so far.
            if (blockLength > extra.End() - extra.Pos()) break;
            Reader block(mBytes, extra.Pos(), extra.Pos() + blockLength);
            extra.Skip(blockLength);
            if (key == "lsct" || key == "lsdk") {
                uint32_t sectionType = 0;
                // Section types 1 and 2 open a group, 3 closes one, and any other value marks a
                // normal layer; a block too short to hold the type leaves the layer type
                // unchanged.
                if (block.U32(sectionType))
                    layer.type = sectionType == 3 ? LayerGroupEnd
                                 : (sectionType == 1 || sectionType == 2) ? LayerGroupStart
                                                                          : LayerNormal;
            } else if (key == "luni") {
                uint32_t characters = 0;
                // The character count is checked against the block, at two bytes per unit, before
                // any unit is read; zero units are dropped, and the Unicode name replaces the one
                // read earlier.
                if (block.U32(characters) && characters <= (block.End() - block.Pos()) / 2) {
                    std::u16string wide;
                    for (uint32_t c = 0; c < characters; ++c) {
                        uint32_t unit = 0;
                        block.U16(unit);
                        if (unit) wide.push_back(char16_t(unit));
                    }
                    layer.name = base::ConvertToNarrow(wide);
                }
            }
        }
        layers.push_back(std::move(layer));
    }
    // Channel image data follows the records, layer by layer, channel by channel.
    size_t offset = info.Pos();
    for (Layer& layer : layers) {
        for (Layer::Channel& channel : layer.channels) {
            // Lengths are bounded by the layer info section, so no channel can point outside it.
            if (channel.length > info.End() - offset) return false;
            channel.offset = offset;
            offset += channel.length;
        }
    }
    // Layers are stored only after every record and offset has been checked.
    mLayers = std::move(layers);
    return true;
}

bool PsdDocument::DecodeChannel(const Layer::Channel& channel, int width, int height,
                                std::vector<uint8_t>& out) const
{
    const size_t pixels = size_t(width) * size_t(height);
    // The output is zero-filled first, so pixels that a short row leaves unwritten stay 0.
    out.assign(pixels, 0);
    Reader r(mBytes, channel.offset, channel.offset + channel.length);
    uint32_t compression = 0;
    // The first two bytes give the compression: 0 means raw, 1 means run-length, and any other
    // value fails.
    if (!r.U16(compression)) return false;
    if (compression == 0) {
        std::string raw;
        // Raw data must hold one byte per pixel.
        if (!r.Bytes(pixels, raw)) return false;
        std::copy(raw.begin(), raw.end(), out.begin()); // an empty layer has no buffer to copy into
        return true;
    }
    if (compression != 1) return false;
    // Run-length data starts with a 2-byte length per row, and each row is then decoded through a
    // Reader limited to that length.
    std::vector<uint32_t> rowLengths(height);
    for (uint32_t& rowLength : rowLengths)
        if (!r.U16(rowLength)) return false;
    size_t written = 0;
    for (int row = 0; row < height; ++row) {
        Reader packed(mBytes, r.Pos(), std::min(r.End(), r.Pos() + rowLengths[row]));
        if (!r.Skip(rowLengths[row])) return false;
        const size_t rowEnd = written + size_t(width);
        uint32_t header = 0;
        while (written < rowEnd && packed.U8(header)) {
            // A header n from 0 to 127 copies the next n+1 bytes, -1 to -127 repeats one byte 1-n
            // times, and -128 writes nothing. Example: 0xFD followed by 0x07 writes 7 four times.
            const int n = int(int8_t(header));
            if (n >= 0) {
                // The written < rowEnd test keeps a run from spilling into the next row.
                for (int i = 0; i <= n && written < rowEnd; ++i) {
                    uint32_t value = 0;
                    if (!packed.U8(value)) return false;
                    out[written++] = uint8_t(value);
                }
            } else if (n != -128) {
                uint32_t value = 0;
                if (!packed.U8(value)) return false;
                for (int i = 0; i < 1 - n && written < rowEnd; ++i) out[written++] = uint8_t(value);
            }
        }
        // Each row restarts at its own boundary, so a short row leaves zeros and cannot shift
        // later rows.
        written = rowEnd;
    }
    return true;
}

bool PsdDocument::DecodePixels(const Layer& layer, std::vector<uint8_t>& rgba) const
{
    // Nothing is allocated for a layer whose channels cannot hold its size:
    // a record of a few bytes may declare 30000 x 30000 pixels. The colour
    // channels must be there, and each channel needs at least its
    // compression word and the smaller of its raw bytes and what run-length
    // coding packs it into (two bytes per row for its length, two per run of
    // up to 128 pixels).
    const uint64_t width = uint64_t(layer.width), height = uint64_t(layer.height);
    // Example: a 300 x 2 layer needs at least 2 + min(600, 4 + 2 * 3 * 2) = 18 bytes per channel.
    const uint64_t least = 2 + std::min(width * height, height * 2 + height * ((width + 127) / 128) * 2);
    bool colour[3] = {false, false, false};
    for (const Layer::Channel& channel : layer.channels) {
        // Only ids -1 to 3 are checked here; all other ids are skipped.
        if (channel.id < -1 || channel.id > 3) continue; // masks
        // An empty layer skips the size check because it has no pixels to read.
        if (width * height > 0 && channel.length < least) return false;
        if (channel.id >= 0 && channel.id < 3) colour[channel.id] = true;
    }
    // Ids 0, 1 and 2 must all be present; an alpha channel is optional.
    if (!colour[0] || !colour[1] || !colour[2]) return false;
    const size_t pixels = size_t(width * height);
    // Filling with 255 leaves a layer without an alpha channel fully opaque.
    rgba.assign(pixels * 4, 255);
    std::vector<uint8_t> plane;
    for (const Layer::Channel& channel : layer.channels) {
        // Ids 0 to 2 fill red, green and blue, while ids -1 and 3 both write the alpha slot, and
        // the later channel wins.
        const int slot = channel.id == -1 ? 3 : channel.id;
        if (slot < 0 || slot > 3) continue; // masks
        if (!DecodeChannel(channel, layer.width, layer.height, plane)) return false;
        // Each plane is spread over every fourth byte, starting at its slot.
        for (size_t i = 0; i < pixels; ++i) rgba[i * 4 + size_t(slot)] = plane[i];
    }
    return true;
}

} // namespace file
