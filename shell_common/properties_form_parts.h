// The pieces the item property forms share: the window kind (no close box, OK the default, Cancel on
// Esc), centring over the main window, running a form modally against the transfer values, the
// validation message, coordinate boxes and option button rows.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;

// A fixed dialog without a close box; its layout is returned for the controls.
QVBoxLayout* SetUpPropertiesForm(QDialog* form, const char* caption);
// The OK and Cancel row; OK runs ok, Cancel (and Esc) rejects the form.
void AddPropertiesButtons(QDialog* form, QVBoxLayout* layout, void (*ok)(QDialog*));
// Centres the form over the main window and runs it; a form left other than through a valid OK sets
// the transfer's Cancelled to -1.
void RunPropertiesForm(QDialog* form);

// "The value set in the "<field>" field is not valid." in a plain OK box titled with the program name.
void ShowFieldNotValid(const std::string& field);
void ShowPropertiesMessage(const std::string& text);

// A line edit of that name with the text and a design width (design pixels).
QLineEdit* MakeTextBox(const char* name, const std::string& text, int32_t designWidth);
QLabel* MakeLabel(const char* name, const std::string& caption);
// Option buttons with these captions and tool tips, named name(0), name(1)...; none checked. They keep
// one pressed at a time but may all be clear.
std::vector<QRadioButton*> MakeOptionButtons(QWidget* owner, const char* name, const std::vector<const char*>& captions,
                                             const std::vector<const char*>& tips);
// The index of the first pressed button, -1 none.
int FirstChecked(const std::vector<QRadioButton*>& buttons);
// Presses the button at the index (none when outside).
void CheckButton(const std::vector<QRadioButton*>& buttons, int index);
void EnableAll(const std::vector<QRadioButton*>& buttons, bool enabled);
// Option buttons take no focus from a click, which moves the focus on to the target; Tab reaches them.
void PassFocusOn(const std::vector<QRadioButton*>& buttons, QWidget* target);
// The three layer buttons (top copper, bottom copper, silkscreen) and their codes.
int LayerButtonIndex(int16_t layer);
int16_t LayerAtButton(int index);

// The item data of the selected entry of a size list, or keep when nothing is selected.
int32_t SelectedSizeOr(const QComboBox* list, int32_t keep);

// Reads a coordinate box: true with the absolute mils, false after the field's message.
bool ReadXCoord(const QLineEdit* box, const char* field, int32_t* x);
bool ReadYCoord(const QLineEdit* box, const char* field, int32_t* y);
