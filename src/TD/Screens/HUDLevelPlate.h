#pragma once
#include "Core/Render/ParticleEmitter.h"
#include "TD/Progress/TDProgress.h"
#include "TD/Screens/TDButtonFrame.h"

#include <memory>

// One level of the level list: its plate in the grid (seven to a row), the
// stars earned, the number, a "new" mark, and the glow of the level to play
// next. The rectangle is the plate's; hover grows it as buttons grow.
class HUDLevelPlate {
public:
    static constexpr int kColumns = 7;
    static constexpr float kLeft = 80.0f, kTop = 220.0f, kPitch = 125.0f;

    // Level `index` as the progress rules show it; `width` x `height` is
    // the plate picture's size.
    HUDLevelPlate(int index, bool open, const tdprogress::LevelPlate& state, float width, float height);

    int index;
    bool open;
    bool completed;   // has stars
    int stars;
    bool active;      // the level to play next
    bool showNew;
    tdprogress::PlateImage image;
    TDButtonFrame frame;   // placement, hover and hover scale
    std::unique_ptr<render::ParticleEmitter> glow;   // "active_lvl" on the active plate

    // The number is shown on open plates short of three stars.
    bool ShowsNumber() const { return open && stars < 3; }
};
