/*
 * Starts and stops the layout program. StartLayoutProgram installs the roles table from
 * ShellProgramRoles before it makes the main form. The form's load event then runs InitApplication
 * in a fixed order: settings, then view, tools, tables, tool bars and custom files, then a new
 * layout, the command-line file and the status bar, and last the welcome timer. The only state
 * shared here is the file-local timer id and the shut-down flag. The timer's Timer event and
 * ShutdownApplication both clear the id, and the flag lets ShutdownApplication free and save only
 * once per run.
 */
#include "layout_shell/startup.h"
#include "shell_common/program_start.h"

#include "drawing_window/drawing_window_roles.h"
#include "drawing_window/editing_tools.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/layer_colors.h"
#include "drawing_window/layer_display.h"
#include "drawing_window/repaint.h"
#include "drawing_window/scroll_wheel.h"
#include "drawing_window/status_bar.h"
#include "drawing_window/tool_services.h"
#include "drawing_window/view.h"
#include "drawing_window/view_events.h"
#include "layout_document/document_tables.h"
#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/file_errors.h"
#include "layout_document/geometry.h"
#include "layout_document/internal_clipboard.h"
#include "layout_document/item_arc.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_corner.h"
#include "layout_document/item_group.h"
#include "layout_document/item_line.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_plane.h"
#include "layout_document/item_rect.h"
#include "layout_document/item_text.h"
#include "layout_document/item_trace.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_roles.h"
#include "layout_document/layout_table.h"
#include "layout_document/legacy_footprints.h"
#include "layout_document/legacy_pad_types.h"
#include "layout_document/linked_netlist.h"
#include "layout_document/net_highlight.h"
#include "layout_document/new_layout.h"
#include "layout_document/program_roles.h"
#include "layout_document/trace_widths.h"
#include "layout_document/undo.h"
#include "layout_document/units.h"
#include "layout_document/view_transform.h"
#include "components/component_files.h"
#include "components/component_manager.h"
#include "components/component_roles.h"
#include "components/new_pad.h"
#include "components/pad_manager.h"
#include "shell_common/component_menu.h"
#include "components/dialogs/component_manager_frm.h"
#include "components/pad_library.h"
#include "drawing_window/tool_pad_info.h"
#include "drawing_window/tool_place.h"
#include "shell_common/component_lists.h"
#include "shell_common/context_toolbars.h"
#include "shell_common/dialog_memory.h"
#include "shell_common/edit_commands.h"
#include "layout_shell/layout_edit_menu.h"
#include "layout_shell/export_roles.h"
#include "shell_common/overlay_menu.h"
#include "layout_shell/file_commands.h"
#include "shell_common/folders.h"
#include "shell_common/help.h"
#include "layout_shell/interface_gating.h"
#include "layout_shell/layer_toggles.h"
#include "layout_shell/link_commands.h"
#include "layout_shell/main_frm.h"
#include "layout_shell/net_highlight.h"
#include "shell_common/origin_dialogs.h"
#include "shell_common/settings.h"
#include "shell_common/settings_problems.h"
#include "layout_shell/layout_settings.h"
#include "shell_common/side_toolbar.h"
#include "shell_common/properties.h"
#include "shell_common/toolbar_choices.h"
#include "platform/app_identity.h"
#include "layout_shell/options_dialog.h"
#include "shell_common/small_notes.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/timers.h"

namespace {

// The wait in milliseconds between the end of InitApplication and the welcome messages.
constexpr int32_t kWelcomeDelayMs = 500;

// The running welcome timer's id, or 0 when none runs; ShutdownApplication stops the timer only
// while this is nonzero.
int32_t g_welcomeMsgTimer = 0;
// The first ShutdownApplication sets this so that later calls return at once; InitApplication
// clears it again.
bool g_shutDown = false;

// The command-line file: read it, or fall back to a new layout and say why.
void OpenCommandLineFile(const std::string& path) {
    // A nonzero code is a failed read: the program starts a new layout instead and shows the
    // message for that code and path. A good read that had to undo groups shows its own note
    // instead.
    const int16_t code = ReadLayoutFile(path);
    if (code != 0) {
        NewLayout();
        ShowFileErrorMessage(code, path);
    } else if (LastLayoutReadUndidGroups()) {
        ShowGroupsUndoneNote(path);
    }
    // This runs after a good read and after the fallback NewLayout alike.
    TakePlanesLockFromBoard();
}

void StartWelcomeTimer() {
    // The id is kept so that WelcomeMsgTimer can report it and ShutdownApplication can stop the
    // timer if it has not fired yet.
    g_welcomeMsgTimer = platform::StartTimer(kWelcomeDelayMs, false, WelcomeMsgTimerTimer);
}

// The eleven context tool bars on the main window, the tool choices and the select tool with bar 1.
void BuildToolbars() {
    // With no main window no tool bar is built; CreateContextToolbars runs on the client area
    // before any of the Build calls.
    MainFrm* frame = MainWindow();
    if (frame == nullptr) return;
    CreateContextToolbars(frame->Client());
    BuildSelectToolbar();
    BuildCommonToolbar();
    BuildPadToolbar();
    BuildComponentToolbar();
    BuildTraceToolbar();
    BuildRectangleToolbar();
    BuildFilledPlaneToolbar();
    BuildTextToolbar();
    BuildArcToolbar();
    BuildTraceCornerToolbar();
    BuildNetToolbar();
    SetToolbarCommand("ComponentManager", ShowComponentManagerCommand);
    SetToolbarCommand("Options", ShowViewOptions);
    SetToolbarCommand("OpenFile", [] { OpenLayout(); });
    SetToolbarCommand("SaveFile", [] { SaveLayoutCommand(); });
    SetToolbarCommand("Undo", UndoLastEdit);
    SetToolbarCommand("MoveToTopLayer", SendSelectionToTopLayer);
    SetToolbarCommand("MoveToBottomLayer", SendSelectionToBottomLayer);
    SetToolbarCommand("RotateSelection90", RotateSelectionExcludingTextCommand);
    SetToolbarCommand("RotateSelectionAndText90", RotateSelectionIncludingTextCommand);
    SetToolbarCommand("NetlistFirst", SelectFirstNet);
    SetToolbarCommand("NetlistPrev", SelectPreviousNet);
    SetToolbarCommand("NetlistNext", SelectNextNet);
    SetToolbarCommand("NetlistLast", SelectLastNet);
    // The library's round through-hole pad of 56 mils on the 35-mil drill.
    InitToolbarChoices(LookupPadLibraryIdx(PadShape::Round, 56, 56, 350, Layer::AllCopper));
    // Bar 1 matches the Editor().CurrentToolbar value that InitApplication sets just before it
    // calls BuildToolbars.
    ShowToolbarForTool(1, ToolType::Select);
}

}  // namespace

ProgramRoles ShellProgramRoles() {
    // Starts from the document's and the drawing window's roles and then adds the shell's. Each
    // role is a plain assignment, so a later step that sets the same role replaces the earlier
    // one.
    ProgramRoles roles;
    AddLayoutDocumentRoles(roles);
    AddDrawingWindowRoles(roles);
    roles.SetMainWindowCaption = SetMainWindowCaption;
    roles.RefreshSheetTabs = [] {};  // the layout program has no sheet tabs
    roles.AddFileToRecentList = AddFileToRecentList;
    roles.UpdateRecentFileMenu = UpdateRecentFileMenu;
    roles.SetBusyCursor = ShowBusyCursor;
    roles.ShowPopupMenu = ShowPopupMenu;
    roles.SideToolbarHandler = SideToolbarHandler;
    roles.SetMouseCursorIcon = SetMouseCursorIcon;
    roles.GetToolbarLayer = GetToolbarLayer;
    roles.SaveSnapSettings = SaveSnapSettings;
    roles.PaintSideToolbarCheckBox = PaintSideToolbarCheckBox;
    roles.SaveLayoutCommand = SaveLayoutCommand;
    roles.SaveLayoutAs = SaveLayoutAs;
    roles.GetCustomFilesDirectory = GetCustomFilesDirectory;
    roles.GetLibraryComponentsDirectory = GetLibraryComponentsDirectory;
    roles.GetCustomComponentsDirectory = GetCustomComponentsDirectory;
    roles.ShowHelpFile = ShowHelpFile;
    roles.EnableMainMenus = EnableMainMenus;
    roles.EditProperties = EditItemProperties;
    // The editing tools' choices on the context tool bars.
    roles.SetToolbarLayer = [](int16_t layer) { SetToolbarLayer(Editor().CurrentToolbar, layer); };
    roles.GetSelectedTraceType = GetSelectedTraceType;
    roles.SelectTraceTypeInList = SelectTraceTypeInList;
    roles.GetToolbarFilledPlaneType = GetToolbarFilledPlaneType;
    roles.RestorePreviousTool = RestorePreviousTool;
    roles.UpdateSelectedNet = UpdateSelectedNet;
    // The select tool repaints what it changed itself.
    roles.ClearNetHighlight = [] { ClearNetHighlight(kFalse, kFalse); };
    AddComponentRoles(roles);
    AddComponentManagerRoles(roles);
    AddExportRoles(roles);
    AddComponentMenuRoles(roles);
    roles.ShowOptionsFrm = ShowLayoutOptionsFrm;
    // The layout program runs no netlist check of its own schematic.
    roles.ShowNetlistReport = [](const std::string&, int16_t, int16_t*) -> int16_t { return -1; };
    roles.PlaceOverlayAtStoredPosition = PlaceOverlayAtStoredPosition;
    // Its component files, temp list and name lists; the set-origin mode of its side tool bar.
    AddComponentFileRoles(roles);
    roles.SetSpecialViewWndMode = SetSpecialViewWndMode;
    roles.EndSpecialViewWndMode = EndSpecialViewWndMode;
    return roles;
}

void InstallShellProgramRoles() {
    SetProgramRoles(ShellProgramRoles());
}

std::unique_ptr<MainFrm> StartLayoutProgram(const std::string& commandLinePath) {
    platform::IgnoreFileSizeLimitSignal();  // a size limit fails a write, never ends the program
    ShowSettingsProblemsInABox();  // a settings file that cannot be used is told, once
    InstallShellProgramRoles();
    auto frame = std::make_unique<MainFrm>();
    frame->Load(commandLinePath);
    return frame;
}

void InitApplication(const std::string& commandLinePath) {
    // Cleared so that the ShutdownApplication that follows this start-up does its work.
    g_shutDown = false;
    if (MainFrm* frame = MainWindow()) frame->CentreOnScreen();
    // Settings come first because InitView and SetSnapSpacing below read the background colour and
    // the snap settings from Settings().
    LoadSettings();
    ForgetToldCustomFilesDirectory();
    NetHighlight().HighlightedNet = 0;
    InitView(Settings().RgbBackground);
    InitViewEventHandlers();
    InstallEditingTools();
    BuildLegacyPadTypes();
    BuildPadLibrary();

    InitLayoutDocumentTables();
    InitScrollWheel();
    HookScrollWheel();
    InitComponentLists();
    ResetComponentManagerState();
    ResetNewPadDialogValues();
    ResetPadManagerState();

    InstallPlaceToolHandlers();
    InstallPadInfoToolHandlers();
    InstallHighlightNetToolHandlers();
    ApplyLayerColors();
    RecolorSideToolbarImage();
    SetZoom(0.1f, kFalse);
    View().PreviousZoom = 0;  // Zoom Previous has nothing to return to

    // These are start-up defaults: the origin at the top-left and tool bar 1 as current, which
    // BuildToolbars then shows with the select tool.
    Board().UserOrigin = {0, 0};
    Editor().CurrentToolbar = 1;
    Choices().Layer = 10;
    InitDialogMemory();
    ResetFindPosition();
    ResetLastOriginShift();
    // Cleared before MigrateCustomFiles, so the welcome test on the last line depends only on this
    // run's steps.
    Editor().FilesMigrated = kFalse;
    BuildToolbars();
    InitExportDialogMemory();
    // Custom files are migrated before the custom pads file, the component name lists and the
    // favourites file are read.
    MigrateCustomFiles();
    ReadCustomPadsFile();
    ReadLibraryComponentNames();
    ReadCustomComponentNames();
    ReadFavoriteComponentsFile();

    // A new layout is made first so that a document always exists; a failed command-line read
    // makes another one.
    NewLayout();
    UpdateRecentFileMenu();
    if (!commandLinePath.empty()) OpenCommandLineFile(commandLinePath);
    // Runs after the command-line file, so it works on the document that was actually opened.
    RefreshLinkToSchematic();

    InitStatusBar();
    SetSnapSpacing(Settings().SnapSpacing, Settings().SnapToGrid);
    Editor().UIIdle = kTrue;
    EnableSideToolbarTools();
    ShowInnerLayerCheckBoxes();

    // The welcome messages are due when the welcome note has not been marked "DontShowAgain", or
    // when this start-up migrated files.
    if (GetDontShowAgain("WelcomeDlg") == kFalse || Editor().FilesMigrated != kFalse) StartWelcomeTimer();
}

int32_t WelcomeMsgTimer() {
    return g_welcomeMsgTimer;
}

void WelcomeMsgTimerTimer() {
    // The timer fires once.
    g_welcomeMsgTimer = 0;
    // The id is already 0 while the messages show, so a shutdown during them does not try to stop
    // a timer that has ended.
    ShowWelcomeMessages(ShowWelcomeFrm);
}

bool QueryUnload() {
    return AskToSaveBeforeClosing(Document().Modified);
}

void ShutdownApplication() {
    // Repeat calls return here, so the brushes and pens are deleted only once and the history is
    // saved only once.
    if (g_shutDown) return;
    g_shutDown = true;
    UnhookScrollWheel();
    // A welcome timer that has not fired yet is stopped before the drawing objects are freed.
    if (g_welcomeMsgTimer != 0) {
        platform::StopTimer(g_welcomeMsgTimer);
        g_welcomeMsgTimer = 0;
    }
    DeletePadBrushes();
    DeleteCornerBrushes();
    DeleteTracePens();
    // Only the recent-files list is saved at exit; the other setting groups are saved by their own
    // writers whenever they change.
    SaveFileHistory();
}
