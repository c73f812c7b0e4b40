/*
 * Turns a tower's state into one sprite entry in the ground list and draws its overlays.
 * CurrentFrame picks the frame from the tier row's frame rate and the tower's state. AddEntries
 * fetches that frame's picture from the shared cache, places it against the tower's spot and
 * queues it. DrawMarks and DrawTargetLine draw straight to the graphics.
 */
#include "TD/View/TDTowerView.h"

#include "Core/Render/Graphics.h"
#include "TD/Battle/TDSpriteSet.h"
#include "TD/Battle/TDTower.h"
#include "TD/Battle/TDUnit.h"
#include "TD/Data/TDProto.h"
#include "TD/View/TDDrawLists.h"
#include "TD/View/TDSetPicture.h"
#include "TD/View/TDSpritePictures.h"

#include <cmath>

const TDSpriteFrame* TDTowerView::CurrentFrame(const TDTower& tower, const TDSpriteSet& set)
{
    const TDProto& row = tower.TierRow();
    // Whole frames elapsed: e.g. animTime 0.35 at fps 10 gives step 3.
    const int step = static_cast<int>(std::floor(tower.animTime * row.fps));
    auto pick = [&set](const char* animation, int index, int pastEnd) -> const TDSpriteFrame* {
        const int count = set.FrameCount(animation);
        if (count == 0) return nullptr;
        // Past the end, a negative pastEnd holds the last frame and any other value selects that
        // frame; an index below zero shows frame 0.
        if (index >= count) index = pastEnd < 0 ? count - 1 : pastEnd;
        return set.Frame(animation, static_cast<size_t>(index < 0 ? 0 : index));
    };
    if (row.rotating) {
        const int d = tower.DirectionIndex();
        // Each direction owns four consecutive frames of the default animation: direction 5 firing
        // at step 2 shows frame 22.
        return pick("", d * 4 + (tower.state == TDTower::Firing ? step : 0), -1);
    }
    if (tower.state == TDTower::Firing) return pick("blast", step, -1);
    // One step behind the blast, so steps 0 and 1 both show frame 0.
    if (tower.state == TDTower::HoldingLob) return pick("blast", step - 1, -1);
    return pick("idle", step, 0);
}

void TDTowerView::AddEntries(const TDTower& tower, TDDrawLists& lists)
{
    const TDSpriteSet* set = tower.TierRow().sprite;
    if (!set) return;
    const TDSpriteFrame* frame = CurrentFrame(tower, *set);
    if (!frame) return;
    TDFrameEntry entry;
    entry.image = mPictures.Frame(*set, *frame);
    if (!entry.image) return;   // logged once by the loader
    // The frame's centre in layout terms, e.g. a frame at (10, 20) sized 40x60 centres 30 and 50
    // past the tower's spot before the shift below.
    float cx = tower.x + frame->x + frame->width / 2, cy = tower.y + frame->y + frame->height / 2;
    if (const TDSpriteFrame* base = set->Frame("base_point", 0)) {
        cx -= base->x;
        cy -= base->y;
    } else {
        // The layout's bottom centre stands on the spot (the extent is the
        // base row's, as for the tower's other uses of its size).
        const TDSpriteSet* baseSet = tower.Base().sprite;
        const TDVec2 extent = (baseSet ? baseSet : set)->Extent();
        // With an extent of 80x100, that example centre ends 10 left of and 50 above the spot.
        cx -= extent.x / 2;
        cy -= extent.y;
    }
    TDPlaceEntry(entry, cx, cy, frame->width, frame->height);
    entry.colour[3] = tower.alpha;
    entry.depth = tower.y;
    lists.ground.push_back(std::move(entry));
}

void TDTowerView::DrawMarks(render::Graphics& graphics, const TDTower& tower)
{
    const int stars = tower.TierRow().stars;
    // Only tiers of one to three stars get a mark, from the pictures ui/l1 to ui/l3.
    if (stars >= 1 && stars <= 3) {
        const render::Image& mark = TDSetPicture(mPictures, u"td/ui", "ui/l" + std::to_string(stars));
        if (mark)
            for (int i = 0; i < stars; ++i) graphics.DrawImage(mark).Translate(tower.x + 15, tower.y).Finish();
    }
    if (tower.magicBoosted) {
        const render::Image& buff = TDSetPicture(mPictures, u"td/ui", "ui/power_buff");
        if (buff) {
            auto draw = graphics.DrawImage(buff);
            draw->alignX = 2;
            draw->alignY = 2;
            // The boost sign sits 50 units above the tower's spot.
            draw.Translate(tower.x, tower.y - 50).Finish();
        }
    }
}

void TDTowerView::DrawTargetLine(render::Graphics& graphics, const TDTower& tower)
{
    if (tower.target) graphics.DrawLine(tower.x, tower.y, tower.target->x, tower.target->y).Finish();
}
