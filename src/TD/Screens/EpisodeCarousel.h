#pragma once
#include <functional>

// The sliding row of episode plates: which plate is in the middle, and the
// pointer drag and slide that move the row. Plate i sits at
// x = 320 x (i - current) + 512 - offset; a positive offset shows the row
// pulled to the left (towards the next plate).
class EpisodeCarousel {
public:
    enum DragState { Resting = 0, Dragging = 1, SlidingFromRight = 2, SlidingFromLeft = 3 };

    static constexpr float kSpacing = 320.0f;
    static constexpr float kShrink = 0.45f;
    static constexpr float kCentreX = 512.0f;
    static constexpr float kSlideSpeed = 800.0f;   // pixels per second
    static constexpr float kQuickDrag = 0.3f;      // seconds: a shorter drag flips the page by its direction
    static constexpr float kDragTop = 176.0f, kDragBottom = 574.0f;

    // `count` plates; the row starts at `current`, held inside the row.
    EpisodeCarousel(int count, int current);

    int Count() const { return mCount; }
    int Current() const { return mCurrent; }
    float Offset() const { return offset; }
    DragState State() const { return state; }
    bool HasPrevious() const { return mCurrent > 0; }
    bool HasNext() const { return mCurrent + 1 < mCount; }

    // Centre x of plate i, and its scale: full size in the middle, shrinking
    // to 0.55 at 120 pixels from it.
    float PlateX(int i) const;
    static float PlateScale(float x);

    // The pointer: a press arms a drag unless it is on a button; the first
    // move inside the plate strip while held starts it.
    void OnPress(float x, bool onButton);
    void OnMove(float x, float y);
    void OnRelease();
    // Slides to the neighbouring plate as a release would (the arrows).
    void MovePrevious();
    void MoveNext();
    void Update(float dt);

    std::function<void(int index)> onPageChanged;
    std::function<void()> onMotionStarted;
    std::function<void()> onMotionEnded;

private:
    void ChangePage(int step);
    void Rest();

    int mCount;
    int mCurrent;
    DragState state = Resting;
    float offset = 0.0f;
    float lastX = 0.0f;
    float dragTime = 0.0f;
    bool held = false;
};
