#pragma once
#include "TD/Battle/TDBattleEvents.h"

#include <vector>

namespace render {
class Graphics;
}
class TDMap;
class TDSpritePictures;
struct TDFrameEntry;

// The battlefield's particle effects and short-lived visuals: impact, firing,
// ambient and one-shot effects, beams, animated sprites, drops and
// projectiles. It listens to the battlefield's presentation requests and
// draws at the points of the field's drawing that call it.
class TDFieldEffects : public TDBattleEvents {
public:
    explicit TDFieldEffects(TDSpritePictures& pictures);
    ~TDFieldEffects() override;

    // Called when a level (re)starts: drops every running effect and starts
    // the level's ambient effects.
    void StartLevel(const TDMap& map);
    // Advances every effect with the raw frame time dt (the field's own
    // effects run with dt x game speed).
    void Update(const TDMap& map, float dt);

    // One entry per impact effect, appended to the field's combined list.
    void AppendImpactEntries(std::vector<TDFrameEntry>& combined);
    // In every screen state, after the labels: animated sprites, drops and
    // the battlefield's particle groups.
    void DrawOverField(render::Graphics& graphics, const TDMap& map);
    // After the context menu: one-shot effects, effects, the selected spell's
    // marker; `fieldShown` tells whether the field itself was drawn.
    void DrawEffects(render::Graphics& graphics, const TDMap& map, bool fieldShown);
    // Last in the field: every projectile.
    void DrawProjectiles(render::Graphics& graphics, const TDMap& map);

    void StartEffect(const std::string& name, float x, float y, bool looping) override;

private:
    TDSpritePictures& mPictures;
};
