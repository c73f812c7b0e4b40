#pragma once
#include <cstdint>

namespace render {
class Graphics;
}
class TDSpritePictures;
class TDUnit;
class TMobShader;
struct TDDrawLists;

// How an enemy looks on the field: its current animation frame (and shadow)
// handed to the draw lists, and its health bar drawn after them.
class TDUnitView {
public:
    TDUnitView(TDSpritePictures& pictures, TMobShader* shader) : mPictures(pictures), mShader(shader) {}

    void AddEntries(const TDUnit& unit, TDDrawLists& lists);
    void DrawHealthBar(render::Graphics& graphics, const TDUnit& unit);

private:
    // The held unit's twitch between two death frames. A sequence of the
    // view's own: drawing must not draw from the game-wide generator, or a
    // battle would play differently with a window.
    float NextTwitch();

    TDSpritePictures& mPictures;
    TMobShader* mShader;
    uint32_t mTwitch = 0x2545F491u;
};
