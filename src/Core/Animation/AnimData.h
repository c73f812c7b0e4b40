#pragma once
#include "Core/Animation/Envelope.h"
#include "Core/Resource/Resource.h"

#include <memory>
#include <string>
#include <vector>

namespace base {
class Stream;
}

namespace animation {

// The keyframed motion of one item.
struct AnimTrack {
    enum Channel : int { PositionX = 0, PositionY, PositionZ, Heading, Pitch, Bank, ScaleX, ScaleY, ScaleZ, Dissolve,
                         ChannelCount };
    enum Colour : int { Red = 0, Green, Blue, Tint, ColourCount };

    std::string name;
    std::string library;
    std::string item;
    uint8_t hasParent = 0;
    uint32_t parentIndex = 0;
    uint8_t flags[2] = {0, 0};
    uint8_t hasColour = 0;
    Envelope colour[ColourCount];
    Envelope motion[ChannelCount];

    // Tracks that move the screen or nothing need no mesh library.
    bool NeedsLibrary() const { return library != "null" && library != "screen_res" && item != "null"; }
};

// An animation file (the layout is in docs/dialog-anim-format.md): a name, a
// time span and its tracks. Loaded through the file system as a shared resource.
class AnimData : public resource::Resource {
public:
    // Reads the whole animation from `stream`; 1 on a short, oversized or
    // malformed file (every length and count is checked against the bytes
    // left before anything is allocated).
    static KVResultEnum Read(base::Stream& stream, AnimData& out);

    std::string name;
    float startTime = 0;
    float endTime = 0;
    std::vector<std::unique_ptr<AnimTrack>> tracks;

protected:
    KVResultEnum DoLoad() override;
    KVResultEnum DoUnload() override;
};

} // namespace animation
