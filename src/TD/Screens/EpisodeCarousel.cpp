/*
 * The carousel keeps the index of the centred plate and a pixel offset that drags push away from
 * zero and slides bring back to it. A press arms a drag. OnMove starts the drag and then tracks
 * it. OnRelease chooses a page from the drag's distance or its duration. Update moves the offset
 * back to zero at kSlideSpeed. A page change shifts the index and corrects the offset so the
 * plates do not jump. Callbacks report the new page and the start and end of each motion.
 */
#include "TD/Screens/EpisodeCarousel.h"

#include <algorithm>
#include <cmath>

namespace {
// The plate shrinks over this distance from the middle.
constexpr float kShrinkDistance = 120.0f;
}

// A negative count becomes 0, and current is held in [0, count - 1], which is 0 for an empty row.
EpisodeCarousel::EpisodeCarousel(int count, int current)
    : mCount(std::max(0, count)), mCurrent(std::clamp(current, 0, std::max(0, count - 1)))
{
}

float EpisodeCarousel::PlateX(int i) const
{
    // Example: at rest, the plate after the current one sits at 320 + 512 = 832.
    return kSpacing * static_cast<float>(i - mCurrent) + kCentreX - offset;
}

float EpisodeCarousel::PlateScale(float x)
{
    const float d = std::fabs(x - kCentreX);
    // Example: 60 pixels from the middle gives 1 - 0.5 x 0.45 = 0.775; at 120 pixels or more the
    // scale stays at 0.55.
    return d < kShrinkDistance ? 1.0f - d / kShrinkDistance * kShrink : 1.0f - kShrink;
}

void EpisodeCarousel::OnPress(float x, bool onButton)
{
    // A press on a button never arms a drag.
    held = !onButton;
    lastX = x;
}

void EpisodeCarousel::OnMove(float x, float y)
{
    if (!held || mCount == 0) return;
    if (state != Dragging) {
        // The first held move only starts the drag and does not change the offset, and only inside
        // the vertical plate strip.
        if (y < kDragTop || y > kDragBottom) return;
        state = Dragging;
        dragTime = 0.0f;
        lastX = x;
        if (onMotionStarted) onMotionStarted();
        return;
    }
    const float limit = static_cast<float>(mCount - 1) * kSpacing;
    // Moving the pointer left raises the offset, which pulls the row towards the next plate.
    offset = std::clamp(offset + (lastX - x), -limit, limit);
    lastX = x;
    // Nothing lies before the first plate or after the last one.
    if (offset < 0.0f && !HasPrevious()) offset = 0.0f;
    if (offset > 0.0f && !HasNext()) offset = 0.0f;
}

void EpisodeCarousel::OnRelease()
{
    held = false;
    if (state != Dragging) return;
    if (offset == 0.0f) {
        Rest();
        return;
    }
    const float quarter = kSpacing / 4.0f;
    int step = 0;
    // Example with a quarter of 80: an offset of 100 moves to the next plate; an offset of 30 also
    // does if the drag lasted under 0.3 s, and otherwise slides back with step 0.
    if (offset > quarter) step = 1;
    else if (offset < -quarter) step = -1;
    else if (dragTime < kQuickDrag) step = offset > 0.0f ? 1 : -1;
    ChangePage(step);
}

void EpisodeCarousel::MovePrevious()
{
    // The arrows act only at rest, so they never cut into a drag or a slide.
    if (state == Resting && HasPrevious()) ChangePage(-1);
}

void EpisodeCarousel::MoveNext()
{
    if (state == Resting && HasNext()) ChangePage(1);
}

void EpisodeCarousel::ChangePage(int step)
{
    const int target = std::clamp(mCurrent + step, 0, std::max(0, mCount - 1));
    if (target != mCurrent) {
        // The plates stay where they are on screen and slide into place from there.
        offset -= kSpacing * static_cast<float>(target - mCurrent);
        mCurrent = target;
        if (onPageChanged) onPageChanged(mCurrent);
    }
    if (offset == 0.0f) {
        Rest();
        return;
    }
    state = offset > 0.0f ? SlidingFromRight : SlidingFromLeft;
}

void EpisodeCarousel::Rest()
{
    offset = 0.0f;
    state = Resting;
    if (onMotionEnded) onMotionEnded();
}

void EpisodeCarousel::Update(float dt)
{
    if (state == Dragging) {
        dragTime += dt;
        return;
    }
    if (state == Resting) return;
    const float step = kSlideSpeed * dt;
    if (state == SlidingFromRight) offset -= step;
    else offset += step;
    // At 800 px/s a 0.016 s frame moves 12.8 pixels; any overshoot past 0 is snapped back by Rest.
    if ((state == SlidingFromRight && offset <= 0.0f) || (state == SlidingFromLeft && offset >= 0.0f)) Rest();
}
