#pragma once
#include "TD/View/TDFrameEntry.h"

#include <string>
#include <vector>

namespace render {
class Font;
class Graphics;
} // namespace render
class TDMap;
class TDSpritePictures;

// The next-wave hints: one frame of the picture "ui/wave_hint" at every
// spawner of the waves about to start, each with a caption counting down to
// the first enemy.
class TDWaveHints {
public:
    explicit TDWaveHints(TDSpritePictures& pictures) : mPictures(pictures) {}

    // The frames shown now, in order (their rectangles also answer clicks).
    std::vector<TDFrameEntry> Frames(const TDMap& map);
    void DrawCaptions(render::Graphics& graphics, const TDMap& map, render::Font* font);

    // The rectangle of a hint of (width, height) for a spawner at (x, y):
    // inside the design area, clear of the top and bottom bars.
    static void Place(float x, float y, float width, float height, float& outX, float& outY);
    // "game_nextwave" and the whole seconds left, or "game_incoming" at 0.
    static std::u16string Caption(const TDMap& map);

private:
    TDSpritePictures& mPictures;
};
