#include "TD/Data/TDProto.h"

#include "TD/Data/TDProtoColumns.h"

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
    void Air(const char* column, bool& out)
    {
        out = false;
        if (const std::string* value = mRow.Find(column)) {
            const auto parsed = tdsheet::ParseInt(*value);
            out = parsed && *parsed == 1;
            if (!parsed && !tdsheet::ParseFlag(*value)) Refused(column, *value, "a flag");
        }
    }

    // A number stored as a flag: non-zero is set.
    void NumberFlag(const char* column, bool& out)
    {
        float number = 0.0f;
        Float(column, number);
        out = number != 0.0f;
    }

    // A missing column means opaque white; an empty value accumulates to 0.
    void Color(const char* column, uint32_t& out)
    {
        std::string text;
        Text(column, text, "ffffffff");
        out = tdsheet::AccumulateHex(text);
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

} // namespace

std::unique_ptr<TDProto> ReadProto(const TDSheetRow& row, bool topLevel, const TDSpriteResolver& resolver,
                                   std::vector<std::string>* warnings)
{
    auto record = std::make_unique<TDProto>();
    ColumnReader reader(row, warnings);
    VisitProtoColumns(reader, static_cast<TDProtoValues&>(*record));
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
