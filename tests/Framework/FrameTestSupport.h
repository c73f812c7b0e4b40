#pragma once
#include "Core/Render/GL/RenderGL.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace frametest {

// ARGB of one pixel of what the renderer last drew (back buffer, top row first).
inline uint32_t Pixel(render::RenderGL& gl, int x, int y)
{
    const std::vector<uint8_t> p = gl.ReadPixels(x, y, 1, 1);
    return (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

inline bool Near(uint32_t a, uint32_t b, int tolerance = 2)
{
    for (int s = 0; s < 24; s += 8)
        if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > tolerance) return false;
    return true;
}

// Writes a PNG of `width` x `height` filled with `argb` (or with `columns`, one colour per column).
inline bool WritePng(const std::string& path, int width, int height, std::vector<uint32_t> columns)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width; ++x) row[x] = columns[size_t(x) % columns.size()];
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace frametest
