/*
 * Draws one frame of the battlefield from the read-only TDMap. StartLevel builds the artwork and a
 * brush-stamped picture of the level's links, and restarts the effects; until then Update does
 * nothing and Draw only runs the screens hook. Each frame, Draw gathers one combined list
 * (artwork, path highlight, tower and enemy lists, impacts, hints) and draws it under the view
 * transform, followed by health bars, marks, the focus marker, captions and projectiles. Labels
 * and the effects' layers are drawn around the caller's screens hook. The font is loaded once on
 * first use, and every text step is skipped when it is missing.
 */
#include "TD/View/TDFieldView.h"

#include "Core/Base/Log.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/Render.h"
#include "Core/Render/Texture.h"
#include "Core/Resource/ResourceManager.h"
#include "TD/Battle/TDMap.h"
#include "TD/Battle/TDResources.h"
#include "TD/Data/TDProto.h"
#include "TD/View/TDFieldEffects.h"
#include "TD/View/TDLabelStack.h"
#include "TD/View/TDSetPicture.h"
#include "TD/View/TDSpritePictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr const char16_t* kUi = u"td/ui";
constexpr const char16_t* kMainFont = u"td/data/fonts/main_42_3";
// The brush is stamped every 25 units along each link.
constexpr float kBrushStep = 25.0f;
// Curve parameter step used to walk a link. Ten thousand steps cover t from 0 to 1, so brush
// spacing follows distance along the curve rather than t.
constexpr float kCurveStep = 0.0001f;
// The range picture's diameter in design units at scale 1.
constexpr float kRadiusPicture = 336.0f;
// Floating labels: text scale, and how far labels born on an enemy are
// drawn above it so that they never cover it.
constexpr float kLabelScale = 0.75f;
constexpr float kLabelLift = 28.0f;

// Picks the artwork pieces that BuildCombined puts in the upper group. An empty name is never one
// of them.
bool StartsAbove(const std::string& name)
{
    return (!name.empty() && (name[0] == '^' || name[0] == '$')) || name == "##";
}

void DrawCentred(render::Graphics& graphics, const render::Image& image, float x, float y, float scale = 1.0f)
{
    // Scaling comes before the translation, so (x, y) stays the picture's position at any scale,
    // in whatever world transform the context has.
    auto draw = graphics.DrawImage(image);
    draw->alignX = 2;
    draw->alignY = 2;
    draw.Scale(scale, scale).Translate(x, y).Finish();
}

} // namespace

// mUnits receives the shared shader, so mMobShader must stay declared before mUnits in the class,
// because members are initialised in declaration order.
TDFieldView::TDFieldView(render::Render& render, const TDMap& map, TDSpritePictures& pictures,
                         TDFieldEffects& effects)
    : mRender(render),
      mMap(map),
      mPictures(pictures),
      mEffects(effects),
      mMobShader(TMobShader::LoadShared(render)),
      mUnits(pictures, mMobShader.Get()),
      mTowers(pictures),
      mHints(pictures),
      mMenuView(pictures),
      mMarker(TDResources::Instance().GetSpriteSet(u"td/enemy_spot"), "")
{
}

TDFieldView::~TDFieldView() = default;

// Only the listed states draw the field. Any other value, unknown ones included, still gets
// labels, screens and effects, just with no field under them.
bool TDFieldView::ShowsField(int screenState)
{
    switch (screenState) {
    case 0: case 1: case 2: case 4: case 9: case 10: case 11: case 19: case 21: case 22: case 23: return true;
    default: return false;
    }
}

// (sin + 1) / 2 runs from 0 to 1, giving 0.2 to 0.4. For example, clock 0 gives 0.3. It repeats
// every 2π/5 ≈ 1.26 clock units.
float TDFieldView::PathAlpha(float fieldClock)
{
    return 0.2f + 0.2f * (std::sin(5.0f * fieldClock) + 1.0f) / 2.0f;
}

void TDFieldView::SetViewTransform(float scale, float offsetX, float offsetY)
{
    // Rebuilt from identity on each call, so successive calls replace the transform rather than
    // compound it.
    mView = render::AffineTransform2D();
    mView.Scale(scale, scale);
    mView.Translate(offsetX, offsetY);
}

void TDFieldView::SetDebugFlag(int flag, bool on)
{
    // Flags outside 1 to 3 are ignored.
    if (flag >= 1 && flag <= 3) mDebug[flag] = on;
}

void TDFieldView::StartLevel()
{
    // The path picture uses the rectangle last given to SetVisibleRect, so that must be set before
    // a level starts.
    mArtwork.Build(mMap, mPictures);
    BuildPathPicture();
    mEffects.StartLevel(mMap);
    mStarted = true;
}

void TDFieldView::Update(float dt)
{
    // Nothing advances before the first StartLevel.
    if (!mStarted) return;
    mMarker.Advance(dt);
    mEffects.Update(mMap, dt);
}

render::BMFont* TDFieldView::MainFont()
{
    // The flag is set before loading, so a missing or failed font is logged once and never
    // retried, and callers get null from then on.
    if (!mFontTried) {
        mFontTried = true;
        mFont = resource::ResourceManager::Instance().Get<render::BMFont>(kMainFont);
        if (mFont && !mFont->IsLoaded()) {
            mFont->SetRenderer(&mRender);
            if (mFont->Load() != KV_OK) mFont.Reset();
        }
        if (!mFont) KV_LOG(u"Field view: no font \"%s\"; captions and labels show no text\n") << std::u16string(kMainFont);
    }
    return mFont.Get();
}

// ---------------------------------------------------------------- path picture

void TDFieldView::BuildPathPicture()
{
    // The image is cleared before the texture it was made from is released. If any step below
    // fails, both stay empty and BuildCombined draws no highlight.
    mPathImage = render::Image();
    mPathTarget.reset();
    const render::Image& brush = TDSetPicture(mPictures, kUi, "ui/brush");
    // Negative sizes clamp to 0 before the unsigned cast and end the build below.
    const uint32_t width = static_cast<uint32_t>(std::max(mVisible.width, 0.0f));
    const uint32_t height = static_cast<uint32_t>(std::max(mVisible.height, 0.0f));
    if (!brush || width == 0 || height == 0) return;
    std::unique_ptr<render::Texture> target;
    if (mRender.CreateTexture(target) != KV_OK || !target || target->CreateRenderTarget(width, height) != KV_OK) {
        KV_LOG(u"Field view: cannot create the path picture (%d x %d)\n") << int(width) << int(height);
        return;
    }
    {
        render::Graphics graphics(&mRender, target.get());
        const float clear[4] = {0, 0, 0, 0};
        graphics.Clear(render::ClearTarget, clear);
        graphics.SetBlendMode(render::BlendAlpha);
        render::AffineTransform2D shift;
        // Moves the visible rectangle's left edge to texture x 0. With the default x of −171,
        // field x −171 lands on pixel 0.
        shift.Translate(-mVisible.x, 0.0f);
        graphics.SetWorldTransform(&shift);
        const TDLevel& level = mMap.level;
        for (const TDLink& link : level.links) {
            TDVec2 point;
            // A link whose start point cannot be computed gets no stamps at all.
            if (!TDPathGraph::CurvePoint(level, link, 0.0f, point)) continue;
            DrawCentred(graphics, brush, point.x, point.y);
            float t = 0.0f;
            // Each pass walks t in tiny steps, adding the straight distance between successive
            // points until 25 units are covered, then stamps there. A link about 100 units long
            // gets stamps near 0, 25, 50 and 75.
            while (true) {
                float walked = 0.0f;
                TDVec2 from = point;
                while (walked < kBrushStep && t < 1.0f) {
                    t += kCurveStep;
                    TDPathGraph::CurvePoint(level, link, t, point);
                    walked += std::hypot(point.x - from.x, point.y - from.y);
                    from = point;
                }
                // Reaching the end of the curve stops before stamping, so the end point itself is
                // stamped only by a link that starts there.
                if (t >= 1.0f) break;
                DrawCentred(graphics, brush, point.x, point.y);
            }
        }
        graphics.SetWorldTransform(nullptr);
        if (graphics.Finish() != KV_OK) {
            KV_LOG(u"Field view: drawing the path picture failed\n");
            return;
        }
    }
    // The texture is kept as a member because the image made from it is drawn in later frames.
    mPathTarget = std::move(target);
    mPathImage = render::Image::FromTexture(mPathTarget.get());
}

// ---------------------------------------------------------------- drawing

KVResultEnum TDFieldView::Draw(render::Graphics& graphics, const DrawHook& screens)
{
    // Before a level starts, only the caller's screens are drawn.
    if (!mStarted) return screens ? screens(graphics) : KV_OK;
    const render::AffineTransform2D* previous = graphics.WorldTransform();
    // The same state decides below whether the effects are told that the field was drawn.
    const bool fieldShown = ShowsField(mMap.ScreenState());
    if (fieldShown) DrawField(graphics);

    // Labels and field effects are drawn in field coordinates; the caller's transform is restored
    // before the screens.
    graphics.SetWorldTransform(&mView);
    DrawLabels(graphics);
    mEffects.DrawOverField(graphics, mMap);
    graphics.SetWorldTransform(previous);
    // Drawing effects can leave another blend mode set, so it is reset before the screens draw.
    graphics.SetBlendMode(render::BlendAlpha);
    if (screens) KV_RETURN_IF_FAILED(screens(graphics));
    // The radial menu over the HUD, under the effects and the upper windows.
    if (mMap.contextMenu) mMenuView.Draw(graphics, mMap, *mMap.contextMenu);
    mEffects.DrawEffects(graphics, mMap, fieldShown);
    if (mDebug[1]) DrawWaveSchedule(graphics);
    graphics.SetColour(1, 1, 1, 1);
    return KV_OK;
}

void TDFieldView::BuildCombined(std::vector<TDFrameEntry>& combined)
{
    // Tower and enemy entries are added to mLists and depth-sorted. Their entries are moved out
    // below, so DrawField must clear mLists after drawing.
    for (const auto& tower : mMap.towers) mTowers.AddEntries(*tower, mLists);
    for (const auto& unit : mMap.units) mUnits.AddEntries(*unit, mLists);
    mLists.SortByDepth();

    // Plain artwork pieces go in front of everything, in reverse artwork
    // order; pieces marked "^", "$" or "##" cover the ground layer but not
    // the upper one.
    std::vector<TDFrameEntry> under, over;
    mArtwork.ForEachShown(mMap, mPictures, [&](const TDFrameEntry& entry) {
        (StartsAbove(entry.name) ? over : under).push_back(entry);
    });
    // The highlight shows only while a spell is selected and the path picture was built.
    const bool highlight = mMap.selectedSpell >= 0 && mPathImage;
    combined.reserve(under.size() + over.size() + mLists.decorations.size() + mLists.groundShadows.size() +
                     mLists.ground.size() + mLists.airShadows.size() + mLists.air.size() + 8);
    // Added in reverse order, so the first artwork piece is drawn last and ends up in front.
    combined.insert(combined.end(), std::make_move_iterator(under.rbegin()), std::make_move_iterator(under.rend()));
    // The path highlight lies on the painted ground, under everything that
    // stands on it: in front of the artwork a background piece would hide it.
    if (highlight) {
        TDFrameEntry path;
        path.name = "path";
        path.image = mPathImage;
        path.colour[0] = 0.804f;
        path.colour[1] = 0.75f;
        path.colour[2] = 0.171f;
        path.colour[3] = PathAlpha(mMap.fieldClock);
        // With the default rectangle, the picture's middle column, 683, corresponds to field x 512
        // (683 − 171), which is where it is placed.
        TDPlaceEntry(path, 512.0f, 384.0f - mVisible.y);
        combined.push_back(std::move(path));
    }
    for (std::vector<TDFrameEntry>* list : {&mLists.decorations, &mLists.groundShadows, &mLists.ground})
        combined.insert(combined.end(), std::make_move_iterator(list->begin()), std::make_move_iterator(list->end()));
    combined.insert(combined.end(), std::make_move_iterator(over.begin()), std::make_move_iterator(over.end()));
    for (std::vector<TDFrameEntry>* list : {&mLists.airShadows, &mLists.air})
        combined.insert(combined.end(), std::make_move_iterator(list->begin()), std::make_move_iterator(list->end()));
    // Impact effects come after the air list and hints after them, so hints are drawn over
    // everything in the list.
    mEffects.AppendImpactEntries(combined);
    std::vector<TDFrameEntry> hints = mHints.Frames(mMap);
    combined.insert(combined.end(), std::make_move_iterator(hints.begin()), std::make_move_iterator(hints.end()));
}

void TDFieldView::DrawField(render::Graphics& graphics)
{
    graphics.SetBlendMode(render::BlendAlpha);
    std::vector<TDFrameEntry> combined;
    // The list is built fresh each frame; entries are moved rather than copied from the per-object
    // lists.
    BuildCombined(combined);

    const render::AffineTransform2D* previous = graphics.WorldTransform();
    graphics.SetWorldTransform(&mView);
    for (const TDFrameEntry& entry : combined) DrawEntry(graphics, entry);
    // DrawEntry leaves the last entry's shader and blend active, so both are reset before the bars
    // and marks.
    graphics.SetCustomShader(nullptr);
    graphics.SetBlendMode(render::BlendAlpha);

    for (const auto& unit : mMap.units) mUnits.DrawHealthBar(graphics, *unit);
    graphics.SetColour(1, 1, 1, 1);
    for (const auto& tower : mMap.towers) mTowers.DrawMarks(graphics, *tower);
    // Target lines go over the field rather than under the artwork, where
    // they would not show.
    if (mDebug[1])
        for (const auto& tower : mMap.towers) TDTowerView::DrawTargetLine(graphics, *tower);
    DrawFocusMarker(graphics);
    if (!mMap.hintSpawners.empty()) mHints.DrawCaptions(graphics, mMap, MainFont());
    if (mDebug[3]) DrawAreas(graphics);
    // Empties the per-frame lists whose entries were moved out in BuildCombined.
    mLists.Clear();

    graphics.SetColour(1, 1, 1, 1);
    // Projectiles are drawn last while the view transform is still set, and the caller's transform
    // is restored afterwards.
    mEffects.DrawProjectiles(graphics, mMap);
    graphics.SetWorldTransform(previous);
}

void TDFieldView::DrawEntry(render::Graphics& graphics, const TDFrameEntry& entry)
{
    // Emitter entries ignore the picture fields. The blend is reset because particle drawing may
    // change it.
    if (entry.emitter) {
        graphics.DrawParticles(entry.emitter).Finish();
        graphics.SetBlendMode(render::BlendAlpha);
        return;
    }
    if (!entry.image) return;
    graphics.SetColour(entry.colour[0], entry.colour[1], entry.colour[2], entry.colour[3]);
    if (entry.shader) {
        // The enemy shader is shared by every enemy, so each entry sets its own second colour just
        // before use.
        if (entry.shader == mMobShader.Get()) mMobShader->SetColor2(entry.color2);
        graphics.SetCustomShader(entry.shader);
    } else {
        graphics.SetCustomShader(nullptr);
    }
    // Additive blending applies only to this entry and is switched back right after.
    if (entry.additive) graphics.SetBlendMode(render::BlendAdditive);
    {
        auto draw = graphics.DrawImage(entry.image);
        draw->alignX = 2;
        draw->alignY = 2;
        draw->flipX = entry.flip ? 1 : 0;
        auto placed = draw.Scale(1.0f, 1.0f);
        // The entry's own placement replaces the unit scale, so the draw ends up centred wherever
        // the entry's transform puts it.
        placed.Transform() = entry.transform;
        placed.Finish();
    }
    if (entry.additive) graphics.SetBlendMode(render::BlendAlpha);
}

void TDFieldView::DrawLabels(render::Graphics& graphics)
{
    const std::vector<TDLabel>& labels = mMap.economy.labels;
    if (labels.empty()) return;
    render::BMFont* font = MainFont();
    // Each label as drawn: its icon centred on the position, its text at
    // scale 0.75 from 14 units right of it, lifted over the enemy it names.
    std::vector<const render::Image*> icons(labels.size(), nullptr);
    std::vector<TDLabelStack::Box> boxes(labels.size());
    for (size_t i = 0; i < labels.size(); ++i) {
        const TDLabel& label = labels[i];
        // Only kinds 2 and 4 have an icon; other kinds draw text alone.
        const char* icon = label.kind == 2 ? "ui/immune" : label.kind == 4 ? "ui/money" : nullptr;
        if (icon) {
            const render::Image& picture = TDSetPicture(mPictures, kUi, icon);
            if (picture) icons[i] = &picture;
        }
        const float iconW = icons[i] ? float(icons[i]->Width()) : 0.0f, iconH = icons[i] ? float(icons[i]->Height()) : 0.0f;
        float textW = 0.0f, textH = 0.0f;
        if (!label.text.empty() && font) {
            auto measure = font->MakeTextParam(label.text);
            measure->outWidth = &textW;
            measure->outHeight = &textH;
            measure.Finish();
        }
        const float lift = (label.kind == 2 || label.kind == 4) ? kLabelLift : 0.0f;
        // For example, a label at x 100 with a 20-wide icon and 40-wide text spans 90 to 144 (100
        // + 14 + 40 × 0.75), which is 54 units.
        const float left = icons[i] ? label.x - iconW / 2 : label.x + 14.0f;
        const float right = textW > 0.0f ? label.x + 14.0f + textW * kLabelScale : label.x + iconW / 2;
        const float height = std::max(iconH, textH * kLabelScale);
        boxes[i] = {left, label.y - lift - height / 2, right - left, height};
    }
    // The original boxes are kept so that each label's vertical shift can be measured after
    // stacking.
    std::vector<TDLabelStack::Box> placed = boxes;
    TDLabelStack::Place(placed);

    for (size_t i = 0; i < labels.size(); ++i) {
        const TDLabel& label = labels[i];
        // Only the vertical movement from stacking is applied, and x never changes. The lift is
        // subtracted again because the boxes already included it.
        const float x = label.x, y = label.y + (placed[i].top - boxes[i].top) -
                                     ((label.kind == 2 || label.kind == 4) ? kLabelLift : 0.0f);
        // Fades out over the last 0.25 s. With duration 2 and elapsed 1.9, alpha is 0.1 × 4 = 0.4.
        const float alpha =
            std::clamp(label.elapsed > label.duration - 0.25f ? (label.duration - label.elapsed) * 4.0f : 1.0f, 0.0f, 1.0f);
        graphics.SetColour(1, 1, 1, alpha);
        if (icons[i]) DrawCentred(graphics, *icons[i], x, y);
        if (!label.text.empty() && font) {
            graphics.SetFont(font);
            // A dark outline keeps the text readable on any ground.
            const float outline[5][2] = {{-2, 0}, {2, 0}, {0, -2}, {0, 2}, {0, 0}};
            for (int pass = 0; pass < 5; ++pass) {
                // The four offset dark copies are drawn first, and the fifth pass draws the white
                // text on top at the exact position.
                if (pass == 4) graphics.SetColour(1, 1, 1, alpha);
                else graphics.SetColour(0.1f, 0.07f, 0.03f, alpha * 0.85f);
                auto draw = graphics.DrawText(label.text);
                draw->anchorY = 2;
                draw.Scale(kLabelScale, kLabelScale)
                    .Translate(x + 14.0f + outline[pass][0], y + outline[pass][1])
                    .Finish();
            }
            graphics.SetFont(nullptr);
        }
        graphics.SetColour(1, 1, 1, 1);
    }
}

void TDFieldView::DrawFocusMarker(render::Graphics& graphics)
{
    const TDUnit* unit = mMap.focusedEnemy;
    // A missing enemy, a dying enemy or a marker without a picture draws nothing.
    if (!unit || unit->IsDying() || !mMarker.set) return;
    const TDSpriteFrame* frame = mMarker.CurrentFrame();
    if (!frame) return;
    const render::Image& image = mPictures.Frame(*mMarker.set, *frame);
    if (!image) return;
    const TDSpriteSet* set = unit->Proto().sprite;
    // The marker is raised by the y of frame 0 (empty name) of the enemy's sprite set, or not at
    // all if there is no such frame.
    const TDSpriteFrame* anchor = set ? set->Frame("", 0) : nullptr;
    float cx = 0.0f, cy = 0.0f;
    mMarker.FrameCentre(*frame, unit->x, unit->y - (anchor ? anchor->y : 0.0f), cx, cy);
    TDFrameEntry entry;
    entry.image = image;
    TDPlaceEntry(entry, cx, cy, frame->width, frame->height);
    DrawEntry(graphics, entry);
}

void TDFieldView::DrawAreas(render::Graphics& graphics)
{
    const render::Image& radius = TDSetPicture(mPictures, kUi, "ui/radius");
    if (!radius) return;
    for (const auto& modifier : mMap.fieldModifiers) {
        if (!modifier->hasArea) continue;
        // Areas that run out fade over their lifetime.
        float alpha = 0.5f;
        // For example, duration 10 with 5 elapsed gives 0.5 × 0.5 = 0.25. Areas without a duration
        // stay at 0.5.
        if (modifier->duration > 0.0f) alpha *= std::clamp(1.0f - modifier->elapsed / modifier->duration, 0.0f, 1.0f);
        graphics.SetColour(1, 0, 0, alpha);
        // Scaled by radius / 336: a radius of 168 draws the picture at half size.
        DrawCentred(graphics, radius, modifier->areaX, modifier->areaY, modifier->areaRadius / kRadiusPicture);
    }
    render::BMFont* font = MainFont();
    for (const auto& tower : mMap.towers) {
        const float r = tower->TierRow().r;
        graphics.SetColour(1, 1, 1, 0.5f);
        DrawCentred(graphics, radius, tower->x, tower->y, r / kRadiusPicture);
        if (!font) continue;
        graphics.SetColour(1, 1, 1, 1);
        char number[32];
        std::snprintf(number, sizeof number, "%.0f", double(r));
        const std::u16string text(number, number + std::char_traits<char>::length(number));
        graphics.SetFont(font);
        auto draw = graphics.DrawText(text);
        draw->anchorY = 2;
        // The range value is written at half scale, 4 units beyond half the range to the tower's
        // right.
        draw.Scale(0.5f, 0.5f).Translate(tower->x + r / 2 + 4.0f, tower->y).Finish();
        graphics.SetFont(nullptr);
    }
    graphics.SetColour(1, 1, 1, 1);
}

void TDFieldView::DrawWaveSchedule(render::Graphics& graphics)
{
    render::BMFont* font = MainFont();
    if (!font) return;
    graphics.SetColour(1, 1, 1, 1);
    graphics.SetFont(font);
    // One text line per active wave, starting at y 110 and stepping 24 units down.
    float y = 110.0f;
    for (const TDWaveProto* wave : mMap.activeWaves) {
        std::string line;
        char item[48];
        for (const auto& entry : wave->entries) {
            // Each spawn appears as id(time), with the time rounded to one decimal.
            std::snprintf(item, sizeof item, "%d(%.1f) ", entry->id, double(entry->SpawnTime(wave->scale, wave->timeout)));
            line += item;
        }
        // Widened byte by byte, which is enough for the digits, brackets and spaces snprintf
        // writes here.
        const std::u16string text(line.begin(), line.end());
        graphics.DrawText(text).Scale(0.5f, 0.5f).Translate(10.0f, y).Finish();
        y += 24.0f;
    }
    graphics.SetFont(nullptr);
}
