#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// The column names of an entity sheet, indexed once from its header line and
// shared by its rows. A name that repeats in the header is one column: the
// later field of a row overwrites the earlier one.
class TDSheetHeader {
public:
    // Header lines longer than this are cut there with a warning: no sheet of
    // the game comes near it, and every row is read against the header.
    static constexpr size_t kMaxColumns = 1024;

    explicit TDSheetHeader(const std::vector<std::string_view>& fields);
    // The index holds views into the names: never copied.
    TDSheetHeader(const TDSheetHeader&) = delete;
    TDSheetHeader& operator=(const TDSheetHeader&) = delete;

    // The column of each header field, in field order.
    const std::vector<size_t>& FieldColumns() const { return mFieldColumns; }
    // The column of a name, or -1.
    long Find(std::string_view name) const;
    const std::string& Name(size_t column) const { return mNames[column]; }

private:
    std::vector<std::string> mNames; // distinct names, first appearance first
    std::unordered_map<std::string_view, size_t> mIndex; // views into mNames
    std::vector<size_t> mFieldColumns;
};

// One row of an entity sheet (units, towers, ammo): its column values by
// header name, and for a top-level row the rows nested below it.
class TDSheetRow {
public:
    TDSheetRow() = default;
    explicit TDSheetRow(std::shared_ptr<const TDSheetHeader> header) : mHeader(std::move(header)) {}

    // The value of a column, or null when the row leaves the column out.
    const std::string* Find(std::string_view column) const;
    // Sets the value of header field `field`, one of the header's fields (a
    // repeated name overwrites the earlier value of its column).
    void SetField(size_t field, std::string_view value);
    // How many columns the row gives values for.
    size_t ColumnCount() const { return mValues.size(); }

    int line = 0; // line number in the sheet, from 1 (for messages)
    std::vector<TDSheetRow> children;

private:
    std::shared_ptr<const TDSheetHeader> mHeader;
    // By column: a row of n fields holds every column named by its first n
    // header fields, which are the first columns of the header.
    std::vector<std::string> mValues;
};

// An entity sheet turned into rows with one level of nesting.
struct TDSheet {
    std::vector<TDSheetRow> rows;          // top-level rows in file order
    std::vector<std::string> warnings;     // rows that could not be fully understood

    // Parses the sheet text (UTF-8, byte-order mark already removed). `name`
    // only labels the warnings.
    static TDSheet Parse(std::string_view text, std::string_view name);
};
