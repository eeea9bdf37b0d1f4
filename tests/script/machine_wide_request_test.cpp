// What a standard account's run hands to an elevated one: only what needed
// administrator rights, only outside every profile and only HKLM and
// HKU\.DEFAULT; the request file read back, and damaged ones refused.
#include "cleaner/run/machine_wide_request.h"

#include <gtest/gtest.h>

namespace zc {
namespace {

// A tally that has only a name; each entry in unremoved and registryNeedingAdmin refers to its
// rule by index into report.rules.
RuleTally Named(const char* name) {
    RuleTally rule;
    rule.name = name;
    return rule;
}

TEST(MachineWideRequest, TakesWhatNeededRightsOutsideEveryProfileAndReadsBack) {
    CleanupReport report;
    report.rules = {Named("Logs"), Named("Nothing"), Named("Tasks")};
    const RemovalProblem admin{RemovalFailure::NeedsAdmin, ""};
    // Each entry gives the rule index, the path, the size and why removal failed; only a.log and
    // e.job both needed rights and lie outside the profile folders given below.
    report.unremoved = {
        {0, "C:\\Windows\\Logs\\a.log", 10, admin},
        {0, "C:\\Users\\ann\\AppData\\Local\\Temp\\b.tmp", 10, admin}, // in the profiles folder
        {0, "D:\\Profiles\\bob\\c.tmp", 10, admin},                    // a profile elsewhere
        {0, "C:\\Windows\\Logs\\held.log", 10, {RemovalFailure::InUse, ""}},
        {1, "C:\\Windows\\Temp\\d.tmp", 10, {RemovalFailure::Other, "设备未就绪。"}},
        {2, "C:\\ProgramData\\Tasks\\e.job", 10, admin},
    };
    // Only HKLM and HKU\.DEFAULT keys are taken; a user SID under HKU and HKCU stay behind, which
    // is why Tasks ends with no registry entries.
    report.registryNeedingAdmin = {
        {0, "HKLM\\Software\\Vendor\\Logs|Last"},
        {0, "HKU\\.DEFAULT\\Software\\Vendor"},
        {0, "HKU\\S-1-5-21-1\\Software\\Vendor"},
        {2, "HKCU\\Software\\Vendor"},
    };
    const MachineWideRequest request = MachineWideRequestOf(report, {u"C:\\Users", u"D:\\Profiles\\bob"});

    // Two, not three: the rule "Nothing" has only a failure of another kind, so it has nothing to
    // hand over and is left out.
    ASSERT_EQ(request.size(), 2u);
    EXPECT_EQ(request[0].name, "Logs");
    EXPECT_EQ(request[0].files, std::vector<std::string>{"C:\\Windows\\Logs\\a.log"});
    EXPECT_EQ(request[0].registry, (std::vector<std::string>{"HKLM\\Software\\Vendor\\Logs|Last",
                                                             "HKU\\.DEFAULT\\Software\\Vendor"}));
    EXPECT_EQ(request[1].name, "Tasks");
    EXPECT_EQ(request[1].files, std::vector<std::string>{"C:\\ProgramData\\Tasks\\e.job"});
    EXPECT_TRUE(request[1].registry.empty());

    // The request is written as text and read back, and files, registry and names come through
    // unchanged.
    const std::optional<MachineWideRequest> read = ReadMachineWideRequest(MachineWideRequestText(request));
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ((*read)[0].files, request[0].files);
    EXPECT_EQ((*read)[0].registry, request[0].registry);
    EXPECT_EQ((*read)[1].name, "Tasks");

    // The empty text, a text without the header line, a tagged path that comes before any rule,
    // and an untagged path line are each refused as a whole.
    for (const char* damaged : {"", "[规则]Logs\r\n", "ZC-MACHINE-WIDE 1\r\n[文件]C:\\a.log\r\n",
                                "ZC-MACHINE-WIDE 1\r\n[规则]Logs\r\nC:\\a.log\r\n"}) {
        EXPECT_FALSE(ReadMachineWideRequest(damaged).has_value()) << damaged;
    }
}

} // namespace
} // namespace zc
