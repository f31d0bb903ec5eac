/*
 * Builds three small modal dialogs out of Qt layouts: the About box, the welcome note and the
 * filled-plane note. Each constructor stacks plain-text labels, help buttons and, for the notes, a
 * check box in a vertical column through the local helpers. It then adds the OK row with
 * AddOkCancelButtons, whose action stores the check box's choice before accepting. The Show
 * functions build a form on the stack with the main form as parent and run it with exec, so each
 * form exists only while it is shown.
 */
#include "shell_common/small_notes.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "layout_document/geometry.h"
#include "shell_common/folders.h"
#include "shell_common/help.h"
#include "shell_common/main_form.h"
#include "shell_common/settings.h"
#include "shell_common/form_helpers.h"
#include "platform/app_identity.h"
#include "platform/maker_contact.h"
#include "platform/form_scale.h"

namespace {

// Labels wrap and use plain text, so text such as ">>>important<<<" is shown as typed rather than
// read as markup. The optional object name lets the label be found by name, and the label is
// returned so callers can change its font or width.
QLabel* AddText(QVBoxLayout* layout, const QString& text, const char* name = nullptr) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    if (name != nullptr) label->setObjectName(name);
    layout->addWidget(label);
    return label;
}

// Takes the icon from the owner's current style and renders it square at 32 scaled for the screen.
QLabel* Picture(QWidget* owner, QStyle::StandardPixmap which) {
    auto* picture = new QLabel;
    const int side = platform::ScalePicture(32);
    picture->setPixmap(owner->style()->standardIcon(which).pixmap(side, side));
    return picture;
}

// The button gets a row of its own with a stretch after it, so it keeps its natural width at the
// left instead of filling the column. Turning auto-default off keeps it from becoming the default
// button when it takes the focus.
QPushButton* AddButton(QVBoxLayout* layout, const char* name, const char* caption) {
    auto* row = new QHBoxLayout;
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    row->addWidget(button);
    row->addStretch(1);
    layout->addLayout(row);
    return button;
}

// The box starts unchecked and is only read when OK is pressed.
QCheckBox* AddDontShowAgain(QVBoxLayout* layout) {
    auto* box = new QCheckBox("Don't show this again.");
    box->setObjectName("DontShowAgainCB");
    layout->addWidget(box);
    return box;
}

}  // namespace

// The number packs three parts of three decimal digits each, and the parts are not zero-padded:
// 2013005 gives 2013005 / 1000000 = 2, 2013 % 1000 = 13 and 5, so "Version 2.13.5".
std::string ProgramVersionText() {
    const int32_t n = GetProgramVersionNumber();
    return "Version " + std::to_string(n / 1000000) + "." + std::to_string(n / 1000 % 1000) + "." +
           std::to_string(n % 1000);
}

AboutFrm::AboutFrm(QWidget* parent) : QDialog(parent) {
    const std::string name = platform::ProgramName();
    SetDialogWindow(this, ("About " + name).c_str());
    setObjectName("AboutFrm");
    auto* layout = new QVBoxLayout(this);
    QLabel* title = AddText(layout, QString::fromStdString(name), "ProgramNameTxt");
    // The title is drawn 1.6 times the label's normal size and bold; a 10 pt font becomes 16 pt.
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    AddText(layout, QString::fromStdString(ProgramVersionText()), "VersionTxt");
    const platform::MakerContact maker = platform::GetMakerContact();
    AddText(layout,
            QString::fromStdString(name + " is made and supported by its publisher. Updates, guides and "
                                          "board ordering are found on the publisher's web site."),
            "MakerTxt");
    // The minimum width, scaled for the screen, keeps the wrapping contact lines from being
    // squeezed into a narrow column.
    AddText(layout,
            QString::fromStdString("Web site: " + maker.WebSiteHost + "\nSupport: " +
                                   maker.SupportEmail),
            "ContactTxt")
        ->setMinimumWidth(platform::ScaleX(300));
    // OK only accepts; the About box stores no setting.
    AddOkCancelButtons(this, layout, [this] { accept(); }, false);
}

WelcomeFrm::WelcomeFrm(QWidget* parent) : QDialog(parent) {
    SetDialogWindow(this, "");
    setObjectName("WelcomeFrm");
    auto* outer = new QHBoxLayout(this);
    outer->addWidget(Picture(this, QStyle::SP_DesktopIcon), 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout;
    outer->addLayout(layout, 1);
    QLabel* heading = AddText(layout, "Welcome to Tracemill", "HeadingTxt");
    QFont big = heading->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    heading->setFont(big);
    AddText(layout, "Electronics Design Software", "SubtitleTxt");
    AddText(layout,
            "The Tracemill software is very easy to use.  Even so, we recommend that you review our "
            "\"Quick Start Guide\" before beginning.  It will help you understand a few basic concepts.")
        ->setMinimumWidth(platform::ScaleX(400));
    connect(AddButton(layout, "QuickStartGuideBtn", "Read the Quick Start Guide..."), &QPushButton::clicked,
            this, [] { ShowHelpFile(kHelpQuickStart, ""); });
    AddText(layout, "If you have never designed a PCB before, you might want to read our \"Circuit Board "
                    "Design Tips\".  ");
    connect(AddButton(layout, "LayoutadviceBtn", "Read the PCB Design Tips..."), &QPushButton::clicked, this,
            [] { ShowHelpFile(kHelpDesignTips, ""); });
    AddText(layout, "We also suggest reviewing our sample PCB layout files. They can be found in:");
    std::string folder = GetProgramDirectory();
    // Drops one trailing slash or backslash so the folder reads cleanly, but leaves a
    // one-character path such as "/" untouched.
    if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    AddText(layout, QString::fromStdString(folder), "SampleFilesTxt");
    AddText(layout, "Our \"Quick Start Guides\" and online help have been formatted for easy printing.  They "
                    "can read anytime by looking under the \"Help\" menu.");
    dontShow_ = AddDontShowAgain(layout);
    // Only the OK action writes the setting, so leaving the dialog any other way keeps the note
    // coming back.
    AddOkCancelButtons(this, layout, [this] {
        if (dontShow_->isChecked()) SetDontShowAgain("WelcomeDlg");
        accept();
    }, false);
}

FilledPlaneWarningFrm::FilledPlaneWarningFrm(QWidget* parent) : QDialog(parent) {
    SetDialogWindow(this, "Tracemill");
    setObjectName("FilledPlaneWarningFrm");
    auto* outer = new QHBoxLayout(this);
    outer->addWidget(Picture(this, QStyle::SP_MessageBoxInformation), 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout;
    outer->addLayout(layout, 1);
    AddText(layout, "The \"\"Place Filled Plane\"\" tool is a very easy way to add a ground or power plane "
                    "to a double-sided PCB.")
        ->setMinimumWidth(platform::ScaleX(380));
    AddText(layout, "We strongly recommend reviewing the online help before using this feature.  There you "
                    "will find instructions and design tips along with >>>important<<< factors to review "
                    "before ordering your boards.");
    connect(AddButton(layout, "QuickStartGuideBtn", "Go to the online help..."), &QPushButton::clicked, this,
            [] { ShowHelpFile(kHelpManual, "FilledPlanes"); });
    dontShow_ = AddDontShowAgain(layout);
    AddOkCancelButtons(this, layout, [this] {
        // RestoreChoicesOnBar reads this same "FilledPlaneInfo" key before showing this note.
        if (dontShow_->isChecked()) SetDontShowAgain("FilledPlaneInfo");
        accept();
    }, false);
}

// Each Show function blocks in exec until the form closes, then the form is destroyed with the
// stack frame; the main form as parent lets the dialog centre over it.
void ShowAboutFrm() {
    AboutFrm form(MainForm());
    form.exec();
}

void ShowWelcomeFrm() {
    WelcomeFrm form(MainForm());
    form.exec();
}

void ShowFilledPlaneWarningFrm() {
    FilledPlaneWarningFrm form(MainForm());
    form.exec();
}
