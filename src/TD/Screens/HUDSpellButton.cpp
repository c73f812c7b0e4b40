/*
 * Draws and hit-tests a spell button whose state lives on the battlefield. Each query looks up the
 * map's spell slot with the button's key, so cooldown and readiness come from the map rather than
 * from a copy. Update only animates hover growth. Draw shows the icon with a shade over its
 * still-recharging part, or the shade alone for the key-4 spell while no tower stands. CanPress
 * combines the slot state, the hit box and that tower rule.
 */
#include "TD/Screens/HUDSpellButton.h"

#include "Core/Render/Graphics.h"
#include "TD/Battle/TDMap.h"
#include "TD/Data/TDProto.h"
#include "TD/Screens/HUDWindow.h"

#include <algorithm>

namespace {
constexpr float kHitWidth = 70.0f;
} // namespace

HUDSpellButton::HUDSpellButton(const TDMap& map, int key_, int index_, std::string name_, float centreX_,
                               float centreY_, render::Image icon, render::Image fill)
    : key(key_), index(index_), name(std::move(name_)), centreX(centreX_), centreY(centreY_), mMap(map),
      mIcon(std::move(icon)), mFill(std::move(fill))
{
}

// Linear search for the first slot with this key; nullptr when the map has none, which Cooldown
// reads as 0 and CanPress as "cannot press".
const TDSpellSlot* HUDSpellButton::Slot() const
{
    for (const TDSpellSlot& slot : mMap.spellSlots)
        if (slot.key == key) return &slot;
    return nullptr;
}

float HUDSpellButton::Cooldown() const
{
    const TDSpellSlot* slot = Slot();
    // A slot that is not cooling reports 0 even if its cooldown field still holds a value.
    return slot && slot->cooling ? slot->cooldown : 0.0f;
}

bool HUDSpellButton::HitTest(float x, float y) const
{
    // The box is 70 wide and keeps the icon's proportions: a 100x150 icon gives 70/100*150 = 105
    // units high; with no icon or a zero width the box is 70 square.
    const float height = mIcon && mIcon.Width() > 0
                             ? kHitWidth / static_cast<float>(mIcon.Width()) * static_cast<float>(mIcon.Height())
                             : kHitWidth;
    return x >= centreX - kHitWidth / 2 && x <= centreX + kHitWidth / 2 && y >= centreY - height / 2 &&
           y <= centreY + height / 2;
}

bool HUDSpellButton::CanPress(float x, float y) const
{
    const TDSpellSlot* slot = Slot();
    return slot && !slot->cooling && HitTest(x, y) && (key != 4 || !mMap.towers.empty());
}

void HUDSpellButton::Update(float dt)
{
    // Grows 0.5 per second while hovered, up to 1.1, and shrinks 1 per second back to 1.0; 0.1 s
    // off hover takes 1.1 straight back to 1.0.
    scale = hover ? std::min(1.1f, scale + dt * 0.5f) : std::max(1.0f, scale - dt);
}

KVResultEnum HUDSpellButton::Draw(render::Graphics& graphics)
{
    const float cooldown = Cooldown();
    if (cooldown > 0.0f) {
        HUDDrawCentred(graphics, mIcon, centreX, centreY);
        // The shade covers the part of the icon that still has to recharge,
        // from the top; it shrinks against the row's own cooldown.
        const TDSpellSlot* slot = Slot();
        const TDProto* row = slot ? mMap.FindProto(slot->protoId) : nullptr;
        if (mFill && row && row->cooldown > 0.0f) {
            // 3 s left of a 12 s cooldown gives part 0.25, so the top quarter of the fill's height
            // is drawn; the clamp stops a remainder longer than the row's cooldown from
            // overdrawing.
            const float part = std::clamp(cooldown / row->cooldown, 0.0f, 1.0f);
            const float h = static_cast<float>(mFill.Height()) * part;
            const float src[4] = {0.0f, 0.0f, static_cast<float>(mFill.Width()), h};
            // The icon is drawn centred, so the shade's corner is found from the icon's size, not
            // the fill's.
            graphics.DrawImagePart(mFill, src, centreX - static_cast<float>(mIcon.Width()) / 2,
                                   centreY - static_cast<float>(mIcon.Height()) / 2,
                                   static_cast<float>(mFill.Width()), h)
                .Finish();
        }
        return KV_OK;
    }
    // The key-4 spell strikes at a tower: without one it shows its shade.
    const bool blocked = key == 4 && mMap.towers.empty();
    // The shade is drawn at scale 1, so hover growth does not show while blocked.
    HUDDrawCentred(graphics, blocked ? mFill : mIcon, centreX, centreY, blocked ? 1.0f : scale);
    return KV_OK;
}

// Ignores cooldown, the blocked state and hover scale.
KVResultEnum HUDSpellButton::DrawAt(render::Graphics& graphics, float x, float y) const
{
    HUDDrawCentred(graphics, mIcon, x, y);
    return KV_OK;
}
