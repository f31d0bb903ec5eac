// The check every form's test runs: nothing a person should read is cut and nothing lies where it
// cannot be reached. For every control shown under the root (hidden ones and other windows are
// skipped):
// - a shown dialog window is wide enough for its whole title (platform::WindowTitleWidth);
// - a label, button, check box, option button, group box title, drop-down list (its current entry and
//   its longest) and text box holding a value has room for its text in its own font;
// - it lies inside its parent;
// - it does not lie on top of a sibling, unless one is a plain frame or group box drawn behind the other
//   and holding it whole.
#pragma once

#include <string>
#include <vector>

class QWidget;

// One line per fault, naming the control ("XCoordTxt (QLabel \"X: -10.000\"): text needs 80 px, has 64").
std::vector<std::string> ClippedTextProblems(QWidget* root);
// A test failure for each fault.
void ExpectNoClippedText(QWidget* root);
