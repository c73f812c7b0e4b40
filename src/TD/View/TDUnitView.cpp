#include "TD/View/TDUnitView.h"

#include "Core/Render/Graphics.h"
#include "TD/Battle/TDSpriteSet.h"
#include "TD/Battle/TDUnit.h"
#include "TD/Data/TDProto.h"
#include "TD/View/TDDrawLists.h"
#include "TD/View/TDSetPicture.h"
#include "TD/View/TDSpritePictures.h"
#include "TD/View/TMobShader.h"

#include <cmath>

namespace {

// Space between a health bar and the picture under it, in design units.
constexpr float kBarGap = 3.0f;

const char* AnimationOf(const TDUnit& unit)
{
    switch (unit.state) {
    case TDUnit::Dying:
    case TDUnit::Fading: return "death";
    case TDUnit::Special: return "special";
    case TDUnit::Held: return unit.Proto().ice || unit.Proto().stone ? "walk" : "death";
    default: return "walk";
    }
}

const render::Image& ShadowOf(TDSpritePictures& pictures, const TDUnit& unit)
{
    static const render::Image kNone;
    const char* name = nullptr;
    if (!unit.Proto().air) {
        name = "shadows/dragon_shadow";
    } else {
        switch (unit.TypeRow().id) {
        case 3: case 30: case 31: case 38: name = "shadows/wywern_shadow"; break;
        case 10: case 32: case 33: name = "shadows/dragon_shadow"; break;
        default: return kNone;
        }
    }
    return TDSetPicture(pictures, u"td/data/ui_parts", name);
}

void ArgbToColour(uint32_t argb, float out[4])
{
    out[0] = float((argb >> 16) & 0xFF) / 255.0f;
    out[1] = float((argb >> 8) & 0xFF) / 255.0f;
    out[2] = float(argb & 0xFF) / 255.0f;
    out[3] = float(argb >> 24) / 255.0f;
}

// The frame an animation shows at the unit's animation time (its last frame
// once the time runs past it); null without frames.
const TDSpriteFrame* FrameAt(const TDUnit& unit, const TDSpriteSet& set, const std::string& animation)
{
    const int count = set.FrameCount(animation);
    if (count <= 0) return nullptr;
    const int index = std::clamp(static_cast<int>(std::floor(unit.animTime * unit.Proto().fps)), 0, count - 1);
    return set.Frame(animation, static_cast<size_t>(index));
}

// Where a frame's top edge is drawn: the layout's anchor (first frame of the
// default animation) stands at the unit.
float FrameTop(const TDUnit& unit, const TDSpriteSet& set, const TDSpriteFrame& frame)
{
    const TDSpriteFrame* anchor = set.Frame("", 0);
    return unit.y + unit.drawOffsetY + frame.y - (anchor ? anchor->y : 0.0f);
}

} // namespace

float TDUnitView::NextTwitch()
{
    mTwitch ^= mTwitch << 13;
    mTwitch ^= mTwitch >> 17;
    mTwitch ^= mTwitch << 5;
    return float(mTwitch >> 8) / float(1u << 24);
}

void TDUnitView::AddEntries(const TDUnit& unit, TDDrawLists& lists)
{
    const TDProto& row = unit.Proto();
    const TDSpriteSet* set = row.sprite;
    if (!set) return;
    const bool upperLayer = row.air || unit.upper != 0.0f;
    std::vector<TDFrameEntry>& layer = upperLayer ? lists.air : lists.ground;
    const float alpha = unit.tint * unit.alpha;

    const std::string animation = AnimationOf(unit);
    const TDSpriteFrame* frame = nullptr;
    if (unit.state == TDUnit::Held && animation == "death") {
        const int count = set->FrameCount(animation);
        if (count > 0) frame = set->Frame(animation, static_cast<size_t>(std::min(count - 1, static_cast<int>(NextTwitch() + 0.5f) + 1)));
    } else {
        frame = FrameAt(unit, *set, animation);
    }
    if (!frame) {
        // No animation: the set's single picture at half size, its top-left
        // corner at the unit, sorted with the unit's layer so that the
        // artwork does not cover it.
        TDFrameEntry entry;
        entry.image = mPictures.Single(*set);
        if (!entry.image) return;
        const float w = float(entry.image.Width()) * 0.5f, h = float(entry.image.Height()) * 0.5f;
        TDPlaceEntry(entry, unit.x + w / 2, unit.y + h / 2, w, h);
        entry.colour[3] = alpha;
        entry.depth = unit.y;
        layer.push_back(std::move(entry));
        return;
    }

    TDFrameEntry entry;
    entry.image = mPictures.Frame(*set, *frame);
    if (!entry.image) return;   // logged once by the loader
    // The layout's anchor (first frame of the default animation) stands at
    // the unit; facing left mirrors the layout about it.
    const TDSpriteFrame* anchor = set->Frame("", 0);
    const float ax = anchor ? anchor->x : 0.0f;
    const float s = unit.flip ? 1.0f : -1.0f;
    const float cx = unit.x + s * (ax - frame->x - frame->width / 2);
    const float cy = FrameTop(unit, *set, *frame) + frame->height / 2;
    TDPlaceEntry(entry, cx, cy, frame->width, frame->height, s * unit.drawOffsetX);
    entry.colour[3] = alpha;
    entry.flip = unit.flip;
    entry.shader = mShader;
    ArgbToColour(row.fillColor, entry.color2);
    entry.depth = unit.y;

    const render::Image& shadowImage = ShadowOf(mPictures, unit);
    if (shadowImage) {
        TDFrameEntry shadow;
        shadow.image = shadowImage;
        const float sw = float(shadowImage.Width()), sh = float(shadowImage.Height());
        if (!row.air) {
            const float k = sw > 0.0f ? float(entry.image.Width()) / sw : 1.0f;
            TDPlaceEntry(shadow, unit.x + 5, unit.y + 5, sw * k, sh * k);
        } else {
            TDPlaceEntry(shadow, unit.x + 5, unit.y + 15);
        }
        shadow.colour[3] = alpha;
        shadow.flip = unit.flip;
        shadow.depth = unit.y;
        (upperLayer ? lists.airShadows : lists.groundShadows).push_back(std::move(shadow));
    }
    layer.push_back(std::move(entry));
}

void TDUnitView::DrawHealthBar(render::Graphics& graphics, const TDUnit& unit)
{
    const float maxHealth = unit.MaxHealth();
    if (unit.healthBarTimer <= 0.0f || unit.health == maxHealth || unit.health == 0.0f || unit.IsDying()) return;
    const render::Image& bar = TDSetPicture(mPictures, u"td/ui", "ui/bar");
    if (!bar) return;
    const float alpha = unit.healthBarTimer >= 0.5f ? 1.0f : unit.healthBarTimer * 2.0f;
    const float width = float(bar.Width()), height = float(bar.Height());
    // Pinned just over the picture the unit shows now; a unit without
    // frames keeps the bar over its sprite's extent.
    const TDSpriteSet* set = unit.Proto().sprite;
    const TDSpriteFrame* frame = set ? FrameAt(unit, *set, AnimationOf(unit)) : nullptr;
    const float top = frame ? FrameTop(unit, *set, *frame) - height - kBarGap : unit.y - 0.75f * unit.spriteH - 20.0f;
    const float left = unit.x - width / 2;
    const float share = maxHealth > 0.0f ? std::fmin(std::fmax(unit.health / maxHealth, 0.0f), 1.0f) : 0.0f;
    graphics.SetColour(1, 0, 0, alpha);
    graphics.DrawImageInRect(bar, left, top, width, height).Finish();
    graphics.SetColour(0, 1, 0, alpha);
    graphics.DrawImageInRect(bar, left, top, width * share, height).Finish();
}
