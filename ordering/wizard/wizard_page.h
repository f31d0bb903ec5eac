// What every page of the ordering wizards shares: the frame (a fixed-size dialog without a close box,
// centred over the main window, an icon in the top right corner, an etched line above the buttons),
// the buttons "< Back", Next and "Cancel", and the one value through which a page tells the driver how
// it was left. Back stores the page's controls into the order record unchecked, Next checks them first
// (the first failing rule in a warning box, the page stays open), Cancel stores nothing.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

constexpr int16_t kWizardBack = 1;
constexpr int16_t kWizardNext = 2;
constexpr int16_t kWizardCancel = 3;

// 1 Back, 2 Next, 3 Cancel: written by a page in the instant before it closes, never on opening.
int16_t& WizardPageResult();

// The page heights of the frame in twips (every page is 5880 twips wide).
constexpr int32_t kWizardPageWidthTwips = 5880;
constexpr int32_t kWizardPageHeightTwips = 3990;
constexpr int32_t kWizardTallPageHeightTwips = 4980;

struct WizardButtons {
    bool Back = true;
    const char* Next = "Next >";
    bool Cancel = true;
    bool NextIsDefault = true;  // the data pages; never on a page whose Next starts something
};

class WizardPage : public QDialog {
   public:
    WizardPage(const char* objectName, const WizardButtons& buttons,
               int32_t heightTwips = kWizardPageHeightTwips);

    // The column the page's controls go into, left of the icon.
    QVBoxLayout* Body() const { return body_; }
    // Sizes the page from its twips (the gaps between its controls narrowing where the running font
    // needs more room, the page growing only when that is not enough), takes the auto-default from
    // every button and centres the page over the main window.
    void FitAndCentre();

   protected:
    // The page's check: true when Next may store; false after the first failing rule's box.
    virtual bool Check() { return true; }
    // Writes the controls into the order record.
    virtual void Store() {}
    // The warning box of a failed check (OK button, title Tracemill).
    static void Warn(const std::string& text);
    // Escape presses Cancel where the page has one; the page is otherwise only left by its buttons.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

   private:
    void Leave(int16_t result, bool store);

    QVBoxLayout* body_ = nullptr;
    int32_t heightTwips_ = kWizardPageHeightTwips;
    bool hasCancel_ = true;
    bool nextIsDefault_ = true;
};

// Sets the caption, shows the page modal, lets the event queue run once and returns WizardPageResult.
int16_t ShowWizardPage(WizardPage& page, const std::string& title);

// The window pages and boxes of the wizards are placed over: the program's main window when it is
// shown, else the active window (null when there is none).
QWidget* WizardOwnerWindow();
void CentreOverOwnerWindow(QWidget* window);

// --- Building a page ---
QLabel* AddWizardText(QVBoxLayout* layout, const std::string& text, const char* name = nullptr);
// A text beside an icon (the information icon unless warning).
QLabel* AddWizardIconText(QVBoxLayout* layout, const std::string& text, const char* name = nullptr,
                          bool warning = false);
// A row of a form grid: caption in column 0, a text box of that name in column 1.
QLineEdit* AddWizardTextRow(QGridLayout* grid, int row, const std::string& caption, const char* name);
// A drop-down country list filled from the pricing file's country table with the country selected.
QComboBox* MakeCountryList(const char* name, const std::string& country);

// A row of option buttons with one value: element n is named base + n.
class WizardOptions {
   public:
    WizardOptions(QWidget* owner, const std::string& baseName, const std::vector<std::string>& captions);
    QRadioButton* Button(int element) const { return buttons_.at(static_cast<size_t>(element)); }
    int Count() const { return static_cast<int>(buttons_.size()); }
    int Chosen() const;            // -1 when none is chosen
    void Choose(int element);      // -1 chooses none
    QButtonGroup* Group() const { return group_; }

   private:
    QButtonGroup* group_ = nullptr;
    std::vector<QRadioButton*> buttons_;
};

// Qt strings of the order record's texts.
QString WizardQString(const std::string& text);
std::string WizardStdString(const QString& text);
std::string WizardBoxText(const QLineEdit* box);
