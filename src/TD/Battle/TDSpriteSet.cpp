/*
 * Holds a layout's named animations as ordered frame lists and answers lookups on them: a frame
 * count, a frame by index or by name, and the bounding extent of all frames. A missing animation
 * gives a count of 0 or a null frame instead of an error.
 */
#include "TD/Battle/TDSpriteSet.h"

#include <algorithm>

const std::vector<std::string>& TDSpriteSet::AnimationNames()
{
    // Built once on first use and shared by every caller.
    static const std::vector<std::string> names = {
        "rotate", "f_00", "f_01", "f_02", "f_03", "f_04",  "f_05",       "f_06", "f_07",  "f_08",
        "f_09",   "f_10", "f_11", "f_12", "f_13", "f_14",  "f_15",       "blast", "idle", "shot",
        "pivot",  "fire", "s_point", "", "base_point", "walk", "death", "special"};
    return names;
}

int TDSpriteSet::FrameCount(std::string_view animation) const
{
    const auto found = animations.find(animation);
    return found == animations.end() ? 0 : static_cast<int>(found->second.size());
}

const TDSpriteFrame* TDSpriteSet::Frame(const std::string& animation, size_t index) const
{
    const auto found = animations.find(animation);
    if (found == animations.end() || index >= found->second.size()) return nullptr;
    return &found->second[index];
}

const TDSpriteFrame* TDSpriteSet::FindFrame(const std::string& name, const std::string& animation) const
{
    const auto found = animations.find(animation);
    if (found == animations.end()) return nullptr;
    // Linear search in frame order, so the first frame with a duplicate name wins.
    for (const TDSpriteFrame& frame : found->second)
        if (frame.name == name) return &frame;
    return nullptr;
}

TDVec2 TDSpriteSet::Extent() const
{
    TDVec2 extent;
    for (const auto& [name, frames] : animations)
        for (const TDSpriteFrame& frame : frames) {
            // Only right and bottom edges count, so a frame at (10, 20) sized 30 by 40 widens the
            // extent to at least (40, 60).
            extent.x = std::max(extent.x, frame.x + frame.width);
            extent.y = std::max(extent.y, frame.y + frame.height);
        }
    return extent;
}
