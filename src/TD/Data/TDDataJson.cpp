/*
 * Turns the loaded data tables into JSON text for inspection. A small writer builds the text as
 * calls arrive, keeping one flag per open object or array to place commas and indentation. A
 * printer adapts the prototype column visitor to that writer, so each column is printed under the
 * name and in the order the reader uses. DescribeDataAsJson walks the prototypes with their
 * children, the episode rows, the unlock positions and the upgrade entries, each as one array of a
 * single root object; every Begin must be matched by its End before Take.
 */
#include "TD/Data/TDDataJson.h"

#include "Core/Base/StringConvert.h"
#include "TD/Data/TDProtoColumns.h"
#include "TD/Data/TDSheets.h"
#include "TD/Data/TDUnlockTable.h"
#include "TD/Data/TDUpgrades.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// A small JSON writer: two-space indentation, one member per line.
class JsonWriter {
public:
    // A null key writes a bare value, as array elements need; members of an object must pass a
    // key.
    void BeginObject(const char* key = nullptr) { Open(key, '{'); }
    void EndObject() { Close('}'); }
    void BeginArray(const char* key = nullptr) { Open(key, '['); }
    void EndArray() { Close(']'); }

    void Int(const char* key, long long value) { Raw(key, std::to_string(value)); }
    void Bool(const char* key, bool value) { Raw(key, value ? "true" : "false"); }
    void Float(const char* key, float value)
    {
        // JSON has no infinities or NaN.
        if (!std::isfinite(value)) return Raw(key, "null");
        char text[32];
        // Without a precision, to_chars gives the shortest text that reads back to the same float,
        // so 0.1f prints as "0.1"; 32 bytes hold any float this way.
        const auto result = std::to_chars(text, text + sizeof(text), value);
        Raw(key, std::string(text, result.ptr));
    }
    void String(const char* key, const std::string& value) { Raw(key, Quote(value)); }

    // The text is moved out, leaving the writer empty; a final line feed ends the document.
    std::string Take() { return std::move(mText) + "\n"; }

private:
    static std::string Quote(const std::string& value)
    {
        std::string quoted = "\"";
        for (unsigned char c : value) {
            if (c == '"' || c == '\\') {
                quoted += '\\';
                quoted += static_cast<char>(c);
            } else if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
                quoted += escaped;
            } else {
                quoted += static_cast<char>(c);
            }
        }
        return quoted + "\"";
    }

    // In a container, each item after the first gets a comma, and each item starts a new line
    // indented two spaces per open container; at the top level nothing is added. Example: the
    // first member of the root object gets a line feed and two spaces, no comma.
    void Prefix(const char* key)
    {
        if (!mFirst.empty()) {
            if (!mFirst.back()) mText += ',';
            mFirst.back() = false;
            mText += '\n';
            mText.append(mFirst.size() * 2, ' ');
        }
        if (key) mText += Quote(key) + ": ";
    }
    void Raw(const char* key, const std::string& value)
    {
        Prefix(key);
        mText += value;
    }
    void Open(const char* key, char bracket)
    {
        Prefix(key);
        mText += bracket;
        mFirst.push_back(true);
    }
    void Close(char bracket)
    {
        // An empty container closes on its own line as "[]" or "{}"; otherwise the bracket goes on
        // a new line indented to the parent's depth.
        const bool empty = mFirst.back();
        mFirst.pop_back();
        if (!empty) {
            mText += '\n';
            mText.append(mFirst.size() * 2, ' ');
        }
        mText += bracket;
    }

    std::string mText;
    std::vector<bool> mFirst; // per open container: nothing written yet
};

// Prints the columns of a record with the visitor shared with the reader.
class ColumnPrinter {
public:
    explicit ColumnPrinter(JsonWriter& out) : mOut(out) {}
    void Int(const char* column, int value) { mOut.Int(column, value); }
    void Float(const char* column, float value) { mOut.Float(column, value); }
    void Flag(const char* column, bool value) { mOut.Bool(column, value); }
    void NumberFlag(const char* column, bool value) { mOut.Bool(column, value); }
    void Air(const char* column, bool value) { mOut.Bool(column, value); }
    void Text(const char* column, const std::string& value) { mOut.String(column, value); }
    void Color(const char* column, uint32_t value)
    {
        char text[16];
        // Colors print as eight lowercase hex digits inside a string, so opaque white 0xffffffff
        // gives "ffffffff".
        std::snprintf(text, sizeof(text), "%08x", value);
        mOut.String(column, text);
    }

private:
    JsonWriter& mOut;
};

void WriteProto(JsonWriter& out, const TDProto& record)
{
    out.BeginObject();
    ColumnPrinter printer(out);
    // The const cast lets the same visitor template serve reading and printing; addonList and
    // children are not columns and are written by hand after.
    VisitProtoColumns(printer, static_cast<const TDProtoValues&>(record));
    out.BeginArray("addonList");
    for (const std::string& addon : record.addonList) out.String(nullptr, addon);
    out.EndArray();
    // "addonList" is written even when empty, but records without children get no "children" key
    // at all.
    if (!record.children.empty()) {
        out.BeginArray("children");
        for (const auto& child : record.children) WriteProto(out, *child);
        out.EndArray();
    }
    out.EndObject();
}

void WriteIds(JsonWriter& out, const char* key, const std::vector<int>& ids)
{
    out.BeginArray(key);
    for (int id : ids) out.Int(nullptr, id);
    out.EndArray();
}

} // namespace

std::string DescribeDataAsJson(const TDSheets& sheets, const TDUnlockTable& unlocks, const TDUpgrades& upgrades)
{
    JsonWriter out;
    out.BeginObject();

    out.BeginArray("protos");
    for (const auto& record : sheets.Protos().Records()) WriteProto(out, *record);
    out.EndArray();

    out.BeginArray("episodes");
    // Rows() is a map, so episodes come out in ascending key order.
    for (const auto& [key, row] : sheets.Episodes().Rows()) {
        out.BeginObject();
        out.Int("episode", key);
        out.Int("levels", row.levels);
        out.Int("hardcoreLevels", row.hardcoreLevels);
        out.Int("starsRequired", row.starsRequired);
        out.Bool("flag", row.flag);
        out.EndObject();
    }
    out.EndArray();

    out.BeginArray("unlocks");
    // The position's first member is written as the episode and its second as the level; the
    // announced ids for the same position are fetched separately.
    for (const auto& [position, available] : unlocks.AvailableMap()) {
        out.BeginObject();
        out.Int("episode", position.first);
        out.Int("level", position.second);
        WriteIds(out, "announced", unlocks.Announced(position.first, position.second));
        WriteIds(out, "available", available);
        out.EndObject();
    }
    out.EndArray();

    out.BeginArray("upgrades");
    for (const TDUpgradeEntry& entry : upgrades.Entries()) {
        out.BeginObject();
        out.Int("id", entry.id);
        out.Int("section", entry.section);
        // The icon is wide text and is converted to narrow text for the JSON string.
        out.String("icon", base::ConvertToNarrow(entry.icon));
        out.Int("unlockEpisode", entry.unlockEpisode);
        out.Int("unlockLevel", entry.unlockLevel);
        WriteIds(out, "targets", entry.targets);
        out.BeginArray("steps");
        for (const TDUpgradeStep& step : entry.steps) {
            out.BeginObject();
            out.Int("cost_g", step.costG);
            out.Int("cost_r", step.costR);
            out.BeginObject("attributes");
            // Attribute names become keys of a nested object; a non-finite value prints as null.
            for (const auto& [name, value] : step.attributes) out.Float(name.c_str(), value);
            out.EndObject();
            out.EndObject();
        }
        out.EndArray();
        out.EndObject();
    }
    out.EndArray();

    out.EndObject();
    return out.Take();
}
