/*
 * Parses a sheet text into rows. The first non-blank line becomes a header mapping column names to
 * indices, shared by every row through a shared pointer; each later line becomes a row holding its
 * values by column, found by asking the header for the index. A row naming an earlier top-level
 * row as its parent is moved under it. Problems that do not stop parsing become warnings prefixed
 * with the sheet name and line number.
 */
#include "TD/Data/TDSheetRow.h"

#include "TD/Data/TDSheetSyntax.h"

#include <algorithm>
#include <optional>

TDSheetHeader::TDSheetHeader(const std::vector<std::string_view>& fields)
{
    mNames.reserve(fields.size()); // the index holds views into the names: no reallocation
    for (std::string_view field : fields) {
        // A repeated name maps to the column of its first appearance: with header fields id, x,
        // id, fields 0 and 2 both write column 0, and the later one wins.
        auto found = mIndex.find(field);
        if (found == mIndex.end()) {
            mNames.emplace_back(field);
            found = mIndex.emplace(mNames.back(), mNames.size() - 1).first;
        }
        mFieldColumns.push_back(found->second);
    }
}

long TDSheetHeader::Find(std::string_view name) const
{
    const auto found = mIndex.find(name);
    return found == mIndex.end() ? -1 : static_cast<long>(found->second);
}

const std::string* TDSheetRow::Find(std::string_view column) const
{
    if (!mHeader) return nullptr;
    const long index = mHeader->Find(column);
    // A row shorter than its header has no stored value for trailing columns, so those read as
    // missing (null), not as empty.
    return index >= 0 && static_cast<size_t>(index) < mValues.size() ? &mValues[static_cast<size_t>(index)] : nullptr;
}

void TDSheetRow::SetField(size_t field, std::string_view value)
{
    // Needs a header and a field index below its field count; Parse only passes indices under
    // headerFields.
    const size_t column = mHeader->FieldColumns()[field];
    // Values grow on demand, so a row's size is one past the highest column it wrote.
    if (column >= mValues.size()) mValues.resize(column + 1);
    mValues[column] = value;
}

namespace {

int RowId(const TDSheetRow& row)
{
    const std::string* id = row.Find("id");
    // A missing or unparsable id counts as 0.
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
    std::shared_ptr<const TDSheetHeader> header;
    size_t headerFields = 0;
    // The first top-level row of each id, for nesting without a search.
    std::unordered_map<int, size_t> topLevelById;
    int lineNumber = 0;
    std::string line;
    // lineNumber counts every line of the trimmed text, blank ones included, starting at 1.
    for (std::string_view rawLine : tdsheet::SplitLines(tdsheet::TrimBlank(text))) {
        ++lineNumber;
        std::string_view trimmed = tdsheet::TrimBlank(rawLine);
        if (trimmed.empty()) continue;
        // A line of only "\r" is not skipped: it becomes a row with one empty field.
        if (trimmed.back() == '\r') trimmed.remove_suffix(1);
        if (!header) {
            std::vector<std::string_view> fields = tdsheet::SplitFields(trimmed);
            // Columns past kMaxColumns are cut from the header; data fields under them then count
            // as extra and are reported on each row.
            if (fields.size() > TDSheetHeader::kMaxColumns) {
                sheet.warnings.push_back(Where(name, lineNumber) + "the header names " +
                                         std::to_string(fields.size()) + " columns; only the first " +
                                         std::to_string(TDSheetHeader::kMaxColumns) + " are read");
                fields.resize(TDSheetHeader::kMaxColumns);
            }
            header = std::make_shared<TDSheetHeader>(fields);
            headerFields = fields.size();
            continue;
        }
        // Decimal commas become points in data lines (never in the header).
        line.assign(trimmed);
        // Every comma in the line is replaced, text columns included: "1,5" becomes "1.5" and
        // "a,b" becomes "a.b".
        std::replace(line.begin(), line.end(), ',', '.');
        const std::vector<std::string_view> fields = tdsheet::SplitFields(line);

        TDSheetRow row(header);
        row.line = lineNumber;
        const size_t used = std::min(fields.size(), headerFields);
        for (size_t i = 0; i < used; ++i) row.SetField(i, fields[i]);
        if (fields.size() > headerFields) {
            sheet.warnings.push_back(Where(name, lineNumber) + std::to_string(fields.size()) +
                                     " fields but the header names " + std::to_string(headerFields) +
                                     " columns; the extra fields are ignored");
        }

        std::optional<int32_t> parent;
        if (const std::string* value = row.Find("parent")) parent = tdsheet::ParseInt(*value);
        // A missing, unparsable or -1 parent leaves the row at the top level; otherwise the parent
        // must be a top-level row already seen.
        if (parent && *parent != -1) {
            const auto owner = topLevelById.find(*parent);
            if (owner != topLevelById.end()) {
                // Only top-level rows are in the map, so nesting is one level deep, and a parent
                // that appears later in the file is not found.
                sheet.rows[owner->second].children.push_back(std::move(row));
                continue;
            }
            sheet.warnings.push_back(Where(name, lineNumber) + "parent " + std::to_string(*parent) +
                                     " names no earlier top-level row; the row stays at the top level");
        }
        // emplace keeps the first row of an id, so children of a duplicated top-level id go under
        // its first occurrence.
        topLevelById.emplace(RowId(row), sheet.rows.size());
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}
