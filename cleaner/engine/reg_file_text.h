#pragma once
// The text of a .reg file as "reg import" and the Registry Editor read it:
// a header, then blocks of a key's name in brackets followed by its values,
// every value in a form that restores its type and bytes exactly. Text
// values print as quoted text where that gives the same bytes back, as
// "hex(1):" otherwise; long hex data is folded into lines ending in "\".
#include "cleaner/engine/registry_tree.h"

#include <optional>
#include <string>

namespace zc {

// Follows the byte order mark at the start of the file.
inline constexpr char16_t kRegFileHeader[] = u"Windows Registry Editor Version 5.00\r\n\r\n";

// "[HKEY_CURRENT_USER\Software\Vendor\App]", a line for each value, a blank
// line. Nothing when a name cannot be written so that it reads back the
// same (a line break or a zero character in it).
std::optional<std::u16string> RegFileKeyBlock(const winapp2::RegistryPath& key,
                                              const std::vector<RegistryValue>& values);

} // namespace zc
