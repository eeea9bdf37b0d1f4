#pragma once
// A small modal window that asks the author for one ID of a locked package.
#include <windows.h>

#include <string>

namespace zc {

inline constexpr const wchar_t* kKeyPromptWindowClass = L"ZephonRulesMakerKeyPrompt";

namespace key_prompt_ids {
enum : int { kQuestion = 201, kKey = 202, kCancel = IDCANCEL, kConfirm = IDOK };
} // namespace key_prompt_ids

// Shows the question, a box that hides what is typed, "取消" and "确定" over
// owner until one is pressed. True, with the typed text, for "确定".
bool AskForKey(HWND owner, const std::string& question, std::string& typed);

} // namespace zc
