#pragma once
#include "TD/Data/TDProto.h"

#include <memory>
#include <string>
#include <vector>

class TDMap;
class TDTower;

// One choice of a radial menu.
struct TDContextMenuItem {
    int id = 0;      // 1-based position among the offered rows; 0 for the sell item
    int value = 0;   // what a hit returns: a row id (build), 1 (spot, update), a tier (upgrade), 0 (sell)
    std::unique_ptr<TDProto> row;   // the offered row with the bought upgrades applied; null for sell and spot
    float price = 0.0f;   // gold charged for the choice
    float angle = 0.0f;   // degrees, set by the layout
    std::u16string text;  // the spot item's caption: "$" stands for the coin, "#" for the gem
};

// The radial menu over a build spot or a tower: what it offers, at which
// price, its timing, its layout around the spot and its hit test. The
// offers are the field's command rules: the battlefield acts only on a
// choice a menu of the same spot or tower offers (`TDMap::Choose`), and the
// headless simulation's commands go through the same offers. Drawing is the
// view's.
class TDContextMenu {
public:
    enum Kind { TowerTiers = 0, Build = 1, SpotPurchase = 2, TowerUpdate = 3 };
    enum State { Opening = 0, Open = 2, Closing = 3 };
    static constexpr float kRadius = 80.0f;
    static constexpr float kFadeTime = 0.2f;

    // Plays "context_in" and tells the tutorial "tower_select" unless `quiet`
    // (the simulation asks for offers without a menu on screen).
    explicit TDContextMenu(TDMap& map, bool quiet = false);

    // Fill the menu. The centre is the spot's (or the tower's) position.
    void OpenBuild(int spotIndex);
    void OpenPurchase(int spotIndex);
    void OpenTower(TDTower& tower);

    void Update(float dt);
    // Starts closing ("context_out"); a closing menu stays as it is.
    void Close();
    // Places the items on their arc; done before every hit test and drawing.
    void Layout();
    // The value of the item at (x, y), or -1; only while open. Remembers the
    // hovered item.
    int HitTest(float x, float y);
    // An item's position at an openness between 0 (at the centre) and 1.
    void ItemPosition(const TDContextMenuItem& item, float openness, float& x, float& y) const;
    // 0 while opening ... 1 open ... 0 when closed.
    float Openness() const;
    bool AtEdge() const;
    // The item with this value, or null.
    const TDContextMenuItem* FindValue(int value) const;

    TDMap& map;
    std::vector<TDContextMenuItem> items;
    int kind = TowerTiers;
    int state = Opening;
    float timer = 0.0f;
    bool active = true;
    int spotIndex = -1;
    TDTower* tower = nullptr;
    float centreX = 0.0f, centreY = 0.0f;
    float radius = kRadius;
    float arcStart = 0.0f, arcEnd = 360.0f;
    bool edgeLatch = false;
    int hoveredId = -1;
    const TDContextMenuItem* hovered = nullptr;
};
