/*
 * Converts between UTF-8 and UTF-16 strings, or maps bytes one-to-one to code units. Any encoding
 * value other than EncodingBytes takes the UTF-8 path, and malformed input ends up as U+FFFD
 * instead of an error.
 */
#include "Core/Base/StringConvert.h"

#include <utf8.h>

#include <iterator>

namespace base {

std::u16string ConvertToWide(std::string_view text, int encoding)
{
    std::u16string result;
    if (encoding == EncodingBytes) {
        result.reserve(text.size());
        // Each byte is zero-extended, so 0xE9 becomes U+00E9.
        for (char c : text) result.push_back(static_cast<unsigned char>(c));
        return result;
    }
    // utf8-cpp throws on malformed input: repair first so it cannot.
    std::string valid;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid), 0xFFFD);
    try {
        utf8::utf8to16(valid.begin(), valid.end(), std::back_inserter(result));
    } catch (const utf8::exception&) {
        result.clear();
    }
    return result;
}

std::string ConvertToNarrow(std::u16string_view text, int encoding)
{
    std::string result;
    if (encoding == EncodingBytes) {
        result.reserve(text.size());
        for (char16_t c : text) result.push_back(static_cast<char>(c & 0xFF));
        return result;
    }
    result.reserve(text.size());
    // Unpaired surrogates are written as U+FFFD instead of aborting the conversion.
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Example: the pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        // The unchecked append is enough here because only valid scalar values reach it:
        // surrogates were either paired or replaced above.
        utf8::unchecked::append(cp, std::back_inserter(result));
    }
    return result;
}

} // namespace base
