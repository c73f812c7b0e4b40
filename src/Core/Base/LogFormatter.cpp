/*
 * Renders a printf-like format and a run of arguments into text for one output, using
 * std::to_chars so no locale is involved. ParseLogDirective reads one '%' directive, and
 * FormatLogInt, FormatLogFloat and FormatLogText render one argument under it through Pad.
 * LogFormatter walks the format: Advance copies literal text up to the next directive, each Fill
 * renders an argument into it and moves on, and Emit copies the rest and writes the decorated
 * text.
 */
#include "Core/Base/LogFormatter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace base {
namespace {

// Widths and precisions beyond this are cut: a stray "%999999999d" in a
// message must not allocate gigabytes.
constexpr int kMaxFieldDigits = 4096;

// Only these letters end a directive; any other letter after the flags, width, precision and
// modifier leaves the '%' as plain text.
bool IsConversion(char16_t c)
{
    return std::u16string_view(u"diucspnxXobeEfgG").find(c) != std::u16string_view::npos;
}

bool IsFloatStyle(char16_t c)
{
    return c == u'e' || c == u'E' || c == u'f' || c == u'g' || c == u'G';
}

bool IsUpper(char16_t c)
{
    return c == u'X' || c == u'E' || c == u'G';
}

// Clamps after every digit, so the value never overflows int: "%99999d" gives width 4096. Leaves
// pos on the first non-digit.
int ParseDigits(std::u16string_view format, size_t& pos)
{
    int value = 0;
    while (pos < format.size() && format[pos] >= u'0' && format[pos] <= u'9') {
        value = std::min(kMaxFieldDigits, value * 10 + (format[pos] - u'0'));
        ++pos;
    }
    return value;
}

std::u16string Widen(std::string_view ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

// Pads head + body to the directive's width. Zeros go between head (sign,
// radix prefix) and body; they apply only to right-aligned numbers.
std::u16string Pad(const LogDirective& d, const std::u16string& head, const std::u16string& body, bool zerosAllowed)
{
    const size_t length = head.size() + body.size();
    const size_t width = static_cast<size_t>(d.width);
    if (width <= length) return head + body;
    const size_t padding = width - length;
    if (d.leftAlign) return head + body + std::u16string(padding, u' ');
    // Odd padding puts the extra space after: a 4-character field at width 7 gets one space before
    // and two after.
    if (d.centre) {
        const size_t before = padding / 2;
        return std::u16string(before, u' ') + head + body + std::u16string(padding - before, u' ');
    }
    // Zeros are added only when the caller allows them, so text, infinities, NaNs and integers
    // with a precision get spaces instead.
    if (d.zeroPad && zerosAllowed) return head + std::u16string(padding, u'0') + body;
    return std::u16string(padding, u' ') + head + body;
}

std::u16string SignOf(const LogDirective& d, bool negative)
{
    if (negative) return u"-";
    if (d.plus) return u"+";
    if (d.space) return u" ";
    return u"";
}

// Non-negative finite value in fixed or exponent notation, exactly as the C
// library would print it, but without any locale.
std::string ToChars(double value, std::chars_format format, int precision)
{
    // A finite double in fixed notation has at most 309 integer digits, so 400 spare bytes plus
    // the precision leave room for any value.
    std::string buffer(static_cast<size_t>(precision) + 400, '\0');
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
    buffer.resize(static_cast<size_t>(result.ptr - buffer.data()));
    return buffer;
}

// Removes trailing zeros of the fraction (and a bare decimal point) in front
// of the exponent, if any.
void StripFractionZeros(std::string& text)
{
    const size_t point = text.find('.');
    if (point == std::string::npos) return;
    // Zeros are stripped only in front of the exponent, e.g. "1.500e+03" becomes "1.5e+03" and
    // "2.000" becomes "2".
    size_t exponent = text.find('e');
    if (exponent == std::string::npos) exponent = text.size();
    size_t end = exponent;
    while (end > point + 1 && text[end - 1] == '0') --end;
    if (end == point + 1) --end;
    text.erase(end, exponent - end);
}

void EnsurePoint(std::string& text)
{
    if (text.find('.') != std::string::npos) return;
    const size_t exponent = text.find('e');
    text.insert(exponent == std::string::npos ? text.size() : exponent, 1, '.');
}

// The exponent of a text in exponent notation ("1.5e+03" -> 3).
int ExponentOf(const std::string& text)
{
    size_t start = text.find('e') + 1;
    if (text[start] == '+') ++start;
    int exponent = 0;
    std::from_chars(text.data() + start, text.data() + text.size(), exponent);
    return exponent;
}

std::string FormatMagnitude(double magnitude, char16_t style, int precision, bool alternate)
{
    std::string text;
    if (style == u'f') {
        text = ToChars(magnitude, std::chars_format::fixed, precision);
    } else if (style == u'e' || style == u'E') {
        text = ToChars(magnitude, std::chars_format::scientific, precision);
    } else {
        // General: exponent notation when the exponent is below -4 or not
        // below the precision, fixed otherwise; trailing zeros removed.
        const int significant = precision == 0 ? 1 : precision;
        // The probe is already rounded to the significant digits, so a carry decides the notation:
        // 9.99 at precision 2 probes as "1.0e+01", exponent 1, and prints fixed as "10".
        const std::string probe = ToChars(magnitude, std::chars_format::scientific, significant - 1);
        const int exponent = ExponentOf(probe);
        // Example: 0.0001234 at precision 6 has exponent -4, so it prints fixed with 6-1+4 = 9
        // decimals, "0.000123400", stripped to "0.0001234".
        if (exponent < -4 || exponent >= significant)
            text = probe;
        else
            text = ToChars(magnitude, std::chars_format::fixed, significant - 1 - exponent);
        if (!alternate) StripFractionZeros(text);
    }
    if (alternate) EnsurePoint(text);
    return text;
}

} // namespace

size_t ParseLogDirective(std::u16string_view format, size_t pos, LogDirective& directive)
{
    LogDirective d;
    // Flags may repeat and come in any order; a '0' here is a flag, so "%010d" sets zeroPad and
    // then width 10.
    size_t i = pos + 1;
    for (; i < format.size(); ++i) {
        const char16_t c = format[i];
        if (c == u'-') d.leftAlign = true;
        else if (c == u'=') d.centre = true;
        else if (c == u'+') d.plus = true;
        else if (c == u' ') d.space = true;
        else if (c == u'#') d.alternate = true;
        else if (c == u'0') d.zeroPad = true;
        else break;
    }
    d.width = ParseDigits(format, i);
    if (i < format.size() && format[i] == u'.') {
        ++i;
        d.precision = ParseDigits(format, i);
    }
    // One length letter is skipped and has no effect; the argument's own type decides its width.
    if (i < format.size() && (format[i] == u'h' || format[i] == u'l' || format[i] == u'L')) ++i;
    // On failure the caller's directive is left untouched. Example: "%-8.3f" at pos returns 6.
    if (i >= format.size() || !IsConversion(format[i])) return 0;
    d.conversion = format[i];
    directive = d;
    return i + 1 - pos;
}

std::u16string FormatLogInt(const LogDirective& d, LogInteger value)
{
    const char16_t style = d.conversion;
    // An integer under e, E, f, g or G is formatted as its double value, its bits read as unsigned
    // when the argument was unsigned.
    if (IsFloatStyle(style))
        return FormatLogFloat(d, value.isUnsigned ? static_cast<double>(static_cast<uint64_t>(value.value))
                                                  : static_cast<double>(value.value));

    int base = 10;
    if (style == u'x' || style == u'X') base = 16;
    else if (style == u'o') base = 8;
    else if (style == u'b') base = 2;

    // Decimal is signed; the radix styles show the argument's bit pattern.
    const bool negative = base == 10 && !value.isUnsigned && value.value < 0;
    uint64_t magnitude = static_cast<uint64_t>(value.value);
    // Negating in unsigned arithmetic turns INT64_MIN into 9223372036854775808 without overflow. A
    // narrow argument under a radix style keeps only its low 32 bits: int32 -1 under %x prints
    // "ffffffff".
    if (negative) magnitude = 0u - magnitude;
    else if (base != 10 && !value.wide) magnitude &= 0xFFFFFFFFu;

    char buffer[72];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, base);
    std::string digits(buffer, result.ptr);
    if (IsUpper(style)) std::transform(digits.begin(), digits.end(), digits.begin(), [](char c) {
        return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    });
    // An explicit precision sets the minimum digit count, and precision 0 prints nothing for zero.
    if (d.precision >= 0) {
        if (d.precision == 0 && magnitude == 0) digits.clear();
        if (digits.size() < static_cast<size_t>(d.precision))
            digits.insert(0, static_cast<size_t>(d.precision) - digits.size(), '0');
    }

    std::u16string head = base == 10 ? SignOf(d, negative) : u"";
    // Zero gets no prefix; octal gets its leading zero only when precision padding has not
    // supplied one already.
    if (d.alternate && magnitude != 0) {
        if (base == 16) head = style == u'X' ? u"0X" : u"0x";
        else if (base == 2) head = u"0b";
        else if (base == 8 && digits.front() != '0') digits.insert(0, 1, '0');
    }
    return Pad(d, head, Widen(digits), d.precision < 0);
}

std::u16string FormatLogFloat(const LogDirective& d, double value)
{
    // A floating number under an integer or text conversion falls back to general style.
    const char16_t style = IsFloatStyle(d.conversion) ? d.conversion : u'g';
    // Negative zero keeps its '-'; NaN never gets one, though '+' or ' ' still apply to it.
    const bool negative = std::signbit(value) && !std::isnan(value);
    const std::u16string head = SignOf(d, negative);

    std::string body;
    if (std::isnan(value)) body = "nan";
    else if (std::isinf(value)) body = "inf";
    else body = FormatMagnitude(std::fabs(value), style, d.precision < 0 ? 6 : d.precision, d.alternate);

    // Upper-case styles also turn "inf" and "nan" into "INF" and "NAN" and the exponent letter
    // into 'E'.
    if (IsUpper(style)) std::transform(body.begin(), body.end(), body.begin(), [](char c) {
        return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return Pad(d, head, Widen(body), std::isfinite(value));
}

std::u16string FormatLogText(const LogDirective& d, std::u16string_view text)
{
    // Precision cuts the text to that many UTF-16 code units; text never gets zero padding.
    if (d.precision >= 0 && text.size() > static_cast<size_t>(d.precision)) text = text.substr(0, d.precision);
    return Pad(d, u"", std::u16string(text), false);
}

LogFormatter::LogFormatter(LogOutput* output, std::u16string_view format) : mOutput(output), mFormat(format)
{
    // Parsing the first directive now makes it ready for the first Fill; a format without
    // directives is already done here.
    Advance();
}

void LogFormatter::Advance()
{
    // On return mPos points at the pending directive's '%' and mDirectiveLength is its length;
    // "%%" becomes one '%' and an unparsable '%' is copied as text.
    while (mPos < mFormat.size()) {
        const size_t percent = mFormat.find(u'%', mPos);
        if (percent == std::u16string::npos) break;
        mText.append(mFormat, mPos, percent - mPos);
        if (percent + 1 < mFormat.size() && mFormat[percent + 1] == u'%') {
            mText.push_back(u'%');
            mPos = percent + 2;
            continue;
        }
        mPos = percent;
        mDirectiveLength = ParseLogDirective(mFormat, percent, mDirective);
        if (mDirectiveLength != 0) return;
        // Not a directive: the '%' is ordinary text.
        mText.push_back(u'%');
        mPos = percent + 1;
    }
    mText.append(mFormat, mPos, std::u16string::npos);
    mPos = mFormat.size();
    mDone = true;
}

void LogFormatter::Append(const std::u16string& filled)
{
    mText += filled;
    mPos += mDirectiveLength;
    Advance();
}

void LogFormatter::Decorate(const LogDecoration& decoration)
{
    // Prefixes accumulate in order while suffixes are prepended, so decorations nest: Class then
    // Block yields <div class=""><div class="block">text</div></div>.
    mPrefix += decoration.prefix;
    mSuffix.insert(0, decoration.suffix);
}

// Once the formatter is done, surplus arguments are dropped.
void LogFormatter::Fill(LogInteger value)
{
    if (!mDone) Append(FormatLogInt(mDirective, value));
}

void LogFormatter::Fill(double value)
{
    if (!mDone) Append(FormatLogFloat(mDirective, value));
}

void LogFormatter::Fill(std::u16string_view text)
{
    if (!mDone) Append(FormatLogText(mDirective, text));
}

void LogFormatter::Emit()
{
    // A directive left without an argument is copied as written, because mPos still points at its
    // '%'.
    mText.append(mFormat, mPos, std::u16string::npos);
    mPos = mFormat.size();
    mDone = true;
    if (mPrefix.empty() && mSuffix.empty()) {
        mOutput->Write(mText);
        return;
    }
    mOutput->Write(mPrefix + mText + mSuffix);
}

} // namespace base
