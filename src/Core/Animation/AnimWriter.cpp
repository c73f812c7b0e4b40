/*
 * Serialises an AnimData to bytes in the order and layout AnimData::Read expects. Writer collects
 * every field little-endian in memory, and WriteAnim hands the buffer to the stream in a single
 * Write. MakeScreenTrack builds a neutral track for the screen.
 */
#include "Core/Animation/AnimWriter.h"

#include "Core/Animation/AnimData.h"
#include "Core/Base/Stream.h"

#include <cstring>
#include <vector>

namespace animation {

namespace {

class Writer {
public:
    void U32(uint32_t v)
    {
        // The low byte comes first: 0x0102 becomes 02 01 00 00.
        for (int i = 0; i < 4; ++i) mBytes.push_back(uint8_t(v >> (8 * i)));
    }
    void F32(float f)
    {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        U32(v);
    }
    void String(const std::string& s)
    {
        // The 32-bit length prefix comes before the raw bytes, as Reader::String reads it.
        U32(uint32_t(s.size()));
        mBytes.insert(mBytes.end(), s.begin(), s.end());
    }
    void Envelope(const animation::Envelope& e)
    {
        // The key count and both behaviours form the 12-byte header that ReadEnvelope reads before
        // the keys.
        U32(uint32_t(e.keys.size()));
        U32(e.preBehaviour);
        U32(e.postBehaviour);
        for (const Key& k : e.keys) {
            F32(k.value);
            F32(k.time);
            U32(uint32_t(k.shape));
            for (float p : k.params) F32(p);
            U32(k.extra[0]);
            U32(k.extra[1]);
        }
    }
    const std::vector<uint8_t>& Bytes() const { return mBytes; }

private:
    std::vector<uint8_t> mBytes;
};

} // namespace

KVResultEnum WriteAnim(base::Stream& stream, const AnimData& anim)
{
    Writer out;
    out.String(anim.name);
    out.F32(anim.startTime);
    out.F32(anim.endTime);
    out.U32(uint32_t(anim.tracks.size()));
    for (const auto& track : anim.tracks) {
        out.String(track->name);
        out.String(track->library);
        out.String(track->item);
        // The parent is written one-based, with 0 for none: index 2 is written as 3.
        out.U32(track->hasParent ? track->parentIndex + 1 : 0);
        out.U32(track->flags[0]);
        out.U32(track->flags[1]);
        out.U32(track->hasColour);
        // Colour envelopes follow only when the flag is set, matching ReadTrack.
        if (track->hasColour)
            for (const auto& e : track->colour) out.Envelope(e);
        for (const auto& e : track->motion) out.Envelope(e);
    }
    const auto& bytes = out.Bytes();
    // The result is KV_FAIL when the stream accepts fewer bytes than the buffer holds.
    return stream.Write(bytes.data(), uint32_t(bytes.size())) == bytes.size() ? KV_OK : KV_FAIL;
}

AnimTrack MakeScreenTrack()
{
    AnimTrack track;
    track.name = "dialog";
    track.library = "screen_res";
    track.item = "null";
    // Every channel gets one key: scales at 1, everything else at 0. The item sits unmoved and
    // unrotated at full size, and a dissolve of 0 is full opacity in LayerAnim.
    for (int channel = 0; channel < AnimTrack::ChannelCount; ++channel) {
        Key key;
        const bool isScale = channel == AnimTrack::ScaleX || channel == AnimTrack::ScaleY || channel == AnimTrack::ScaleZ;
        key.value = isScale ? 1.0f : 0.0f;
        track.motion[channel].keys = {key};
    }
    return track;
}

} // namespace animation
