/*
 * Maps elapsed time to a frame of a sprite set and places frames so that the set's "s_point" frame
 * acts as the pivot. TDAnimatedSprite wraps one player at 20 fps, advances it once its delay has
 * passed, and ends or rewinds it after one pass.
 */
#include "TD/Battle/TDAnimationPlayer.h"

#include <cmath>

TDAnimationPlayer::TDAnimationPlayer(const TDSpriteSet* set_, std::string animation_)
    : set(set_), animation(std::move(animation_))
{
    // The pivot is frame 0 of "s_point". A set without that frame keeps the default 50, 30.
    if (const TDSpriteFrame* pivot = set ? set->Frame("s_point", 0) : nullptr) {
        pivotX = pivot->x;
        pivotY = pivot->y;
    }
}

int TDAnimationPlayer::FrameCount() const
{
    return set ? set->FrameCount("") : 0;
}

void TDAnimationPlayer::Advance(float dt)
{
    time += dt;
    // Time wraps to 0 after one period of the default animation: 12 frames at 30 fps reset at 0.4
    // s. With fps 0 it never wraps.
    if (fps > 0.0f && time >= FrameCount() * (1.0f / fps)) time = 0.0f;
}

const TDSpriteFrame* TDAnimationPlayer::CurrentFrame() const
{
    if (!set) return nullptr;
    const int count = set->FrameCount(animation);
    // A default animation without frames has nothing to show.
    if (count == 0) return nullptr;
    // At 20 fps and 0.26 s, floor(5.2) gives frame 5, taken modulo this animation's own count.
    const int index = static_cast<int>(std::floor(fps * time)) % count;
    return set->Frame(animation, static_cast<size_t>(index < 0 ? 0 : index));
}

void TDAnimationPlayer::FrameCentre(const TDSpriteFrame& frame, float x, float y, float& cx, float& cy) const
{
    cx = x + frame.x + frame.width / 2 - pivotX;
    cy = y + frame.y + frame.height / 2 - pivotY;
}

TDAnimatedSprite::TDAnimatedSprite(const TDSpriteSet* set) : player(set, "")
{
    player.fps = 20.0f;
}

void TDAnimatedSprite::Update(float dt)
{
    elapsed += dt;
    delay -= dt;
    const int frames = player.FrameCount();
    // With 10 frames at 20 fps, passing 0.45 s (9/20) ends the pass. A non-looping sprite dies,
    // while a looping one rewinds by 0.5 s.
    if (player.fps * elapsed > frames - 1) {
        if (loop == 0) {
            alive = false;
        } else {
            elapsed -= frames / player.fps;
            delay = 0.0f;
        }
    }
    if (delay <= 0.0f) player.Advance(dt);
}

float TDAnimatedSprite::Fade() const
{
    if (player.fps <= 0.0f) return 1.0f;
    const float remaining = player.FrameCount() / player.fps - elapsed;
    // Within the last 0.2 s, the opacity falls linearly: 0.1 s left gives 0.5, and it is clamped
    // at 0 once past the end.
    return remaining < 0.2f ? std::fmax(remaining / 0.2f, 0.0f) : 1.0f;
}
