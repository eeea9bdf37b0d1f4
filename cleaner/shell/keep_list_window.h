#pragma once
// The modal window "保留列表": the entries of the user's keep list, a box for
// a new one and the buttons "添加" and "删除". An entry the list refuses (a
// relative path, for one) is not added: a message box says why.
#include "cleaner/store/cleaner_core.h"

#include <windows.h>

namespace zc {

// Identifiers of the window's controls (the end-to-end driver uses them).
enum : int {
    kKeepListBox = 3101,
    kKeepEntryBox = 3102,
    kKeepAddButton = 3103,
    kKeepRemoveButton = 3104,
    kKeepHint = 3105,
};

inline constexpr const wchar_t* kKeepListWindowClass = L"ZephonCleanerKeepList";

// Shows the window over owner and returns when it is closed. While it is
// open, another call brings it to the front instead.
void ShowKeepListWindow(HWND owner, const CleanerCore& core);

} // namespace zc
