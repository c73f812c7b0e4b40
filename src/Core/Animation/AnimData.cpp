/*
 * Reads animation files into AnimData. The layout is a name, a start time and end time, and a
 * track count. Each track follows with three strings, a parent, flags, optional colour envelopes
 * and ten motion envelopes. Reader counts the bytes left from the stream's current position. Every
 * string length, key count and track count is checked against that count before anything is
 * resized, so a huge count in a short file fails instead of allocating. DoLoad opens the file by
 * the resource's name, reads it, and then rejects the whole animation if any track needs a mesh
 * library.
 */
#include "Core/Animation/AnimData.h"

#include "Core/Base/Log.h"
#include "Core/Base/Stream.h"
#include "Core/File/FileManager.h"

#include <cstring>

namespace animation {

namespace {

// Bytes of one key and the smallest possible envelope and track on file.
constexpr uint32_t kKeyBytes = 36;
constexpr uint32_t kEnvelopeHeaderBytes = 12;
// This is the smallest track on file: three empty strings (a 4-byte length each), the parent, two
// flags, the colour flag, and ten key-less envelope headers. That is 12 + 16 + 120 = 148 bytes.
constexpr uint32_t kMinTrackBytes = 3 * 4 + 4 + 4 + 4 + 4 + AnimTrack::ChannelCount * kEnvelopeHeaderBytes;

// Reads little-endian fields and keeps count of the bytes left, so that no
// length or count read from the file is trusted beyond what the file holds.
class Reader {
public:
    explicit Reader(base::Stream& stream) : mStream(stream)
    {
        const uint32_t size = stream.GetSize();
        const uint32_t position = stream.Seek(0, base::Stream::SeekCurrent);
        // A position past the end leaves 0 bytes, so every read after it fails.
        mLeft = size > position ? size - position : 0;
    }

    bool U32(uint32_t& out)
    {
        uint8_t b[4];
        if (!Bytes(b, 4)) return false;
        // Fields are little-endian: the bytes 01 00 00 00 read as 1.
        out = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        return true;
    }
    bool I32(int32_t& out)
    {
        uint32_t v;
        if (!U32(v)) return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    bool F32(float& out)
    {
        uint32_t v;
        if (!U32(v)) return false;
        std::memcpy(&out, &v, 4);
        return true;
    }
    bool String(std::string& out)
    {
        uint32_t length;
        // The length is checked against the bytes left before resize. A length of 0xFFFFFFFF in a
        // short file fails without allocating.
        if (!U32(length) || length > mLeft) return false;
        out.resize(length);
        return Bytes(out.data(), length);
    }
    // Whether `count` records of at least `recordBytes` each can still follow.
    bool Fits(uint32_t count, uint32_t recordBytes) const { return uint64_t(count) * recordBytes <= mLeft; }

private:
    bool Bytes(void* out, uint32_t count)
    {
        if (count > mLeft) return false;
        // A zero count skips the stream call but still succeeds.
        if (count && mStream.Read(out, count) != count) return false;
        mLeft -= count;
        return true;
    }

    base::Stream& mStream;
    uint32_t mLeft;
};

bool ReadEnvelope(Reader& in, Envelope& envelope)
{
    uint32_t count;
    if (!in.U32(count) || !in.U32(envelope.preBehaviour) || !in.U32(envelope.postBehaviour)) return false;
    // Each key takes 36 bytes, so a count of 1000 needs at least 36000 bytes left.
    if (!in.Fits(count, kKeyBytes)) return false;
    envelope.keys.resize(count);
    for (Key& key : envelope.keys) {
        // A key is read in this order: value, time, shape, four params, then two extra words (9 ×
        // 4 = 36 bytes).
        if (!in.F32(key.value) || !in.F32(key.time) || !in.I32(key.shape)) return false;
        for (float& p : key.params)
            if (!in.F32(p)) return false;
        if (!in.U32(key.extra[0]) || !in.U32(key.extra[1])) return false;
    }
    return true;
}

bool ReadFlag(Reader& in, uint8_t& out)
{
    uint32_t v;
    if (!in.U32(v)) return false;
    // Only exactly 1 counts as set; 2, for example, reads as 0.
    out = v == 1 ? 1 : 0;
    return true;
}

bool ReadTrack(Reader& in, AnimTrack& track)
{
    if (!in.String(track.name) || !in.String(track.library) || !in.String(track.item)) return false;
    uint32_t parent;
    if (!in.U32(parent)) return false;
    track.hasParent = parent != 0 ? 1 : 0;
    // The parent is stored one-based, with 0 meaning none. A stored 3 gives hasParent 1 and
    // parentIndex 2, the inverse of WriteAnim.
    track.parentIndex = parent != 0 ? parent - 1 : 0;
    if (!ReadFlag(in, track.flags[0]) || !ReadFlag(in, track.flags[1]) || !ReadFlag(in, track.hasColour)) return false;
    // Colour envelopes are on file only when the colour flag was 1.
    if (track.hasColour)
        for (Envelope& envelope : track.colour)
            if (!ReadEnvelope(in, envelope)) return false;
    for (Envelope& envelope : track.motion)
        if (!ReadEnvelope(in, envelope)) return false;
    return true;
}

} // namespace

KVResultEnum AnimData::Read(base::Stream& stream, AnimData& out)
{
    Reader in(stream);
    out.tracks.clear();
    uint32_t count;
    if (!in.String(out.name) || !in.F32(out.startTime) || !in.F32(out.endTime) || !in.U32(count)) return KV_FAIL;
    // The count is checked against the smallest possible track before reserve, so reserve never
    // asks for more tracks than the remaining bytes could hold.
    if (!in.Fits(count, kMinTrackBytes)) return KV_FAIL;
    out.tracks.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto track = std::make_unique<AnimTrack>();
        if (!ReadTrack(in, *track)) {
            // Tracks read so far are dropped, so a failed read leaves no partial track list.
            out.tracks.clear();
            return KV_FAIL;
        }
        out.tracks.push_back(std::move(track));
    }
    return KV_OK;
}

KVResultEnum AnimData::DoLoad()
{
    std::unique_ptr<base::Stream> stream(file::FileManager::Instance().OpenStream(GetName()));
    if (!stream) {
        KV_LOG(u"Animation %s: no such file\n") << GetName();
        return KV_FAIL;
    }
    if (Read(*stream, *this) != KV_OK) {
        KV_LOG(u"Animation %s: the file is damaged\n") << GetName();
        return KV_FAIL;
    }
    for (const auto& track : tracks) {
        // Items of mesh libraries are not drawn by this engine.
        if (track->NeedsLibrary()) {
            KV_LOG(u"Animation %s: track '%s' needs item '%s' of library '%s', which is not available\n")
                << GetName() << track->name << track->item << track->library;
            // One track that needs a library fails the whole animation and leaves it with no
            // tracks.
            tracks.clear();
            return KV_FAIL;
        }
    }
    return KV_OK;
}

KVResultEnum AnimData::DoUnload()
{
    tracks.clear();
    name.clear();
    return KV_OK;
}

} // namespace animation
