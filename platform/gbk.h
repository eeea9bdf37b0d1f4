#pragma once
// The one place where program text (GBK bytes) meets the UTF-16 of the Windows
// W functions. Always code page 936, whatever the system's ANSI code page is.
#include <cstddef>
#include <string>
#include <string_view>

namespace zc {

std::wstring ToWide(const std::string& gbk);
std::string ToGbk(const std::wstring& wide);
// The same for a wide string of the given length, as directory listings give names.
std::string ToGbk(const wchar_t* wide, std::size_t length);

// UTF-16 text of the portable code (Winapp2 names and paths) and back; a
// character GBK lacks becomes "?".
std::string ToGbk(std::u16string_view text);
std::u16string ToUtf16(const std::string& gbk);

// The same text in UTF-8.
std::string Utf8OfText(const std::string& gbk);

// The text of a file as GBK: a file that begins with a byte order mark (UTF-8,
// UTF-16 little or big endian, as Notepad writes them) is converted without
// its mark; any other file is taken as GBK already.
std::string GbkOfFileText(const std::string& bytes);

} // namespace zc
