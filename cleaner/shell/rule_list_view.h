#pragma once
// The rule list control of "应用程序": a virtual list view whose lines and
// check marks come from the page's model when they are drawn, so that a
// library of thousands of rules is shown and refiltered without adding
// items one by one. The marks are drawn state images: the list never
// switches them itself, the window does on a click or the space bar.
#include "cleaner/library/rule_page_model.h"

#include <windows.h>
#include <commctrl.h>

namespace zc {

enum class RuleListAction {
    None,
    Switch,   // a click on a line's mark, or Space
    Activate, // a click on a line beside its mark, or Enter
    Select,   // another line became the selected one
};

struct RuleListEvent {
    RuleListAction action = RuleListAction::None;
    int row = -1;
};

class RuleListView {
  public:
    // Turns the owner-data list view into a one-column check list.
    void Attach(HWND listView);
    HWND Handle() const { return list_; }
    // The one column takes the list's whole width; the marks follow the DPI.
    void FitColumn();
    void FitColumnWidth();
    // Shows the model's rows anew; the selection stays on its row number.
    void Show(const RulePageModel& model);
    // Draws the rows first to last again, after their marks or counts changed.
    void Redraw(int first, int last);
    // The selected row, -1 when none is.
    int Selected() const;
    void Select(int row);

    // True when the notification asked for a line's text or mark, which it now holds.
    bool AnswerDisplayInfo(const NMHDR* header, const RulePageModel& model) const;
    // What the user did, as the notification tells it.
    RuleListEvent EventOf(const NMHDR* header) const;

  private:
    HWND list_ = nullptr;
};

} // namespace zc
