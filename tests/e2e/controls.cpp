/*
 * Drives another process's controls from the test by posting and sending the window messages that
 * a person's mouse and keyboard would cause. Messages whose arguments point to memory go through
 * RemoteBuffer: it allocates memory inside the program's process, writes the request there, passes
 * that remote address as the argument and reads the answer back. Clicks are posted rather than
 * sent, so the test is not held up by a handler that opens a modal dialog; helpers that must
 * confirm an effect then poll with testing::WaitUntil for at most kPatienceMs. Text crosses
 * between the control's wide strings and the GBK strings the tests use through ToWide and ToGbk.
 */
#include "tests/e2e/controls.h"

#include "platform/dpi.h"
#include "platform/gbk.h"
#include "platform/ui_font.h"
#include "tests/e2e/step.h"
#include "tests/support/window_driver.h"

#include <commctrl.h>

namespace zc::e2e {
namespace {

// Memory inside the process that owns a window, for the control messages
// whose arguments point to memory: the control reads and writes it there.
class RemoteBuffer {
  public:
    // Opens the window's owning process with only the rights to allocate, read and write its
    // memory, then commits a read-write block of the requested size; failing either step leaves
    // address_ null, and Require then stops the test.
    RemoteBuffer(HWND window, size_t size) : size_(size) {
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
        if (process_ != nullptr) {
            address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        }
        Require(address_ != nullptr, "no memory could be reserved in the program's process");
    }
    ~RemoteBuffer() {
        VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        CloseHandle(process_);
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    char* Address() const { return static_cast<char*>(address_); }
    LPARAM Argument() const { return reinterpret_cast<LPARAM>(address_); }
    // The bounds check comes first and short-circuits, so an offset plus size past the allocation
    // fails without touching the process.
    void Write(const void* bytes, size_t size, size_t offset = 0) {
        Require(offset + size <= size_ &&
                    WriteProcessMemory(process_, Address() + offset, bytes, size, nullptr),
                "the program's memory could not be written");
    }
    void Read(void* bytes, size_t size, size_t offset = 0) const {
        Require(offset + size <= size_ &&
                    ReadProcessMemory(process_, Address() + offset, bytes, size, nullptr),
                "the program's memory could not be read");
    }

  private:
    HANDLE process_ = nullptr;
    void* address_ = nullptr;
    size_t size_;
};

POINT CentreOf(const RECT& rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Longest text, in wide characters, that the remote text buffers hold.
constexpr int kTextChars = 1024;

// Posts a full click first and then the double-click message and its release, the order a real
// double click produces.
void DoubleClickAt(HWND control, POINT point) {
    ClickAt(control, point);
    const LPARAM position = MAKELPARAM(point.x, point.y);
    PostMessageW(control, WM_LBUTTONDBLCLK, MK_LBUTTON, position);
    PostMessageW(control, WM_LBUTTONUP, 0, position);
}

} // namespace

bool WaitUntilAnswering(HWND window) {
    return testing::WaitUntil(
        [window] {
            DWORD_PTR result = 0;
            // WM_NULL does nothing, so a nonzero return only means the window's thread processed a
            // message within one second; SMTO_ABORTIFHUNG gives up at once on a thread the system
            // considers hung.
            return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result) != 0;
        },
        kPatienceMs);
}

void SetText(HWND box, const std::string& text) {
    const std::wstring wide = ToWide(text);
    // The system copies the string of WM_SETTEXT into the receiving process, so a pointer into
    // this process works here, unlike the tab and list-view requests below.
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

void TypeChars(HWND box, const std::string& characters) {
    for (wchar_t character : ToWide(characters)) {
        // Each UTF-16 unit is sent as its own WM_CHAR, so the box's character filter judges every
        // one.
        SendMessageW(box, WM_CHAR, character, 1);
    }
}

void PressButton(HWND button) {
    Require(button != nullptr, "the button is missing");
    // Posted, so a click that opens a message box does not block the test; the caller waits for
    // whatever the click causes.
    PostMessageW(button, BM_CLICK, 0, 0);
}

void ClickAt(HWND control, POINT point) {
    const LPARAM position = MAKELPARAM(point.x, point.y);
    PostMessageW(control, WM_MOUSEMOVE, 0, position);
    PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, position);
    PostMessageW(control, WM_LBUTTONUP, 0, position);
}

int TabCount(HWND tabs) {
    return static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
}

std::string TabText(HWND tabs, int index) {
    // The remote block holds the TCITEMW at offset 0 and the text buffer right after it; pszText
    // must hold the remote address, because the control writes the text inside its own process.
    RemoteBuffer buffer(tabs, sizeof(TCITEMW) + kTextChars * sizeof(wchar_t));
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = reinterpret_cast<wchar_t*>(buffer.Address() + sizeof(TCITEMW));
    item.cchTextMax = kTextChars;
    buffer.Write(&item, sizeof(item));
    SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(index), buffer.Argument());
    wchar_t text[kTextChars] = {};
    // Reads one character less than the local array so its last element stays zero and the text is
    // always terminated.
    buffer.Read(text, sizeof(text) - sizeof(wchar_t), sizeof(TCITEMW));
    return ToGbk(text);
}

void ClickTab(HWND tabs, int index) {
    RemoteBuffer buffer(tabs, sizeof(RECT));
    // TCM_GETITEMRECT returns zero for an index with no tab, which gives the error here before any
    // click.
    Require(SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), buffer.Argument()) != 0,
            "the tab control has no tab " + std::to_string(index));
    RECT rect{};
    buffer.Read(&rect, sizeof(rect));
    ClickAt(tabs, CentreOf(rect));
    Require(testing::WaitUntil([&] { return SendMessageW(tabs, TCM_GETCURSEL, 0, 0) == index; }, kPatienceMs),
            "the click did not select tab " + std::to_string(index));
}

int ListItemCount(HWND list) {
    return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

std::string ListItemText(HWND list, int index) {
    return ListCellText(list, index, 0);
}

std::string ListCellText(HWND list, int index, int column) {
    RemoteBuffer buffer(list, sizeof(LVITEMW) + kTextChars * sizeof(wchar_t));
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = reinterpret_cast<wchar_t*>(buffer.Address() + sizeof(LVITEMW));
    item.cchTextMax = kTextChars;
    buffer.Write(&item, sizeof(item));
    const auto length = SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(index), buffer.Argument());
    wchar_t text[kTextChars] = {};
    buffer.Read(text, sizeof(text) - sizeof(wchar_t), sizeof(LVITEMW));
    // Uses the length the list returns instead of a terminator; a failed request returns zero and
    // gives an empty string.
    return ToGbk(std::wstring(text, static_cast<size_t>(length)));
}

bool IsListItemChecked(HWND list, int index) {
    const auto state = SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(index), LVIS_STATEIMAGEMASK);
    // The state image index sits from bit 12 up; with list-view check boxes image 2 is the checked
    // one, so an item without check boxes reads as unchecked.
    return ((state & LVIS_STATEIMAGEMASK) >> 12) == 2;
}

namespace {

RECT ItemRect(HWND list, int index, int part) {
    RemoteBuffer buffer(list, sizeof(RECT));
    RECT rect{};
    // LVM_GETITEMRECT takes the wanted part of the item from rect.left on input, so it is written
    // into the remote rect before the request.
    rect.left = part;
    buffer.Write(&rect, sizeof(rect));
    Require(SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(index), buffer.Argument()) != 0,
            "the list has no item " + std::to_string(index));
    buffer.Read(&rect, sizeof(rect));
    return rect;
}

} // namespace

void ClickListItem(HWND list, int index) {
    ClickAt(list, CentreOf(ItemRect(list, index, LVIR_LABEL)));
    Require(testing::WaitUntil(
                [&] {
                    return (SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(index), LVIS_SELECTED) &
                            LVIS_SELECTED) != 0;
                },
                kPatienceMs),
            "the click did not select item " + std::to_string(index));
}

void PressListCheckBox(HWND list, int index) {
    const RECT rect = ItemRect(list, index, LVIR_BOUNDS);
    // The check box is the state image at the left end of the item.
    const int boxWidth = GetSystemMetrics(SM_CXSMICON);
    // Aims at the middle of a small-icon-wide box two pixels in from the item's left edge; with a
    // 16-pixel small icon the click lands 10 pixels right of rect.left, halfway down the item.
    ClickAt(list, POINT{rect.left + 2 + boxWidth / 2, (rect.top + rect.bottom) / 2});
}

void ClickListCheckBox(HWND list, int index) {
    // Remembering the mark first lets the wait detect a change in either direction.
    const bool before = IsListItemChecked(list, index);
    PressListCheckBox(list, index);
    Require(testing::WaitUntil([&] { return IsListItemChecked(list, index) != before; }, kPatienceMs),
            "the click on the check box of item " + std::to_string(index) + " did not change its mark");
}

HWND FocusedControl(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    // Asks for the focus of the window's GUI thread, since another process's focus can't be read
    // with GetFocus; returns null when the thread information can't be read.
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}

void PressKey(HWND control, WPARAM key) {
    Require(control != nullptr, "no control has the focus");
    PostMessageW(control, WM_KEYDOWN, key, 1);
    PostMessageW(control, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
}

int ListBoxRowCount(HWND list) {
    return static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
}

std::string ListBoxRowText(HWND list, int row) {
    // The system copies the row into the caller's memory, also from another process.
    const auto length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    // LB_ERR is negative, so an absent row fails here, as does a row too long for the local
    // buffer.
    Require(length >= 0 && length < kTextChars, "the list box has no row " + std::to_string(row));
    wchar_t text[kTextChars] = {};
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
    return ToGbk(std::wstring(text, static_cast<size_t>(length)));
}

void DoubleClickListBoxRow(HWND list, int row) {
    const auto top = SendMessageW(list, LB_GETTOPINDEX, 0, 0);
    const auto height = SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
    Require(row >= top && height > 0, "the row " + std::to_string(row) + " is not in view");
    // Only rows at or below the top index pass the check; for example row 5 with top index 2 and
    // 16-pixel rows is clicked at y = 3 * 16 + 8 = 56, eight pixels in from the left.
    DoubleClickAt(list, POINT{8, static_cast<LONG>((row - top) * height + height / 2)});
}

bool LabelFitsOneLine(HWND label) {
    const std::wstring text = ToWide(testing::TextOf(label));
    HDC screen = GetDC(nullptr);
    // Measures with the program's Chinese font at the label's own DPI, and puts the screen
    // context's previous font back before releasing it.
    const HGDIOBJ previous = SelectObject(screen, ChineseUiFont(WindowDpi(label)));
    SIZE needed{};
    GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &needed);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    RECT rect{};
    GetWindowRect(label, &rect);
    // Compares against the label's outer width; an empty label never counts as fitting.
    return !text.empty() && needed.cx <= rect.right - rect.left;
}

std::string SelectedText(HWND box) {
    const auto selection = SendMessageW(box, EM_GETSEL, 0, 0);
    const std::wstring text = ToWide(testing::TextOf(box));
    const size_t start = LOWORD(selection);
    const size_t end = HIWORD(selection);
    // EM_GETSEL packs the start into the low word and the end into the high word; a range outside
    // the current text gives an empty string.
    return start <= end && end <= text.size() ? ToGbk(text.substr(start, end - start)) : std::string();
}

} // namespace zc::e2e
