/*
 * Decodes the Theora stream of an Ogg file held in memory. Open takes the bytes and reads the
 * headers. ReadPage feeds the bytes to the Ogg sync layer in pieces and moves out whole pages, and
 * NextPacket pulls packets from the chosen stream. DecodeFrame passes packets to the decoder until
 * one gives a picture. ConvertFrame then turns that picture's YCbCr planes into ARGB. Open must
 * succeed before the other calls do anything; Width, Height and FrameDuration return 0 until then.
 */
#include "Core/Video/TheoraDecoder.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <algorithm>
#include <cstring>

namespace video {
namespace {

// Bytes handed to the sync layer each time it needs more data to find a page.
constexpr size_t kFeedSize = 4096;

uint8_t Clamp255(int value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

} // namespace

struct TheoraDecoder::State {
    ogg_sync_state sync;
    ogg_stream_state stream;
    bool haveStream = false;
    int serial = 0;
    th_info info;
    th_comment comment;
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;
    bool firstPacketPending = false; // the first frame packet, read while looking for headers
    ogg_packet firstPacket;
    // Set by the first successful DecodeFrame; ConvertFrame writes nothing before that.
    bool decoded = false;

    State()
    {
        ogg_sync_init(&sync);
        th_info_init(&info);
        th_comment_init(&comment);
    }
    ~State()
    {
        if (decoder) th_decode_free(decoder);
        if (setup) th_setup_free(setup);
        th_comment_clear(&comment);
        th_info_clear(&info);
        if (haveStream) ogg_stream_clear(&stream);
        ogg_sync_clear(&sync);
    }
};

TheoraDecoder::TheoraDecoder() = default;
TheoraDecoder::~TheoraDecoder() = default;

// Hands the next page to the Theora stream; false when the data is used up.
bool TheoraDecoder::ReadPage()
{
    ogg_page page;
    for (;;) {
        // pageout gives 1 for a page, 0 when it needs more data and a negative value when it
        // skipped bytes to regain sync.
        const int got = ogg_sync_pageout(&mState->sync, &page);
        if (got > 0) break;
        if (got < 0) continue; // skipped over garbage
        // Returns false only once every byte has been fed and no whole page remains.
        if (mFed >= mData.size()) return false;
        const size_t count = std::min(kFeedSize, mData.size() - mFed);
        char* buffer = ogg_sync_buffer(&mState->sync, static_cast<long>(count));
        if (!buffer) return false;
        std::memcpy(buffer, mData.data() + mFed, count);
        ogg_sync_wrote(&mState->sync, static_cast<long>(count));
        mFed += count;
    }
    if (!mState->haveStream) {
        // While headers are read, any beginning page may open the Theora stream; try each.
        if (!ogg_page_bos(&page)) return true;
        ogg_stream_init(&mState->stream, ogg_page_serialno(&page));
        mState->haveStream = true;
        mState->serial = ogg_page_serialno(&page);
    }
    // Pages of other streams, such as a Vorbis track, are dropped here.
    if (ogg_page_serialno(&page) == mState->serial) ogg_stream_pagein(&mState->stream, &page);
    return true;
}

bool TheoraDecoder::NextPacket(void* out)
{
    ogg_packet* packet = static_cast<ogg_packet*>(out);
    for (;;) {
        if (mState->haveStream) {
            const int got = ogg_stream_packetout(&mState->stream, packet);
            if (got > 0) return true;
            if (got < 0) continue; // a gap in the stream
        }
        if (!ReadPage()) return false;
    }
}

bool TheoraDecoder::Open(std::vector<uint8_t> data, std::string& error)
{
    mData = std::move(data);
    mFed = 0;
    mState = std::make_unique<State>();

    // Headers: every stream that does not start like Theora is dropped and the next one tried.
    ogg_packet packet;
    int headers = 0;
    for (;;) {
        // Running out of packets before the first frame packet ends the search. The error says
        // whether any Theora header had been seen.
        if (!NextPacket(&packet)) {
            error = headers ? "the Theora headers are incomplete" : "no Theora stream";
            mState.reset();
            return false;
        }
        const int result = th_decode_headerin(&mState->info, &mState->comment, &mState->setup, &packet);
        // A positive result is one of the three header packets; 0 with all three read is the first
        // frame packet.
        if (result > 0) {
            ++headers;
            continue;
        }
        if (result == 0 && headers >= 3) {
            // The packet's data still lies in the stream's buffer, because DecodeFrame uses it
            // before any further packet is read.
            mState->firstPacket = packet;
            mState->firstPacketPending = true;
            break;
        }
        if (headers > 0) {
            error = "broken Theora header";
            mState.reset();
            return false;
        }
        // Not Theora: forget this stream and look at the next beginning page.
        ogg_stream_clear(&mState->stream);
        mState->haveStream = false;
        th_info_clear(&mState->info);
        th_info_init(&mState->info);
    }

    const th_info& info = mState->info;
    // The picture rectangle must fit inside the coded frame, which may be larger (a 640 × 360
    // picture in a 640 × 368 frame). A zero frame rate numerator is refused because FrameDuration
    // divides by it.
    if (info.pic_width == 0 || info.pic_height == 0 || info.frame_width > kMaxSide ||
        info.frame_height > kMaxSide || info.pic_x + info.pic_width > info.frame_width ||
        info.pic_y + info.pic_height > info.frame_height || info.fps_numerator == 0 ||
        info.fps_denominator == 0) {
        error = "unsupported picture size or frame rate";
        mState.reset();
        return false;
    }
    mState->decoder = th_decode_alloc(&mState->info, mState->setup);
    if (!mState->decoder) {
        error = "the Theora decoder could not be set up";
        mState.reset();
        return false;
    }
    return true;
}

int TheoraDecoder::Width() const
{
    return mState ? static_cast<int>(mState->info.pic_width) : 0;
}

int TheoraDecoder::Height() const
{
    return mState ? static_cast<int>(mState->info.pic_height) : 0;
}

double TheoraDecoder::FrameDuration() const
{
    if (!mState) return 0.0;
    // Example: 30000/1001 frames per second gives 1001/30000 ≈ 0.0334 s per frame.
    return static_cast<double>(mState->info.fps_denominator) / static_cast<double>(mState->info.fps_numerator);
}

TheoraDecoder::Result TheoraDecoder::DecodeFrame()
{
    if (!mState || !mState->decoder) return Result::End;
    for (;;) {
        ogg_packet packet;
        if (mState->firstPacketPending) {
            packet = mState->firstPacket;
            mState->firstPacketPending = false;
        } else if (!NextPacket(&packet)) {
            return Result::End;
        }
        const int result = th_decode_packetin(mState->decoder, &packet, nullptr);
        // TH_DUPFRAME brings no new picture, so the previous one stays in the decoder's output. A
        // negative result loops on to the next packet.
        if (result == 0 || result == TH_DUPFRAME) {
            mState->decoded = true;
            return Result::Frame;
        }
        // A damaged packet is passed over.
    }
}

void TheoraDecoder::ConvertFrame(uint32_t* argb, int pitch) const
{
    if (!mState || !mState->decoded) return;
    th_ycbcr_buffer planes;
    if (th_decode_ycbcr_out(mState->decoder, planes) != 0) return;
    const th_info& info = mState->info;
    // 4:2:0 halves chroma both ways, 4:2:2 only across, and 4:4:4 not at all; in 4:2:0, pixel (5,
    // 3) reads chroma at (2, 1).
    const int xShift = info.pixel_fmt == TH_PF_444 ? 0 : 1;
    const int yShift = info.pixel_fmt == TH_PF_420 ? 1 : 0;
    // Planes address the whole frame; the picture starts at (pic_x, pic_y).
    for (uint32_t row = 0; row < info.pic_height; ++row) {
        const int y = static_cast<int>(info.pic_y + row);
        const uint8_t* lumaRow = planes[0].data + static_cast<ptrdiff_t>(y) * planes[0].stride;
        const uint8_t* cbRow = planes[1].data + static_cast<ptrdiff_t>(y >> yShift) * planes[1].stride;
        const uint8_t* crRow = planes[2].data + static_cast<ptrdiff_t>(y >> yShift) * planes[2].stride;
        uint32_t* out = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(argb) + static_cast<ptrdiff_t>(row) * pitch);
        for (uint32_t col = 0; col < info.pic_width; ++col) {
            const int x = static_cast<int>(info.pic_x + col);
            // BT.601 studio range to full-range RGB, in fixed point.
            const int c = (lumaRow[x] - 16) * 298;
            const int d = cbRow[x >> xShift] - 128;
            const int e = crRow[x >> xShift] - 128;
            const uint32_t r = Clamp255((c + 409 * e + 128) >> 8);
            const uint32_t g = Clamp255((c - 100 * d - 208 * e + 128) >> 8);
            const uint32_t b = Clamp255((c + 516 * d + 128) >> 8);
            *out++ = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
}

} // namespace video
