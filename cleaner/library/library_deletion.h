#pragma once
// "删除规则" and zc delete: a rule of a package by its name, or the whole
// Winapp2 library by the name "Winapp2 规则库".
#include "cleaner/store/cleaner_core.h"
#include "cleaner/util/user_interface.h"

#include <string>

namespace zc {

bool DeleteRuleOrLibrary(const CleanerCore& core, UserInterface& ui, const std::string& name);

} // namespace zc
