#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TDSheetRow;
class TDSpriteSet;

// Every column of a data-sheet row, named after its column. Rows of the
// units, towers and ammo sheets all use the same record; which fields matter
// depends on the kind of row.
struct TDProtoValues {
    float strength = 0.0f;
    float cooldown = 0.0f;
    float r = 0.0f;
    float health = 0.0f;
    float speed = 0.0f;
    int parent = 0;
    bool rotating = false;
    bool aimed = false;
    std::string special;
    bool haste_buff = false;
    bool fire_dmg_only = false;
    float explodeStr = 0.0f;
    float explodeRadius = 0.0f;
    bool debufftower = false;
    bool poisonImmun = false;
    bool regen = false;
    bool raiseDead = false;
    bool invisible = false;
    bool invisibleArea = false;
    bool blocktower = false;
    bool healer = false;
    bool commander = false;
    bool summon = false;
    bool carrier = false;
    bool straight = false;
    bool ice = false;
    bool stone = false;
    bool pierce = false;
    bool splash = false;
    bool firesplash = false;
    bool dot = false;
    bool aoe = false;
    bool hold = false;
    bool stun = false;
    bool air = false;
    int type = 0;
    int id = 0;
    int require = 0;
    int levelid = 0;
    int level = 0;
    std::string psd;
    std::string img;
    int tierUpdates = 0;
    float tierK = 0.0f;
    int ammoid = 0;
    float cost = 0.0f;
    float tierCost = 0.0f;
    float fps = 0.0f;
    std::string onFire;
    std::string onAmmo;
    std::string onHit;
    bool showInvisible = false;
    bool boostTower = false;
    float timeout = 0.0f;
    int goldIncome = 0;
    bool teleportEnemy = false;
    int dropChance = 0;
    std::string addons;
    int stars = 0;
    uint32_t fillColor = 0xffffffffu; // ARGB

    std::vector<std::string> addonList; // "addons" split at "/", empty pieces dropped
    TDSpriteSet* sprite = nullptr;      // shared sprite set of the row, not owned; null = none
};

// One sheet row with its child rows (tower tiers, enemy levels). Records are
// owned by the prototype table; children by their parent record.
struct TDProto : TDProtoValues {
    std::vector<std::unique_ptr<TDProto>> children;
};

// Finds the sprite set of a freshly read record (from its "psd", "img" and
// "id"); may be empty, then no record gets a sprite.
using TDSpriteResolver = std::function<TDSpriteSet*(const TDProto& record)>;

// Reads one record from a sheet row; a top-level row also reads its children
// (a child row's own children are not looked at). Values that do not parse
// keep their defaults; `warnings`, when given, receives one line per such value.
std::unique_ptr<TDProto> ReadProto(const TDSheetRow& row, bool topLevel, const TDSpriteResolver& resolver,
                                   std::vector<std::string>* warnings = nullptr);

// A fresh record with every column copied (addon list and sprite included,
// children not): the base of an upgraded copy.
std::unique_ptr<TDProto> CopyProto(const TDProto& record);

// The child of `base` whose "levelid" equals `levelid`, or null.
const TDProto* FindLevelRow(const TDProto& base, int levelid);
