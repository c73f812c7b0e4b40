/*
 * Builds the prototype table by parsing the units, towers and ammo sheet texts in that order and
 * reading each top-level row, with its children, into one record; FindProto searches the result
 * linearly.
 */
#include "TD/Data/TDProtoTable.h"

#include "TD/Data/TDSheetRow.h"

void TDProtoTable::Build(std::string_view unitsText, std::string_view towersText, std::string_view ammoText,
                         const TDSpriteResolver& resolver, std::vector<std::string>* warnings)
{
    mRecords.clear();
    const std::pair<std::string_view, std::string_view> sheets[] = {
        {unitsText, "units_sheet.csv"}, {towersText, "towers_sheet.csv"}, {ammoText, "ammo_sheet.csv"}};
    for (const auto& [text, name] : sheets) {
        TDSheet sheet = TDSheet::Parse(text, name);
        std::vector<std::string> valueWarnings;
        for (const TDSheetRow& row : sheet.rows)
            mRecords.push_back(ReadProto(row, true, resolver, warnings ? &valueWarnings : nullptr));
        if (warnings) {
            warnings->insert(warnings->end(), sheet.warnings.begin(), sheet.warnings.end());
            for (const std::string& warning : valueWarnings) warnings->push_back(std::string(name) + " " + warning);
        }
    }
}

const TDProto* TDProtoTable::FindProto(int id) const
{
    for (const auto& record : mRecords) {
        if (record->id == id) return record.get();
        for (const auto& child : record->children) {
            if (child->id == id) return child.get();
        }
    }
    return nullptr;
}
