#pragma once
// UTF-16 text as the portable code holds it (std::u16string) and as the W
// functions take it (std::wstring, which is UTF-16 on Windows).
#include <string>
#include <string_view>

namespace zc {

inline std::wstring WideOf(std::u16string_view text) {
    return std::wstring(text.begin(), text.end());
}

inline std::u16string Utf16Of(std::wstring_view wide) {
    return std::u16string(wide.begin(), wide.end());
}

} // namespace zc
