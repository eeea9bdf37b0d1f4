// The maker's window created in the test process: layout, tutorial and the
// decimal-number boxes.
#include "rulesmaker/control_ids.h"
#include "rulesmaker/maker_window.h"
#include "rulesmaker/key_prompt_window.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "platform/window_text.h"
#include "tests/support/folder_snapshot.h"
#include "tests/support/keyboard.h"
#include "tests/support/layout_check.h"
#include "tests/support/modal_action.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver.h"

#include <gtest/gtest.h>
#include <commctrl.h>

#include <string>

namespace zc {
namespace {

class MakerWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The tab control class is registered before the window that contains it is created.
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_TAB_CLASSES};
        InitCommonControlsEx(&controls);
        // The window gets the temporary folders as its program folder and working place, so
        // exports stay inside the test's folders.
        window_ = MakerWindow::Create(GetModuleHandleW(nullptr), program_.Path(), work_.Path());
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        // Tests that close the window have destroyed it already, so it is destroyed only if it
        // still exists.
        if (IsWindow(window_)) {
            DestroyWindow(window_);
        }
    }
    HWND Box(int id) const { return GetDlgItem(window_, id); }
    std::string TextOf(int id) const { return GetWindowTextGbk(Box(id)); }
    // Typing sends one WM_CHAR per UTF-16 unit, so the box's key filtering and change tracking
    // apply, unlike text set directly.
    void Type(int id, const std::string& keys) const {
        for (wchar_t key : ToWide(keys)) {
            SendMessageW(Box(id), WM_CHAR, key, 1);
        }
    }
    // WM_KILLFOCUS is sent directly, so the box reacts as if it were left without any real focus
    // change, and the rewritten text is returned.
    std::string AfterLeaving(int id, const std::string& text) const {
        SetWindowTextGbk(Box(id), text);
        SendMessageW(Box(id), WM_KILLFOCUS, 0, 0);
        return TextOf(id);
    }
    std::vector<std::string> FindingRows() const {
        std::vector<std::string> rows;
        const int count = static_cast<int>(SendMessageW(Box(maker_ids::kFindings), LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // Each row is read into 512 wide characters, which is enough for the finding texts
            // checked here.
            wchar_t row[512] = {};
            SendMessageW(Box(maker_ids::kFindings), LB_GETTEXT, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(row));
            rows.push_back(ToGbk(row));
        }
        return rows;
    }
    // The selected text of the script box.
    std::string ScriptSelection() const {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(Box(maker_ids::kScript), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        // EM_GETSEL counts in UTF-16 units, so the cut is made on the wide text. On GBK bytes, a
        // line after "你好" would start at the wrong place.
        return ToGbk(ToWide(TextOf(maker_ids::kScript)).substr(start, end - start));
    }
    RECT PlaceOf(int id) const {
        RECT rect{};
        GetWindowRect(Box(id), &rect);
        // Screen coordinates are mapped into the window's client area, which is where the places
        // table is measured.
        MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    testing::TempFolder program_;
    testing::TempFolder work_;
    HWND window_ = nullptr;
};

TEST_F(MakerWindowTest, CaptionPagesButtonAndPlaces) {
    EXPECT_EQ(GetWindowTextGbk(window_), "Zephon Cleaner Rules Maker");
    RECT frame{};
    GetWindowRect(window_, &frame);
    // The width is fixed at 694, while the height may grow with the font.
    EXPECT_EQ(frame.right - frame.left, 694);
    // Taller only when the font needs more room for the note under "应用程序".
    EXPECT_GE(frame.bottom - frame.top, 445);

    EXPECT_EQ(testing::TabTexts(Box(maker_ids::kTabs)), (std::vector<std::string>{"应用程序", "教程"}));
    EXPECT_EQ(TextOf(maker_ids::kExport), "导出");
    EXPECT_EQ(TextOf(maker_ids::kCheck), "检查");

    const struct {
        int id;
        RECT place;
    } places[] = {
        {maker_ids::kName, {8 + 64, 24 + 13, 8 + 64 + 112, 24 + 13 + 24}},
        {maker_ids::kSpecVer, {8 + 63, 24 + 104, 8 + 63 + 112, 24 + 104 + 24}},
        {maker_ids::kObfuscationId, {8 + 64, 200 + 88, 8 + 64 + 112, 200 + 88 + 24}},
        {maker_ids::kScript, {208, 40, 208 + 456, 40 + 200}},
        {maker_ids::kFindings, {208, 246, 208 + 456, 246 + 106}},
        {maker_ids::kCheck, {200, 375, 200 + 120, 375 + 32}},
        {maker_ids::kExport, {558, 375, 558 + 120, 375 + 32}},
        {maker_ids::kTutorial, {8, 24, 8 + 672, 24 + 384}},
    };
    for (const auto& p : places) {
        const RECT actual = PlaceOf(p.id);
        // A mismatch prints the control ID and its actual top-left corner.
        EXPECT_TRUE(EqualRect(&actual, &p.place)) << p.id << ": " << actual.left << "," << actual.top;
    }
}

TEST_F(MakerWindowTest, CheckListsTheFindingsAndADoubleClickSelectsTheirLine) {
    SendMessageW(Box(maker_ids::kCheck), BM_CLICK, 0, 0);
    // With an empty script, the check lists a single row saying nothing was found.
    EXPECT_EQ(FindingRows(), std::vector<std::string>{"检查完成，未发现问题"});

    SetWindowTextGbk(Box(maker_ids::kScript), "ECHO 你好\r\n\r\nRMR C:\\Windows\r\nRML C:\\Temp *.log yes");
    SendMessageW(Box(maker_ids::kCheck), BM_CLICK, 0, 0);
    const std::vector<RuleFinding> findings = {{3, RuleProblem::ProtectedFolder},
                                               {4, RuleProblem::RecursionSwitch}};
    EXPECT_EQ(FindingRows(), (std::vector<std::string>{FindingText(findings[0]), FindingText(findings[1])}));

    const struct {
        int row;
        const char* selected;
    } rows[] = {{1, "RML C:\\Temp *.log yes"}, {0, "RMR C:\\Windows"}};
    for (const auto& r : rows) {
        SendMessageW(Box(maker_ids::kFindings), LB_SETCURSEL, static_cast<WPARAM>(r.row), 0);
        // Sending WM_COMMAND with LBN_DBLCLK directly produces the notification a double-click on
        // the list would send.
        SendMessageW(window_, WM_COMMAND, MAKEWPARAM(maker_ids::kFindings, LBN_DBLCLK),
                     reinterpret_cast<LPARAM>(Box(maker_ids::kFindings)));
        EXPECT_EQ(ScriptSelection(), r.selected) << r.row;
        EXPECT_EQ(GetFocus(), Box(maker_ids::kScript));
    }
}

TEST_F(MakerWindowTest, TabWalksTheBoxesAndButtonsInOrderAndEnterAndEscChangeNothing) {
    const std::pair<int, const char*> names[] = {
        {maker_ids::kName, "规则名称"},
        {maker_ids::kAuthor, "作者名称"},
        {maker_ids::kVersion, "版本编号"},
        {maker_ids::kSpecVer, "特定版本"},
        {maker_ids::kProgramName, "应用程序"},
        {maker_ids::kProcessName, "主进程名"},
        {maker_ids::kEncryptionId, "加密编号"},
        {maker_ids::kObfuscationId, "混淆编号"},
        {maker_ids::kScript, "脚本"},
        {maker_ids::kFindings, "检查结果"},
        {maker_ids::kCheck, "检查"},
        {maker_ids::kExport, "导出"},
        {maker_ids::kTabs, "页签"},
    };
    // The focused control is mapped to its name, and a null handle becomes "nothing", so a lost
    // focus shows in the list.
    const auto nameOf = [&](HWND control) -> std::string {
        for (const auto& [id, name] : names) {
            if (control == Box(id)) {
                return name;
            }
        }
        return control == nullptr ? "nothing" : "another control";
    };
    ShowWindow(window_, SW_SHOW);
    SetFocus(Box(maker_ids::kName));
    std::vector<std::string> forward;
    // There are 13 stops, so 14 presses go once round and come back to the name and author boxes,
    // which shows the order wraps.
    for (int press = 0; press < 14; ++press) {
        forward.push_back(nameOf(testing::PressKey(window_, VK_TAB)));
    }
    EXPECT_EQ(forward, (std::vector<std::string>{"作者名称", "版本编号", "特定版本", "应用程序", "主进程名",
                                                 "加密编号", "混淆编号", "脚本", "检查结果", "检查", "导出",
                                                 "页签", "规则名称", "作者名称"}));
    std::vector<std::string> backward;
    SetFocus(Box(maker_ids::kExport));
    for (int press = 0; press < 4; ++press) {
        // The true argument adds Shift, so focus walks backward from the export button.
        backward.push_back(nameOf(testing::PressKey(window_, VK_TAB, true)));
    }
    EXPECT_EQ(backward, (std::vector<std::string>{"检查", "检查结果", "脚本", "混淆编号"}));

    // Enter in a box exports nothing (a message box would stop the test); Esc closes nothing.
    SetWindowTextGbk(Box(maker_ids::kName), "Keys");
    SetWindowTextGbk(Box(maker_ids::kProgramName), "App");
    SetWindowTextGbk(Box(maker_ids::kScript), "ECHO a");
    for (int id : {maker_ids::kName, maker_ids::kProgramName, maker_ids::kScript}) {
        SetFocus(Box(id));
        // The caret is put at the end, so Enter in the multi-line script box adds "\r\n" there, as
        // the check below expects, while the one-line boxes stay unchanged.
        const auto end = static_cast<WPARAM>(GetWindowTextLengthW(Box(id)));
        SendMessageW(Box(id), EM_SETSEL, end, static_cast<LPARAM>(end));
        testing::PressKey(window_, VK_RETURN);
        testing::PressKey(window_, VK_ESCAPE);
        EXPECT_TRUE(IsWindow(window_)) << id;
    }
    EXPECT_EQ(TextOf(maker_ids::kName), "Keys");
    EXPECT_EQ(TextOf(maker_ids::kScript), "ECHO a\r\n");
    // An empty program folder shows that Enter never triggered an export.
    EXPECT_EQ(testing::NamesIn(program_.Path()), std::vector<std::string>{});
}

// EnumChildWindows also reaches the controls on both pages. TRUE keeps the enumeration going, and
// class names longer than the 16-character buffer are cut short, so they never match "Static".
BOOL CALLBACK CollectLabel(HWND child, LPARAM labels) {
    wchar_t className[16] = {};
    GetClassNameW(child, className, 16);
    if (lstrcmpiW(className, L"Static") == 0) {
        reinterpret_cast<std::vector<HWND>*>(labels)->push_back(child);
    }
    return TRUE;
}

// Whatever font the system gives, no label is cut and none runs into the
// controls beside it; the hint under "特定版本:" stays on one line.
TEST_F(MakerWindowTest, EveryLabelFitsItsText) {
    std::vector<HWND> labels;
    EnumChildWindows(window_, CollectLabel, reinterpret_cast<LPARAM>(&labels));
    // The count is exact, so a label that is added or lost fails here first.
    ASSERT_EQ(labels.size(), 11u);
    for (HWND label : labels) {
        const std::string text = GetWindowTextGbk(label);
        RECT rect{};
        GetWindowRect(label, &rect);
        // The extent is measured while wrapping at the label's width: a greater height means the
        // text wrapped past the label, and a greater width means a word overruns it.
        const SIZE needed = TextExtent(label, text, rect.right - rect.left);
        EXPECT_LE(needed.cy, rect.bottom - rect.top) << text;
        EXPECT_LE(needed.cx, rect.right - rect.left) << text;
    }
    const std::string hint = TextOf(maker_ids::kSpecVerHint);
    EXPECT_EQ(hint, "特定版本是针对特定ZC引擎而定");
    const RECT hintPlace = PlaceOf(maker_ids::kSpecVerHint);
    // The hint stays on one line when its height, wrapped at its own width, equals its height with
    // no wrapping.
    EXPECT_EQ(TextExtent(Box(maker_ids::kSpecVerHint), hint, hintPlace.right - hintPlace.left).cy,
              TextExtent(Box(maker_ids::kSpecVerHint), hint).cy);

    const struct {
        int inner;
        RECT outer;
    } insides[] = {
        {maker_ids::kSpecVerHint, {8, 24, 8 + 184, 24 + 168}},
        {maker_ids::kLockNote, PlaceOf(maker_ids::kProgramGroup)},
        {maker_ids::kProgramGroup, PlaceOf(maker_ids::kTabs)},
    };
    for (const auto& inside : insides) {
        const RECT inner = PlaceOf(inside.inner);
        RECT both{};
        UnionRect(&both, &inner, &inside.outer);
        // The inner rectangle lies inside the outer one exactly when their union equals the outer.
        EXPECT_TRUE(EqualRect(&both, &inside.outer)) << inside.inner;
    }
    const RECT required = PlaceOf(maker_ids::kRequiredHint);
    const RECT check = PlaceOf(maker_ids::kCheck);
    const RECT exportButton = PlaceOf(maker_ids::kExport);
    EXPECT_GE(required.left, check.right);
    EXPECT_LE(required.right, exportButton.left);
}

// At 96, 150 and 200 percent both pages show their controls inside the
// window, none over another, every text whole.
TEST_F(MakerWindowTest, BothPagesKeepTheirLayoutAtEveryDpi) {
    int dpi = 96;
    // The layout is checked at the current DPI before each change, so 96, 144 and 192 are checked,
    // and the last change returns the window to 96. At 144 DPI, the export button must start at
    // 837 and be 180 wide.
    for (int next : {144, 192, 96}) {
        EXPECT_EQ(testing::LayoutProblemsOnEveryPage(window_), std::vector<std::string>{}) << dpi << " DPI";
        const RECT exportButton = PlaceOf(maker_ids::kExport);
        EXPECT_EQ(exportButton.left, MulDiv(558, dpi, 96));
        EXPECT_EQ(exportButton.right - exportButton.left, MulDiv(120, dpi, 96));
        testing::SendDpiChange(window_, dpi, next);
        dpi = next;
    }
}

// A locked package opened again: the author types the obfuscation ID into
// the prompt, every box is filled back and nothing counts as changed.
TEST_F(MakerWindowTest, OpeningALockedPackageFillsTheBoxesBack) {
    const std::pair<int, const char*> boxes[] = {
        {maker_ids::kName, "Reopened"},     {maker_ids::kProgramName, "App"},
        {maker_ids::kEncryptionId, "k3y"},  {maker_ids::kObfuscationId, "h1de"},
        {maker_ids::kScript, "ECHO again"},
    };
    for (const auto& [id, text] : boxes) {
        SetWindowTextGbk(Box(id), text);
    }
    std::string message;
    // The answer is set up before the click, because the click opens a modal box that would
    // otherwise wait for a person.
    testing::AnswerNextMessageBox(IDOK, message);
    SendMessageW(Box(maker_ids::kExport), BM_CLICK, 0, 0);
    EXPECT_EQ(message, "导出完成，已成功导出到运行目录下！");
    for (const auto& [id, text] : boxes) {
        // The boxes are cleared so that opening the package must be what fills them again.
        SetWindowTextGbk(Box(id), "");
    }

    testing::WhileModal([] {
        HWND prompt = testing::FindOwnTopWindow(kKeyPromptWindowClass);
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(GetWindowTextGbk(GetDlgItem(prompt, key_prompt_ids::kQuestion)), "混淆编号:");
        EXPECT_EQ(testing::LayoutProblems(prompt), std::vector<std::string>{});
        SetWindowTextGbk(GetDlgItem(prompt, key_prompt_ids::kKey), "h1de");
        SendMessageW(GetDlgItem(prompt, key_prompt_ids::kConfirm), BM_CLICK, 0, 0);
    });
    // The window's state object; the file dialog before the opening is left out.
    auto* maker = reinterpret_cast<MakerWindow*>(GetWindowLongPtrW(window_, GWLP_USERDATA));
    maker->OpenPackageFile(program_ / "Reopened.zcp");
    for (const auto& [id, text] : boxes) {
        EXPECT_EQ(TextOf(id), text) << id;
    }
    // Nothing was changed since: closing asks nothing.
    SendMessageW(window_, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window_));
}

// A package whose obfuscation ID nothing can check opens without the prompt:
// the author is told, and both ID boxes stay empty.
TEST_F(MakerWindowTest, OpeningAPackageWithoutEncryptionIdTellsThatItsObfuscationIdIsUnknown) {
    const std::pair<int, const char*> boxes[] = {
        {maker_ids::kName, "Hidden"},
        {maker_ids::kProgramName, "App"},
        {maker_ids::kObfuscationId, "h1de"},
        {maker_ids::kScript, "ECHO hi"},
    };
    for (const auto& [id, text] : boxes) {
        SetWindowTextGbk(Box(id), text);
    }
    std::string message;
    testing::AnswerNextMessageBox(IDOK, message);
    SendMessageW(Box(maker_ids::kExport), BM_CLICK, 0, 0);
    ASSERT_EQ(message, "导出完成，已成功导出到运行目录下！");
    // Only the script is cleared, so its return shows the package was read while the ID boxes are
    // left empty.
    SetWindowTextGbk(Box(maker_ids::kScript), "");

    testing::AnswerNextMessageBox(IDOK, message);
    auto* maker = reinterpret_cast<MakerWindow*>(GetWindowLongPtrW(window_, GWLP_USERDATA));
    maker->OpenPackageFile(program_ / "Hidden.zcp");
    EXPECT_EQ(message,
              "这个规则包没有设置加密编号，其混淆编号无法核对，已留空；再次导出前请重新填写混淆编号。");
    // No key prompt was left open for this package.
    EXPECT_EQ(testing::FindOwnTopWindow(kKeyPromptWindowClass), nullptr);
    EXPECT_EQ(TextOf(maker_ids::kScript), "ECHO hi");
    EXPECT_EQ(TextOf(maker_ids::kEncryptionId), "");
    EXPECT_EQ(TextOf(maker_ids::kObfuscationId), "");
}

// A file larger than any package is refused before it is read, with the
// import's message, and the boxes keep their text.
TEST_F(MakerWindowTest, OpeningAFileLargerThanAnyPackageIsRefused) {
    const std::string path = program_ / "huge.zcp";
    HANDLE file = CreateFileW(ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size{};
    // The file is one byte over 64 MiB; its length is set by moving the end of the file, without
    // writing any data.
    size.QuadPart = (64ll << 20) + 1;
    EXPECT_TRUE(SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && SetEndOfFile(file));
    CloseHandle(file);
    SetWindowTextGbk(Box(maker_ids::kName), "Kept");

    std::string message;
    testing::AnswerNextMessageBox(IDOK, message);
    auto* maker = reinterpret_cast<MakerWindow*>(GetWindowLongPtrW(window_, GWLP_USERDATA));
    maker->OpenPackageFile(path);
    EXPECT_EQ(message, "该配置文件已损坏，若多次导入均报错则说明文件彻底损坏");
    // A refused file leaves the name box's text as it was.
    EXPECT_EQ(TextOf(maker_ids::kName), "Kept");
}

// Closing after a change asks first; No keeps the window and its text.
TEST_F(MakerWindowTest, ClosingWithChangesAsksFirst) {
    // The text is typed, not set directly, so it counts as an edit, and closing then asks first.
    Type(maker_ids::kAuthor, "Me");
    std::string question;
    testing::AnswerNextMessageBox(IDNO, question);
    SendMessageW(window_, WM_CLOSE, 0, 0);
    // After No, the window and its text remain; only Yes lets the next WM_CLOSE destroy it.
    EXPECT_EQ(question, "规则还没有导出，关闭后所填的内容将丢失。仍要关闭吗？");
    ASSERT_TRUE(IsWindow(window_));
    EXPECT_EQ(TextOf(maker_ids::kAuthor), "Me");
    testing::AnswerNextMessageBox(IDYES, question);
    SendMessageW(window_, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window_));
}

TEST_F(MakerWindowTest, TutorialPageShowsTheGuideReadOnly) {
    const std::string tutorial = TextOf(maker_ids::kTutorial);
    // Sizes and offsets are in GBK bytes: the 10-character opening is 20 bytes, and the last 51
    // bytes are the final example line plus two CRLFs.
    EXPECT_EQ(tutorial.size(), 583u);
    EXPECT_EQ(tutorial.compare(0, 20, "这是一个简单的教程："), 0);
    EXPECT_NE(tutorial.find("\r\n正则删除：RML [路径，不加\\] [正则文件] [是否删除子目录内的True/False]\r\n"),
              std::string::npos);
    EXPECT_NE(tutorial.find("\r\n变量：使用%%[名字]%%，内置%%USER%%表示当前电脑的用户名\r\n"),
              std::string::npos);
    EXPECT_EQ(tutorial.substr(tutorial.size() - 51),
              "RML C:\\Windows\\%%USER%%\\AppData\\Roming *.* True\r\n\r\n");
    const LONG style = GetWindowLongW(Box(maker_ids::kTutorial), GWL_STYLE);
    EXPECT_TRUE(style & ES_READONLY);
    EXPECT_FALSE(style & (WS_VSCROLL | WS_HSCROLL));
    // The tutorial page is hidden when the window opens, because the first page is shown.
    EXPECT_FALSE(IsWindowVisible(Box(maker_ids::kTutorial)));
}

TEST_F(MakerWindowTest, DecimalBoxesTakeOnlyNumberKeys) {
    for (int id : {maker_ids::kVersion, maker_ids::kSpecVer}) {
        // The number boxes drop letters, commas and blanks, but keep digits, '.', '-' and
        // backspace. So "1a2.,5 x-e9" leaves "12.5-9", and two backspaces then remove "-9".
        Type(id, "1a2.,5 x-e9");
        EXPECT_EQ(TextOf(id), "12.5-9") << id;
        Type(id, "\b\b");
        EXPECT_EQ(TextOf(id), "12.5") << id;
    }
    Type(maker_ids::kName, "Ab1.");
    // The name box has no such filter.
    EXPECT_EQ(TextOf(maker_ids::kName), "Ab1.");
}

TEST_F(MakerWindowTest, DecimalBoxesRewriteTheirNumberOnLeaving) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"1.50", "1.5"},
        {"0", ""},
        {"-0.0", ""},
        {"", ""},
        {"-", ""},
        {"3.14159265", "3.14159"},
        {"-2.25", "-2.25"},
        {"0.1", "0.1"},
        {"1234567", "1.23457e+06"},
        {"16777217", "1.67772e+07"},
        {"007", "7"},
        {"1.2.3", "1.2"},
    };
    for (int id : {maker_ids::kVersion, maker_ids::kSpecVer}) {
        for (const auto& c : cases) {
            EXPECT_EQ(AfterLeaving(id, c.typed), c.shown) << id << ": " << c.typed;
        }
    }
    // Only the number boxes are rewritten on leaving; the author box keeps "1.50".
    EXPECT_EQ(AfterLeaving(maker_ids::kAuthor, "1.50"), "1.50");
}

} // namespace
} // namespace zc
