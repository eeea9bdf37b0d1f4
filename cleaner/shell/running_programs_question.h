#pragma once
// The question before a run when programs that rules clean are running:
// pass over those rules this time, clean them anyway, or run nothing.
#include "cleaner/run/running_programs.h"

#include <windows.h>

#include <vector>

namespace zc {

inline constexpr const char* kRunningCaption = "程序正在运行";
inline constexpr const char* kAlwaysSkipText = "不再询问，总是跳过";
inline constexpr const char* kSkipText = "跳过这些规则";
inline constexpr const char* kCleanAnywayText = "仍然清理";
inline constexpr const char* kCancelText = "取消";

enum class RunningChoice { Skip = 1001, CleanAnyway = 1002, Cancel = 1003 };

// alwaysSkip: the state of the check box "不再询问，总是跳过" when the window
// closes; it starts cleared.
RunningChoice AskAboutRunningPrograms(HWND owner, const std::vector<RunningProgram>& running,
                                      bool& alwaysSkip);

} // namespace zc
