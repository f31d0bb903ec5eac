// The check for rows of option buttons on a form: each button is pressed by a real click (press, a
// pause, release, as a hand does it) and can be reached and pressed from the keyboard (Tab, then
// the arrow keys along its row, then
// Space). A focus move while the mouse button is down would release the button and lose the click.
#pragma once

#include <string>
#include <vector>

class QWidget;

// The form is shown and made active first. For each named button (enabled, in an exclusive group): a
// click presses it, and afterwards the focus is on focusAfterClick ("" not checked); Tab reaches its
// row, the arrow keys reach it and Space presses it. A test failure for each fault, naming the button.
void ExpectOptionButtonsAnswerClicksAndKeys(QWidget* form, const std::vector<std::string>& buttons,
                                            const std::string& focusAfterClick);
