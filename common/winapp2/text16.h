#pragma once
// UTF-16 names compared the way Windows compares file names, registry keys
// and entry names: without regard to case, for the letters of the Latin,
// Greek and Cyrillic alphabets (the letters such names hold in practice).
#include <string>
#include <string_view>

namespace zc::winapp2 {

char16_t FoldLetter(char16_t c);
std::u16string FoldCase(std::u16string_view text);
bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b);
bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix);

// ASCII text such as a key name or a variable name, widened.
std::u16string Widen(std::string_view ascii);

} // namespace zc::winapp2
