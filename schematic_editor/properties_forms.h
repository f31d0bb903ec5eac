// The item property dialogs of the schematic program: text, rectangle, line, arc, pin, component and
// symbol. Each is built from the dialog transfer when it loads, validates its fields on OK (the first
// refused field shows its message and the dialog stays open) and writes the edited copy back to the
// transfer; Cancel and Esc set the transfer's cancelled flag. Controls carry the names the commands
// and tests find them by.
#pragma once

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <cstdint>
#include <string>
#include <vector>

namespace wiremill {

// A row of option buttons named name(0), name(1)...; at most one pressed, and possibly none.
class OptionButtons {
   public:
    OptionButtons(QWidget* owner, const char* name, const std::vector<const char*>& captions,
                  const std::vector<const char*>& tips);
    QRadioButton* At(int index) const { return buttons_[static_cast<size_t>(index)]; }
    int Count() const { return static_cast<int>(buttons_.size()); }
    // The pressed button's index, -1 when none is pressed.
    int Pressed() const;
    // Presses the button at the index; an index outside the row releases them all.
    void Press(int index);
    void SetEnabled(bool enabled);
    // After a click on a button the focus moves on to the target (the row's height list).
    void PassFocusOn(QWidget* target);
    // All buttons in one grid row from the column on.
    void AddTo(QGridLayout* grid, int row, int column);

   private:
    std::vector<QRadioButton*> buttons_;
    QButtonGroup* group_;
};

class PropertiesForm : public QDialog {
   public:
    void reject() override;

   protected:
    PropertiesForm(const char* objectName, const std::string& caption, const char* cancelName);
    // Builds the OK and Cancel row under the controls and centres the dialog over the main window.
    void Finish();
    // Validates and writes the transfer; false leaves the dialog open.
    virtual bool Accept() = 0;
    QGridLayout* grid_;

   private:
    const char* cancelName_;
};

class PropertiesTextFrm : public PropertiesForm {
   public:
    PropertiesTextFrm();

   protected:
    bool Accept() override;

   private:
    OptionButtons* orient_;
    OptionButtons* weight_;
};

class PropertiesRectFrm : public PropertiesForm {
   public:
    PropertiesRectFrm();

   protected:
    bool Accept() override;
};

class PropertiesLineFrm : public PropertiesForm {
   public:
    PropertiesLineFrm();

   protected:
    bool Accept() override;
};

class PropertiesArcFrm : public PropertiesForm {
   public:
    PropertiesArcFrm();

   protected:
    bool Accept() override;

   private:
    OptionButtons* type_;
    OptionButtons* orient_;
};

class PropertiesPadFrm : public PropertiesForm {
   public:
    PropertiesPadFrm();

   protected:
    bool Accept() override;

   private:
    OptionButtons* numberOrient_;
    OptionButtons* nameOrient_;
};

class PropertiesGroupAsComponentFrm : public PropertiesForm {
   public:
    PropertiesGroupAsComponentFrm();

   protected:
    bool Accept() override;

   private:
    void AutoAssignPartID();
    OptionButtons* partIDOrient_;
    OptionButtons* nameOrient_;
};

class PropertiesGroupAsSymbolFrm : public PropertiesForm {
   public:
    PropertiesGroupAsSymbolFrm();

   protected:
    bool Accept() override;

   private:
    OptionButtons* orient_;
};

// Each shows its dialog modally over the main window.
void ShowTextPropertiesDialog();
void ShowRectPropertiesDialog();
void ShowLinePropertiesDialog();
void ShowArcPropertiesDialog();
void ShowPinPropertiesDialog();
void ShowComponentPropertiesDialog();
void ShowSymbolPropertiesDialog();

// The 17 text heights in the display units, each row's data its height in mils; the row of the
// height is selected, none when the height is not in the list.
void FillTextHeightRows(QComboBox* list, int16_t units, int32_t height);

}  // namespace wiremill
