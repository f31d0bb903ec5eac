// What the component dialogs share: the window flags of a dialog (a close button, no minimise or
// maximise) and centring over the main window when they load.
#pragma once

#include <QDialog>

void PrepareComponentDialog(QDialog* dialog, const char* objectName, const char* caption);
