#pragma once
// The window behind "查看详情": every file that the last analysis found, with
// its rule, path and size, and every registry key and value, in a list sorted
// by a click on a column header.
// One at a time: showing it again brings it to the front with the new list.
// Esc closes it.
#include "cleaner/engine/cleanup_report.h"

#include <windows.h>

#include <memory>

namespace zc {

inline constexpr const wchar_t* kDetailsWindowClass = L"ZephonCleanerDetails";

HWND ShowDetailsWindow(HWND owner, std::shared_ptr<const CleanupReport> report);

} // namespace zc
