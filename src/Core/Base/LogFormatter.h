#pragma once
#include "Core/Base/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace base {

// One parsed "%" directive of a log format:
//   % [flags - = + space # 0] [width] [.precision] [h|l|L] conversion
struct LogDirective {
    bool leftAlign = false; // "-"
    bool centre = false;    // "="
    bool plus = false;      // "+": always show the sign of a decimal or floating number
    bool space = false;     // " ": a space in front of non-negative numbers
    bool alternate = false; // "#": 0x/0X, 0 and 0b prefixes; a decimal point that always shows
    bool zeroPad = false;   // "0": pad numbers with zeros after the sign (right alignment only)
    int width = 0;
    int precision = -1;     // -1 when absent
    char16_t conversion = u'd';
};

// Parses the directive starting at format[pos] (which is '%'). Returns its
// length, or 0 when the text there is not a complete directive ("%%" is not a
// directive either: it stands for one literal '%').
size_t ParseLogDirective(std::u16string_view format, size_t pos, LogDirective& directive);

// The three argument kinds. The conversion letter chooses a style; the kind
// decides what the style means: an integer under a floating style prints its
// value in that notation, a floating number under an integer style prints in
// general notation, a text prints as text under every style (precision cuts it).
// Digits never depend on the C locale.
std::u16string FormatLogInt(const LogDirective& directive, LogInteger value);
std::u16string FormatLogFloat(const LogDirective& directive, double value);
std::u16string FormatLogText(const LogDirective& directive, std::u16string_view text);

// The state of one log statement towards one output: the format, the read
// position, the text produced so far and (HTML outputs) the decoration.
class LogFormatter {
public:
    LogFormatter(LogOutput* output, std::u16string_view format);

    void Decorate(const LogDecoration& decoration);
    void Fill(LogInteger value);
    void Fill(double value);
    void Fill(std::u16string_view text);

    // Copies the rest of the format (an unfilled directive as written) and
    // writes prefix + text + suffix to the output.
    void Emit();

    // The text produced so far (without the decoration).
    const std::u16string& Text() const { return mText; }

private:
    // Copies literal text up to the next directive and parses it, or sets mDone.
    void Advance();
    void Append(const std::u16string& filled);

    LogOutput* mOutput;
    std::u16string mFormat;
    size_t mPos = 0;
    size_t mDirectiveLength = 0;
    LogDirective mDirective;
    std::u16string mText;
    bool mDone = false;
    std::u16string mPrefix;
    std::u16string mSuffix;
};

} // namespace base
