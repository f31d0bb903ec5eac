// Controls the property dialogs build alike: named labels, text boxes and height lists, a position
// row with its units label, reading a coordinate pair with the field messages, and names read without
// surrounding blanks and cut to 250 characters.
#pragma once

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <cstdint>
#include <string>
#include <vector>

#include "schematic_editor/properties.h"

namespace wiremill {

QLabel* AddLabel(QWidget* owner, const char* name, const std::string& caption);
// The box shows the text with the caret after its last character.
QLineEdit* AddTextBox(QWidget* owner, const char* name, const std::string& text);
QComboBox* AddHeightList(QWidget* owner, const char* name, int32_t height);
// The selected row's height, or keep when no row is selected (a height the list does not hold).
int32_t SelectedHeightOr(const QComboBox* list, int32_t keep);
// "The value set in the "<field>" field is not valid." in a plain OK box.
void ShowFieldNotValid(const std::string& field);
std::string ReadName(const QLineEdit* box);

// "<caption>(inches):" above the X and Y boxes.
struct PositionRow {
    QLabel* Caption = nullptr;
    QLabel* XLabel = nullptr;
    QLabel* YLabel = nullptr;
    QLineEdit* X = nullptr;
    QLineEdit* Y = nullptr;
    void Show(int32_t x, int32_t y);
    void SetEnabled(bool enabled);
    // Both coordinates from the user origin; false after the first refused field's message.
    bool Read(const char* xField, const char* yField, int32_t* x, int32_t* y) const;
};
// Takes two grid rows from the row on.
PositionRow AddPositionRow(QWidget* owner, QGridLayout* grid, int row, const char* captionName,
                           const std::string& caption, const char* xName, const char* yName, const char* xBox,
                           const char* yBox);

// The orientation buttons' short captions and tips: a quarter turn counter-clockwise per step.
const std::vector<const char*>& OrientationCaptions();
const std::vector<const char*>& OrientationTips();

// Runs the form modally; closing it other than through a valid OK leaves the transfer cancelled.
template <typename Form>
void ShowModal() {
    DialogTransfer().Cancelled = -1;
    Form form;
    form.exec();
}

}  // namespace wiremill
