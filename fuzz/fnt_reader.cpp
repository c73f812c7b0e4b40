// The ".fnt" reader on arbitrary bytes: parse, then lay out and measure text
// with whatever was read. Pages resolve to one 64 × 64 texture of the null
// renderer. Seeds: fuzz/corpus/fnt_reader/.
#include "Core/Render/BMFont.h"
#include "Core/Render/Null/RenderNull.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

struct Fixture {
    render::RenderNull render;
    std::unique_ptr<render::Texture> page;

    Fixture()
    {
        render::RenderInitParams params;
        params.width = 64;
        params.height = 64;
        render.InitRender(nullptr, params);
        render.CreateTexture(page);
        page->CreateDynamic(64, 64);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fixture* fixture = new Fixture();
    render::BMFont font;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const KVResultEnum result = font.Parse(text.data(), text.size(), [](const std::u16string&, render::Image& out) {
        out = render::Image::FromTexture(fixture->page.get());
        return KV_OK;
    });
    if (result != KV_OK) return 0;
    static const std::u16string sample = u"The quick brown fox\njumps over\tthe lazy dog ?? AV To";
    for (float wrap : {0.0f, 1.0f, 37.0f}) {
        float w = 0, h = 0, box[4];
        auto p = font.MakeTextParam(sample);
        p->options.wrapWidth = wrap;
        p->options.align = render::AlignJustify;
        p->options.fallbackChar = u'?';
        p->options.indent = 3;
        p->outWidth = &w;
        p->outHeight = &h;
        p->outBox = box;
    }
    return 0;
}
