#pragma once
// What a rule cleans, as the box beside the rule list of "应用程序" shows it
// for the selected rule.
#include "cleaner/library/winapp2_catalog.h"
#include "cleaner/store/cleaner_core.h"
#include "common/winapp2/variables.h"

#include <cstddef>
#include <string>

namespace zc {

inline constexpr const char* kLockedRuleContents = "此规则已加密";

// The rule's script; for a password-locked rule only that it is locked.
std::string PackageRuleContents(const CleanerCore& core, const std::string& name);

// The entry's name, category, whether it applies here, its warning and its
// keys, with the variables of its paths expanded by the folders given: one
// line for each folder a path names here.
std::string Winapp2EntryContents(const Winapp2Catalog& catalog, std::size_t entry,
                                 winapp2::FolderSource& folders);

} // namespace zc
