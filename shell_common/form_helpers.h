// Small pieces the program's dialogs are built from: the dialog window itself, a named check box, and
// the row of OK and Cancel buttons. The controls are placed by Qt layouts, so they grow with the
// running font and never clip their captions.
#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QVBoxLayout;

// Modal, with a caption and a close button, no minimise or maximise.
void SetDialogWindow(QDialog* dialog, const char* caption);
// A check box of that object name and caption, added to the layout.
QCheckBox* AddCheckBox(QVBoxLayout* layout, const char* name, const char* caption, bool checked);
// "OK" (OKBtn, the default button, runs ok) and, unless withCancel is false, "Cancel" (CancelBtnl,
// rejects the dialog), right-aligned below the rest.
void AddOkCancelButtons(QDialog* dialog, QVBoxLayout* layout, std::function<void()> ok, bool withCancel = true);
