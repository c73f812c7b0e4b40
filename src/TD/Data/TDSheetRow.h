#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One row of an entity sheet (units, towers, ammo): its column values by
// header name, and for a top-level row the rows nested below it.
class TDSheetRow {
public:
    // The value of a column, or null when the row leaves the column out.
    const std::string* Find(std::string_view column) const;
    // Sets a column; a repeated name overwrites the earlier value in place.
    void Set(std::string_view column, std::string_view value);

    const std::vector<std::pair<std::string, std::string>>& Columns() const { return mColumns; }

    int line = 0; // line number in the sheet, from 1 (for messages)
    std::vector<TDSheetRow> children;

private:
    std::vector<std::pair<std::string, std::string>> mColumns;
};

// An entity sheet turned into rows with one level of nesting.
struct TDSheet {
    std::vector<TDSheetRow> rows;          // top-level rows in file order
    std::vector<std::string> warnings;     // rows that could not be fully understood

    // Parses the sheet text (UTF-8, byte-order mark already removed). `name`
    // only labels the warnings.
    static TDSheet Parse(std::string_view text, std::string_view name);
};
