#pragma once
// The modal window "删除规则": a name box and the button "删除". It stays
// open after a deletion until the user closes it.
#include "cleaner/store/cleaner_core.h"
#include "cleaner/util/user_interface.h"

#include <windows.h>

#include <functional>
#include <string>

namespace zc {

// Identifiers of the window's controls (the end-to-end driver uses them).
enum : int { kDeleteNameBox = 3001, kDeleteButton = 3002, kDeleteLabel = 3003 };

inline constexpr const wchar_t* kDeleteRuleWindowClass = L"ZephonCleanerDeleteRule";

// Shows the window over owner, its box holding name, and returns when it is
// closed; afterDeletion runs after each press of "删除". While the window is
// open, another call brings it to the front instead.
void ShowDeleteRuleWindow(HWND owner, const CleanerCore& core, UserInterface& ui,
                          const std::string& name = "", std::function<void()> afterDeletion = {});

} // namespace zc
