#pragma once
// ZC-RulesMaker copied into a fresh program folder, started there, and a rule
// written into its boxes, checked and exported.
#include "tests/support/window_driver.h"

#include <string>
#include <vector>

namespace zc::e2e {

struct RuleDraft {
    std::string name;
    std::string author;
    std::string version; // typed key by key into the number box
    std::string programName;
    std::string encryptionId;
    std::string script;
};

inline constexpr char kNothingFound[] = "检查完成，未发现问题";

// The maker running in its own program folder, until Close.
class MakerSession {
  public:
    explicit MakerSession(const std::string& makerFolder);

    HWND Window() const { return window_; }
    DWORD ProcessId() const { return maker_.Id(); }
    // The control of the window with the id; the scenario fails without it.
    HWND Control(int id) const;
    void Fill(const RuleDraft& rule);
    // Presses "检查" and returns the rows of the findings list once it has been filled.
    std::vector<std::string> Check();
    void Close();

  private:
    testing::RunningProgram maker_;
    HWND window_ = nullptr;
};

// Starts the maker in the folder, fills in the rule, checks that "检查" finds
// nothing, presses "导出", checks its message and closes the maker. Returns
// the path of the package it wrote.
std::string ExportRule(const std::string& makerFolder, const RuleDraft& rule);

} // namespace zc::e2e
