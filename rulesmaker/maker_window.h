#pragma once
// The maker's one window: the page "应用程序" with the rule's boxes, the
// findings list, the buttons "检查" and "导出", and the page "教程".
#include "rulesmaker/export_package.h"
#include "rulesmaker/script_review.h"

#include "platform/window_object.h"

#include <windows.h>

#include <string>
#include <vector>

namespace zc {

class MakerWindow : public FindingsView {
  public:
    // programDirectory receives the packages; workParent holds the export's
    // short-lived working folder.
    static HWND Create(HINSTANCE instance, const std::string& programDirectory,
                       const std::string& workParent);

    void ShowMessage(const std::string& text, const std::string& caption) override;
    void ShowFindings(const std::vector<RuleFinding>& findings) override;
    bool AskYesNo(const std::string& text, const std::string& caption) override;

    // Fills the boxes from the package file, asking for the ID its locks
    // need; tells the author when it cannot be read or opened.
    void OpenPackageFile(const std::string& path);

  private:
    MakerWindow(HWND window, std::string programDirectory, std::string workParent)
        : window_(window), programDirectory_(std::move(programDirectory)),
          workParent_(std::move(workParent)) {}
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    template <typename Object, typename Make>
    friend LRESULT RouteToWindowObject(HWND, UINT, WPARAM, LPARAM, Make);

    void CreateControls();
    void FitLabels();
    void OnCommand(int id, int code);
    void ShowPage(int page);
    std::string BoxText(int id) const;
    RuleFields Fields() const;
    void ShowFields(const RuleFields& fields);
    // True when nothing typed since the last export or opening would be
    // lost, or the author agrees to lose it.
    bool MayDropChanges(const std::string& question);
    std::string ChoosePackage();

    HWND window_;
    std::string programDirectory_;
    std::string workParent_;
    HWND tabs_ = nullptr;
    std::vector<HWND> pages_[2];
    bool changed_ = false; // a box was edited since the last export or opening
    bool showing_ = false; // the boxes are being filled by the program
};

} // namespace zc
