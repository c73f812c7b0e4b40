#include "TD/Data/TDSheetRow.h"

#include "TD/Data/TDSheetSyntax.h"

#include <algorithm>
#include <optional>

const std::string* TDSheetRow::Find(std::string_view column) const
{
    for (const auto& [name, value] : mColumns) {
        if (name == column) return &value;
    }
    return nullptr;
}

void TDSheetRow::Set(std::string_view column, std::string_view value)
{
    for (auto& [name, stored] : mColumns) {
        if (name == column) {
            stored = value;
            return;
        }
    }
    mColumns.emplace_back(column, value);
}

namespace {

int RowId(const TDSheetRow& row)
{
    const std::string* id = row.Find("id");
    return id ? tdsheet::ParseInt(*id).value_or(0) : 0;
}

std::string Where(std::string_view name, int line)
{
    return std::string(name) + " line " + std::to_string(line) + ": ";
}

} // namespace

TDSheet TDSheet::Parse(std::string_view text, std::string_view name)
{
    TDSheet sheet;
    std::vector<std::string_view> header;
    bool haveHeader = false;
    int lineNumber = 0;
    std::string line;
    for (std::string_view rawLine : tdsheet::SplitLines(tdsheet::TrimBlank(text))) {
        ++lineNumber;
        std::string_view trimmed = tdsheet::TrimBlank(rawLine);
        if (trimmed.empty()) continue;
        // A line of only "\r" is not skipped: it becomes a row with one empty field.
        if (trimmed.back() == '\r') trimmed.remove_suffix(1);
        if (!haveHeader) {
            header = tdsheet::SplitFields(trimmed);
            haveHeader = true;
            continue;
        }
        // Decimal commas become points in data lines (never in the header).
        line.assign(trimmed);
        std::replace(line.begin(), line.end(), ',', '.');
        const std::vector<std::string_view> fields = tdsheet::SplitFields(line);

        TDSheetRow row;
        row.line = lineNumber;
        const size_t used = std::min(fields.size(), header.size());
        for (size_t i = 0; i < used; ++i) row.Set(header[i], fields[i]);
        if (fields.size() > header.size()) {
            sheet.warnings.push_back(Where(name, lineNumber) + std::to_string(fields.size()) +
                                     " fields but the header names " + std::to_string(header.size()) +
                                     " columns; the extra fields are ignored");
        }

        std::optional<int32_t> parent;
        if (const std::string* value = row.Find("parent")) parent = tdsheet::ParseInt(*value);
        if (parent && *parent != -1) {
            auto owner = std::find_if(sheet.rows.begin(), sheet.rows.end(),
                                      [&](const TDSheetRow& top) { return RowId(top) == *parent; });
            if (owner != sheet.rows.end()) {
                owner->children.push_back(std::move(row));
                continue;
            }
            sheet.warnings.push_back(Where(name, lineNumber) + "parent " + std::to_string(*parent) +
                                     " names no earlier top-level row; the row stays at the top level");
        }
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}
