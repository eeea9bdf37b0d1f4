#pragma once
// Work done from inside a modal loop of the test's own thread (a window or a
// message box that the code under test runs), the way a user answers it.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace zc::testing {

// Runs action once the next modal loop of this thread waits for messages.
void WhileModal(std::function<void()> action);

// Answers the next message box of this thread with the button (IDYES, IDNO,
// IDOK...) and records its text.
void AnswerNextMessageBox(int button, std::string& text);

// Answers the next message boxes of this thread, one button each in turn,
// and appends their texts.
void AnswerNextMessageBoxes(std::vector<int> buttons, std::vector<std::string>& texts);

} // namespace zc::testing
