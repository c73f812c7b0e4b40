/*
 * Builds the next-wave hint frames from the map's hint spawners and writes the countdown beside
 * each. Frames places one copy of a single picture at each spawner whose point exists.
 * DrawCaptions rebuilds those frames to anchor its captions, so both agree as long as the map is
 * unchanged between the calls.
 */
#include "TD/View/TDWaveHints.h"

#include "Core/Render/Graphics.h"
#include "TD/Battle/TDMap.h"
#include "TD/Data/LocalStrings.h"
#include "TD/View/TDDrawLists.h"
#include "TD/View/TDSetPicture.h"

#include <algorithm>

void TDWaveHints::Place(float x, float y, float width, float height, float& outX, float& outY)
{
    // Clamped to the 1024x768 design area and cut to whole units, then the right, top and bottom
    // limits apply in that order, so the bottom limit wins for a hint taller than 568. E.g. (1000,
    // 50) with a 64x64 picture becomes (960, 100).
    outX = static_cast<float>(static_cast<int>(std::clamp(x, 0.0f, 1024.0f)));
    outY = static_cast<float>(static_cast<int>(std::clamp(y, 0.0f, 768.0f)));
    if (outX + width > 1024.0f) outX = 1024.0f - width;
    if (outY < 100.0f) outY = 100.0f;
    if (outY + height > 668.0f) outY = 668.0f - height;
}

std::u16string TDWaveHints::Caption(const TDMap& map)
{
    // Truncation toward zero: 4.7 seconds left shows 4, and any gap under one second either way
    // shows the incoming text.
    const int seconds = static_cast<int>(map.hintHideTime - map.waveClock);
    LocalStrings& strings = LocalStrings::Instance();
    if (seconds == 0) return strings.Get(u"game_incoming");
    const std::string number = std::to_string(seconds);
    // The digits are plain ASCII, so widening each char keeps the text.
    return strings.Get(u"game_nextwave") + std::u16string(number.begin(), number.end());
}

std::vector<TDFrameEntry> TDWaveHints::Frames(const TDMap& map)
{
    std::vector<TDFrameEntry> frames;
    if (map.hintSpawners.empty()) return frames;
    const render::Image& picture = TDSetPicture(mPictures, u"td/ui", "ui/wave_hint");
    for (int id : map.hintSpawners) {
        const TDPoint* point = map.FindPoint(id);
        // A spawner without a point is skipped, so there can be fewer frames than spawners.
        if (!point) continue;
        TDFrameEntry frame;
        frame.name = "ui/wave_hint";
        frame.image = picture;
        frame.width = float(picture.Width());
        frame.height = float(picture.Height());
        Place(point->x, point->y, frame.width, frame.height, frame.x, frame.y);
        TDPlaceEntry(frame, frame.x + frame.width / 2, frame.y + frame.height / 2);
        frames.push_back(std::move(frame));
    }
    return frames;
}

void TDWaveHints::DrawCaptions(render::Graphics& graphics, const TDMap& map, render::Font* font)
{
    if (!font || map.hintSpawners.empty()) return;
    const std::vector<TDFrameEntry> frames = Frames(map);
    const std::u16string text = Caption(map);
    graphics.SetColour(1, 1, 1, 1);
    graphics.SetFont(font);
    for (size_t k = 0; k < frames.size(); ++k) {
        const TDFrameEntry& frame = frames[k];
        // Each later caption sits 25 units higher than the one before it.
        const float middle = frame.y + frame.height / 2 - 25.0f * float(k);
        auto draw = graphics.DrawText(text);
        draw->anchorY = 2;
        // Hints in the left half of the 1024-wide area get their caption on the right, the others
        // on the left, 32 units clear of the picture.
        if (frame.x < 512.0f) {
            draw->anchorX = 0;
            draw.Translate(frame.x + frame.width / 2 + 32.0f, middle).Finish();
        } else {
            draw->anchorX = 1;
            draw.Translate(frame.x - frame.width / 2 - 32.0f, middle).Finish();
        }
    }
    // The font is reset so later drawing does not inherit it.
    graphics.SetFont(nullptr);
}
