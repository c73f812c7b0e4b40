#pragma once
#include "TD/Battle/TDSpriteSet.h"

#include <string>

// Plays one animation of a sprite set: which frame shows at a time, and where
// a frame's centre lands so that the layout's pivot sits at a drawing point.
class TDAnimationPlayer {
public:
    TDAnimationPlayer(const TDSpriteSet* set, std::string animation);

    void Advance(float dt);
    // Frames of the set's default animation: the period of every player.
    int FrameCount() const;
    // The frame at the current time, or null (unknown animation, no frames).
    const TDSpriteFrame* CurrentFrame() const;
    // Centre of `frame` when the pivot stands at (x, y).
    void FrameCentre(const TDSpriteFrame& frame, float x, float y, float& cx, float& cy) const;

    const TDSpriteSet* set;
    std::string animation;
    float time = 0.0f;
    float pivotX = 50.0f, pivotY = 30.0f;
    float fps = 30.0f;
};

// A short-lived visual on the field (heal sparkle, status icon, spell blast):
// plays its set's default animation once or in a loop, after a delay.
class TDAnimatedSprite {
public:
    explicit TDAnimatedSprite(const TDSpriteSet* set);

    void Update(float dt);
    bool IsAlive() const { return alive; }
    // Opacity of the last 0.2 seconds of the nominal length; 1 before.
    float Fade() const;
    bool Visible() const { return delay < 0.0f; }

    TDAnimationPlayer player;
    float x = 0.0f, y = 0.0f;
    bool alive = true;
    float elapsed = 0.0f;
    int loop = 0;
    float delay = 0.0f;
};
