/*
 * Runs the battlefield's visual effects: particle emitters from the effect library, animated
 * sprites from sprite sets, beams, projectile trails and flames, crystal drops, ambient effects
 * and the spell and speed markers. StartEffect takes a request and files it into a list by kind;
 * StopEffects and ClearEffects take effects away; Update advances the lists each frame and drops
 * the ones that have ended; the drawing methods then render from those same lists. Projectile and
 * drop records are keyed by the addresses of the map's bullets and drops and are pruned on each
 * Update against the map's lists, so they last only as long as what they follow. StartLevel clears
 * every effect list, makes the markers and lays out the level's ambient effects.
 */
#include "TD/View/TDFieldEffects.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConvert.h"
#include "Core/File/FileManager.h"
#include "Core/File/Layout/ImageContainer.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "TD/Battle/TDMap.h"
#include "TD/Battle/TDResources.h"
#include "TD/Data/TDProto.h"
#include "TD/View/TDFrameEntry.h"
#include "TD/View/TDSpritePictures.h"

#include <algorithm>
#include <unordered_set>

namespace {

using render::ParticleEmitter;

void Advance(ParticleEmitter& emitter, float seconds)
{
    // A zero step must leave the effect as it is, whatever the emitter's stepping mode.
    if (seconds > 0.0f) emitter.Update(seconds);
}

// Advances each effect by step x its rate and drops those that no longer play.
void AdvanceList(std::vector<TDFieldEffects::Effect>& list, float step)
{
    // Each effect's time is the step times its rate: with rate 0.5 and a step of 0.04 it moves
    // 0.02 seconds.
    for (auto& effect : list) Advance(*effect.emitter, step * effect.rate);
    // The list owns its emitters, so erasing a finished effect also frees its emitter in the same
    // update.
    std::erase_if(list, [](const auto& effect) { return effect.emitter->state != ParticleEmitter::Playing; });
}

void DrawList(render::Graphics& graphics, const std::vector<TDFieldEffects::Effect>& list)
{
    for (const auto& effect : list) graphics.DrawParticles(effect.emitter.get());
}

template <class Map, class List>
void PruneGone(Map& records, const List& alive)
{
    // The set holds the addresses of the live items; any record whose key is not among them is
    // erased.
    std::unordered_set<const void*> present;
    for (const auto& item : alive) present.insert(item.get());
    std::erase_if(records, [&](const auto& record) { return !present.count(record.first); });
}

} // namespace

TDFieldEffects::TDFieldEffects(TDSpritePictures& pictures) : mPictures(pictures) {}

TDFieldEffects::~TDFieldEffects() = default;

// ---------------------------------------------------------------- requests

std::unique_ptr<ParticleEmitter> TDFieldEffects::CreateEmitter(const std::string& name, bool looping)
{
    // An empty name asks for no effect and logs nothing.
    if (name.empty()) return nullptr;
    std::unique_ptr<ParticleEmitter> emitter = render::ParticleSystem::Instance().CreateEmitter(name);
    if (!emitter) {
        // mMissing remembers names already reported, so each missing effect is logged once rather
        // than on every request.
        if (mMissing.insert(name).second) KV_LOG(u"Field effects: the effect library has no effect \"%s\"\n") << name;
        return nullptr;
    }
    // A request that does not loop must end by itself, whatever the library says.
    emitter->SetLoopMode(looping ? 1 : 0);
    return emitter;
}

void TDFieldEffects::StartEffect(const TDEffectRequest& request)
{
    switch (request.kind) {
    case TDEffectKind::Sprite:
        AddSprite(request);
        return;
    case TDEffectKind::Beam: {
        // A beam needs a target unit; without one the request does nothing.
        if (!request.unit) return;
        // The beam runs from the request's point to the unit's present position, with the
        // request's owner taken as the firing tower.
        auto beam = std::make_unique<TDBeamParticle>(request.name, request.x, request.y,
                                                     static_cast<const TDTower*>(request.owner), request.unit,
                                                     request.unit->x, request.unit->y, mRandom);
        mParticles.push_back(std::move(beam));
        return;
    }
    case TDEffectKind::Trail: {
        // A new projectile, perhaps where an old one was: its visuals start afresh.
        Projectile& projectile = mProjectiles[request.owner] = Projectile{};
        projectile.trail = CreateEmitter(request.name, true);
        // When the effect is missing the record stays without a trail; UpdateProjectiles may still
        // give it a flame.
        if (projectile.trail) {
            projectile.trail->SetPosition(request.x, request.y);
            projectile.trail->SetState(ParticleEmitter::Playing);
        }
        return;
    }
    case TDEffectKind::Impact:
    case TDEffectKind::Field:
    case TDEffectKind::OneShot:
        // These three kinds share the path below and differ only in the list they join.
        break;
    }
    std::unique_ptr<ParticleEmitter> emitter = CreateEmitter(request.name, request.looping);
    if (!emitter) return;
    emitter->SetPosition(request.x, request.y);
    if (request.directed) emitter->SetDirection(request.direction);
    emitter->SetState(ParticleEmitter::Playing);
    // Impacts advance only during play and are drawn with the field by depth, field effects
    // advance with the game speed, and one-shots advance with real time and freeze under the level
    // result.
    std::vector<Effect>& list = request.kind == TDEffectKind::Impact ? mImpacts
                                : request.kind == TDEffectKind::Field ? mEffects
                                                                      : mOneShots;
    list.push_back({request.name, std::move(emitter), request.rate, request.owner});
}

void TDFieldEffects::AddSprite(const TDEffectRequest& request)
{
    const TDSpriteSet* set = TDResources::Instance().GetSpriteSet(base::ConvertToWide(request.name));
    Sprite sprite{TDAnimatedSprite(set), request.unit};
    // Without a frame rate a play-once sprite would never end.
    sprite.sprite.player.fps = request.fps > 0.0f ? request.fps : 20.0f;
    sprite.sprite.delay = request.delay;
    // A sprite tied to a unit starts on it and keeps following it in UpdateSprites.
    sprite.sprite.x = request.unit ? request.unit->x : request.x;
    sprite.sprite.y = request.unit ? request.unit->y : request.y;
    mSprites.push_back(std::move(sprite));
}

void TDFieldEffects::StopEffects(const void* owner)
{
    if (!owner) return;
    // The owner's emitters are removed at once rather than left to finish.
    for (std::vector<Effect>* list : {&mImpacts, &mEffects, &mOneShots})
        std::erase_if(*list, [owner](const Effect& effect) { return effect.owner == owner; });
    std::erase_if(mParticles, [owner](const auto& group) {
        const auto* beam = dynamic_cast<const TDBeamParticle*>(group.get());
        // A beam goes when either its tower or its target goes, so UpdateBeams never reads an
        // object that is gone.
        return beam && (beam->tower == owner || beam->target == owner);
    });
    for (Sprite& sprite : mSprites)
        if (sprite.follow == owner) sprite.follow = nullptr;   // stays where the unit was last
    // Indicator sprites belong to the tower they mark and go with it.
    std::erase_if(mSprites, [owner](const Sprite& sprite) { return sprite.indicatorOf == owner; });
    // The owner's address is also the key of its projectile record.
    mProjectiles.erase(owner);
}

void TDFieldEffects::ClearEffects()
{
    // The markers and the record of missing names are kept, so they survive from level to level.
    mImpacts.clear();
    mEffects.clear();
    mOneShots.clear();
    mParticles.clear();
    mSprites.clear();
    mAmbient.clear();
    mProjectiles.clear();
    mDrops.clear();
}

// ---------------------------------------------------------------- level

void TDFieldEffects::EnsureMarkers()
{
    // Each marker is made once and kept; a name the library lacks leaves it null and it is asked
    // for again on the next call, with the log line written only the first time.
    for (auto [marker, name] : {std::pair{&mSpellMarker, "active"}, std::pair{&mSpeedMarker, "active_btn"}}) {
        if (*marker) continue;
        *marker = CreateEmitter(name, true);
        if (*marker) (*marker)->SetState(ParticleEmitter::Playing);
    }
}

void TDFieldEffects::PlaceSpellMarker(float x, float y)
{
    EnsureMarkers();
    if (mSpellMarker) mSpellMarker->SetPosition(x, y, 1);
    // The placed flag gates drawing, so a marker is never drawn before it has been placed once.
    mSpellMarkerPlaced = true;
}

void TDFieldEffects::PlaceSpeedMarker(float x, float y)
{
    EnsureMarkers();
    if (mSpeedMarker) mSpeedMarker->SetPosition(x, y, 1);
    mSpeedMarkerPlaced = true;
}

void TDFieldEffects::StartLevel(const TDMap& map)
{
    ClearEffects();
    EnsureMarkers();
    // Episodes 0 and 1 have an ambient effect; the others stay quiet.
    const char* name = map.episode == 0 ? "tr1" : map.episode == 1 ? "bird" : nullptr;
    if (!name || map.level.artworkFolder.empty()) return;
    std::unique_ptr<file::ImageContainer> artwork(
        file::OpenImageContainer(file::FileManager::Instance(), base::ConvertToWide(map.level.artworkFolder)));
    if (!artwork) return;
    std::vector<std::u16string> layers;
    // Each picture listed under "fx" in the artwork layout becomes an ambient spot at its
    // rectangle's top-left corner.
    artwork->ListImages(u"fx", false, layers, false);
    for (const std::u16string& layer : layers) {
        const base::ImageInfo* info = artwork->FindImage(layer);
        if (!info) continue;
        Ambient ambient;
        ambient.name = name;
        ambient.x = info->rect[0];
        ambient.y = info->rect[1];
        ambient.interval = 30.0f;
        // The first play waits 3 seconds plus 5 times a random draw.
        ambient.firstDelay = 3.0f + 5.0f * mRandom.Next();
        mAmbient.push_back(ambient);
    }
}

void TDFieldEffects::UpdateAmbient(float dt)
{
    for (Ambient& ambient : mAmbient) {
        // An interval of 0 means a looping effect that was started once and needs no restarts.
        if (ambient.played && ambient.interval == 0.0f) continue;   // it loops on its own
        ambient.elapsed += dt;
        // Before the first play the wait is firstDelay; after that it is the drawn wait.
        if (ambient.elapsed <= (ambient.played ? ambient.wait : ambient.firstDelay)) continue;
        ambient.played = true;
        ambient.elapsed = 0.0f;
        // The next wait is drawn between 20 and the larger of the interval and 20; with the
        // interval of 30 set above it falls between 20 and 30.
        ambient.wait = mRandom.Range(20.0f, std::max(ambient.interval, 20.0f));
        // The effect loops only when the interval is 0, so with 30 it plays once each time it is
        // started.
        StartEffect({.name = ambient.name, .x = ambient.x, .y = ambient.y, .kind = TDEffectKind::Field,
                     .looping = ambient.interval == 0.0f});
    }
}

// ---------------------------------------------------------------- update

void TDFieldEffects::Update(const TDMap& map, float dt)
{
    // s is time scaled by the game speed and drives most of what follows.
    const float s = map.gameSpeed * dt;
    // The spell marker moves only while a spell is selected.
    if (map.selectedSpell >= 0 && mSpellMarker) Advance(*mSpellMarker, s);
    if (mSpeedMarker) {
        Advance(*mSpeedMarker, s);
        // Whenever the speed marker stops it is restarted, so it keeps playing.
        if (mSpeedMarker->state != ParticleEmitter::Playing) mSpeedMarker->SetState(ParticleEmitter::Playing);
    }
    AdvanceList(mEffects, s);
    // Under the level result every effect on the field stands still, the
    // one-shot ones too.
    const bool resultShown = map.ScreenState() == TDMap::Won || map.ScreenState() == TDMap::Lost;
    // One-shots use the real frame time rather than s, so the game speed does not change their
    // pace.
    AdvanceList(mOneShots, resultShown ? 0.0f : dt);
    // Projectiles and drops may have gone in any state (a level's end clears the drops).
    PruneGone(mProjectiles, map.bullets);
    PruneGone(mDrops, map.drops);
    // Everything below runs only during play; otherwise ambient effects, drops, sprites, beams,
    // impacts and projectiles stand still.
    if (map.ScreenState() != TDMap::Playing) return;

    UpdateAmbient(s);
    // Drops animate at 1.5 times the game speed.
    UpdateDrops(map, 1.5f * s);
    // Indicators are added before UpdateSprites, so a new one gets its first step in the same
    // frame.
    UpdateIndicators(map);
    UpdateSprites(s);
    UpdateBeams(s);
    AdvanceList(mImpacts, s);
    UpdateProjectiles(map, s);
}

void TDFieldEffects::UpdateSprites(float dt)
{
    for (Sprite& sprite : mSprites) {
        if (sprite.follow) {
            // The followed unit's position is copied before the step, so the sprite is drawn where
            // the unit is now.
            sprite.sprite.x = sprite.follow->x;
            sprite.sprite.y = sprite.follow->y;
        }
        sprite.sprite.Update(dt);
    }
    std::erase_if(mSprites, [](const Sprite& sprite) { return !sprite.sprite.IsAlive(); });
}

void TDFieldEffects::UpdateIndicators(const TDMap& map)
{
    for (const auto& tower : map.towers) {
        // Two passes per tower: true handles the disabled icon and false the debuff icon, each
        // found by tower and by the disabledIcon flag, so one tower can show both.
        for (const bool blocked : {true, false}) {
            const bool shown = blocked ? tower->disabled : tower->debuffed;
            const auto found = std::find_if(mSprites.begin(), mSprites.end(), [&](const Sprite& sprite) {
                return sprite.indicatorOf == tower.get() && sprite.disabledIcon == blocked;
            });
            // The icon is removed when its state clears and added only when shown and not yet
            // present, so each tower has at most one of each kind.
            if (!shown && found != mSprites.end()) mSprites.erase(found);
            if (!shown || found != mSprites.end()) continue;
            const TDSpriteSet* set =
                TDResources::Instance().GetSpriteSet(blocked ? std::u16string(u"td/disabletower") : u"td/tower_debuff");
            Sprite sprite{TDAnimatedSprite(set), nullptr, tower.get(), blocked};
            sprite.sprite.loop = 1;
            // The disabled icon plays at 20 frames a second and the debuff icon at 10.
            sprite.sprite.player.fps = blocked ? 20.0f : 10.0f;
            sprite.sprite.x = tower->x;
            sprite.sprite.y = tower->y;
            mSprites.push_back(std::move(sprite));
        }
    }
}

void TDFieldEffects::UpdateBeams(float dt)
{
    for (const auto& group : mParticles) {
        auto* beam = dynamic_cast<TDBeamParticle*>(group.get());
        if (!beam) continue;
        // Towers and units report their end (StopEffects) before they go, so both are alive here.
        if (!beam->tower || !beam->tower->beam) {
            beam->StopAll();
            continue;
        }
        beam->SetEnd(beam->target->x, beam->target->y);
    }
    for (const auto& group : mParticles) group->Update(dt);
    // Groups whose AllPlaying reports false are dropped, so a stopped beam goes once it reports
    // so.
    std::erase_if(mParticles, [](const auto& group) { return !group->AllPlaying(); });
}

void TDFieldEffects::UpdateProjectiles(const TDMap& map, float dt)
{
    for (const auto& bullet : map.bullets) {
        if (!bullet->proto) continue;   // a spell's lasting area: nothing to show
        // operator[] makes a record for a bullet not seen before, such as one that had no trail
        // request.
        Projectile& projectile = mProjectiles[bullet.get()];
        const TDSpriteSet* set = bullet->ammo ? bullet->ammo->sprite : nullptr;
        // A flame is made once, only for lobbed bullets whose sprite set is animated, playing its
        // "fire" animation.
        if (!projectile.flame && bullet->IsLobbed() && set && set->isAnimated)
            projectile.flame = std::make_unique<TDAnimationPlayer>(set, "fire");
        if (projectile.trail) {
            // The trail is moved to the bullet before it is advanced, so new particles leave from
            // where the bullet is now.
            projectile.trail->SetPosition(bullet->x, bullet->y);
            Advance(*projectile.trail, dt);
        }
        if (projectile.flame) projectile.flame->Advance(dt);
    }
}

TDAnimationPlayer& TDFieldEffects::DropPlayer(const TDCrystal& drop)
{
    // A drop's player is made on first use with the crystal set at 8 frames a second and kept
    // until PruneGone removes the drop's record.
    auto found = mDrops.find(&drop);
    if (found == mDrops.end()) {
        TDAnimationPlayer player(TDResources::Instance().GetSpriteSet(u"td/crystall"), "");
        player.fps = 8.0f;
        found = mDrops.emplace(&drop, player).first;
    }
    return found->second;
}

void TDFieldEffects::UpdateDrops(const TDMap& map, float dt)
{
    for (const auto& drop : map.drops) DropPlayer(*drop).Advance(dt);
}

// ---------------------------------------------------------------- drawing

void TDFieldEffects::AppendImpactEntries(std::vector<TDFrameEntry>& combined)
{
    for (const Effect& effect : mImpacts) {
        TDFrameEntry entry;
        entry.name = effect.name;
        entry.emitter = effect.emitter.get();
        effect.emitter->GetPosition(entry.x, entry.y);
        // Impacts sort by their own y when merged with the other entries.
        entry.depth = entry.y;
        combined.push_back(std::move(entry));
    }
}

void TDFieldEffects::DrawPlayer(render::Graphics& graphics, const TDAnimationPlayer& player, float x, float y,
                                float angle)
{
    const TDSpriteFrame* frame = player.CurrentFrame();
    // A player with no current frame, or a frame whose picture is not valid, draws nothing.
    if (!frame) return;
    const render::Image& image = mPictures.Frame(*player.set, *frame);
    if (!image.IsValid()) return;
    float cx = 0.0f, cy = 0.0f;
    player.FrameCentre(*frame, x, y, cx, cy);
    // Each frame turns about its own centre.
    auto param = graphics.DrawImage(image).Scale(1.0f, 1.0f);
    param->alignX = 2;
    param->alignY = 2;
    if (angle != 0.0f) param.Rotate(angle);
    // The picture is moved to the centre that FrameCentre works out from the frame and the given
    // point.
    param.Translate(cx, cy);
}

void TDFieldEffects::DrawDrop(render::Graphics& graphics, const TDCrystal& drop)
{
    const float t = drop.timer;
    float alpha = 0.0f;
    // The shadow fades in over the last part of the pop: at t = 0.9 alpha is (0.9 - 0.8) / 0.2 =
    // 0.5, a lying drop shows it fully and any other state shows none.
    if (drop.state == TDCrystal::Popping && t > 0.8f && t < 1.0f) alpha = (t - 0.8f) / 0.2f;
    if (drop.state == TDCrystal::Lying) alpha = 1.0f;
    if (alpha > 0.0f) {
        const TDResources& resources = TDResources::Instance();
        const TDSpriteSet* shadows = resources.FindSet(u"td/shadows");
        const TDSpriteFrame* frame = shadows ? shadows->FindFrame("shadows/money_shadow", "") : nullptr;
        if (frame) {
            const render::Image& shadow = mPictures.Frame(*shadows, *frame);
            if (shadow.IsValid()) {
                graphics.SetColour(1.0f, 1.0f, 1.0f, alpha);
                auto param = graphics.DrawImage(shadow).Translate(drop.toX, drop.toY + 5.0f);
                param->alignX = 2;
                param->alignY = 2;
                param.Finish();
                // The colour is reset so the fade does not carry over to later drawing.
                graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
            }
        }
    }
    float x = 0.0f, y = 0.0f;
    drop.Position(x, y);
    // The crystal itself is drawn whatever the shadow's alpha.
    DrawPlayer(graphics, DropPlayer(drop), x, y, 0.0f);
}

void TDFieldEffects::DrawOverField(render::Graphics& graphics, const TDMap& map)
{
    for (const Sprite& sprite : mSprites) {
        const TDAnimatedSprite& animated = sprite.sprite;
        // Each sprite's fade is set even when it is not visible, and the colour is reset after
        // every sprite.
        graphics.SetColour(1.0f, 1.0f, 1.0f, animated.Fade());
        if (animated.Visible()) {
            const float x = sprite.follow ? sprite.follow->x : animated.x;
            const float y = sprite.follow ? sprite.follow->y : animated.y;
            DrawPlayer(graphics, animated.player, x, y, 0.0f);
        }
        graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    }
    for (const auto& drop : map.drops) DrawDrop(graphics, *drop);
    // Beams and other particle groups draw last, over the sprites and drops.
    for (const auto& group : mParticles) group->Draw(graphics);
}

void TDFieldEffects::DrawEffects(render::Graphics& graphics, const TDMap& map, bool fieldShown)
{
    // One-shots are drawn on every screen.
    DrawList(graphics, mOneShots);
    constexpr int kWithoutFieldEffects = 18;   // the screen that hides the field's own effects
    if (map.ScreenState() != kWithoutFieldEffects) DrawList(graphics, mEffects);
    // The spell marker needs both a selected spell and a placement; the speed marker only shows
    // while the field is shown.
    if (map.selectedSpell >= 0 && mSpellMarker && mSpellMarkerPlaced) graphics.DrawParticles(mSpellMarker.get());
    if (fieldShown && mSpeedMarker && mSpeedMarkerPlaced) graphics.DrawParticles(mSpeedMarker.get());
}

void TDFieldEffects::DrawProjectiles(render::Graphics& graphics, const TDMap& map)
{
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    for (const auto& bullet : map.bullets) {
        if (!bullet->proto) continue;
        const auto found = mProjectiles.find(bullet.get());
        const Projectile* projectile = found != mProjectiles.end() ? &found->second : nullptr;
        // A bullet's trail is drawn even when the bullet has no tower or ammo picture.
        if (projectile && projectile->trail) graphics.DrawParticles(projectile->trail.get());
        const TDProto* ammo = bullet->ammo;
        // A picture is drawn only for bullets that have a tower and an ammo row with a sprite set.
        if (!bullet->tower || !ammo || !ammo->sprite) continue;
        // Animated sets show only the flame and never fall back to the row's picture.
        if (ammo->sprite->isAnimated) {
            if (projectile && projectile->flame)
                DrawPlayer(graphics, *projectile->flame, bullet->x, bullet->y, bullet->angle);
            continue;
        }
        // The row's own picture: rows that name only a picture may share one sprite set.
        if (ammo->img.empty()) continue;
        const render::Image& image = mPictures.File(u"td/" + base::ConvertToWide(ammo->img));
        // The row's picture is drawn at the bullet's point without turning, unlike the flame,
        // which follows the bullet's angle.
        if (image.IsValid()) graphics.DrawImage(image).Translate(bullet->x, bullet->y);
    }
}
