/*
 * Builds and runs the ring menu that opens over a build spot or a tower. One of the Open calls
 * fills the items and centre; Layout spreads the items over an arc, turning the arc away from the
 * screen edges, and ItemPosition places them on a circle that grows with Openness. State goes from
 * Opening to Open to Closing on a fade timer driven by Update, and HitTest answers only while
 * Open, returning the value of the item under the point.
 */
#include "TD/Battle/TDContextMenu.h"

#include "TD/Battle/TDBattleEvents.h"
#include "TD/Battle/TDMap.h"
#include "TD/Battle/TDTower.h"
#include "TD/Data/TDProtoTable.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The menus place their items with this value of pi; the hit test and the
// drawing agree on it.
constexpr float kPi = 3.14f;

std::u16string Digits(int value)
{
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

// The build menu keeps the four tower lines at fixed sides of the spot.
bool FixedAngle(int rowId, float& angle)
{
    switch (rowId) {
    case 10000: angle = 270.0f; return true;
    case 20000: angle = 180.0f; return true;
    case 30000: angle = 0.0f; return true;
    case 40000: angle = 90.0f; return true;
    default: return false;
    }
}

} // namespace

TDContextMenu::TDContextMenu(TDMap& owner, bool quiet) : map(owner)
{
    // A quiet menu skips the opening sound and the tutorial event.
    if (quiet) return;
    map.Events().PlaySound("context_in");
    map.Events().TutorialEvent("tower_select");
}

void TDContextMenu::OpenBuild(int spot)
{
    kind = Build;
    spotIndex = spot;
    arcStart = 90.0f;
    arcEnd = 270.0f;
    const TDSpot& at = map.level.spots[static_cast<size_t>(spot)];
    centreX = at.x;
    centreY = at.y;
    // Without a proto table the menu stays empty, and the next Update closes it.
    if (!map.services.protos) return;
    for (const auto& row : map.services.protos->Records()) {
        if (row->type != 1 || !map.IsAvailable(row->id)) continue;
        TDContextMenuItem item;
        // The id is the item's 1-based position; the value is the row id, and the price comes from
        // the upgraded copy.
        item.id = static_cast<int>(items.size()) + 1;
        item.value = row->id;
        item.row = map.UpgradedCopy(*row);
        item.price = item.row->cost;
        items.push_back(std::move(item));
    }
}

void TDContextMenu::OpenPurchase(int spot)
{
    kind = SpotPurchase;
    spotIndex = spot;
    const TDSpot& at = map.level.spots[static_cast<size_t>(spot)];
    centreX = at.x;
    centreY = at.y;
    TDContextMenuItem item;
    item.id = 1;
    item.value = 1;
    if (at.goldCost != 0) item.text = u"$" + Digits(at.goldCost);
    // Example: gold 50 and real 3 give "$50; #3"; only the gold cost becomes the price.
    if (at.realCost != 0) item.text += (item.text.empty() ? u"#" : u"; #") + Digits(at.realCost);
    item.price = static_cast<float>(at.goldCost);
    items.push_back(std::move(item));
}

void TDContextMenu::OpenTower(TDTower& chosen)
{
    tower = &chosen;
    spotIndex = chosen.spotIndex;
    centreX = chosen.x;
    centreY = chosen.y;
    TDContextMenuItem sell;
    // The sell item stays first, so the tier items that follow take ids from 1.
    items.push_back(std::move(sell));
    const TDProto& base = chosen.Base();
    if (chosen.tierUpdateCount < base.tierUpdates) {
        kind = TowerUpdate;
        TDContextMenuItem update;
        update.id = 1;
        update.value = 1;
        update.row = CopyProto(base);
        // Shown and charged alike: the update price of the current tier.
        update.price = chosen.TierRow().tierCost;
        items.push_back(std::move(update));
        return;
    }
    // Every tier not below the current one, priced along its "require"
    // chain; a tier whose chain does not lead back to the current tier
    // cannot be reached and is not offered.
    for (const auto& child : base.children) {
        if (child->require < chosen.tier || !map.IsAvailable(child->id)) continue;
        const float price = map.TierPrice(chosen, child->levelid);
        // A negative price marks a tier that cannot be reached and is skipped.
        if (price < 0.0f) continue;
        TDContextMenuItem item;
        item.id = static_cast<int>(items.size());
        item.value = child->levelid;
        item.row = map.UpgradedCopy(*child);
        item.price = price;
        items.push_back(std::move(item));
    }
}

void TDContextMenu::Update(float dt)
{
    timer += dt;
    if (state == Opening && timer > kFadeTime) {
        timer = 0.0f;
        state = Open;
    } else if (state == Closing && timer > kFadeTime) {
        active = false;
    }
    // A menu that offers nothing goes at once.
    if (items.empty()) active = false;
}

void TDContextMenu::Close()
{
    // A second Close neither replays the sound nor restarts the fade.
    if (state == Closing) return;
    map.Events().PlaySound("context_out");
    state = Closing;
    timer = 0.0f;
}

bool TDContextMenu::AtEdge() const
{
    return centreY < 150.0f || centreY > 650.0f || centreX < 150.0f || centreX > 874.0f;
}

void TDContextMenu::Layout()
{
    const bool edge = AtEdge();
    if (edge) {
        // Items are reversed once, on first reaching an edge, unless the centre is near the top or
        // left; hovered is cleared because it points into items.
        if (!edgeLatch) {
            edgeLatch = true;
            if (centreY > 150.0f && centreX > 150.0f) {
                std::reverse(items.begin(), items.end());
                hovered = nullptr;
            }
        }
        // At corners the later test wins: near left and top the arc is 0 to 180, near right and
        // bottom 180 to 360.
        if (centreY < 150.0f) arcStart = 270.0f, arcEnd = 450.0f;
        if (centreY > 650.0f) arcStart = 90.0f, arcEnd = 270.0f;
        if (centreX < 150.0f) arcStart = 0.0f, arcEnd = 180.0f;
        if (centreX > 874.0f) arcStart = 180.0f, arcEnd = 360.0f;
    }
    // At an edge items span the arc end to end; elsewhere a gap stays after the last. Three items
    // on 90 to 270 stand at 90, 180 and 270 at an edge, and at 90, 150 and 210 elsewhere.
    const size_t divisor = edge ? items.size() - 1 : items.size();
    const float step = divisor > 0 && !items.empty() ? (arcEnd - arcStart) / static_cast<float>(divisor) : 0.0f;
    for (size_t k = 0; k < items.size(); ++k) {
        TDContextMenuItem& item = items[k];
        item.angle = arcStart + static_cast<float>(k) * step;
        if (!edge && item.row) FixedAngle(item.row->id, item.angle);
    }
}

void TDContextMenu::ItemPosition(const TDContextMenuItem& item, float openness, float& x, float& y) const
{
    // Sine gives x and cosine gives y, so angle 0 points along +y. The ring widens by 1.3 at an
    // edge and grows from the centre with openness.
    const float distance = radius * (AtEdge() ? 1.3f : 1.0f) * openness;
    const float a = item.angle * kPi / 180.0f;
    x = centreX + distance * std::sin(a);
    y = centreY + distance * std::cos(a);
}

int TDContextMenu::HitTest(float x, float y)
{
    if (state != Open || items.empty()) return -1;
    Layout();
    for (const TDContextMenuItem& item : items) {
        float ix = 0.0f, iy = 0.0f;
        ItemPosition(item, 1.0f, ix, iy);
        // The first item within 32 units of the point wins.
        if ((ix - x) * (ix - x) + (iy - y) * (iy - y) < 32.0f * 32.0f) {
            hovered = &item;
            hoveredId = item.value;
            return item.value;
        }
    }
    hovered = nullptr;
    hoveredId = -1;
    return -1;
}

float TDContextMenu::Openness() const
{
    // Example: halfway through kFadeTime gives 0.5, rising while opening and falling while
    // closing.
    if (state == Opening) return std::min(1.0f, timer / kFadeTime);
    if (state == Closing) return std::max(0.0f, 1.0f - timer / kFadeTime);
    return 1.0f;
}

const TDContextMenuItem* TDContextMenu::FindValue(int value) const
{
    for (const TDContextMenuItem& item : items)
        if (item.value == value) return &item;
    return nullptr;
}
