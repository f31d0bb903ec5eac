// The small modal forms of the layout program: the About box, the welcome note shown after start-up
// and the first-use note of the filled-plane tool. Each centres itself over the main window and
// closes from its buttons; the notes remember "Don't show this again." in the settings. (The netlist
// format chooser and the general note are in netlist_notes.h.)
#pragma once

#include <QDialog>
#include <string>

class QCheckBox;

// "Version " and the program's major, minor and revision numbers joined by ".".
std::string ProgramVersionText();

class AboutFrm : public QDialog {
   public:
    explicit AboutFrm(QWidget* parent);
};

class WelcomeFrm : public QDialog {
   public:
    explicit WelcomeFrm(QWidget* parent);

   private:
    QCheckBox* dontShow_;
};

class FilledPlaneWarningFrm : public QDialog {
   public:
    explicit FilledPlaneWarningFrm(QWidget* parent);

   private:
    QCheckBox* dontShow_;
};

// Modal shows over the main window.
void ShowAboutFrm();
void ShowWelcomeFrm();
void ShowFilledPlaneWarningFrm();
