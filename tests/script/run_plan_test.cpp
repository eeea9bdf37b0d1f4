// What a run goes through and what it passes over, from one snapshot of the
// rules: the package rules in their order, then the Winapp2 entries, those
// that do not apply said before the first that runs.
#include "cleaner/run/run_plan.h"
#include "platform/gbk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zc {
namespace {

// A step reduced to its rule name and its skip line; PrintTo lets gtest print a mismatch as "name
// / line".
struct Shown {
    std::string name;
    std::string skipLine;
    bool operator==(const Shown& other) const { return name == other.name && skipLine == other.skipLine; }
};

void PrintTo(const Shown& shown, std::ostream* out) {
    *out << shown.name << " / " << shown.skipLine;
}

// Packages: A (on), B (off), S (System, on), G (on, program "Game").
// Entries: "E1 *" (on, applies), "E2 *" (on, not here), "E3 *" (off, applies), "E4 *" (on, applies).
RuleLibrary Library() {
    RuleLibrary library;
    library.packages = {{"A", "Program", "", "", "", "", true},
                        {"B", "Program", "", "", "", "", false},
                        {"S", "System", "", "", "", "", true},
                        {"G", "Program", "", "", "Game", "game.exe", true}};
    // detected is kept parallel to the catalog's entries, one flag per entry in the same order,
    // and detectionDone marks detection as finished.
    auto catalog = std::make_shared<Winapp2Catalog>();
    const std::vector<std::pair<std::u16string, bool>> entries = {
        {u"E1 *", true}, {u"E2 *", false}, {u"E3 *", true}, {u"E4 *", true}};
    for (const auto& [name, applies] : entries) {
        winapp2::Entry entry;
        entry.name = name;
        catalog->library.entries.push_back(entry);
        catalog->detected.push_back(applies);
    }
    catalog->detectionDone = true;
    library.winapp2 = catalog;
    // Package rules carry their own switch, an applies flag of true and their index in packages.
    for (std::size_t i = 0; i < library.packages.size(); ++i) {
        library.rules.push_back({RuleSource::Package, library.packages[i].name, library.packages[i].type,
                                 library.packages[i].switchedOn, true, i});
    }
    // The Winapp2 rules take their switch from on[] (only E3 is off) and their applies flag from
    // detected (only E2 is false).
    const bool on[] = {true, true, false, true};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        library.rules.push_back(
            {RuleSource::Winapp2, ToGbk(entries[i].first), "Winapp2", on[i], catalog->detected[i], i});
    }
    return library;
}

std::vector<Shown> Plan(const std::vector<std::string>& only, const std::vector<std::string>& skip) {
    const RuleLibrary library = Library();
    std::vector<Shown> shown;
    for (const RunStep& step : PlanRun(library, only, skip)) {
        // Each planned step is reduced to its name and skip line so whole plans compare with ==.
        shown.push_back({step.rule->name, step.skipLine});
    }
    return shown;
}

// Skip lines for packages are one of these prefixes followed by the name, "!" and CRLF.
const std::string kOff = "[系统状态]已自动忽略关闭的规则  ";
const std::string kNotProgram = "[系统状态]执行应用程序清理，已自动忽略规则  ";

// A Winapp2 entry that does not apply here gets this line instead.
std::string NotHere(const std::string& name) {
    return "[系统状态]规则  " + name + " 不适用于本机，已自动忽略!\r\n";
}

// Without a name list, switched-off and non-Program packages stay in the plan with a skip line,
// while the switched-off E3 is left out without one and E2, which doesn't apply, comes before E1
// and E4.
TEST(RunPlanTest, StepsAndTheLinesOfWhatIsPassedOver) {
    const struct {
        const char* what;
        std::vector<std::string> only;
        std::vector<std::string> skip;
        std::vector<Shown> steps;
    } cases[] = {
        {"every switched-on rule",
         {},
         {},
         {{"A", ""},
          {"B", kOff + "B!\r\n"},
          {"S", kNotProgram + "S!\r\n"},
          {"G", ""},
          {"E2 *", NotHere("E2 *")},
          {"E1 *", ""},
          {"E4 *", ""}}},
        {"a running program's rule",
         {},
         {"G"},
         {{"A", ""},
          {"B", kOff + "B!\r\n"},
          {"S", kNotProgram + "S!\r\n"},
          {"G", "[系统状态]程序  Game 正在运行，已跳过规则  G!\r\n"},
          {"E2 *", NotHere("E2 *")},
          {"E1 *", ""},
          {"E4 *", ""}}},
        {"named rules run switched off too; the others are left out",
         {"B", "E3 *", "E2 *"},
         {},
         {{"B", ""}, {"E2 *", NotHere("E2 *")}, {"E3 *", ""}}},
        {"a named rule of another type", {"S"}, {}, {{"S", kNotProgram + "S!\r\n"}}},
        {"a name nothing has", {"Z"}, {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Plan(c.only, c.skip), c.steps) << c.what;
    }
}

} // namespace
} // namespace zc
