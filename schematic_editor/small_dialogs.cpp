/*
 * Builds the small modal dialogs. One class serves both the set and the shift of the user origin,
 * chosen by a flag at construction, and two note dialogs show fixed text, folder paths and a help
 * button. Shared helpers make labels, pictures and buttons and give each dialog a fixed size, no
 * close box and a place centred over the main window. The origin dialog reads its two fields only
 * when OK is pressed, checks them against the sheet limits in mils and writes UserOrigin directly;
 * the last accepted shift is kept in a module global that presets the next shift dialog.
 */
#include "schematic_editor/small_dialogs.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "layout_document/program_roles.h"
#include "layout_document/units.h"
#include "shell_common/folders.h"
#include "shell_common/settings.h"
#include "shell_common/view_commands.h"
#include "platform/app_identity.h"
#include "platform/form_scale.h"
#include "platform/message_box.h"
#include "schematic_document/schematic_table.h"
#include "schematic_editor/main_frm.h"
#include "schematic_editor/side_toolbar.h"

namespace wiremill {

namespace {

// Lives for the whole program and is shared through LastOriginShift; only an accepted shift
// changes it.
gdi::Point g_lastShift{0, 0};

const char* const kSetNote =
    "The Wiremill origin internally is fixed in location.  It is displayed on the page border, marked by a small "
    "hollow square.  All objects in on the page are referenced to this fixed origin.  A \"User origin\" "
    "(displayed as dotted lines) can be located anywhere and is set with this dialog.";
const char* const kShiftNote =
    "Adjust the position of the \"User origin\" relative to its current location, moving up, down, right or "
    "left by the distances entered.";

// No close box; centred over the main window when shown.
void PrepareSmallDialog(QDialog* dialog, const char* name, const QString& caption) {
    // Must run after every widget is added: the fixed-size constraint and adjustSize give the
    // final size that the centring below uses.
    dialog->setObjectName(name);
    dialog->setWindowTitle(caption);
    // CustomizeWindowHint with only a title hint leaves out the title bar's buttons, so the dialog
    // closes only through its own buttons.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setModal(true);
    dialog->layout()->setSizeConstraint(QLayout::SetFixedSize);
    dialog->adjustSize();
    if (QWidget* main = MainWindow()) {
        const QRect m = main->frameGeometry();
        // Centres on the main window's frame; with no main window Qt's default place is kept.
        dialog->move(m.left() + (m.width() - dialog->width()) / 2, m.top() + (m.height() - dialog->height()) / 2);
    }
}

QLabel* AddLabel(QLayout* layout, const char* name, const QString& text, bool wrap = true) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    // PlainText shows folder paths and quotes exactly as given, never as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    // Wrapped labels get a minimum width of about 56 average characters so the wrap cannot squeeze
    // them into a narrow column.
    if (wrap) label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 56);
    layout->addWidget(label);
    return label;
}

QLabel* Picture(QWidget* owner, const char* name, QStyle::StandardPixmap which) {
    auto* picture = new QLabel;
    picture->setObjectName(name);
    // 32 pixels scaled by the form scale, taken from the owner's style.
    const int side = platform::ScalePicture(32);
    picture->setPixmap(owner->style()->standardIcon(which).pixmap(side, side));
    return picture;
}

QPushButton* Button(const char* name, const char* caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    // With autoDefault off, only the button made default answers Enter.
    button->setAutoDefault(false);
    return button;
}

std::string WithoutTrailingSeparator(std::string folder) {
    // Drops one trailing slash or backslash but keeps a one-character folder such as "/" whole;
    // "C:\Wiremill\" gives "C:\Wiremill".
    if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder;
}

// The value of a field in mils within the range, and, for a shift, the origin moved by it as well.
bool FieldValue(QLineEdit* field, int32_t least, int32_t most, int32_t origin, bool shift, int32_t* value) {
    // Any nonzero result from ParseLengthInRange refuses the field.
    if (ParseLengthInRange(field->text().toStdString(), least, most, value) != 0) return false;
    // A shift also needs the moved origin inside the limits: with origin x at 47000, a shift of
    // 2000 gives 49000, past 48000, and the X field is refused.
    return !shift || (origin + *value >= least && origin + *value <= most);
}

}  // namespace

// A reference, so callers can read or reset the distances that preset the next shift dialog.
gdi::Point& LastOriginShift() {
    return g_lastShift;
}

// The flag picks heading, preset values, note, object name and caption, and is kept for Ok.
OriginCoordsFrm::OriginCoordsFrm(bool shift, QWidget* parent) : QDialog(parent), shift_(shift) {
    auto* outer = new QHBoxLayout(this);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    // The heading shows the current units, and FormatLength shows the presets in them.
    const QString units = QString::fromStdString(GetUnitsLabel());
    auto* heading = new QLabel(shift ? "Distance " + units : "Position " + units);
    heading->setObjectName(shift ? "DistanceTxt" : "PositionTxt");
    grid->addWidget(heading, 0, 0, 1, 2);
    auto* xTxt = new QLabel("X");
    xTxt->setObjectName("XTxt");
    auto* yTxt = new QLabel("Y");
    yTxt->setObjectName("YTxt");
    grid->addWidget(xTxt, 1, 0);
    grid->addWidget(yTxt, 2, 0);
    // The shift dialog starts from the last accepted shift, the set dialog from the current
    // origin.
    const gdi::Point shown = shift ? g_lastShift : UserOrigin();
    xTB_ = new QLineEdit(QString::fromStdString(FormatLength(shown.x)));
    xTB_->setObjectName("XTB");
    yTB_ = new QLineEdit(QString::fromStdString(FormatLength(shown.y)));
    yTB_->setObjectName("YTB");
    grid->addWidget(xTB_, 1, 1);
    grid->addWidget(yTB_, 2, 1);
    auto* ok = Button("OKBtn", "OK");
    ok->setDefault(true);
    auto* cancel = Button("CancelBtnl", "Cancel");
    grid->addWidget(ok, 3, 0, 1, 2);
    grid->addWidget(cancel, 4, 0, 1, 2);
    auto* noteColumn = new QVBoxLayout;
    outer->addLayout(noteColumn);
    noteColumn->addWidget(Picture(this, "Picture1", QStyle::SP_MessageBoxInformation), 0, Qt::AlignLeft);
    AddLabel(noteColumn, "Label1", shift ? kShiftNote : kSetNote);
    noteColumn->addStretch(1);
    // OK closes only after both fields pass in Ok; Cancel rejects without touching the origin.
    connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Called last because it sizes and centres the finished layout.
    PrepareSmallDialog(this, shift ? "OriginShiftCoordsFrm" : "OriginSetCoordsFrm",
                       shift ? "Shift the \"User origin\" " : "Set the coordinates of the \"User origin\"");
}

void OriginCoordsFrm::Ok() {
    gdi::Point& origin = UserOrigin();
    int32_t x = 0;
    int32_t y = 0;
    const char* field = "X";
    // Y is checked only once X passes, so the message names the first bad field; nothing changes
    // until both pass.
    bool valid = FieldValue(xTB_, kLeastX, kMostX, origin.x, shift_, &x);
    if (valid) {
        field = "Y";
        valid = FieldValue(yTB_, kLeastY, kMostY, origin.y, shift_, &y);
    }
    if (!valid) {
        platform::MessageBox(std::string("The value set in the \"") + field + "\" field is not valid.",
                             platform::ProgramName(), platform::Buttons::Ok, platform::Icon::None);
        return;
    }
    if (shift_) {
        // A shift keeps the distances for the next shift dialog and adds them to the origin:
        // (1000, 500) shifted by (-200, 300) becomes (800, 800). A set replaces the origin
        // outright.
        g_lastShift = {x, y};
        origin = {origin.x + x, origin.y + y};
    } else {
        origin = {x, y};
    }
    accept();
}

bool ShowOriginSetCoordsFrm() {
    // The dialog lives on the stack and is destroyed when exec returns.
    OriginCoordsFrm dialog(false, MainWindow());
    return dialog.exec() == QDialog::Accepted;
}

bool ShowOriginShiftCoordsFrm() {
    OriginCoordsFrm dialog(true, MainWindow());
    return dialog.exec() == QDialog::Accepted;
}

void SetOriginWithCoordinates() {
    ::RunOriginDialog(ShowOriginSetCoordsFrm);
}

void ShiftOrigin() {
    ::RunOriginDialog(ShowOriginShiftCoordsFrm);
}

WelcomeFrm::WelcomeFrm(QWidget* parent) : QDialog(parent) {
    auto* outer = new QHBoxLayout(this);
    // Laid out top to bottom: headings, a rule, the primer button, the program folder holding the
    // samples, a printing note, the don't-show box and OK.
    outer->addWidget(Picture(this, "picIcon", QStyle::SP_DesktopIcon), 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout;
    outer->addLayout(layout, 1);
    QLabel* heading = AddLabel(layout, "Label1", "Welcome to Tracemill", false);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setAlignment(Qt::AlignHCenter);
    QLabel* subtitle = AddLabel(layout, "Label6", "Electronics Design Software", false);
    subtitle->setFont(bold);
    subtitle->setAlignment(Qt::AlignHCenter);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    AddLabel(layout, "Label2",
             "The Wiremill schematic design program is very easy to use.  Even so, we recommend that you review "
             "our \"Quick Start Guide\" before beginning.  It will help you understand a few basic concepts.");
    auto* guide = Button("QuickStartGuideBtn", "Read the Quick Start Guide...");
    layout->addWidget(guide, 0, Qt::AlignLeft);
    AddLabel(layout, "Label5", "We also suggest reviewing our sample schematic files. They can be found in:");
    // The program folder is shown without its trailing separator.
    AddLabel(layout, "SampleFilesTxt", QString::fromStdString(WithoutTrailingSeparator(GetProgramDirectory())))
        ->setAlignment(Qt::AlignHCenter);
    auto* noteRow = new QHBoxLayout;
    noteRow->addWidget(Picture(this, "Picture1", QStyle::SP_FileDialogInfoView), 0, Qt::AlignTop);
    AddLabel(noteRow, "Label4",
             "Our \"Quick Start Guides\" and online help have been formatted for easy printing.  They can read "
             "anytime by looking under the \"Help\" menu.");
    layout->addLayout(noteRow);
    dontShow_ = new QCheckBox("Don't show this again.");
    dontShow_->setObjectName("DontShowAgainCB");
    layout->addWidget(dontShow_);
    auto* ok = Button("OKBtn", "OK");
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // Opens the primer with no topic; the dialog stays open.
    connect(guide, &QPushButton::clicked, this, [] { CallShowHelpFile("WiremillPrimer.hlp", ""); });
    connect(ok, &QPushButton::clicked, this, [this] {
        // The choice is saved only when OK is pressed with the box ticked; leaving it unticked
        // never clears an earlier save.
        if (dontShow_->isChecked()) SetDontShowAgain("WelcomeDlg");
        accept();
    });
    // An empty caption leaves the title bar blank.
    PrepareSmallDialog(this, "WelcomeFrm", "");
}

void ShowWelcomeFrm() {
    // Blocks until OK; the result is not used.
    WelcomeFrm dialog(MainWindow());
    dialog.exec();
}

ComponentInfoFrm::ComponentInfoFrm(QWidget* parent) : QDialog(parent) {
    auto* outer = new QHBoxLayout(this);
    outer->addWidget(Picture(this, "picIcon", QStyle::SP_MessageBoxInformation), 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout;
    outer->addLayout(layout, 1);
    AddLabel(layout, "Text1Msg",
             "Wiremill includes many components that you can use to create your schematic.  If you need one not "
             "found in our library, you can easily build your own.  ");
    auto* guide = Button("QuickStartGuideBtn", "Learn how to create your own components...");
    layout->addWidget(guide, 0, Qt::AlignLeft);
    AddLabel(layout, "Label1",
             "The components that you create are saved in individual files.  We recommend backing them up and "
             "copying them to other computers where you have Wiremill installed.  You will find your components "
             "saved in the directory:");
    // The custom files folder, where the components the user makes are saved.
    AddLabel(layout, "TracemillDirectoryTxt",
             QString::fromStdString(WithoutTrailingSeparator(CallGetCustomFilesDirectory())));
    auto* ok = Button("OKBtn", "OK");
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // Opens the help file at the topic on making custom components; the dialog stays open.
    connect(guide, &QPushButton::clicked, this,
            [] { CallShowHelpFile("Wiremill.hlp", "MakingCustomSchematicComponents"); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    PrepareSmallDialog(this, "ComponentInfoFrm", "Component information");
}

void ShowComponentInfoFrm() {
    ComponentInfoFrm dialog(MainWindow());
    dialog.exec();
}

}  // namespace wiremill
