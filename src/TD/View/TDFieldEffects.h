#pragma once
#include "TD/Battle/TDAnimationPlayer.h"
#include "TD/Battle/TDBattleEvents.h"
#include "TD/View/TDParticle.h"
#include "TD/View/TDVisualRandom.h"

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace render {
class Graphics;
class ParticleEmitter;
} // namespace render
class TDCrystal;
class TDMap;
class TDSpritePictures;
class TDTower;
struct TDFrameEntry;

// The battlefield's particle effects and short-lived visuals: impact, firing,
// ambient and one-shot effects, beams, animated sprites, drops and
// projectiles. It listens to the battlefield's presentation requests and
// draws at the points of the field's drawing that call it, in the context's
// current transform (the field sets its view transform for DrawOverField
// and DrawProjectiles). Looping effects live until the battlefield reports
// their owner's end (StopEffects) or the level is cleared.
class TDFieldEffects : public TDBattleEvents {
public:
    // One running particle effect of a list.
    struct Effect {
        std::string name;
        std::unique_ptr<render::ParticleEmitter> emitter;
        float rate = 1.0f;
        const void* owner = nullptr;
    };
    // An animated sprite of the field: a blast, a sparkle, or a tower's status icon.
    struct Sprite {
        TDAnimatedSprite sprite;
        const TDUnit* follow = nullptr;       // drawn at this unit while it lives
        const TDTower* indicatorOf = nullptr; // status icon of this tower
        bool disabledIcon = false;            // which icon: blocked, else slowed
    };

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

    // Where the HUD shows the selected spell's slot and the active speed
    // button; a marker is drawn once it has a place.
    void PlaceSpellMarker(float x, float y);
    void PlaceSpeedMarker(float x, float y);

    void StartEffect(const TDEffectRequest& effect) override;
    void StopEffects(const void* owner) override;
    void ClearEffects() override;

    const std::vector<Effect>& Impacts() const { return mImpacts; }
    const std::vector<Effect>& FieldEffects() const { return mEffects; }
    const std::vector<Effect>& OneShots() const { return mOneShots; }
    const std::vector<std::unique_ptr<TDParticle>>& Particles() const { return mParticles; }
    const std::vector<Sprite>& Sprites() const { return mSprites; }
    const render::ParticleEmitter* SpellMarker() const { return mSpellMarker.get(); }
    const render::ParticleEmitter* SpeedMarker() const { return mSpeedMarker.get(); }

private:
    // The visuals of one projectile in flight.
    struct Projectile {
        std::unique_ptr<render::ParticleEmitter> trail;
        std::unique_ptr<TDAnimationPlayer> flame;   // lobbed projectiles with an animated set
    };
    // An "fx" layer of the level's artwork: an effect played now and then.
    struct Ambient {
        std::string name;
        float x = 0.0f, y = 0.0f;
        float interval = 0.0f;
        float firstDelay = 0.0f;
        float elapsed = 0.0f;
        float wait = 0.0f;
        bool played = false;
    };

    std::unique_ptr<render::ParticleEmitter> CreateEmitter(const std::string& name, bool looping);
    void AddSprite(const TDEffectRequest& request);
    void UpdateAmbient(float dt);
    void UpdateSprites(float dt);
    void UpdateBeams(float dt);
    void UpdateProjectiles(const TDMap& map, float dt);
    void UpdateDrops(const TDMap& map, float dt);
    // The crystal's animation, made on first use.
    TDAnimationPlayer& DropPlayer(const TDCrystal& drop);
    void UpdateIndicators(const TDMap& map);
    void DrawPlayer(render::Graphics& graphics, const TDAnimationPlayer& player, float x, float y, float angle);
    void DrawDrop(render::Graphics& graphics, const TDCrystal& drop);
    void EnsureMarkers();

    TDSpritePictures& mPictures;
    TDVisualRandom mRandom;
    std::vector<Effect> mImpacts;
    std::vector<Effect> mEffects;
    std::vector<Effect> mOneShots;
    std::vector<std::unique_ptr<TDParticle>> mParticles;
    std::vector<Sprite> mSprites;
    std::vector<Ambient> mAmbient;
    std::unordered_map<const void*, Projectile> mProjectiles;   // by projectile
    std::unordered_map<const TDCrystal*, TDAnimationPlayer> mDrops;
    std::unique_ptr<render::ParticleEmitter> mSpellMarker;
    std::unique_ptr<render::ParticleEmitter> mSpeedMarker;
    bool mSpellMarkerPlaced = false;
    bool mSpeedMarkerPlaced = false;
    std::set<std::string> mMissing;   // effect names already reported as unknown
};
