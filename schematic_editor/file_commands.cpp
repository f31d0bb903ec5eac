/*
 * The schematic program's File commands: new, open, save as, a recent file, page size and the
 * netlist check. Most commands begin with StartCommand; New, Open and the recent file then put the
 * save question through AskToSave when the document is modified. After the schematic changes,
 * RefreshMainWindow brings the tab strip, the fitted view and the strip's drawing up to date.
 * Reads and writes go through ReadSchematicFile and SaveSchematicFile, and their nonzero codes are
 * shown by ShowFileErrorMessage.
 */
#include "schematic_editor/file_commands.h"

#include "layout_document/disk_helpers.h"
#include "layout_document/file_errors.h"
#include "layout_document/program_roles.h"
#include "layout_document/save_command.h"
#include "layout_document/undo.h"
#include "platform/events.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "schematic_document/net_extraction.h"
#include "schematic_document/page_sizes.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/schematic_table.h"
#include "schematic_editor/report_net_error_frm.h"
#include "schematic_editor/settings.h"
#include "schematic_editor/sheet_tabs.h"
#include "schematic_editor/side_toolbar.h"
#include "schematic_editor/view.h"
#include "schematic_editor/sheet_dialogs.h"

namespace wiremill {

namespace {

// Caption of every message box these commands put up.
const char kTitle[] = "Wiremill";

// Shared first step: calls the side tool bar handler with 0, then lets pending events run before
// any dialog opens.
void StartCommand() {
    CallSideToolbarHandler(0);
    platform::DoEvents();
}

// The save question before New or Open: false when the command must end, with the result to return.
bool AskToSave(const char* question, int16_t* result) {
    *result = 0;
    // An unmodified document skips the question, and the command goes on with result 0.
    if (SchematicDocument().Modified == 0) return true;
    const platform::Answer answer =
        platform::MessageBox(question, kTitle, platform::Buttons::YesNoCancel, platform::Icon::Warning);
    // Cancel ends the command with result 0; No goes on without saving.
    if (answer == platform::Answer::Cancel) return false;
    if (answer == platform::Answer::Yes) {
        *result = SaveLayoutCommand();
        // Yes saves through the shared Save command; a nonzero result stops the command and
        // reaches the caller unchanged.
        if (*result != 0) return false;
    }
    return true;
}

// One filter and default extension, *.sch, for both the open and the save dialog; Open passes an
// empty title and file name.
platform::FileDialogCall SchematicFileDialog(const std::string& title, const std::string& fileName, bool save) {
    platform::FileDialogCall call;
    call.title = title;
    call.fileName = fileName;
    call.defaultExt = "*.sch";
    call.filter = "*.sch|*.sch";
    call.save = save;
    return call;
}

// The tab strip follows the bank, the live sheet is fitted into the view and drawn again, and so is
// the strip: its width may not change with the sheets, and then placing it draws nothing.
void RefreshMainWindow() {
    SyncSheetTabsWithBank();
    ArrangeSheetTabsAndHScrollbar();
    CallZoomToFitLayout(-1);
    DrawSheetTabs();
}

}  // namespace

int16_t NewSchematicFile() {
    StartCommand();
    int16_t result = 0;
    // The fresh schematic is made and shown at the current default size before the page size
    // dialog appears.
    if (!AskToSave("Save file before creating a new one?", &result)) return result;
    NewSchematic();
    RefreshMainWindow();
    const int16_t chosen = ShowPageSizeDialog(DefaultPageSize());
    // A cancelled dialog (0) or the same size keeps that first schematic and returns 0.
    if (chosen == 0 || chosen == DefaultPageSize()) return 0;
    // A new size is stored as the default, and the schematic is made again at that size with an
    // empty undo list and Modified reset to 0.
    DefaultPageSize() = chosen;
    SaveDefaultPageSize();
    NewSchematic();
    ClearUndoList();
    RefreshMainWindow();
    PaintSideToolbarCheckBoxes();
    SchematicDocument().Modified = 0;
    return 0;
}

int16_t OpenSchematic() {
    StartCommand();
    int16_t result = 0;
    if (!AskToSave("Save file before opening a new one?", &result)) return result;
    bool failed = false;
    // Each failed read shows its error and opens the dialog again; a cancel returns 0 and
    // refreshes the window only when a read has failed.
    for (;;) {
        const std::string path = platform::ShowFileDialog(SchematicFileDialog("", "", false));
        if (path.empty()) {
            if (failed) RefreshMainWindow();
            return 0;
        }
        const int16_t code = ReadSchematicFile(path);
        if (code == 0) break;
        ShowFileErrorMessage(code, path);
        failed = true;
    }
    RefreshMainWindow();
    PaintSideToolbarCheckBoxes();
    // After a good read, a note is shown if that read undid groups.
    if (LastSchematicReadUndidGroups()) ShowGroupsUndoneNote(SchematicDocument().FilePath);
    return 0;
}

int16_t SaveSchematicAs() {
    StartCommand();
    // A cancel returns -1. An existing file asks to be replaced, with No as the default, and any
    // answer but Yes reopens the dialog; a failed save shows its error and the dialog comes back.
    for (;;) {
        const std::string path = platform::ShowFileDialog(
            SchematicFileDialog("Save Schematic As", SchematicDocument().FilePath, true));
        if (path.empty()) return -1;
        if (DoesFileExist(path) != 0) {
            const platform::Answer answer = platform::MessageBox(
                "The file \"" + path + "\" already exists.  Replace existing file?", kTitle, platform::Buttons::YesNo,
                platform::Icon::Warning, platform::Answer::No);
            if (answer != platform::Answer::Yes) continue;
        }
        const int16_t code = SaveSchematicFile(path);
        if (code == 0) return 0;
        ShowFileErrorMessage(code, path);
        platform::DoEvents();
    }
}

void OpenRecentSchematic(const std::string& path) {
    StartCommand();
    int16_t result = 0;
    if (!AskToSave("Save file before opening a new one?", &result)) return;
    // The save question comes before the path is checked, so an empty path can still save and then
    // do nothing.
    if (path.empty()) return;
    const int16_t code = ReadSchematicFile(path);
    if (code != 0) ShowFileErrorMessage(code, path);
    // The window is refreshed even after a failed read; the check boxes and the groups note follow
    // only a good one.
    RefreshMainWindow();
    if (code == 0) PaintSideToolbarCheckBoxes();
    if (code == 0 && LastSchematicReadUndidGroups()) ShowGroupsUndoneNote(path);
}

// No save question here; a cancelled dialog (0) changes nothing, while any chosen size, even the
// current one, clears the undo list and resizes the page perimeter.
void ChangePageSize() {
    const int16_t chosen = ShowPageSizeDialog(DefaultPageSize());
    if (chosen == 0) return;
    DefaultPageSize() = chosen;
    SaveDefaultPageSize();
    ClearUndoList();
    int32_t width = 0;
    int32_t height = 0;
    GetPageSize(chosen, &width, &height);
    ResizePagePerimeter(width, height);
    CallZoomToFitLayout(-1);
}

void CheckSchematicForNetlistErrors() {
    CallSideToolbarHandler(0);
    // The busy cursor is shown for the duration of the netlist extraction.
    SetBusyCursor(-1);
    ExtractNetlist(true, true, true);
    SetBusyCursor(0);
}

void AddFileCommandRoles(ProgramRoles& roles) {
    roles.SaveLayoutAs = &SaveSchematicAs;
    roles.ShowNetlistReport = &ShowNetlistReport;
}

}  // namespace wiremill
