#pragma once
#include "TD/View/TDFrameEntry.h"

#include <vector>

// The battlefield's five per-frame draw lists. Towers and enemies fill them
// while the field is drawn; they are emptied after every draw.
struct TDDrawLists {
    std::vector<TDFrameEntry> decorations;
    std::vector<TDFrameEntry> groundShadows;   // drawn in the order they were added
    std::vector<TDFrameEntry> ground;          // towers and walking enemies
    std::vector<TDFrameEntry> airShadows;
    std::vector<TDFrameEntry> air;             // flying enemies and walkers on an "upper" link

    // Sorts the decoration, ground and air lists by depth, keeping the order
    // of equal depths.
    void SortByDepth();
    void Clear();
};

// Places an entry's picture with its centre at (cx, cy), drawn at (width,
// height) design units (the picture's own size when 0), turned about its
// centre by `degrees`.
void TDPlaceEntry(TDFrameEntry& entry, float cx, float cy, float width = 0.0f, float height = 0.0f,
                  float degrees = 0.0f);
