#pragma once
#include "TD/Battle/TDPathGraph.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

// One frame of a sprite set: an image record of a layout folder with its
// rectangle in layout pixels (marker points have width and height 0).
struct TDSpriteFrame {
    std::string name;
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

// Named animations of a layout folder, each an ordered list of frames. The
// simulation reads only frame counts and extents; textures belong to drawing.
class TDSpriteSet {
public:
    // The 28 animation folders a set reads, in loading order ("" is the
    // default animation: the images directly in the set's folder).
    static const std::vector<std::string>& AnimationNames();

    std::u16string path;
    int id = 0;
    bool isAnimated = false;
    std::u16string imagePath;
    // Layout folder the frame names are relative to: the set's own folder, or
    // for a preloaded set the big folder it was read from.
    std::u16string folder;
    // Looked up by any string type: the battlefield asks for counts by
    // literal names every frame.
    std::map<std::string, std::vector<TDSpriteFrame>, std::less<>> animations;

    int FrameCount(std::string_view animation) const;
    const TDSpriteFrame* Frame(const std::string& animation, size_t index) const;
    const TDSpriteFrame* FindFrame(const std::string& name, const std::string& animation) const;
    // Largest right and bottom edge over every frame, from (0, 0).
    TDVec2 Extent() const;
};
