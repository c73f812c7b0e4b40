/*
 * Builds a complete Ogg file in memory from a Theora video stream, a Vorbis audio stream, or both.
 * Begin sets up the encoders and collects the header pages. AddFrame converts each RGBA picture to
 * 4:2:0 YCbCr and holds it. AddAudio encodes interleaved float samples. The pages of each stream
 * are stored together with their times. Finish marks the end of both streams and returns the
 * headers followed by all data pages merged by time. After that, the encoders are gone and
 * AddFrame and AddAudio return false.
 */
#include "Core/Video/TheoraWriter.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>

namespace video {
namespace {

// A page is written out as its header bytes followed by its body bytes.
void Append(std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

uint8_t Byte(int value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

} // namespace

struct TheoraWriter::Video {
    th_info info;
    th_enc_ctx* encoder = nullptr;
    ogg_stream_state stream;
    // Each plane covers the padded coded frame; the chroma planes are half size both ways.
    std::vector<uint8_t> planes[3]; // the held picture as Y, Cb, Cr
    bool holding = false;

    Video() { th_info_init(&info); }
    ~Video()
    {
        if (encoder) th_encode_free(encoder);
        th_info_clear(&info);
        ogg_stream_clear(&stream);
    }
};

struct TheoraWriter::Audio {
    vorbis_info info;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    int channels = 0;

    ~Audio()
    {
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_info_clear(&info);
        ogg_stream_clear(&stream);
    }
};

TheoraWriter::TheoraWriter() = default;
TheoraWriter::~TheoraWriter() = default;

bool TheoraWriter::Begin(const Settings& s)
{
    std::vector<uint8_t> firstPages, otherPages;
    ogg_page page;
    ogg_packet packet;

    if (s.width > 0 && s.height > 0) {
        mVideo = std::make_unique<Video>();
        // The two streams use different serial numbers so that their pages can be told apart in
        // one file.
        ogg_stream_init(&mVideo->stream, 0x7E0);
        th_info& info = mVideo->info;
        // Rounded up to a multiple of 16 (100 becomes 112); the visible picture sits at the top
        // left, at offset 0.
        info.frame_width = (static_cast<uint32_t>(s.width) + 15) & ~15u;
        info.frame_height = (static_cast<uint32_t>(s.height) + 15) & ~15u;
        info.pic_width = static_cast<uint32_t>(s.width);
        info.pic_height = static_cast<uint32_t>(s.height);
        info.fps_numerator = static_cast<uint32_t>(s.fpsNumerator);
        info.fps_denominator = static_cast<uint32_t>(s.fpsDenominator);
        info.aspect_numerator = info.aspect_denominator = 1;
        info.colorspace = TH_CS_UNSPECIFIED;
        info.pixel_fmt = TH_PF_420;
        info.quality = s.quality;
        mVideo->encoder = th_encode_alloc(&info);
        if (!mVideo->encoder) return false;
        th_comment comment;
        th_comment_init(&comment);
        bool first = true;
        // Each header packet is flushed onto its own page. The identification header goes first
        // among the beginning pages, and the comment and setup headers follow all of those.
        while (th_encode_flushheader(mVideo->encoder, &comment, &packet) > 0) {
            ogg_stream_packetin(&mVideo->stream, &packet);
            while (ogg_stream_flush(&mVideo->stream, &page)) Append(first ? firstPages : otherPages, page);
            first = false;
        }
        th_comment_clear(&comment);
        // Starting with black (Y 16, chroma 128) keeps the padding outside the picture black in
        // every frame.
        mVideo->planes[0].assign(size_t(info.frame_width) * info.frame_height, 16);
        mVideo->planes[1].assign(size_t(info.frame_width / 2) * (info.frame_height / 2), 128);
        mVideo->planes[2].assign(size_t(info.frame_width / 2) * (info.frame_height / 2), 128);
    }

    if (s.sampleRate > 0) {
        mAudio = std::make_unique<Audio>();
        mAudio->channels = s.channels;
        ogg_stream_init(&mAudio->stream, 0xA0D);
        vorbis_info_init(&mAudio->info);
        if (vorbis_encode_init_vbr(&mAudio->info, s.channels, s.sampleRate, s.audioQuality) != 0) return false;
        vorbis_analysis_init(&mAudio->dsp, &mAudio->info);
        vorbis_block_init(&mAudio->dsp, &mAudio->block);
        vorbis_comment comment;
        vorbis_comment_init(&comment);
        ogg_packet header[3];
        vorbis_analysis_headerout(&mAudio->dsp, &comment, &header[0], &header[1], &header[2]);
        ogg_stream_packetin(&mAudio->stream, &header[0]);
        while (ogg_stream_flush(&mAudio->stream, &page)) Append(firstPages, page);
        ogg_stream_packetin(&mAudio->stream, &header[1]);
        ogg_stream_packetin(&mAudio->stream, &header[2]);
        while (ogg_stream_flush(&mAudio->stream, &page)) Append(otherPages, page);
        vorbis_comment_clear(&comment);
    }

    // Every stream's first page comes before any other page.
    mHeaders = std::move(firstPages);
    mHeaders.insert(mHeaders.end(), otherPages.begin(), otherPages.end());
    // Fails when neither a picture size nor a sample rate was given.
    return mVideo || mAudio;
}

bool TheoraWriter::AddFrame(const uint8_t* rgba, int pitch)
{
    if (!mVideo) return false;
    // The previous picture is encoded now that it is known not to be the last one.
    if (mVideo->holding && !SubmitHeldFrame(false)) return false;
    const th_info& info = mVideo->info;
    const uint32_t w = info.pic_width, h = info.pic_height, fw = info.frame_width;
    auto& [lumaPlane, cbPlane, crPlane] = mVideo->planes;
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* in = rgba + size_t(y) * pitch;
        for (uint32_t x = 0; x < w; ++x, in += 4)
            lumaPlane[size_t(y) * fw + x] = Byte(16 + ((66 * in[0] + 129 * in[1] + 25 * in[2] + 128) >> 8));
    }
    // Chroma from the average of each 2 × 2 block.
    for (uint32_t y = 0; y < (h + 1) / 2; ++y) {
        for (uint32_t x = 0; x < (w + 1) / 2; ++x) {
            int r = 0, g = 0, b = 0, n = 0;
            for (uint32_t dy = 0; dy < 2; ++dy) {
                for (uint32_t dx = 0; dx < 2; ++dx) {
                    // On an odd width or height, the last column or row is repeated. With w = 5,
                    // block x = 2 reads column 4 twice, so n is always 4.
                    const uint32_t px = std::min(2 * x + dx, w - 1), py = std::min(2 * y + dy, h - 1);
                    const uint8_t* in = rgba + size_t(py) * pitch + size_t(px) * 4;
                    r += in[0];
                    g += in[1];
                    b += in[2];
                    ++n;
                }
            }
            r /= n;
            g /= n;
            b /= n;
            cbPlane[size_t(y) * (fw / 2) + x] = Byte(128 + ((-38 * r - 74 * g + 112 * b + 128) >> 8));
            crPlane[size_t(y) * (fw / 2) + x] = Byte(128 + ((112 * r - 94 * g - 18 * b + 128) >> 8));
        }
    }
    mVideo->holding = true;
    return true;
}

// A picture is held back until the next one arrives, so the last one can be marked as the end.
bool TheoraWriter::SubmitHeldFrame(bool last)
{
    th_ycbcr_buffer buffer;
    const th_info& info = mVideo->info;
    for (int i = 0; i < 3; ++i) {
        buffer[i].width = static_cast<int>(i == 0 ? info.frame_width : info.frame_width / 2);
        buffer[i].height = static_cast<int>(i == 0 ? info.frame_height : info.frame_height / 2);
        buffer[i].stride = buffer[i].width;
        buffer[i].data = mVideo->planes[i].data();
    }
    if (th_encode_ycbcr_in(mVideo->encoder, buffer) != 0) return false;
    mVideo->holding = false;
    ogg_packet packet;
    // With last set, the encoder marks the packet it produces as the end of the stream.
    while (th_encode_packetout(mVideo->encoder, last ? 1 : 0, &packet) > 0)
        ogg_stream_packetin(&mVideo->stream, &packet);
    ogg_page page;
    // Normally only full pages are taken out; for the last frame, flush also takes the partial
    // page that remains.
    while (last ? ogg_stream_flush(&mVideo->stream, &page) : ogg_stream_pageout(&mVideo->stream, &page)) {
        // Each page keeps its time in seconds so that Finish can order it against the audio pages.
        Page stored{th_granule_time(mVideo->encoder, ogg_page_granulepos(&page)), {}};
        Append(stored.bytes, page);
        mVideoPages.push_back(std::move(stored));
    }
    return true;
}

bool TheoraWriter::AddAudio(const float* samples, int frames)
{
    if (!mAudio || frames <= 0) return false;
    float** buffer = vorbis_analysis_buffer(&mAudio->dsp, frames);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < mAudio->channels; ++c) buffer[c][i] = samples[i * mAudio->channels + c];
    vorbis_analysis_wrote(&mAudio->dsp, frames);
    DrainAudio();
    return true;
}

void TheoraWriter::DrainAudio()
{
    ogg_packet packet;
    ogg_page page;
    // blockout returns 1 while a block is ready for analysis; partial blocks wait for more samples
    // or for Finish.
    while (vorbis_analysis_blockout(&mAudio->dsp, &mAudio->block) == 1) {
        vorbis_analysis(&mAudio->block, nullptr);
        vorbis_bitrate_addblock(&mAudio->block);
        while (vorbis_bitrate_flushpacket(&mAudio->dsp, &packet)) {
            ogg_stream_packetin(&mAudio->stream, &packet);
            // The end-of-stream packet forces out the page it sits on.
            while (packet.e_o_s ? ogg_stream_flush(&mAudio->stream, &page)
                                : ogg_stream_pageout(&mAudio->stream, &page)) {
                Page stored{vorbis_granule_time(&mAudio->dsp, ogg_page_granulepos(&page)), {}};
                Append(stored.bytes, page);
                mAudioPages.push_back(std::move(stored));
            }
        }
    }
}

std::vector<uint8_t> TheoraWriter::Finish()
{
    // A held picture is encoded as the last one; if that fails, the result is empty.
    if (mVideo && mVideo->holding && !SubmitHeldFrame(true)) return {};
    if (mAudio) {
        // Writing zero samples marks the end of the audio, so the remaining blocks and the final
        // packet come out.
        vorbis_analysis_wrote(&mAudio->dsp, 0);
        DrainAudio();
    }
    std::vector<uint8_t> out = std::move(mHeaders);
    // Interleave the data pages of both streams by time.
    size_t v = 0, a = 0;
    while (v < mVideoPages.size() || a < mAudioPages.size()) {
        const bool takeVideo =
            a >= mAudioPages.size() || (v < mVideoPages.size() && mVideoPages[v].time <= mAudioPages[a].time);
        const Page& page = takeVideo ? mVideoPages[v++] : mAudioPages[a++];
        out.insert(out.end(), page.bytes.begin(), page.bytes.end());
    }
    mVideo.reset();
    mAudio.reset();
    return out;
}

} // namespace video
