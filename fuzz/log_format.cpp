// Feeds arbitrary format texts and argument lists to a log statement. Shader
// compiler messages and other outside text end up as format texts, so no
// format may crash, read out of bounds or allocate without bound.
#include "Core/Base/Log.h"
#include "Core/Base/StringConvert.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

class NullOutput : public base::LogOutput {
public:
    void Write(const std::u16string& text) override { written += text.size(); }
    size_t written = 0;
};

} // namespace

// Input: byte 0 = format length, then the format (UTF-8), then argument
// records of one kind byte and its payload.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const size_t formatLength = std::min<size_t>(data[0], size - 1);
    const std::u16string format =
        base::ConvertToWide(std::string_view(reinterpret_cast<const char*>(data + 1), formatLength));
    size_t pos = 1 + formatLength;

    base::Log log;
    log.AddHtmlOutput(new NullOutput());
    log.AddPlainOutput(new NullOutput());
    base::LogEntry entry(log, format, __FILE__, __TIMESTAMP__, __PRETTY_FUNCTION__, __LINE__);
    while (pos < size) {
        const uint8_t kind = data[pos++] % 5;
        if (kind == 0 && pos + 4 <= size) {
            int32_t value;
            std::memcpy(&value, data + pos, 4);
            entry << value;
            pos += 4;
        } else if (kind == 1 && pos + 8 <= size) {
            double value;
            std::memcpy(&value, data + pos, 8);
            entry << value;
            pos += 8;
        } else if (kind == 2 && pos + 8 <= size) {
            uint64_t value;
            std::memcpy(&value, data + pos, 8);
            entry << value;
            pos += 8;
        } else if (kind == 3 && pos < size) {
            const size_t length = std::min<size_t>(data[pos], size - pos - 1);
            entry << std::string_view(reinterpret_cast<const char*>(data + pos + 1), length);
            pos += 1 + length;
        } else {
            entry << base::LogDecoration::Class(u"c");
        }
    }
    return 0;
}
