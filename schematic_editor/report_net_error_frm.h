// The netlist check's report of one problem: the message with "Netlist Error!" or "Netlist Warning!",
// Continue and "Do not show other warnings" for warnings only, Cancel (Enter and Esc) always. The
// net extraction reaches it through the ShowNetlistReport program role.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <cstdint>
#include <string>

namespace wiremill {

class ReportNetErrorFrm : public QDialog {
   public:
    ReportNetErrorFrm(const std::string& message, bool warning, QWidget* parent = nullptr);
    QLabel* ErrorTypeMsg() { return errorTypeMsg_; }
    QLabel* ErrorMsg() { return errorMsg_; }
    QPushButton* ContinueBtn() { return continueBtn_; }
    QPushButton* CancelBtn() { return cancelBtn_; }
    QCheckBox* DontShowWarningsCB() { return dontShowWarningsCB_; }
    // -1 when the dialog ended with Cancel (or Esc), 0 with Continue.
    int16_t Cancelled() const { return cancelled_; }
    int16_t DoNotShow() const { return doNotShow_; }

    void reject() override;

   private:
    void Finish(int16_t cancelled);

    QLabel* errorTypeMsg_;
    QLabel* errorMsg_;
    QPushButton* continueBtn_;
    QPushButton* cancelBtn_;
    QCheckBox* dontShowWarningsCB_;
    int16_t cancelled_ = -1;
    int16_t doNotShow_ = 0;
};

// The ShowNetlistReport role: the dialog modal over the main window; -1 after Cancel.
int16_t ShowNetlistReport(const std::string& message, int16_t warning, int16_t* doNotShow);

}  // namespace wiremill
