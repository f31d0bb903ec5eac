// The pieces the schematic editor's dialogs share: placing a control at its design rectangle in twips
// through the form scaling rule, the fixed dialog window centred over the main window, bold labels
// and the modal run that answers whether the dialog ended accepted.
#pragma once

#include <QDialog>
#include <QLabel>
#include <cstdint>
#include <string>

namespace wiremill {

// The control at its design rectangle (twips), scaled at its edges.
void Place(QWidget* w, int32_t left, int32_t top, int32_t width, int32_t height);
// A fixed dialog of the design size (twips) with a title bar and no control box, centred over the
// active window.
void PrepareDialog(QDialog* dialog, const char* objectName, const char* caption, int32_t width, int32_t height);
QLabel* BoldLabel(const char* text, QWidget* parent);

// Texts of the form's controls are Windows-1252 in the document; Latin-1 covers what the boxes show.
QString ToQString(const std::string& text);
std::string FromQString(const QString& text);

}  // namespace wiremill
