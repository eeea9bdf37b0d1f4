/*
 * Builds and runs the maker's main window. Create registers the class and passes both folders
 * through the creation parameter, and the routed procedure builds the MakerWindow. WM_CREATE lays
 * out the two tab pages in 96-DPI coordinates, and then FitLabels sizes the labels to their text.
 * OnCommand sends commands to the check, the export and package opening, which read and fill the
 * boxes through BoxText, Fields and ShowFields. changed_ and showing_ together decide whether
 * closing or opening must ask first. The window itself is the FindingsView that the review and the
 * export report to.
 */
#include "rulesmaker/maker_window.h"

#include "common/rule_package.h"
#include "platform/dpi.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "platform/open_file_dialog.h"
#include "platform/ui_font.h"
#include "platform/window_layout.h"
#include "platform/window_object.h"
#include "platform/window_text.h"
#include "rulesmaker/control_ids.h"
#include "rulesmaker/decimal_box.h"
#include "rulesmaker/findings_list.h"
#include "rulesmaker/key_prompt_window.h"
#include "rulesmaker/package_opening.h"
#include "rulesmaker/tutorial_text.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>

namespace zc {
namespace {

constexpr const wchar_t* kWindowClass = L"ZephonRulesMakerMain";
// Single-line boxes scroll sideways, so text longer than the 112-unit box can still be typed.
constexpr DWORD kBoxStyle = WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kLabelStyle = SS_LEFT | SS_CENTERIMAGE;

// Carries both folders into the window through CreateWindowExW's creation parameter.
struct CreationPlaces {
    std::string programDirectory;
    std::string workParent;
};

// One line of a group box: a label at (labelX, y) and its edit box at
// (boxX, y), both given relative to the group box at (groupX, groupY).
struct LabelledBox {
    const char* label;
    int labelX;
    // The span from labelX to boxX is also the label's width, so each label ends where its box
    // starts.
    int boxX;
    int y;
    // The control ID given to the edit box; its label always gets -1.
    int id;
};

// Gives the control a new size at 96 DPI, keeping its place.
HMENU CreateMakerMenu() {
    // The bar's only item sends WM_COMMAND with kOpenPackage; Create hands the bar to
    // CreateWindowExW as the window's menu.
    HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, maker_ids::kOpenPackage, ToWide("打开规则包").c_str());
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), ToWide("文件").c_str());
    return bar;
}

// The order matters: ShowFields pairs this list index by index with the RuleFields members, and
// CreateControls lifts the text limit of each box listed.
constexpr int kRuleBoxes[] = {maker_ids::kName,         maker_ids::kAuthor,        maker_ids::kVersion,
                              maker_ids::kSpecVer,      maker_ids::kProgramName,   maker_ids::kProcessName,
                              maker_ids::kEncryptionId, maker_ids::kObfuscationId, maker_ids::kScript};

// Keeps the position DesignPlace reports and changes only width and height, in the same 96-DPI
// units that FitLabels computes.
void Resize(HWND control, int width, int height) {
    const RECT place = DesignPlace(control);
    PlaceChild(control, place.left, place.top, width, height);
}

} // namespace

HWND MakerWindow::Create(HINSTANCE instance, const std::string& programDirectory,
                         const std::string& workParent) {
    RegisterWindowClass(instance, kWindowClass, Procedure);
    // places lives on this stack frame, so it must be read before CreateWindowExW returns.
    CreationPlaces places{programDirectory, workParent};
    const int dpi = WindowDpi(nullptr);
    return CreateWindowExW(0, kWindowClass, L"Zephon Cleaner Rules Maker",
                           WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, ScaleToDpi(50, dpi),
                           ScaleToDpi(50, dpi), ScaleToDpi(694, dpi), ScaleToDpi(445, dpi), nullptr,
                           CreateMakerMenu(), instance, &places);
}

LRESULT CALLBACK MakerWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return RouteToWindowObject<MakerWindow>(
        window, message, wParam, lParam, [](HWND created, void* parameter) {
            // Both strings are copied into the new object, so nothing refers to the stack-held
            // CreationPlaces afterwards.
            const auto* places = static_cast<CreationPlaces*>(parameter);
            return new MakerWindow(created, places->programDirectory, places->workParent);
        });
}

LRESULT MakerWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        CreateControls();
        return 0;
    case WM_COMMAND:
        // LOWORD is the control or menu ID and HIWORD the notification code; menu commands carry
        // code 0.
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<NMHDR*>(lParam);
        // Only a selection change on the tab control switches pages; its index 0 or 1 selects the
        // matching pages_ entry.
        if (header->idFrom == static_cast<UINT_PTR>(maker_ids::kTabs) && header->code == TCN_SELCHANGE) {
            ShowPage(static_cast<int>(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0)));
        }
        return 0;
    }
    case WM_NEXTDLGCTL:
        MoveFocusAsTabDoes(window_, wParam, lParam);
        return 0;
    case WM_CTLCOLORSTATIC:
        return PaintStaticOnWhite(reinterpret_cast<HDC>(wParam));
    case WM_DPICHANGED:
        // Labels are measured again after rescaling, because text extents change with the DPI.
        RescaleForDpi(window_, wParam, lParam);
        FitLabels();
        return 0;
    case WM_CLOSE:
        // Without unexported edits the window closes without asking; answering No keeps it open.
        if (MayDropChanges("规则还没有导出，关闭后所填的内容将丢失。仍要关闭吗？")) {
            DestroyWindow(window_);
        }
        return 0;
    case WM_DESTROY:
        // Posts WM_QUIT, which ends the message loop.
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}

void MakerWindow::OnCommand(int id, int code) {
    if (id == maker_ids::kCheck && code == BN_CLICKED) {
        // Checking only fills the findings list; it never blocks anything and never touches
        // changed_.
        ShowFindings(CheckRuleScript(BoxText(maker_ids::kScript)));
    } else if (id == maker_ids::kExport && code == BN_CLICKED) {
        // The review short-circuits the export. changed_ is cleared only when both succeed, so a
        // failed or declined export still asks before closing.
        if (ReviewScriptForExport(BoxText(maker_ids::kScript), *this) &&
            ExportPackage(Fields(), programDirectory_, workParent_, *this)) {
            changed_ = false;
        }
    } else if (id == maker_ids::kOpenPackage) {
        // The question comes before the file dialog, so declining it never opens the dialog.
        if (MayDropChanges("规则还没有导出，打开规则包后所填的内容将丢失。仍要打开吗？")) {
            const std::string path = ChoosePackage();
            if (!path.empty()) {
                OpenPackageFile(path);
            }
        }
    } else if (code == EN_CHANGE && !showing_) {
        changed_ = true;
    } else if (id == maker_ids::kFindings && code == LBN_DBLCLK) {
        const int line = SelectedFindingLine(GetDlgItem(window_, maker_ids::kFindings));
        // Only a positive line is selected; anything else leaves the script box as it is.
        if (line > 0) {
            SelectScriptLine(GetDlgItem(window_, maker_ids::kScript), line);
        }
    }
}

void MakerWindow::CreateControls() {
    // Created first and at 0,0, so page controls can use window coordinates; 688 by 416 covers
    // both pages.
    tabs_ = CreateChild(window_, WC_TABCONTROLW, "", WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, 0, 0, 688,
                        416, maker_ids::kTabs);
    const char* pageNames[] = {"应用程序", "教程"};
    for (int i = 0; i < 2; ++i) {
        // name must outlive TCM_INSERTITEMW, because pszText points into it.
        std::wstring name = ToWide(pageNames[i]);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = name.data();
        SendMessageW(tabs_, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }

    // Page controls are siblings of the tab control (at 0,0) placed at page
    // coordinates; a group box's controls at its position plus their own.
    std::vector<HWND>& rule = pages_[0];
    // Every control goes into pages_[0] so that ShowPage can hide the whole page. Example: 规则名称
    // with labelX 9 and boxX 64 gives a label at x 17 that is 55 wide, and a box from 72 to 184
    // inside a group that ends at 192.
    const auto addGroup = [&](const char* caption, int x, int y, int width, int height, int id,
                              std::initializer_list<LabelledBox> boxes) {
        rule.push_back(CreateChild(window_, L"BUTTON", caption, BS_GROUPBOX, x, y, width, height, id));
        for (const LabelledBox& box : boxes) {
            rule.push_back(CreateChild(window_, L"STATIC", box.label, kLabelStyle, x + box.labelX, y + box.y,
                                       box.boxX - box.labelX, 24, -1));
            rule.push_back(CreateChild(window_, L"EDIT", "", kBoxStyle, x + box.boxX, y + box.y, 112, 24,
                                       box.id, WS_EX_CLIENTEDGE));
        }
    };
    addGroup("基本信息", 8, 24, 184, 168, -1,
             {{"规则名称:", 9, 64, 13, maker_ids::kName},
              {"作者名称:", 8, 63, 40, maker_ids::kAuthor},
              {"版本编号:", 8, 63, 72, maker_ids::kVersion},
              {"特定版本:", 8, 63, 104, maker_ids::kSpecVer}});
    rule.push_back(CreateChild(window_, L"STATIC", "特定版本是针对特定ZC引擎而定", SS_LEFT, 8 + 8, 24 + 134,
                               168, 24, maker_ids::kSpecVerHint));
    // Unlike the first group it gets an ID, because FitLabels lengthens it to fit the note.
    addGroup("应用程序", 8, 200, 184, 208, maker_ids::kProgramGroup,
             {{"应用程序:", 8, 63, 16, maker_ids::kProgramName},
              {"主进程名:", 8, 63, 40, maker_ids::kProcessName},
              {"加密编号:", 8, 63, 64, maker_ids::kEncryptionId},
              {"混淆编号:", 9, 64, 88, maker_ids::kObfuscationId}});
    // Starts 120 below the group's top and is 88 high, so it ends exactly at the group's bottom,
    // 408.
    rule.push_back(
        CreateChild(window_, L"STATIC",
                    "若加密编号为空，则打开对应规则不需要经过认证，若填写加密编号，则规则会加密以阻止登入，"
                    "但是ZC程序可以识别。若填写混淆编号，则规则不能被ZC导入，需要填写对应的混淆编号",
                    SS_LEFT, 8 + 8, 200 + 120, 168, 88, maker_ids::kLockNote));
    addGroup("规则编写", 200, 24, 480, 336, -1, {});
    rule.push_back(CreateChild(window_, L"EDIT", "",
                               WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                               200 + 8, 24 + 16, 456, 200, maker_ids::kScript, WS_EX_CLIENTEDGE));
    // LBS_NOTIFY is what lets LBN_DBLCLK reach OnCommand to jump to a finding's line.
    rule.push_back(CreateChild(window_, L"LISTBOX", "",
                               WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                               200 + 8, 24 + 222, 456, 106, maker_ids::kFindings, WS_EX_CLIENTEDGE));
    rule.push_back(CreateChild(window_, L"BUTTON", "检查", WS_TABSTOP | BS_PUSHBUTTON, 200, 375, 120, 32,
                               maker_ids::kCheck));
    // This x is only a starting place; FitLabels moves the hint so it ends just before 导出.
    rule.push_back(CreateChild(window_, L"STATIC", "除应用程序需要填写外，其余均可空", SS_LEFT, 359, 379, 210,
                               24, maker_ids::kRequiredHint));
    rule.push_back(CreateChild(window_, L"BUTTON", "导出", WS_TABSTOP | BS_PUSHBUTTON, 558, 375, 120, 32,
                               maker_ids::kExport));

    // The tutorial page holds a single read-only box.
    pages_[1] = {CreateChild(window_, L"EDIT", kTutorialText, ES_MULTILINE | ES_READONLY, 8, 24, 672, 384,
                             maker_ids::kTutorial, WS_EX_CLIENTEDGE)};

    for (int id : kRuleBoxes) {
        // A limit of 0 raises each box's limit to the largest the edit control allows.
        SendMessageW(GetDlgItem(window_, id), EM_SETLIMITTEXT, 0, 0);
    }
    MakeDecimalBox(GetDlgItem(window_, maker_ids::kVersion));
    MakeDecimalBox(GetDlgItem(window_, maker_ids::kSpecVer));
    // The tab control goes to the bottom of the z-order, so the page controls that overlap it stay
    // above it.
    SetWindowPos(tabs_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The font is set before FitLabels, because the label extents are measured in it.
    ApplyChineseFont(window_);
    FitLabels();
    // Shows page 0's controls and hides page 1's.
    ShowPage(0);
}

// The labels take the size their text needs in the font the system chose,
// at the window's DPI (all lengths below are at 96 DPI): the hint under
// "特定版本:" stays on one line as far as its group allows, the one beside
// "导出" ends just before the button, and the note under "应用程序" grows
// downwards with its group, the tab control and the window.
void MakerWindow::FitLabels() {
    const int dpi = WindowDpi(window_);
    const auto extent = [dpi](HWND label, int wrapWidth) {
        // Measures in pixels at the wrap width scaled to the DPI, then scales back to the 96-DPI
        // units that Resize and PlaceChild take. The calls below use a wrap width of 0 for the
        // unwrapped measure.
        const SIZE pixels = TextExtent(label, GetWindowTextGbk(label), ScaleToDpi(wrapWidth, dpi));
        return SIZE{ScaleFromDpi(pixels.cx, dpi), ScaleFromDpi(pixels.cy, dpi)};
    };
    HWND hint = GetDlgItem(window_, maker_ids::kSpecVerHint);
    // The group's right edge is 192; taking off a 4-unit margin and the hint's left edge, 16,
    // leaves 172.
    const int hintWidth = 8 + 184 - 4 - (8 + 8); // up to the group's right edge
    const SIZE oneLine = extent(hint, 0);
    // Example: a text 150 wide stays 150 by 24, while one 200 wide is held to 172 and takes the
    // height of its text wrapped at 172.
    Resize(hint, std::min<int>(oneLine.cx, hintWidth),
           oneLine.cx <= hintWidth ? 24 : extent(hint, hintWidth).cy);

    HWND required = GetDlgItem(window_, maker_ids::kRequiredHint);
    const int requiredWidth = extent(required, 0).cx;
    // Right-aligned to x 554, 4 units left of 导出 at 558; a text 190 wide starts at 364.
    PlaceChild(required, 558 - 4 - requiredWidth, 379, requiredWidth, 24);

    HWND note = GetDlgItem(window_, maker_ids::kLockNote);
    const int noteHeight = extent(note, 168).cy;
    // grow is how far the note plus a 4-unit margin passes the group's bottom at 408. Example: a
    // note 100 high gives 320+100+4-408 = 16, making the group 224 and the tab control 432 high; a
    // note 80 high gives 0.
    const int grow = std::max(0, 200 + 120 + noteHeight + 4 - (200 + 208));
    Resize(note, 168, std::max(88, noteHeight));
    Resize(GetDlgItem(window_, maker_ids::kProgramGroup), 184, 208 + grow);
    Resize(tabs_, 688, 416 + grow);
    // Runs last, so the client area is fitted once every child has its final size.
    FitClientAreaToChildren(window_, 0);
}

void MakerWindow::ShowPage(int page) {
    for (int i = 0; i < 2; ++i) {
        // Both pages are walked, so every control that is not on the chosen page is hidden.
        for (HWND control : pages_[i]) {
            ShowWindow(control, i == page ? SW_SHOW : SW_HIDE);
        }
    }
}

std::string MakerWindow::BoxText(int id) const {
    return GetWindowTextGbk(GetDlgItem(window_, id));
}

RuleFields MakerWindow::Fields() const {
    RuleFields fields;
    fields.name = BoxText(maker_ids::kName);
    fields.author = BoxText(maker_ids::kAuthor);
    fields.version = BoxText(maker_ids::kVersion);
    fields.specVer = BoxText(maker_ids::kSpecVer);
    fields.programName = BoxText(maker_ids::kProgramName);
    fields.processName = BoxText(maker_ids::kProcessName);
    fields.encryptionId = BoxText(maker_ids::kEncryptionId);
    fields.obfuscationId = BoxText(maker_ids::kObfuscationId);
    fields.script = BoxText(maker_ids::kScript);
    return fields;
}

void MakerWindow::ShowFields(const RuleFields& fields) {
    // Must stay in kRuleBoxes' order, because the loop pairs the two by index.
    const std::string* texts[] = {&fields.name,         &fields.author,        &fields.version,
                                  &fields.specVer,      &fields.programName,   &fields.processName,
                                  &fields.encryptionId, &fields.obfuscationId, &fields.script};
    // Keeps the EN_CHANGE sent while each box is filled from marking the rule as edited; changed_
    // is then cleared because the boxes now match the package.
    showing_ = true;
    for (size_t i = 0; i < std::size(kRuleBoxes); ++i) {
        SetWindowTextGbk(GetDlgItem(window_, kRuleBoxes[i]), *texts[i]);
    }
    showing_ = false;
    changed_ = false;
}

bool MakerWindow::MayDropChanges(const std::string& question) {
    // Asks only when changed_ is set.
    return !changed_ || AskYesNo(question, kMakerCaption);
}

std::string MakerWindow::ChoosePackage() {
    return ChooseFileToOpen(window_, {{"规则包 (*.zcp)", L"*.zcp"}}, OFN_FILEMUSTEXIST);
}

void MakerWindow::OpenPackageFile(const std::string& path) {
    // A file larger than any package is not read at all, as the import refuses it.
    if (FileSizeOf(path) > kMaxPackageBytes) {
        ShowMessage(kDamagedPackageMessage, "Error");
        return;
    }
    OpenedPackage package;
    // On any failure the boxes keep their contents, because ShowFields runs only after every step
    // succeeds.
    if (!OpenPackage(ReadFileBytes(path), package)) {
        ShowMessage("无法读取这个规则包，它可能已损坏，或不是由ZC-RulesMaker导出的。", kMakerCaption);
        return;
    }
    // An edit lock asks for 混淆编号 and a load lock alone for 加密编号; pressing 取消 leaves everything
    // untouched.
    if (package.needed != NeededId::kNone) {
        const bool obfuscated = package.needed == NeededId::kObfuscationId;
        std::string typed;
        if (!AskForKey(window_, obfuscated ? "混淆编号:" : "加密编号:", typed)) {
            return;
        }
        if (!UnlockPackage(package, typed)) {
            ShowMessage(obfuscated ? "混淆编号不正确，无法打开这个规则包。"
                                   : "加密编号不正确，无法打开这个规则包。",
                        kMakerCaption);
            return;
        }
    }
    ShowFields(package.fields);
    // Shown after the boxes are filled, so the author sees the rule with an empty 混淆编号 box.
    if (package.obfuscationIdUnknown) {
        ShowMessage("这个规则包没有设置加密编号，其混淆编号无法核对，已留空；再次导出前请重新填写混淆编号。",
                    kMakerCaption);
    }
}

// Together with ShowFindings and AskYesNo, this lets ReviewScriptForExport and ExportPackage
// report through this window.
void MakerWindow::ShowMessage(const std::string& text, const std::string& caption) {
    ShowMessageBox(window_, text, caption, MB_OK);
}

void MakerWindow::ShowFindings(const std::vector<RuleFinding>& findings) {
    FillFindingsList(GetDlgItem(window_, maker_ids::kFindings), findings);
}

bool MakerWindow::AskYesNo(const std::string& text, const std::string& caption) {
    // Any answer other than Yes returns false.
    return ShowMessageBox(window_, text, caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

} // namespace zc
