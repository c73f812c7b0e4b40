/*
 * Reads a level's XML text into a TDLevel and finds its points by id. Parse first clears the
 * output. It then reads the budget, points, links, spots, waves and artwork folder. Each list is
 * cut at its TDLevelLimits size with a log line, and each number is clamped to its limit. The
 * points are indexed by IndexPoints once all are read. FindPoint and FindPointIndex search the
 * sorted pointsById index and fall back to a linear scan when it is empty. LevelPath and CachePath
 * build file names from the mode, episode and level numbers.
 */
#include "TD/Battle/TDLevelReader.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConvert.h"
#include "TD/Battle/TDNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <tinyxml2.h>

const TDPoint* TDLevel::FindPoint(int id) const
{
    const int index = FindPointIndex(id);
    return index < 0 ? nullptr : &points[static_cast<size_t>(index)];
}

int TDLevel::FindPointIndex(int id) const
{
    // With no index the scan returns the first match, the same one the index gives.
    if (pointsById.empty()) {
        for (size_t i = 0; i < points.size(); ++i)
            if (points[i].id == id) return static_cast<int>(i);
        return -1;
    }
    // Binary search on the id. lower_bound lands on the earliest pair with that id, which the
    // stable sort keeps as the first point read with it.
    const auto found = std::ranges::lower_bound(pointsById, id, {}, &std::pair<int, uint32_t>::first);
    return found != pointsById.end() && found->first == id ? static_cast<int>(found->second) : -1;
}

void TDLevel::IndexPoints()
{
    pointsById.clear();
    pointsById.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) pointsById.emplace_back(points[i].id, static_cast<uint32_t>(i));
    // Stable: of points that share an id, the first stays first.
    std::ranges::stable_sort(pointsById, {}, &std::pair<int, uint32_t>::first);
}

const TDPoint* TDLevel::FirstPointWith(const char* name) const
{
    // Scans in file order, so the first point marked with the parameter wins.
    for (const TDPoint& point : points)
        if (point.params.Get(name) == 1.0f) return &point;
    return nullptr;
}

namespace TDLevelReader {

namespace {

std::u16string LevelFile(int mode, int episode, int level, const char* extension)
{
    char buffer[96];
    // Episode and level are 0-based and written 1-based with two digits. For example, mode 3,
    // episode 1, level 11 with "cache" gives "td/levels_hardcore/level_02_12.cache".
    std::snprintf(buffer, sizeof buffer, "td/levels_%s/level_%02d_%02d.%s", mode == 3 ? "hardcore" : "normal",
                  episode + 1, level + 1, extension);
    return base::ConvertToWide(buffer);
}

// A position or anchor: finite and inside the level limits.
float Coordinate(const tinyxml2::XMLElement& element, const char* name)
{
    // NaN and infinite values become 0. Finite values are clamped, so 250000 becomes 100000.
    const float value = element.FloatAttribute(name, 0.0f);
    return std::isfinite(value) ? std::clamp(value, -TDLevelLimits::kCoordinate, TDLevelLimits::kCoordinate) : 0.0f;
}

void ReadParams(const tinyxml2::XMLElement& owner, TDParams& params)
{
    size_t count = 0;
    for (const tinyxml2::XMLElement* child = owner.FirstChildElement(); child; child = child->NextSiblingElement()) {
        const char* name = child->Attribute("name");
        const char* value = child->Attribute("value");
        // Children that lack a name or a value are skipped and do not count toward the limit.
        if (!name || !value) continue;
        // The limit applies to each element separately. The 65th usable parameter stops the
        // reading with one log line, and the first 64 are kept.
        if (++count > TDLevelLimits::kParams) {
            KV_LOG(u"level: an element on line %d has more than %d parameters; the rest are ignored\n")
                << owner.GetLineNum() << static_cast<int>(TDLevelLimits::kParams);
            return;
        }
        params.Set(name, value);
    }
}

// Logs that a list of the level was cut at its limit.
void LogCut(const char* what, size_t limit)
{
    KV_LOG(u"level: more than %d %s; the rest are ignored\n") << static_cast<int>(limit) << what;
}

// The artwork path is written as a path containing "/td/data/"; its folder,
// re-rooted at "td/data/", is the artwork's layout folder.
std::string ArtworkFolder(std::string_view text)
{
    const size_t marker = text.rfind("/td/data/");
    if (marker == std::string_view::npos) return {};
    // 9 is the length of "/td/data/". rfind takes the last marker, so
    // "C:/x/td/data/a/td/data/b/c.psd" gives "td/data/b".
    std::string path = "td/data/" + std::string(text.substr(marker + 9));
    const size_t slash = path.find_last_of("/\\");
    // A text with no separator after the marker gives no folder at all.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

void ReadWaves(const tinyxml2::XMLElement* waves, TDLevel& out)
{
    if (!waves) return;
    // The waves element's timeout is added to every wave's timeout as its floor in whole seconds,
    // so -2.5 adds -3.
    const float offsetValue = waves->FloatAttribute("timeout", 0.0f);
    const float offsetLimit = static_cast<float>(TDLevelLimits::kSeconds);
    out.wavesOffset = std::isfinite(offsetValue) ? std::clamp(offsetValue, -offsetLimit, offsetLimit) : 0.0f;
    const int offset = static_cast<int>(std::floor(out.wavesOffset));
    size_t entries = 0;
    size_t skippedEntries = 0;
    for (const tinyxml2::XMLElement* element = waves->FirstChildElement("wave"); element;
         element = element->NextSiblingElement()) {
        if (out.waves.size() == TDLevelLimits::kWaves) {
            LogCut("waves", TDLevelLimits::kWaves);
            break;
        }
        auto wave = std::make_unique<TDWaveProto>();
        // Each wave gets at most kEntriesPerWave entries and no more than the level has left.
        // LoadFromXML's result is added to the count of ignored entries.
        const size_t room = std::min(TDLevelLimits::kEntriesPerWave, TDLevelLimits::kEntries - entries);
        skippedEntries += wave->LoadFromXML(*element, room);
        wave->timeout += offset; // both within the limits: no overflow
        entries += wave->entries.size();
        // A wave left with no entry is not kept, so the indices of out.waves skip it.
        if (!wave->entries.empty()) out.waves.push_back(std::move(wave));
    }
    if (skippedEntries > 0)
        KV_LOG(u"level: %d wave entries beyond %d in a wave or %d in the level are ignored\n")
            << static_cast<int>(std::min<size_t>(skippedEntries, INT32_MAX))
            << static_cast<int>(TDLevelLimits::kEntriesPerWave) << static_cast<int>(TDLevelLimits::kEntries);
}

} // namespace

std::u16string LevelPath(int mode, int episode, int level)
{
    return LevelFile(mode, episode, level, "xml");
}

std::u16string CachePath(int mode, int episode, int level)
{
    return LevelFile(mode, episode, level, "cache");
}

bool Parse(std::string_view text, TDLevel& out)
{
    // The output is cleared first, so a failed parse leaves an empty level.
    out = TDLevel();
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* map = document.FirstChildElement("map");
    if (!map) return false;

    // A budget that is missing or not a number reads as 0. Any other value is clamped to ±kGold.
    if (const tinyxml2::XMLElement* budget = map->FirstChildElement("budget"); budget && budget->GetText())
        out.budget = std::clamp(TDNumber::ParseInt(budget->GetText(), 0), -TDLevelLimits::kGold, TDLevelLimits::kGold);

    if (const tinyxml2::XMLElement* points = map->FirstChildElement("points")) {
        for (const tinyxml2::XMLElement* element = points->FirstChildElement(); element;
             element = element->NextSiblingElement()) {
            if (out.points.size() == TDLevelLimits::kPoints) {
                LogCut("points", TDLevelLimits::kPoints);
                break;
            }
            TDPoint point;
            point.x = Coordinate(*element, "x");
            point.y = Coordinate(*element, "y");
            // A missing id reads as 0. Points that share an id are all kept, and lookups return
            // the first.
            point.id = element->IntAttribute("id", 0);
            ReadParams(*element, point.params);
            KV_LOG(u"new td point (%g, %g)#%d!\n") << point.x << point.y << point.id;
            out.points.push_back(std::move(point));
        }
        // Indexing happens only when a points element exists. Without one, pointsById stays empty
        // and lookups scan.
        out.IndexPoints();
    }

    if (const tinyxml2::XMLElement* links = map->FirstChildElement("links")) {
        for (const tinyxml2::XMLElement* element = links->FirstChildElement(); element;
             element = element->NextSiblingElement()) {
            if (out.links.size() == TDLevelLimits::kLinks) {
                LogCut("links", TDLevelLimits::kLinks);
                break;
            }
            TDLink link;
            // Links name their ends by point id, not by index, and the ids are kept as read.
            link.startId = element->IntAttribute("sid", 0);
            link.endId = element->IntAttribute("eid", 0);
            link.anchorX = Coordinate(*element, "anchor_x");
            link.anchorY = Coordinate(*element, "anchor_y");
            out.links.push_back(link);
            KV_LOG(u"link loaded!\n");
        }
    }

    if (const tinyxml2::XMLElement* spots = map->FirstChildElement("spots")) {
        for (const tinyxml2::XMLElement* element = spots->FirstChildElement("spot"); element;
             element = element->NextSiblingElement()) {
            if (out.spots.size() == TDLevelLimits::kSpots) {
                LogCut("spots", TDLevelLimits::kSpots);
                break;
            }
            TDSpot spot;
            TDParams params;
            ReadParams(*element, params);
            // Both prices come from the spot's parameters and are clamped to ±kGold. The type is
            // not clamped.
            spot.goldCost = std::clamp(TDNumber::ToInt(params.Get("cost_gold")), -TDLevelLimits::kGold, TDLevelLimits::kGold);
            spot.realCost = std::clamp(TDNumber::ToInt(params.Get("cost_real")), -TDLevelLimits::kGold, TDLevelLimits::kGold);
            spot.type = TDNumber::ToInt(params.Get("type"));
            spot.SetParams(std::move(params));
            spot.x = Coordinate(*element, "x");
            spot.y = Coordinate(*element, "y");
            // A spot with neither a gold nor a gem price is open from the start. A priced spot
            // must first be bought through TDMap::BuySpot.
            spot.available = spot.goldCost == 0 && spot.realCost == 0;
            // The name is "#" followed by the spot's index. TDMap uses the same text as the key of
            // the profile's owned-spot records.
            spot.name = "#" + std::to_string(out.spots.size());
            out.spots.push_back(std::move(spot));
        }
    }

    // ReadWaves returns at once when there is no waves element.
    ReadWaves(map->FirstChildElement("waves"), out);

    // The folder comes from the text of an "li" element. When the text has no "/td/data/" marker,
    // the folder stays empty.
    if (const tinyxml2::XMLElement* artwork = map->FirstChildElement("li"); artwork && artwork->GetText())
        out.artworkFolder = ArtworkFolder(artwork->GetText());
    // A map root with nothing in it still parses as a valid, empty level.
    return true;
}

} // namespace TDLevelReader
