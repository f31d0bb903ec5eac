/*
 * Provides the base dialog for every wizard page and the helpers the pages are built from. A
 * WizardPage is a modal dialog over the main window with a body column, a computer icon, a
 * separator and a button row. Each button calls Leave, which runs Check only for Next, runs Store
 * for Back and Next, records the result in one shared static and closes the dialog. ShowWizardPage
 * sets the title, fixes size and position through FitAndCentre, runs the dialog and returns that
 * result. The helpers make wrapped labels, icon rows, captioned edits, the country list and
 * WizardOptions.
 */
#include "ordering/wizard/wizard_page.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "ordering/pricing_file.h"
#include "platform/app_identity.h"
#include "platform/form_scale.h"
#include "platform/message_box.h"

// One result is shared by all pages: Leave writes it before closing and ShowWizardPage reads it
// after exec. It starts at 0.
int16_t& WizardPageResult() {
    static int16_t result = 0;
    return result;
}

// Returns the first visible QMainWindow among the top-level widgets, or else the active window,
// which may be null.
QWidget* WizardOwnerWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(w) != nullptr && w->isVisible()) return w;
    }
    return QApplication::activeWindow();
}

void CentreOverOwnerWindow(QWidget* window) {
    QWidget* owner = WizardOwnerWindow();
    // With no owner, or with the window itself as owner, the window keeps the place Qt gives it.
    if (owner == nullptr || owner == window) return;
    const QRect frame = owner->frameGeometry();
    // For an owner frame at (100, 50) sized 800 x 600 and a 500 x 300 window, the window moves to
    // (250, 200).
    window->move(frame.left() + (frame.width() - window->width()) / 2,
                 frame.top() + (frame.height() - window->height()) / 2);
}

QString WizardQString(const std::string& text) {
    return QString::fromStdString(text);
}

std::string WizardStdString(const QString& text) {
    return text.toStdString();
}

std::string WizardBoxText(const QLineEdit* box) {
    return WizardStdString(box->text());
}

namespace {

// A standard picture of the style in a label of its own size (side in design pixels).
QLabel* StandardPicture(QStyle* style, QStyle::StandardPixmap which, int32_t designSide, const char* name) {
    auto* picture = new QLabel;
    if (name != nullptr) picture->setObjectName(name);
    const int side = platform::ScalePicture(designSide);
    // The pixmap is asked for at the scaled side, so the icon is drawn at that size rather than
    // stretched.
    picture->setPixmap(style->standardIcon(which).pixmap(side, side));
    picture->setFixedSize(side, side);
    return picture;
}

}  // namespace

WizardPage::WizardPage(const char* objectName, const WizardButtons& buttons, int32_t heightTwips)
    : QDialog(WizardOwnerWindow()),
      heightTwips_(heightTwips),
      hasCancel_(buttons.Cancel),
      nextIsDefault_(buttons.NextIsDefault) {
    setObjectName(objectName);
    // A caption and nothing else: no close box, no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(platform::ScaleX(8), platform::ScaleY(8), platform::ScaleX(8), platform::ScaleY(6));
    outer->setSpacing(platform::ScaleY(4));
    auto* top = new QHBoxLayout;
    body_ = new QVBoxLayout;
    body_->setSpacing(platform::ScaleY(5));
    top->addLayout(body_, 1);
    // 540 twips square.
    top->addWidget(StandardPicture(style(), QStyle::SP_ComputerIcon, 36, "picIcon"), 0, Qt::AlignTop | Qt::AlignRight);
    outer->addLayout(top, 1);

    auto* line = new QFrame;
    line->setObjectName("Line1");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // Back and Next store the page and Cancel does not; each button ends in Leave with its result.
    auto addButton = [&](const char* name, const char* caption, int16_t result, bool store) {
        auto* button = new QPushButton(QString::fromUtf8(caption));
        button->setObjectName(name);
        button->setAutoDefault(false);
        row->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, result, store] { Leave(result, store); });
        return button;
    };
    if (buttons.Back) addButton("BackBtn", "< Back", kWizardBack, true);
    addButton("NextBtn", buttons.Next, kWizardNext, true);
    if (buttons.Cancel) addButton("CancelBtn", "Cancel", kWizardCancel, false);
    outer->addLayout(row);
}

void WizardPage::Leave(int16_t result, bool store) {
    // Only Next is checked. Back stores whatever is entered without validating it, and a failed
    // Check keeps the page open.
    if (result == kWizardNext && !Check()) return;
    if (store) Store();
    // The shared result is set before done, so ShowWizardPage can read it once exec returns.
    WizardPageResult() = result;
    done(result);
}

void WizardPage::reject() {
    // Escape ends the page only where there is a Cancel button; elsewhere it does nothing.
    if (hasCancel_) Leave(kWizardCancel, false);
}

void WizardPage::closeEvent(QCloseEvent* event) {
    // A close request from the system is refused and treated like Escape.
    event->ignore();
    reject();
}

void WizardPage::Warn(const std::string& text) {
    platform::MessageBox(text, platform::ProgramName(), platform::Buttons::Ok, platform::Icon::Warning);
}

void WizardPage::FitAndCentre() {
    // Qt makes every button of a dialog an auto-default one: Enter would press whichever has the focus.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // NextBtn always exists, since the constructor adds it on every page.
    if (nextIsDefault_) findChild<QPushButton*>("NextBtn")->setDefault(true);

    // Every page of the wizard keeps its one size, so the window does not change between steps: where
    // the running font needs more height than the design, the gaps between the page's controls give
    // way first; the page grows only when the text alone needs more.
    const int width = platform::TwipsToPixelsX(kWizardPageWidthTwips);
    const int height = platform::TwipsToPixelsY(heightTwips_);
    // Re-lays out after each spacing change and gives the height the layout then needs at the
    // fixed width.
    const auto needed = [this, width] {
        layout()->invalidate();
        layout()->activate();
        return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                             : layout()->totalMinimumSize().height();
    };
    // Spacing falls one pixel at a time, each step saving a pixel per gap, until the content fits
    // or the spacing reaches 0.
    for (int gap = body_->spacing(); gap > 0 && needed() > height; --gap) body_->setSpacing(gap - 1);
    // Width and height never go below the design size or the layout's minimum.
    setFixedSize(std::max(width, layout()->totalMinimumSize().width()), std::max(height, needed()));
    CentreOverOwnerWindow(this);
}

int16_t ShowWizardPage(WizardPage& page, const std::string& title) {
    page.setWindowTitle(WizardQString(title));
    page.FitAndCentre();
    page.exec();
    // Pending events are handled before the caller goes on to the next page.
    QApplication::processEvents();
    return WizardPageResult();
}

namespace {

QLabel* WrappedLabel(const std::string& text, const char* name) {
    auto* label = new QLabel(WizardQString(text));
    // Plain text makes characters such as < in a message show as written.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (name != nullptr) label->setObjectName(name);
    return label;
}

}  // namespace

QLabel* AddWizardText(QVBoxLayout* layout, const std::string& text, const char* name) {
    QLabel* label = WrappedLabel(text, name);
    layout->addWidget(label);
    return label;
}

QLabel* AddWizardIconText(QVBoxLayout* layout, const std::string& text, const char* name, bool warning) {
    auto* row = new QHBoxLayout;
    QWidget* owner = layout->parentWidget();
    // A layout not yet placed in a widget has no parent widget, so the application style is used
    // instead.
    QStyle* style = owner != nullptr ? owner->style() : QApplication::style();
    row->addWidget(StandardPicture(style, warning ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxInformation,
                                   32, nullptr),
                   0, Qt::AlignTop);
    QLabel* label = WrappedLabel(text, name);
    row->addWidget(label, 1);
    layout->addLayout(row);
    return label;
}

QLineEdit* AddWizardTextRow(QGridLayout* grid, int row, const std::string& caption, const char* name) {
    auto* label = new QLabel(WizardQString(caption));
    label->setTextFormat(Qt::PlainText);
    grid->addWidget(label, row, 0);
    auto* box = new QLineEdit;
    box->setObjectName(name);
    grid->addWidget(box, row, 1);
    return box;
}

QComboBox* MakeCountryList(const char* name, const std::string& country) {
    auto* list = new QComboBox;
    list->setObjectName(name);
    list->setEditable(false);
    int32_t selected = 0;
    // GetCountryListItems supplies the items and, through selected, the row to open on. The row
    // stays 0 if it is not set.
    for (const std::string& item : GetCountryListItems(country, &selected)) list->addItem(WizardQString(item));
    list->setCurrentIndex(selected);
    return list;
}

WizardOptions::WizardOptions(QWidget* owner, const std::string& baseName, const std::vector<std::string>& captions) {
    // The group is parented to owner so it is deleted with the page. The buttons get their parent
    // when a page adds them to a layout.
    group_ = new QButtonGroup(owner);
    for (size_t i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(WizardQString(captions[i]));
        button->setObjectName(WizardQString(baseName + std::to_string(i)));
        // Ids equal positions, so checkedId gives the position directly.
        group_->addButton(button, static_cast<int>(i));
        buttons_.push_back(button);
    }
}

int WizardOptions::Chosen() const {
    // Returns -1 when no button is checked.
    return group_->checkedId();
}

void WizardOptions::Choose(int element) {
    if (element >= 0 && element < Count()) {
        Button(element)->setChecked(true);
        return;
    }
    // An exclusive group keeps its checked button from being unchecked, so exclusivity is lifted
    // while all buttons are cleared. Any out-of-range element, such as -1, ends up here.
    group_->setExclusive(false);
    for (QRadioButton* b : buttons_) b->setChecked(false);
    group_->setExclusive(true);
}
