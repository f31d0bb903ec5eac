#include "layout_shell/file_commands.h"

#include <string>

#include "drawing_window/layer_display.h"
#include "drawing_window/view.h"
#include "layout_document/board_settings.h"
#include "layout_document/disk_helpers.h"
#include "layout_document/editor_settings.h"
#include "layout_document/file_errors.h"
#include "layout_document/item_pad.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_table.h"
#include "layout_document/new_layout.h"
#include "layout_document/view_transform.h"
#include "layout_shell/board_properties.h"
#include "layout_shell/interface_gating.h"
#include "layout_shell/layer_toggles.h"
#include "layout_shell/link_commands.h"
#include "layout_shell/main_frm.h"
#include "shell_common/side_toolbar.h"
#include "platform/events.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"

namespace {

constexpr const char* kLayoutExtension = "PCB";

// Every command starts with the select tool (which empties the info line).
void StartCommand() {
    SideToolbarHandler(0);
    platform::DoEvents();
}

// The save question before New or Open: false when the command must end, with the result to return.
bool AskToSave(const char* text, int16_t& result) {
    result = 0;
    if (Document().Modified == kFalse) return true;
    const platform::Answer answer =
        platform::MessageBox(text, "Tracemill", platform::Buttons::YesNoCancel, platform::Icon::Warning);
    platform::DoEvents();
    if (answer == platform::Answer::Cancel) return false;
    if (answer == platform::Answer::Yes) {
        result = SaveLayoutCommand();
        return result == 0;
    }
    return true;
}

platform::FileDialogCall LayoutFileDialog(const std::string& title, const std::string& fileName, bool save) {
    std::string pattern = "*.";
    for (const char* c = kLayoutExtension; *c != '\0'; ++c) pattern += static_cast<char>(*c - 'A' + 'a');
    platform::FileDialogCall call;
    call.title = title;
    call.fileName = fileName;
    call.filter = pattern + "|" + pattern;
    call.defaultExt = pattern;
    call.save = save;
    return call;
}

void RefreshMainWindow() {
    if (MainFrm* frame = MainWindow()) frame->update();
}

void ShowEmptyBoard() {
    ZoomToFitLayout(kTrue);
    RefreshMainWindow();
}

// The view after a new or opened layout: the layer flags, the side tools, the pad colours, zoom to
// fit and the layer check boxes. The silkscreen view keeps its state; a new layout unlocks the planes,
// an opened one keeps what its file said.
void ResetViewAfterLoad(bool newLayout) {
    LayerDisplayFlags& flags = LayerDisplay();
    flags.Top = kTrue;
    flags.Bottom = kTrue;
    flags.Corners = kTrue;
    flags.TopMask = kFalse;
    flags.BottomMask = kFalse;
    flags.InnerPower = kFalse;
    flags.InnerGround = kFalse;
    flags.HidePlanes = kFalse;
    if (newLayout)
        SetPlanesLock(kFalse);
    else
        TakePlanesLockFromBoard();
    EnableSideToolbarTools();
    const EditorSettings& s = Settings();
    SetPadColors(s.RgbTopLayer, s.RgbBottomLayer, s.RgbTopLayer, s.RgbSelected, s.RgbBackground);
    ZoomToFitLayout(kTrue);
    ShowInnerLayerCheckBoxes();
    RefreshMainWindow();
    PaintSideToolbarCheckBoxes();
}

}  // namespace

int16_t NewLayoutFile() {
    StartCommand();
    int16_t result = 0;
    if (!AskToSave("Save file before creating a new one?", result)) return result;
    NewLayout();
    ResetViewAfterLoad(true);
    // The new board's layers, default via and clearances; OK applies them without an undo step, a
    // redraw or the modified flag, so the untouched new layout closes without a question.
    ShowBoardPropertiesDialog();
    return 0;
}

int16_t OpenLayout() {
    StartCommand();
    int16_t result = 0;
    if (!AskToSave("Save file before opening a new one?", result)) return result;
    bool readFailed = false;
    for (;;) {
        const std::string path = platform::ShowFileDialog(LayoutFileDialog("Open PCB", "", false));
        if (path.empty()) {
            // A failed read has left a new untitled layout: show it.
            if (readFailed) ShowEmptyBoard();
            return 0;
        }
        const int16_t code = ReadLayoutFile(path);
        if (code == 0) break;
        ShowFileErrorMessage(code, path);
        readFailed = true;
    }
    ResetViewAfterLoad(false);
    if (LastLayoutReadUndidGroups()) ShowGroupsUndoneNote(Document().FilePath);
    RefreshLinkToSchematic();
    return 0;
}

void OpenRecentLayout(int16_t index) {
    if (index < 1 || index > static_cast<int16_t>(Settings().FileHistory.size())) return;
    StartCommand();
    int16_t result = 0;
    if (!AskToSave("Save file before opening a new one?", result)) return;
    const std::string path = Settings().FileHistory[static_cast<size_t>(index - 1)];
    if (path.empty()) return;
    const int16_t code = ReadLayoutFile(path);
    if (code != 0) {
        ShowFileErrorMessage(code, path);
        ShowEmptyBoard();
        return;
    }
    ResetViewAfterLoad(false);
    if (LastLayoutReadUndidGroups()) ShowGroupsUndoneNote(path);
    RefreshLinkToSchematic();
}

int16_t SaveLayoutAs() {
    StartCommand();
    for (;;) {
        const std::string path =
            platform::ShowFileDialog(LayoutFileDialog("Save PCB As", Document().FilePath, true));
        if (path.empty()) return -1;
        if (DoesFileExist(path) != kFalse) {
            const platform::Answer answer = platform::MessageBox(
                "The file \"" + path + "\" already exists.  Replace existing file?", "Tracemill",
                platform::Buttons::YesNo, platform::Icon::Warning, platform::Answer::No);
            platform::DoEvents();
            if (answer != platform::Answer::Yes) continue;
        }
        const int16_t code = SaveLayoutFile(path);
        if (code == 0) return 0;
        ShowFileErrorMessage(code, path);
        platform::DoEvents();
    }
}
