#pragma once
// File output shared by the demo data generators: folders, text files and PNG images.
// Everything written here is a pure function of the generator's input, so repeated builds
// produce byte-identical data roots.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace gen {

inline bool EnsureParent(const std::filesystem::path& file)
{
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    return !ec;
}

inline bool WriteText(const std::filesystem::path& file, const std::string& text)
{
    if (!EnsureParent(file))
        return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}

inline bool WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes)
{
    if (!EnsureParent(file))
        return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// Writes straight (not premultiplied) RGBA8 pixels, row by row from the top.
inline bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba)
{
    if (!EnsureParent(file) || width <= 0 || height <= 0 || rgba.size() != size_t(width) * height * 4)
        return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface)
        return false;
    const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

inline std::string XmlEscape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace gen
