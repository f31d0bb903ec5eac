/*
 * Shows the save dialog for the current selection, listing the existing files of the chosen custom
 * folder. Clicking a name copies it into the Name box, and a double click also saves at once. Save
 * checks the name, asks before replacing a file, writes the selection, rereads the name list and
 * closes. Errors keep the dialog open. The kind comes from g_saveSource, which must be set before
 * the form is built because only the constructor picks the folder and the wording.
 */
#include "schematic_editor/save_component_frm.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "components/component_files.h"
#include "layout_document/disk_helpers.h"
#include "layout_document/file_errors.h"
#include "layout_document/program_roles.h"
#include "shell_common/main_form.h"
#include "platform/events.h"
#include "platform/message_box.h"
#include "schematic_document/component_files.h"
#include "schematic_editor/form_parts.h"

namespace wiremill {

namespace {

// Read by the constructor to pick the folder, and after a successful write to pick which name list
// to reread.
int16_t g_saveSource = ComponentSource::CustomComponents;

constexpr const char* kExtension = "s";
// Names leave room for "." and the extension in 63 characters.
constexpr int kLongestName = 63 - 2;
// File error code after which an extra hint about user rights is shown.
constexpr int16_t kCreateFailed = 101;

void Warn(const std::string& text) {
    platform::MessageBox(text, "Wiremill", platform::Buttons::Ok, platform::Icon::Warning);
}

}  // namespace

// Returns a reference, so callers can also set the source.
int16_t& SaveSource() {
    return g_saveSource;
}

SaveComponentFrm::SaveComponentFrm(QWidget* parent) : QDialog(parent) {
    PrepareDialog(this, "SaveComponentFrm", "Save custom component", 4665, 4080);
    componentsLB_ = new QListWidget(this);
    componentsLB_->setObjectName("ComponentsLB");
    componentsLB_->setSortingEnabled(true);
    Place(componentsLB_, 180, 180, 4170, 2640);
    QLabel* name = BoldLabel("Name:", this);
    name->setObjectName("Label1");
    Place(name, 180, 3030, 630, 270);
    filenameTB_ = new QLineEdit(this);
    filenameTB_->setObjectName("FilenameTB");
    Place(filenameTB_, 840, 3000, 3510, 300);
    saveBtn_ = new QPushButton("Save", this);
    saveBtn_->setObjectName("SaveBtn");
    saveBtn_->setDefault(true);
    Place(saveBtn_, 1050, 3540, 1095, 375);
    cancelBtn_ = new QPushButton("Cancel", this);
    cancelBtn_->setObjectName("CancelBtn");
    Place(cancelBtn_, 2535, 3540, 1095, 375);
    connect(saveBtn_, &QPushButton::clicked, this, [this] { SaveComponentFromDialog(); });
    connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
    connect(componentsLB_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { filenameTB_->setText(item->text()); });
    connect(componentsLB_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        filenameTB_->setText(item->text());
        SaveComponentFromDialog();
    });

    // Any other source leaves folder_ empty and the list unfilled. Save then stops silently after
    // the name check.
    if (g_saveSource == ComponentSource::CustomComponents) {
        folder_ = GetCustomComponentsDirectory();
        kindWord_ = "component";
    } else if (g_saveSource == ComponentSource::CustomSymbols) {
        folder_ = GetCustomSymbolsDirectory();
        kindWord_ = "symbol";
        setWindowTitle("Save custom symbol");
    } else {
        return;
    }
    for (const std::string& file : ReadSortedComponentFileNames(folder_, kExtension)) {
        componentsLB_->addItem(ToQString(file));
    }
}

void SaveComponentFrm::SaveComponentFromDialog() {
    // Leading and trailing spaces are dropped before any test. A name made only of spaces counts
    // as empty.
    const std::string name = FromQString(filenameTB_->text().trimmed());
    if (name.empty()) {
        Warn("No name given.  Enter a name in the \"Name\" field.");
        return;
    }
    if (folder_.empty()) return;
    // The folder may have gone since the dialog opened; a failure shows up as the write's.
    CreateDirectoryIfMissing(folder_);
    // Runs after the folder is created, so a bad name can still leave behind a newly made empty
    // folder.
    if (IsComponentNameValid(name) == 0) {
        Warn("The name is not valid.  Names can not be longer than " + std::to_string(kLongestName) +
             " characters and can not include these characters:\r\n\r\n       / \\ : * ? \" < > |");
        return;
    }
    // For example, the name "R1" becomes folder_ + "R1.s".
    const std::string path = folder_ + name + "." + kExtension;
    // No is the default answer. Any answer but Yes returns with the dialog still open and nothing
    // written.
    if (DoesFileExist(path) != 0 &&
        platform::MessageBox("The " + kindWord_ + " \"" + name + "\" already exists.  Replace it?", "Wiremill",
                             platform::Buttons::YesNo, platform::Icon::Warning,
                             platform::Answer::No) != platform::Answer::Yes) {
        return;
    }
    const int16_t code = WriteSelectionToComponentFile(path);
    // A nonzero code shows the file error and keeps the dialog open, so the user can pick another
    // name.
    if (code != 0) {
        ShowFileErrorMessage(code, path);
        if (code == kCreateFailed) {
            platform::MessageBox(
                "If you are running under Windows NT, 2000 or XP Professional, the problem may be related to "
                "\"User rights\".  On these systems, Tracemill requires that the user has \"Administrator\" or "
                "\"Power User\" rights.",
                "Wiremill", platform::Buttons::Ok, platform::Icon::None);
        }
        return;
    }
    // The name list is reread so the new file appears. The else branch is reached only for
    // symbols, because an unknown source never gets past the empty-folder check.
    if (g_saveSource == ComponentSource::CustomComponents) {
        ReadCustomComponentNames();
    } else {
        ReadCustomSymbolNames();
    }
    accept();
}

namespace {

// Calls CallSideToolbarHandler(0) and pumps pending events before the form is built. The source is
// set just before construction, because the constructor reads it.
void ShowSaveComponentDialog(int16_t source) {
    CallSideToolbarHandler(0);
    platform::DoEvents();
    g_saveSource = source;
    SaveComponentFrm form(MainForm());
    form.exec();
}

}  // namespace

void SaveCustomComponentCommand() {
    ShowSaveComponentDialog(ComponentSource::CustomComponents);
}

void SaveCustomSymbolCommand() {
    ShowSaveComponentDialog(ComponentSource::CustomSymbols);
}

}  // namespace wiremill
