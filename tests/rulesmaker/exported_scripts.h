#pragma once
// The rule scripts that the maker's tests export. They are what a careful
// author writes, so each of them passes the rule check without a finding.
#include <string>

namespace zc::testing {

inline constexpr char kPlainScript[] = "ECHO 开始\r\nRMF C:\\a.txt";
inline constexpr char kReferenceScript[] =
    "ECHO 清理\r\nRMF C:\\Users\\%%USER%%\\a.log\r\nRML C:\\Temp *.tmp True";
inline constexpr char kLockedScript[] = "ECHO 你好\r\nRMF C:\\x.tmp";

// A script that cleans files of the sandbox folder.
inline std::string SandboxScript(const std::string& sandbox) {
    return "ECHO start\r\nRMF " + sandbox + "\\a.txt\r\nRML " + sandbox + "\\logs *.log False\r\nECHO end";
}

} // namespace zc::testing
