#pragma once
// UTF-8 bytes to UTF-16 text and back, for files and lists kept in UTF-8.
#include <string>
#include <string_view>

namespace zc {

// The text of the bytes; every byte that does not belong to a well-formed
// sequence (a stray continuation byte, a cut or overlong sequence, an encoded
// surrogate, a value above U+10FFFF) becomes U+FFFD. `wellFormed` tells
// whether any did.
std::u16string Utf8ToUtf16(std::string_view bytes, bool& wellFormed);
std::u16string Utf8ToUtf16(std::string_view bytes);
// The same into `text`, whose room is reused (for reading line after line).
void Utf8ToUtf16(std::string_view bytes, std::u16string& text, bool& wellFormed);

// A surrogate without its partner becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

} // namespace zc
