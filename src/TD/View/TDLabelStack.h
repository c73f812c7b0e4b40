#pragma once
#include <vector>

// Keeps the floating labels over the field apart: each label, in list order
// (oldest first), keeps its x and moves up just far enough to clear every
// label placed before it. Labels only ever move up, so a newer label never
// pushes an older one down onto the enemy it names.
class TDLabelStack {
public:
    struct Box {
        float left = 0.0f, top = 0.0f, width = 0.0f, height = 0.0f;
    };

    // Gap kept between stacked labels, in design units.
    static constexpr float kGap = 2.0f;

    // Moves the boxes' tops in place.
    static void Place(std::vector<Box>& boxes);
};
