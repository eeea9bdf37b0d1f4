// Files that cannot be written or read whole: a write cut short half way (a
// full disk, a lost drive) and a read that fails (a file locked by another
// program, a failing drive). The file keeps its old content, nothing is left
// beside it, and nothing that was not read whole is remembered or written back.
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "platform/profile.h"
#include "tests/support/transfer_probe.h"
#include "tests/support/folder_snapshot.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace zc {
namespace {

using testing::TransferProbe;

// ProgramStatus is the last section, so a key added to it lands at the very end of the file, which
// the "C=True\r\n" checks rely on.
const std::string kSettings = "[Program]\r\nNumber=2\r\n[ProgramStatus]\r\nA=True\r\nB=False\r\n";

class FailingFilesTest : public ::testing::Test {
  protected:
    // Every test starts from kSettings on disk; ASSERT stops the test if that first write fails.
    void SetUp() override { ASSERT_TRUE(WriteFileBytes(path_, kSettings)); }

    testing::TempFolder folder_;
    // Declared after folder_, so the folder exists when the path is built.
    std::string path_ = folder_ / "Sum.zcd";
};

TEST_F(FailingFilesTest, AWriteCutShortKeepsTheOldFileAndLeavesNothingBeside) {
    // Three ways of writing, each run while the probe cuts writes to path_ short.
    const struct {
        const char* what;
        std::function<void(const std::string&)> write;
    } writers[] = {
        {"whole file", [](const std::string& path) { EXPECT_FALSE(WriteFileBytes(path, "[A]\r\nk=v\r\n")); }},
        {"one value", [](const std::string& path) { WriteIniValue(path, "ProgramStatus", "A", "False"); }},
        {"several values",
         [](const std::string& path) {
             WriteIniValues(path, "RUNI", {{"0", "A"}, {"1", "B"}});
         }},
    };
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.what);
        {
            // The inner block ends the probe before the checks below read the file back.
            TransferProbe fault(path_, TransferProbe::Fault::kWrite);
            writer.write(path_);
            // Exactly one write was cut, so the writer did try to reach the disk.
            EXPECT_EQ(fault.faults, 1);
        }
        EXPECT_EQ(ReadFileBytes(path_), kSettings);
        EXPECT_EQ(ReadIniValue(path_, "ProgramStatus", "A"), "True");
        // No temporary or partial file is left beside Sum.zcd.
        EXPECT_EQ(testing::NamesIn(folder_.Path()), std::vector<std::string>{"Sum.zcd"});
    }
}

TEST_F(FailingFilesTest, AWriteReplacesTheWholeFile) {
    // Writing a shorter text over kSettings must leave no tail of the old bytes.
    ASSERT_TRUE(WriteFileBytes(path_, "short"));
    EXPECT_EQ(ReadFileBytes(path_), "short");
    ASSERT_TRUE(WriteFileBytes(path_, ""));
    EXPECT_EQ(ReadFileBytes(path_), "");
    EXPECT_EQ(testing::NamesIn(folder_.Path()), std::vector<std::string>{"Sum.zcd"});
    // The folder does not exist, so the write fails and creates nothing.
    EXPECT_FALSE(WriteFileBytes(folder_ / "missing\\Sum.zcd", "x"));
    EXPECT_EQ(testing::NamesIn(folder_.Path()), std::vector<std::string>{"Sum.zcd"});
}

TEST_F(FailingFilesTest, AFailedReadIsReportedAndNotTakenForAnEmptyFile) {
    // Filled beforehand so the test can see that a failed read empties it instead of leaving the
    // old bytes.
    std::string bytes = "stale";
    {
        TransferProbe fault(path_, TransferProbe::Fault::kRead);
        EXPECT_EQ(ReadWholeFile(path_, bytes), ReadOutcome::kFailed);
        EXPECT_EQ(bytes, "");
    }
    // A missing file gives kMissing, distinct from kFailed, so callers can tell an absent file
    // from an unreadable one.
    EXPECT_EQ(ReadWholeFile(folder_ / "absent.zcd", bytes), ReadOutcome::kMissing);
    EXPECT_EQ(ReadWholeFile(path_, bytes), ReadOutcome::kRead);
    EXPECT_EQ(bytes, kSettings);
}

TEST_F(FailingFilesTest, AFailedReadIsNeverRememberedNorWrittenBack) {
    {
        TransferProbe fault(path_, TransferProbe::Fault::kRead);
        EXPECT_EQ(ReadIniValue(path_, "ProgramStatus", "A", "fb"), "fb");
        // Both writes build on the file's current content; with that read cut they must leave the
        // file as it was, not write a file made from nothing.
        WriteIniValue(path_, "ProgramStatus", "C", "True");
        WriteIniValues(path_, "RUNI", {{"0", "A"}});
        // At least one, because the number of reads these three calls make is not fixed.
        EXPECT_GE(fault.faults, 1);
    }
    EXPECT_EQ(ReadFileBytes(path_), kSettings);
    EXPECT_EQ(ReadIniValue(path_, "ProgramStatus", "A"), "True");
    WriteIniValue(path_, "ProgramStatus", "C", "True");
    // Once reading works again, the write starts from the real content and only adds the new line.
    EXPECT_EQ(ReadFileBytes(path_), kSettings + "C=True\r\n");
}

// Another program holds the file open without sharing it, as an editor or a
// backup program may.
class LockedFile {
  public:
    // Share mode 0 makes every other open of the file fail while this handle stays open;
    // CreateFileW returns INVALID_HANDLE_VALUE on failure, which IsLocked tests.
    explicit LockedFile(const std::string& path)
        : handle_(CreateFileW(ToWide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~LockedFile() { Unlock(); }
    // Copies are deleted so that only one object ever closes the handle.
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    bool IsLocked() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Can be called more than once; the destructor calls it again after an explicit Unlock.
    void Unlock() {
        if (IsLocked()) {
            CloseHandle(handle_);
            handle_ = INVALID_HANDLE_VALUE;
        }
    }

  private:
    HANDLE handle_;
};

TEST_F(FailingFilesTest, AFileLockedByAnotherProgramKeepsEverySetting) {
    LockedFile lock(path_);
    // Without the lock the test would check nothing.
    ASSERT_TRUE(lock.IsLocked());
    std::string bytes;
    EXPECT_EQ(ReadWholeFile(path_, bytes), ReadOutcome::kFailed);
    EXPECT_EQ(ReadIniValue(path_, "ProgramStatus", "A", "fb"), "fb");
    // This write must not happen; the read after unlocking shows the file unchanged.
    WriteIniValue(path_, "ProgramStatus", "C", "True");
    EXPECT_FALSE(WriteFileBytes(path_, "replaced"));
    lock.Unlock();
    EXPECT_EQ(ReadIniValue(path_, "ProgramStatus", "A", "fb"), "True");
    EXPECT_EQ(ReadFileBytes(path_), kSettings);
    WriteIniValue(path_, "ProgramStatus", "C", "True");
    EXPECT_EQ(ReadFileBytes(path_), kSettings + "C=True\r\n");
    EXPECT_EQ(testing::NamesIn(folder_.Path()), std::vector<std::string>{"Sum.zcd"});
}

} // namespace
} // namespace zc
