#pragma once
#include "TestSupport.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace test {

// A tiny bitmap font written as "small.fnt" and "page.png" into `dir`:
// size 8, base 6; "A" is 3 × 5 at (0, 0) with advance 4, "B" 4 × 5 at (4, 0)
// with advance 5, both one pixel below the top; kerning A->B is -1. The glyph
// pixels are opaque white, the rest of the page transparent.
inline void WriteSmallFont(const std::filesystem::path& dir)
{
    std::filesystem::create_directories(dir);
    std::vector<uint32_t> page(32 * 16, 0x00000000);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 3; ++x) page[y * 32 + x] = 0xFFFFFFFF;
        for (int x = 4; x < 8; ++x) page[y * 32 + x] = 0xFFFFFFFF;
    }
    const auto png = MakePng(32, 16, page);
    std::ofstream(dir / "page.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    std::ofstream(dir / "small.fnt") << R"(<?xml version="1.0"?><font>
<info face="Small" size="8" bold="0" italic="0" charset="" unicode="1" stretchH="100" smooth="0" aa="1" padding="0,0,0,0" spacing="1,1" outline="0"/>
<common lineHeight="8" base="6" scaleW="32" scaleH="16" pages="1" packed="0" alphaChnl="0" redChnl="4" greenChnl="4" blueChnl="4"/>
<pages><page id="0" file="page.png"/></pages>
<chars count="2">
<char id="65" x="0" y="0" width="3" height="5" xoffset="0" yoffset="1" xadvance="4" page="0" chnl="15"/>
<char id="66" x="4" y="0" width="4" height="5" xoffset="0" yoffset="1" xadvance="5" page="0" chnl="15"/>
</chars>
<kernings count="1"><kerning first="65" second="66" amount="-1"/></kernings>
</font>)";
}

} // namespace test
