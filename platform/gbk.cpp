/*
 * Converts between GBK bytes and UTF-16 with code page 936, never the system's ANSI code page, and
 * turns file text that starts with a byte order mark into GBK. ToWide and Narrow save and restore
 * the last error, so a caller can still read the error of the file call made before a path was
 * converted. Names made only of ASCII skip the system conversion.
 */
#include "platform/gbk.h"

#include <windows.h>

#include <string>

namespace zc {
namespace {

constexpr UINT kGbkCodePage = 936;

bool StartsWith(const std::string& bytes, const char* mark) {
    return bytes.compare(0, std::char_traits<char>::length(mark), mark) == 0;
}

std::wstring FromUtf8(const std::string& utf8) {
    const int size = static_cast<int>(utf8.size());
    // Asks for the length first, then converts into a string of exactly that size.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

// firstByte: 0 for little endian, 1 for big endian; an odd last byte is dropped.
std::wstring FromUtf16(const std::string& bytes, size_t firstByte) {
    std::wstring wide;
    // Each pair of bytes makes one code unit, and firstByte picks which byte of the pair is the
    // low one; for example, bytes 41 00 with firstByte 0 give 0x0041.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto low = static_cast<unsigned char>(bytes[i + firstByte]);
        const auto high = static_cast<unsigned char>(bytes[i + 1 - firstByte]);
        wide += static_cast<wchar_t>(low | (high << 8));
    }
    return wide;
}

std::string Narrow(const wchar_t* wide, std::size_t length, UINT codePage) {
    if (length == 0) {
        return {};
    }
    const DWORD savedError = GetLastError();
    const int size = static_cast<int>(length);
    // Most texts fit a small buffer, which saves asking for the length first.
    char buffer[512];
    // The call returns 0 when the text does not fit 512 bytes; the length is then asked for and
    // the text converted again into a string of that size.
    int converted = WideCharToMultiByte(codePage, 0, wide, size, buffer, sizeof(buffer), nullptr, nullptr);
    std::string narrow;
    if (converted > 0) {
        narrow.assign(buffer, static_cast<size_t>(converted));
    } else {
        converted = WideCharToMultiByte(codePage, 0, wide, size, nullptr, 0, nullptr, nullptr);
        narrow.resize(static_cast<size_t>(converted));
        WideCharToMultiByte(codePage, 0, wide, size, narrow.data(), converted, nullptr, nullptr);
    }
    // The conversions may change the last error, and the caller's is put back.
    SetLastError(savedError);
    return narrow;
}

} // namespace

std::wstring ToWide(const std::string& gbk) {
    if (gbk.empty()) {
        return {};
    }
    const DWORD savedError = GetLastError();
    const int size = static_cast<int>(gbk.size());
    const int length = MultiByteToWideChar(kGbkCodePage, 0, gbk.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(kGbkCodePage, 0, gbk.data(), size, wide.data(), length);
    SetLastError(savedError);
    return wide;
}

std::string ToGbk(const std::wstring& wide) {
    return ToGbk(wide.data(), wide.size());
}

std::string ToGbk(const wchar_t* wide, std::size_t length) {
    // Most file names are plain ASCII, which GBK keeps byte for byte.
    std::string ascii(length, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        // Any code unit from 0x80 up leaves the fast path, and the whole text is converted through
        // code page 936.
        if (wide[i] >= 0x80) {
            return Narrow(wide, length, kGbkCodePage);
        }
        ascii[i] = static_cast<char>(wide[i]);
    }
    return ascii;
}

std::string Utf8OfText(const std::string& gbk) {
    const std::wstring wide = ToWide(gbk);
    return Narrow(wide.data(), wide.size(), CP_UTF8);
}

std::string GbkOfFileText(const std::string& bytes) {
    // A UTF-8 mark is dropped and the rest is converted to UTF-16, then to GBK.
    if (StartsWith(bytes, "\xef\xbb\xbf")) {
        return ToGbk(FromUtf8(bytes.substr(3)));
    }
    // FF FE marks little-endian UTF-16 and FE FF big-endian UTF-16; the two bytes of the mark are
    // dropped.
    if (StartsWith(bytes, "\xff\xfe")) {
        return ToGbk(FromUtf16(bytes.substr(2), 0));
    }
    if (StartsWith(bytes, "\xfe\xff")) {
        return ToGbk(FromUtf16(bytes.substr(2), 1));
    }
    // Without a mark the bytes are returned unchanged.
    return bytes;
}

std::string ToGbk(std::u16string_view text) {
    // Relies on wchar_t being 16 bits, as on Windows, so the char16_t units can be read in place.
    return ToGbk(reinterpret_cast<const wchar_t*>(text.data()), text.size());
}

std::u16string ToUtf16(const std::string& gbk) {
    const std::wstring wide = ToWide(gbk);
    // Each wchar_t becomes a char16_t of the same value.
    return std::u16string(wide.begin(), wide.end());
}

} // namespace zc
