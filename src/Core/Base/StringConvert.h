#pragma once
#include <string>
#include <string_view>

// Wide strings are UTF-16 (`char16_t`); narrow strings hold UTF-8 file contents.
namespace base {

enum Encoding {
    EncodingBytes = 0, // each byte <-> one code unit; narrowing drops the high byte
    EncodingUtf8 = 1,
    EncodingAnsi = 2,  // the system code page: UTF-8 on this platform
    EncodingOem = 3,   // likewise
};

// Invalid input never throws: malformed sequences become U+FFFD.
std::u16string ConvertToWide(std::string_view text, int encoding = EncodingUtf8);
std::string ConvertToNarrow(std::u16string_view text, int encoding = EncodingUtf8);

} // namespace base
