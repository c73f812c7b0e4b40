#include "TD/Data/TDProto.h"

#include "TD/Data/TDSheetRow.h"
#include "TD/Data/TDSheetSyntax.h"

namespace {

// Reads the columns of one row by kind. Every read starts from the column's
// own default; a value that does not parse keeps it (and is reported when a
// warning list is given; an empty value is a plain "no value", not a fault).
class ColumnReader {
public:
    ColumnReader(const TDSheetRow& row, std::vector<std::string>* warnings) : mRow(row), mWarnings(warnings) {}

    void Int(const char* column, int& out)
    {
        out = 0;
        if (const std::string* value = mRow.Find(column)) {
            if (const auto parsed = tdsheet::ParseInt(*value)) out = *parsed;
            else Refused(column, *value, "an integer");
        }
    }

    void Float(const char* column, float& out)
    {
        out = 0.0f;
        if (const std::string* value = mRow.Find(column)) {
            if (const auto parsed = tdsheet::ParseFloat(*value)) out = *parsed;
            else Refused(column, *value, "a number");
        }
    }

    void Flag(const char* column, bool& out)
    {
        out = false;
        if (const std::string* value = mRow.Find(column)) {
            if (const auto parsed = tdsheet::ParseFlag(*value)) out = *parsed;
            else Refused(column, *value, "a flag");
        }
    }

    void Text(const char* column, std::string& out, const char* fallback = "")
    {
        const std::string* value = mRow.Find(column);
        out = value ? *value : std::string(fallback);
    }

    // "air" is read as a flag and then once more as an integer; only the
    // integer 1 leaves it set ("2" and "true" give a ground unit).
    void Air(bool& out)
    {
        out = false;
        if (const std::string* value = mRow.Find("air")) {
            const auto parsed = tdsheet::ParseInt(*value);
            out = parsed && *parsed == 1;
            if (!parsed && !tdsheet::ParseFlag(*value)) Refused("air", *value, "a flag");
        }
    }

private:
    void Refused(const char* column, const std::string& value, const char* kind)
    {
        if (!mWarnings || value.empty()) return;
        mWarnings->push_back("line " + std::to_string(mRow.line) + ": column \"" + column + "\" value \"" + value +
                             "\" is not " + kind + "; the default is used");
    }

    const TDSheetRow& mRow;
    std::vector<std::string>* mWarnings;
};

void ReadColumns(ColumnReader& in, TDProtoValues& p)
{
    in.Float("strength", p.strength);
    in.Float("cooldown", p.cooldown);
    in.Float("r", p.r);
    in.Float("health", p.health);
    in.Float("speed", p.speed);
    in.Int("parent", p.parent);
    in.Flag("rotating", p.rotating);
    in.Flag("aimed", p.aimed);
    in.Text("special", p.special);
    in.Flag("haste_buff", p.haste_buff);
    in.Flag("fire_dmg_only", p.fire_dmg_only);
    in.Float("explodeStr", p.explodeStr);
    in.Float("explodeRadius", p.explodeRadius);
    float debuff = 0.0f;
    in.Float("debufftower", debuff);
    p.debufftower = debuff != 0.0f;
    in.Flag("poisonImmun", p.poisonImmun);
    in.Flag("regen", p.regen);
    in.Flag("raiseDead", p.raiseDead);
    in.Flag("invisible", p.invisible);
    in.Flag("invisibleArea", p.invisibleArea);
    in.Flag("blocktower", p.blocktower);
    in.Flag("healer", p.healer);
    in.Flag("commander", p.commander);
    in.Flag("summon", p.summon);
    in.Flag("carrier", p.carrier);
    in.Flag("straight", p.straight);
    in.Flag("ice", p.ice);
    in.Flag("stone", p.stone);
    in.Flag("pierce", p.pierce);
    in.Flag("splash", p.splash);
    in.Flag("firesplash", p.firesplash);
    in.Flag("dot", p.dot);
    in.Flag("aoe", p.aoe);
    in.Flag("hold", p.hold);
    in.Flag("stun", p.stun);
    in.Air(p.air);
    in.Int("type", p.type);
    in.Int("id", p.id);
    in.Int("require", p.require);
    in.Int("levelid", p.levelid);
    in.Int("level", p.level);
    in.Text("psd", p.psd);
    in.Text("img", p.img);
    in.Int("tierUpdates", p.tierUpdates);
    in.Float("tierK", p.tierK);
    in.Int("ammoid", p.ammoid);
    in.Float("cost", p.cost);
    in.Float("tierCost", p.tierCost);
    in.Float("fps", p.fps);
    in.Text("onFire", p.onFire);
    in.Text("onAmmo", p.onAmmo);
    in.Text("onHit", p.onHit);
    in.Flag("showInvisible", p.showInvisible);
    in.Flag("boostTower", p.boostTower);
    in.Float("timeout", p.timeout);
    in.Int("goldIncome", p.goldIncome);
    in.Flag("teleportEnemy", p.teleportEnemy);
    in.Int("dropChance", p.dropChance);
    in.Text("addons", p.addons);
    in.Int("stars", p.stars);
    std::string fillColor;
    // A missing column means opaque white; an empty value accumulates to 0.
    in.Text("fillColor", fillColor, "ffffffff");
    p.fillColor = tdsheet::AccumulateHex(fillColor);
}

} // namespace

std::unique_ptr<TDProto> ReadProto(const TDSheetRow& row, bool topLevel, const TDSpriteResolver& resolver,
                                   std::vector<std::string>* warnings)
{
    auto record = std::make_unique<TDProto>();
    ColumnReader reader(row, warnings);
    ReadColumns(reader, *record);
    record->addonList = tdsheet::SplitNonEmpty(record->addons, '/');
    if (resolver) record->sprite = resolver(*record);
    if (topLevel) {
        for (const TDSheetRow& child : row.children)
            record->children.push_back(ReadProto(child, false, resolver, warnings));
    }
    return record;
}

std::unique_ptr<TDProto> CopyProto(const TDProto& record)
{
    auto copy = std::make_unique<TDProto>();
    static_cast<TDProtoValues&>(*copy) = record;
    return copy;
}

const TDProto* FindLevelRow(const TDProto& base, int levelid)
{
    for (const auto& child : base.children) {
        if (child->levelid == levelid) return child.get();
    }
    return nullptr;
}
