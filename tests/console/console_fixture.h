#pragma once
// A program folder with its own copy of zc.exe, and a folder outside it for
// the packages and scripts the commands are given.
#include "cleaner/store/cleaner_core.h"
#include "tests/console/console_run.h"
#include "tests/packages/package_files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace zc::testing {

class ConsoleTest : public ::testing::Test {
  protected:
    ConsoleTest();

    // zc.exe with the arguments, run from the folder of the given files.
    ConsoleRun Zc(const std::wstring& arguments, bool closedOutput = false) const;
    // Writes the bytes to a file of that name in the files folder; its full path.
    std::string PlaceFile(const std::string& name, const std::string& bytes) const;
    std::string PlacePackage(const RuleSpec& rule, const std::string& fileName = "") const;
    // Imports the rule's package and expects it to be taken.
    void ImportRule(const RuleSpec& rule) const;

    TempFolder programFolder_;
    TempFolder files_;
    CleanerCore core_{programFolder_.Path()};
    std::string exe_;
};

// The lines of the output, without their line breaks.
std::vector<std::string> LinesOf(const std::string& output);

} // namespace zc::testing
