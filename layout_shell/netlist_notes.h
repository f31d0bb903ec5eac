// Two small forms of the netlist import: NetlistFileTypeFrm, the chooser of the netlist text format,
// and GeneralDontShowThisAgainFrm, a note with a "Don't show this again." box. Modal, centred over
// the main window; they keep nothing themselves.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

class QCheckBox;
class QRadioButton;

class NetlistFileTypeFrm : public QDialog {
   public:
    NetlistFileTypeFrm(QWidget* parent, int16_t type);
    int16_t ChosenType() const;

   private:
    QRadioButton* buttons_[4];
};

class GeneralDontShowThisAgainFrm : public QDialog {
   public:
    GeneralDontShowThisAgainFrm(QWidget* parent, const std::string& text);
    bool DontShowAgainChecked() const;

   private:
    QCheckBox* box_;
};

// The chooser with the current link type selected (0 and 1 select "Pads PCB"); false when cancelled,
// else the chosen type in *type.
bool ShowNetlistFileTypeFrm(int16_t* type);
// The note; true when "Don't show this again." was ticked.
bool ShowDontShowAgainNote(const std::string& text);
