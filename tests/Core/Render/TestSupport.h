/*
 * Gives the render tests their fixtures: a log output that appends to a caller's string, a
 * read-only stream over an in-memory byte vector, builders that turn ARGB words into DDS or
 * SDL-encoded files, a null renderer that records each draw it is handed, and a helper for init
 * params. In the tests, ARGB vectors go through MakeDds or MakePng into a BytesStream, which the
 * image loaders and textures then read.
 */
#pragma once
#include "Core/Base/Log.h"
#include "Core/Base/Stream.h"
#include "Core/Render/Null/RenderNull.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace test {

// Collects what the main log writes.
class CaptureOutput : public base::LogOutput {
public:
    // The sink is only pointed to, not owned, so the string must still exist whenever the log
    // writes through this output.
    explicit CaptureOutput(std::u16string* sink) : mSink(sink) {}
    void Write(const std::u16string& text) override { *mSink += text; }

private:
    std::u16string* mSink;
};


// Read-only stream over bytes.
class BytesStream : public base::Stream {
public:
    explicit BytesStream(std::vector<uint8_t> bytes) : mBytes(std::move(bytes)) {}
    bool IsEnd() const override { return mPos >= mBytes.size(); }
    uint32_t GetSize() const override { return static_cast<uint32_t>(mBytes.size()); }
    uint32_t Read(void* buffer, uint32_t count) override
    {
        // n is the requested count clamped to the bytes left, so a read at the end returns 0; for
        // example, with 10 bytes, position 8 and count 4, it copies 2 and leaves the stream at its
        // end.
        const uint32_t n = std::min<uint32_t>(count, GetSize() - mPos);
        if (n) std::memcpy(buffer, mBytes.data() + mPos, n);
        mPos += n;
        return n;
    }
    // Writes are refused by reporting zero bytes written.
    uint32_t Write(const void*, uint32_t) override { return 0; }
    uint32_t Seek(int32_t offset, int origin) override
    {
        // Any origin other than begin or current counts from the end. The result is clamped to
        // 0..size: with size 10, an offset of -4 from the end gives 6, and +20 from there stops at
        // 10.
        int64_t base = origin == SeekBegin ? 0 : origin == SeekCurrent ? mPos : GetSize();
        mPos = static_cast<uint32_t>(std::clamp<int64_t>(base + offset, 0, GetSize()));
        return mPos;
    }

private:
    std::vector<uint8_t> mBytes;
    uint32_t mPos = 0;
};

// Overwrites four bytes little-endian starting at `at`, so `out` must already be at least at + 4
// long; for example, 124 becomes 7C 00 00 00.
inline void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// An uncompressed 32-bit DDS (A8R8G8B8) or a block-compressed one with
// `blockBytes` of pixel data; `extra` bytes are appended or, negative, cut.
inline std::vector<uint8_t> MakeDds(uint32_t width, uint32_t height, const char* fourCC,
                                    const std::vector<uint32_t>& argb, uint32_t mips = 0)
{
    // Holds the four-byte magic plus the 124-byte DDS header, zero apart from the fields set
    // below: header size at 4, height 12, width 16, mip count 28, pixel format size 76, flags 80.
    std::vector<uint8_t> out(128, 0);
    std::memcpy(out.data(), "DDS ", 4);
    PutU32(out, 4, 124);
    PutU32(out, 12, height);
    PutU32(out, 16, width);
    // Only one level of pixels is ever appended, so a nonzero count declares levels that are not
    // present.
    PutU32(out, 28, mips);
    PutU32(out, 76, 32);
    if (fourCC) {
        // Flag 4 says the four-character code names a compressed format; callers then pass no
        // words and append the blocks themselves.
        PutU32(out, 80, 4);
        std::memcpy(out.data() + 84, fourCC, 4);
    } else {
        PutU32(out, 80, 0x41); // RGB | alpha pixels
        // 32 bits per pixel with A8R8G8B8 masks, so each word keeps the same ARGB layout the tests
        // write.
        PutU32(out, 88, 32);
        PutU32(out, 92, 0x00FF0000);
        PutU32(out, 96, 0x0000FF00);
        PutU32(out, 100, 0x000000FF);
        PutU32(out, 104, 0xFF000000);
    }
    // Each word is stored little-endian (B, G, R, A), and the word count is taken as given, so
    // callers can produce short data on purpose.
    for (uint32_t p : argb)
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(p >> (8 * i)));
    return out;
}

// ARGB pixels encoded by one of SDL's writers.
inline std::vector<uint8_t> EncodeImage(int width, int height, const std::vector<uint32_t>& argb,
                                        const std::function<int(SDL_Surface*, SDL_RWops*)>& write)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, argb.data() + y * width, width * 4);
    // A memory RWops cannot grow, so the buffer gets 64 KiB of headroom plus 8 bytes per pixel; it
    // is then cut to the position the writer reached.
    std::vector<uint8_t> bytes(64 * 1024 + width * height * 8);
    SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    write(s, rw);
    bytes.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return bytes;
}

inline std::vector<uint8_t> MakePng(int width, int height, const std::vector<uint32_t>& argb)
{
    // freedst is 0 so the RWops stays open for EncodeImage to read its position.
    return EncodeImage(width, height, argb, [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 0); });
}

// Records what the replay hands the device.
class RecordingRender : public render::RenderNull {
public:
    // One entry per call that reaches the device; non-indexed draws store 0 for minVertex and
    // vertexCount.
    struct Draw {
        bool indexed;
        uint32_t type, first, primitives, minVertex, vertexCount;
        render::Texture* texture; // bound to the shared texture unit at the time
        render::Buffer* vertexBuffer;
        int32_t blend;
        render::Shader* shader;
    };
    std::vector<Draw> draws;
    // The number of upcoming indexed draws to fail with KV_FAIL without recording them;
    // DrawPrimitive ignores it.
    int failNextDraws = 0;

    KVResultEnum SetVertexBuffer(render::Buffer* b) override
    {
        mVertexBuffer = b;
        return KV_OK;
    }
    KVResultEnum SetBlendMode(int32_t mode) override
    {
        // A mode outside 0..2 keeps the previous blend but still reports success.
        if (mode >= 0 && mode <= 2) mBlend = mode;
        return KV_OK;
    }
    KVResultEnum SetShader(render::Shader* shader) override
    {
        mShader = shader;
        return KV_OK;
    }
    KVResultEnum DrawPrimitive(uint32_t type, uint32_t first, uint32_t count) override
    {
        draws.push_back({false, type, first, count, 0, 0, BoundTexture(), mVertexBuffer, mBlend, mShader});
        return KV_OK;
    }
    KVResultEnum DrawIndexedPrimitive(uint32_t type, uint32_t, uint32_t first, uint32_t count, uint32_t minVertex,
                                      uint32_t vertexCount) override
    {
        if (failNextDraws > 0) {
            --failNextDraws;
            return KV_FAIL;
        }
        draws.push_back({true, type, first, count, minVertex, vertexCount, BoundTexture(), mVertexBuffer, mBlend, mShader});
        return KV_OK;
    }

private:
    render::Buffer* mVertexBuffer = nullptr;
    int32_t mBlend = 0;
    render::Shader* mShader = nullptr;
};

inline render::RenderInitParams Params(uint32_t w, uint32_t h)
{
    // Every field except the size keeps its RenderInitParams default.
    render::RenderInitParams p;
    p.width = w;
    p.height = h;
    return p;
}

} // namespace test
