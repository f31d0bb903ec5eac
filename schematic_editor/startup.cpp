/*
 * Starts and stops the schematic editor. SchematicShellProgramRoles fills the shared ProgramRoles
 * table with this program's functions so shared modules can call back into it, and
 * StartSchematicProgram installs that table before the main frame is made and loaded.
 * InitApplication then runs start-up in a fixed order: settings, view, tables and item modules,
 * images, tool bars and tool availability, component names, a new or command-line schematic, the
 * status bar, and last the idle flag and a delayed welcome note. ShutdownApplication runs once,
 * unhooking the wheel, stopping a pending welcome timer and saving the file history.
 */
#include "schematic_editor/startup.h"
#include "schematic_editor/small_dialogs.h"
#include "schematic_editor/edit_commands.h"
#include "schematic_editor/menu_commands.h"

#include <QApplication>
#include <QMenu>

#include "drawing_window/editing_tools.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/drawing_window_roles.h"
#include "drawing_window/repaint.h"
#include "drawing_window/scroll_wheel.h"
#include "drawing_window/status_bar.h"
#include "drawing_window/view.h"
#include "drawing_window/view_events.h"
#include "layout_document/editor_settings.h"
#include "layout_document/file_errors.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/layout_roles.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"
#include "shell_common/component_lists.h"
#include "shell_common/folders.h"
#include "shell_common/component_menu.h"
#include "shell_common/context_toolbars.h"
#include "shell_common/help.h"
#include "shell_common/main_form.h"
#include "shell_common/settings.h"
#include "shell_common/settings_problems.h"
#include "shell_common/side_toolbar.h"
#include "shell_common/program_start.h"
#include "shell_common/toolbar_choices.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/timers.h"
#include "schematic_document/component_files.h"
#include "schematic_document/item_arc.h"
#include "schematic_document/item_corner.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_line.h"
#include "schematic_document/item_page_border.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/item_rect.h"
#include "schematic_document/item_text.h"
#include "schematic_document/item_wire.h"
#include "schematic_document/netlist_tables.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/schematic_roles.h"
#include "layout_document/save_command.h"
#include "schematic_editor/file_commands.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_editor/component_manager_frm.h"
#include "schematic_editor/context_toolbars.h"
#include "schematic_editor/image_export.h"
#include "schematic_editor/options_dialog.h"
#include "shell_common/context_toolbars.h"
#include "shell_common/options_form_parts.h"
#include "schematic_editor/main_frm.h"
#include "schematic_editor/settings.h"
#include "schematic_editor/sheet_tabs.h"
#include "schematic_editor/side_toolbar.h"
#include "schematic_editor/status_bar.h"
#include "schematic_editor/view.h"
#include "schematic_editor/view_dispatch.h"

namespace wiremill {

namespace {

// Half a second between the end of InitApplication and the welcome note.
constexpr int32_t kWelcomeDelayMs = 500;

// Id of the pending welcome timer, 0 when none; cleared when it fires or at shutdown.
int32_t g_welcomeMsgTimer = 0;
// Guards ShutdownApplication against a second run; each InitApplication clears it.
bool g_shutDown = false;

void OpenCommandLineFile(const std::string& path) {
    const int16_t code = ReadSchematicFile(path);
    // A failed read is answered with NewSchematic and then the error message for that code and
    // path; a read that had to undo groups gets a note instead.
    if (code != 0) {
        NewSchematic();
        ShowFileErrorMessage(code, path);
    } else if (LastSchematicReadUndidGroups()) {
        ShowGroupsUndoneNote(path);
    }
}

// Called once from InitApplication, after the layout table and the sheet bank are set up.
void InitItemModules() {
    InitBoardEdges();
    InitPads();
    InitTraces();
    InitCorners();
    InitTexts();
    InitRects();
    InitLines();
    InitArcs();
}

}  // namespace

ProgramRoles SchematicShellProgramRoles() {
    // Starts from the roles of a program without windows and adds the drawing window's, the
    // document's and the editor's; the single assignments after them replace anything those calls
    // set.
    ProgramRoles roles = WindowlessProgramRoles();
    AddDrawingWindowRoles(roles);
    AddSchematicDocumentRoles(roles);
    AddSchematicEditorRoles(roles);
    roles.RepaintDirtyRect = RepaintDirtyRect;
    roles.RedrawView = RedrawView;
    roles.RescaleLayout = RescaleLayout;
    // The zoom-dependent sizes after a borrowed zoom (the component manager's preview): the page edge
    // handles and the wire corner markers.
    roles.RecomputePixelSizeTables = [] {
        UpdateEdgeHandleSize();
        UpdateCornerMarkerSize();
    };
    roles.ZoomToFitLayout = ZoomToFitLayout;
    roles.RefreshSheetTabs = RefreshSheetTabs;
    roles.ApplyLayerColors = ApplyDrawingColors;
    roles.SetMainWindowCaption = ::SetMainWindowCaption;
    roles.AddFileToRecentList = AddFileToRecentList;
    roles.UpdateRecentFileMenu = UpdateRecentFileMenu;
    roles.SetBusyCursor = ShowBusyCursor;
    roles.ShowPopupMenu = ShowPopupMenu;
    roles.SideToolbarHandler = SideToolbarHandler;
    roles.SetMouseCursorIcon = SetMouseCursorIcon;
    roles.RestorePreviousTool = RestorePreviousTool;
    roles.SaveSnapSettings = SaveSnapSettings;
    roles.PaintSideToolbarCheckBox = PaintSideToolbarCheckBox;
    roles.SaveLayoutCommand = SaveLayoutCommand;
    AddFileCommandRoles(roles);
    roles.GetCustomFilesDirectory = GetCustomFilesDirectory;
    roles.GetLibraryComponentsDirectory = GetLibraryComponentsDirectory;
    roles.GetCustomComponentsDirectory = GetCustomComponentsDirectory;
    roles.ShowHelpFile = ShowHelpFile;
    roles.EnableMainMenus = EnableMainMenus;
    roles.GetChosenComponentFile = GetChosenComponentFile;
    roles.GetToolbarRotation = GetToolbarRotation;
    // Callers pass only a rotation; the lambda adds the bar shown now, so the rotation is stored
    // for that bar.
    roles.SetToolbarRotation = [](int16_t rotation) { SetToolbarRotation(Editor().CurrentToolbar, rotation); };
    roles.GetToolbarTextChoices = GetToolbarTextChoices;
    // Only the arc type and radius come from the tool bar; the width is set to 0.
    roles.GetToolbarArcChoices = [](int16_t* arcType, int32_t* radius, int32_t* width) {
        *arcType = GetToolbarArcType();
        *radius = GetArcRadiusFromToolbar();
        *width = 0;
    };
    // The sheet's picture for the shared metafile commands, and the options dialog.
    roles.WriteLayoutToMetaFile = WriteLayoutToMetaFile;
    roles.ShowOptionsFrm = ShowOptionsFrm;
    roles.GetChosenOrientation = GetChosenOrientation;
    roles.ShowComponentManagerFrm = ShowComponentManagerFrm;
    roles.SetSpecialViewWndMode = SetSpecialViewWndMode;
    roles.EndSpecialViewWndMode = EndSpecialViewWndMode;
    return roles;
}

void InstallSchematicShellProgramRoles() {
    // Must run before shared code calls any role; StartSchematicProgram does it before the main
    // frame exists.
    SetProgramRoles(SchematicShellProgramRoles());
}

// The caller owns the returned frame; Load receives the command-line path.
std::unique_ptr<MainFrm> StartSchematicProgram(const std::string& commandLinePath) {
    platform::IgnoreFileSizeLimitSignal();  // a size limit fails a write, never ends the program
    ShowSettingsProblemsInABox();  // a settings file that cannot be used is told, once
    InstallSchematicShellProgramRoles();
    auto frame = std::make_unique<MainFrm>();
    frame->Load(commandLinePath);
    return frame;
}

void InitApplication(const std::string& commandLinePath) {
    // Cleared so that, after a new start, shutdown can run again.
    g_shutDown = false;
    if (MainFormBase* frame = MainForm()) frame->CentreOnScreen();
    // Settings come first: the background colour and the snap values below read them.
    LoadSettings();
    ForgetToldCustomFilesDirectory();
    InitSheetTabs();
    InitView(Settings().RgbBackground);
    InitViewEventHandlers();
    // Starts with no tool handlers and installs the zoom ones.
    RemoveAllToolHandlers();
    InstallZoomToolHandlers();
    InitLayoutTable();
    InitSheetBank();
    InitItemModules();
    InitSelection();
    InitUndoList();
    InitComponentLists();
    InitGroups();
    InitNetList();
    InitScrollWheel();
    HookScrollWheel();
    ApplyDrawingColors();
    // Gives the snap box image's off row the desktop's button face.
    RecolorSideToolbarImage();
    RecolorSheetTabsImage();
    SetZoom(0.1f, kFalse);

    View().PreviousZoom = 0;
    // The user origin always starts at (0, 0); no setting is read for it.
    UserOrigin() = {0, 0};
    // Cleared before MigrateCustomFiles, which may set it; when set, the welcome note is shown
    // even if it was turned off.
    Editor().FilesMigrated = kFalse;
    // Bar 1 is the select tool's bar.
    Editor().CurrentToolbar = 1;
    // The tool bars go into the main frame's client area, and the five tool bar commands are
    // wired, before any tool is shown.
    if (MainFrm* frame = MainWindow()) BuildSchematicToolbars(frame->Client());
    SetToolbarCommand("Options", ShowViewOptions);
    SetToolbarCommand("ComponentManager", ShowComponentManagerCommand);
    SetToolbarCommand("OpenFile", FileOpenCommand);
    SetToolbarCommand("SaveFile", FileSaveCommand);
    SetToolbarCommand("Undo", UndoLastEdit);
    ResetComponentManagerState();
    // Resets the context bars' choices to their defaults.
    ToolbarChoices() = SchematicToolbarChoices{};
    // The condition names each of the twelve tools, so every button is enabled.
    for (int16_t tool = 0; tool < kSchematicToolCount; ++tool)
        SetSchematicToolAvailable(tool, tool == SchematicTool::Select || tool == SchematicTool::Zoom ||
                                            tool == SchematicTool::PlaceComponent || tool == SchematicTool::PlaceSymbol ||
                                            tool == SchematicTool::Wire || tool == SchematicTool::Disconnect ||
                                            tool == SchematicTool::WireCorner || tool == SchematicTool::Rectangle ||
                                            tool == SchematicTool::Line || tool == SchematicTool::Arc ||
                                            tool == SchematicTool::Pin || tool == SchematicTool::Text);
    // Shows bar 1 for the select tool, whose button CreateSideToolbar leaves pressed.
    ShowToolbarForTool(1, SchematicTool::Select);
    // Migration runs before the name lists are read, so the lists include migrated files.
    MigrateCustomFiles();
    // The component bar, the symbol bar and the manager list these.
    ReadLibraryComponentNames();
    ReadCustomComponentNames();
    ReadLibrarySymbolNames();
    ReadCustomSymbolNames();
    ReadFavoriteComponentsFile();

    // A new schematic exists before the command-line file is tried; a failed read makes another.
    NewSchematic();
    UpdateRecentFileMenu();
    if (!commandLinePath.empty()) OpenCommandLineFile(commandLinePath);
    // The sheet tabs are synced whichever way the file step went.
    SyncSheetTabsWithBank();

    InitStatusBar();
    SetSnapSpacing(Settings().SnapSpacing, Settings().SnapToGrid);
    // Set last: ToggleSnapCheckBox ignores clicks until here.
    Editor().UIIdle = kTrue;

    // The timer starts unless the welcome note was turned off, or after any migration; it fires
    // once after 500 ms.
    if (GetDontShowAgain("WelcomeDlg") == kFalse || Editor().FilesMigrated != kFalse)
        g_welcomeMsgTimer = platform::StartTimer(kWelcomeDelayMs, false, WelcomeMsgTimerTimer);
}

void EnableMainMenus(int16_t enabled) {
    if (MainFormBase* frame = MainForm()) {
        for (const char* name : {"FileMnu", "EditMnu", "ViewMnu", "SheetMnu", "ComponentMnu", "HelpMnu", "PopupMnu"}) {
            if (QMenu* menu = frame->Menu(name)) {
                // Each menu and its menu bar entry are switched together; a name the frame lacks
                // is skipped.
                menu->setEnabled(enabled != 0);
                menu->menuAction()->setEnabled(enabled != 0);
            }
        }
    }
    // UIIdle follows the same flag, so the snap box ignores clicks while the menus are off.
    Editor().UIIdle = enabled;
}

int32_t WelcomeMsgTimer() {
    return g_welcomeMsgTimer;
}

void WelcomeMsgTimerTimer() {
    // The timer fires once.
    g_welcomeMsgTimer = 0;
    // The id is cleared first, so ShutdownApplication never stops a timer that has already fired.
    ShowWelcomeMessages(ShowWelcomeNote);
}

void ShowWelcomeNote() {
    ShowWelcomeFrm();
}

bool QueryUnload() {
    // Passes the document's modified flag to AskToSaveBeforeClosing and returns its answer.
    return AskToSaveBeforeClosing(SchematicDocument().Modified);
}

void ShutdownApplication() {
    // Runs once however often it is called, until InitApplication clears the guard.
    if (g_shutDown) return;
    g_shutDown = true;
    UnhookScrollWheel();
    // A welcome note still waiting is cancelled.
    if (g_welcomeMsgTimer != 0) {
        platform::StopTimer(g_welcomeMsgTimer);
        g_welcomeMsgTimer = 0;
    }
    SaveFileHistory();
}

}  // namespace wiremill
