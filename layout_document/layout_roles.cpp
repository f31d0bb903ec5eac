#include "layout_document/layout_roles.h"

#include "layout_document/board_settings.h"
#include "layout_document/delete_operations.h"
#include "layout_document/edit_operations.h"
#include "layout_document/grouping.h"
#include "layout_document/internal_clipboard.h"
#include "layout_document/file_errors.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_file.h"
#include "layout_document/move_selection.h"
#include "layout_document/part_ids.h"
#include "layout_document/selection_list.h"
#include "layout_document/transform_selection.h"
#include "layout_document/view_scope.h"
#include "layout_document/view_transform.h"
#include "layout_document/item_text.h"
#include "layout_document/item_trace.h"
#include "layout_document/program_roles.h"

void AddLayoutDocumentRoles(ProgramRoles& roles) {
    roles.DeleteItem = &DeleteItem;
    roles.CopyItem = &CopyItem;
    roles.ScaleItemsInLayout = &ScaleItemsInLayout;
    roles.GetSelectionScreenRect = &GetSelectionScreenRect;
    roles.GetTextSize = &GetTextSize;
    roles.AddTraceToLayout = [](int32_t recordIndex) { return AddTraceToLayout(TraceRecordAt(recordIndex)); };
    roles.DeleteTrace = &DeleteTrace;
    roles.DeleteCorner = &DeleteCorner;
    roles.DeleteLine = &DeleteLine;
    roles.DeleteCornerIfUnused = &DeleteCornerIfUnused;
    roles.CountSelectedEntries = &CountSelectedEntries;
    roles.CountSelectedTopLevelItems = &CountSelectedTopLevelItems;
    roles.DeleteSelectedItems = &DeleteSelectedItems;
    roles.ClearSelection = &ClearSelection;
    roles.MergeSelectionWithTouchingItems = [](int16_t* silent) { MergeSelectionWithTouchingItems(*silent); };
    roles.UngroupSelectedGroup = &UngroupSelectedGroup;
    roles.RotateSelectionIncludingText = &RotateSelectionIncludingText;
    roles.RotateSelectionExcludingText = &RotateSelectionExcludingText;
    roles.CopySelectionToClipboard = &CopySelectionToClipboard;
    roles.PasteClipboardIntoLayout = &PasteClipboardIntoLayout;
    roles.IsOverlayNameInUse = &IsOverlayNameInUse;
    roles.GetFileErrorMessage = &GetFileErrorMessage;
    roles.ReadLayoutEntryFromFile = [](BinaryFile& file, int32_t* slot, int16_t* kind, int32_t* recordIndex,
                                       int32_t* parent, int32_t* nextMember, int16_t* endOfData) -> int16_t {
        LayoutEntry entry;
        const int16_t code = ReadLayoutEntryFromFile(file, slot, &entry, endOfData);
        *kind = entry.Kind;
        *recordIndex = entry.RecordIndex;
        *parent = entry.Parent;
        *nextMember = entry.NextMember;
        return code;
    };
    roles.WriteLayoutToFile = [](BinaryFile& file, int32_t slot, int16_t kind, int32_t recordIndex, int32_t parent,
                                 int32_t nextMember) -> int16_t {
        LayoutEntry entry;
        entry.Kind = kind;
        entry.RecordIndex = recordIndex;
        entry.Parent = parent;
        entry.NextMember = nextMember;
        return WriteLayoutToFile(file, slot, entry);
    };
    roles.SaveLayoutFile = &SaveLayoutFile;
    roles.GetDocumentPath = [] { return Document().FilePath; };
    roles.ClearDocumentModified = [] { Document().Modified = kFalse; };
    roles.IsSingleGroupSelected = &IsSingleGroupSelected;
    roles.UserOrigin = []() -> gdi::Point& { return Board().UserOrigin; };
}

ProgramRoles WindowlessProgramRoles() {
    ProgramRoles roles;
    AddLayoutDocumentRoles(roles);
    roles.RepaintDirtyRect = [] {};
    roles.RedrawView = [] {};
    roles.SetMainWindowCaption = [](const std::string&) {};
    roles.AddFileToRecentList = [](const std::string&) {};
    roles.UpdateRecentFileMenu = [] {};
    roles.ZoomToPoint = [](float, gdi::Point, int16_t) {};
    roles.SetInfoLineNow = [](const std::string&) {};
    roles.SetBusyCursor = [](int16_t) {};
    roles.ViewUpdate = [](gdi::Rect) {};
    roles.ViewWindowsChanged = [] {};
    roles.CursorPosition = []() -> gdi::Point { return {View().ViewWidth / 2, View().ViewHeight / 2}; };
    roles.ShowPanCursor = [](int16_t) {};
    roles.StatusBarChanged = [](int16_t) {};
    roles.ShowPopupMenu = [](gdi::Point, int16_t) {};
    roles.SideToolbarHandler = [](int16_t) {};
    roles.SetMouseCursorIcon = [](int16_t) {};
    roles.GetToolbarLayer = []() -> int16_t { return Layer::NoneChosen; };
    roles.SaveSnapSettings = [] {};
    roles.PaintSideToolbarCheckBox = [](int16_t) {};
    roles.SaveLayoutCommand = []() -> int16_t { return -1; };
    roles.GetCustomFilesDirectory = []() { return std::string(); };
    roles.GetLibraryComponentsDirectory = []() { return std::string(); };
    roles.GetCustomComponentsDirectory = []() { return std::string(); };
    roles.ShowHelpFile = [](const std::string&, const std::string&) {};
    roles.EnableMainMenus = [](int16_t) {};
    // Without a drawing window the editing tools have no tool bars, dialogs or mouse to ask.
    roles.SetToolbarLayer = [](int16_t) {};
    roles.GetSelectedTraceType = []() -> int16_t { return 0; };
    roles.SelectTraceTypeInList = [](int16_t) {};
    roles.GetToolbarFilledPlaneType = []() -> int16_t { return 1; };
    roles.UpdateSelectedNet = [](int32_t) {};
    roles.ClearNetHighlight = [] {};
    roles.RestorePreviousTool = [] {};
    roles.EditProperties = [](int16_t, int32_t) {};
    roles.CaptureMouse = [](int16_t) {};
    // Without context tool bars: no pad, rotation 1, an empty text, no arc type, no component.
    roles.GetSelectedPadChoice = []() -> int32_t { return 0; };
    roles.GetToolbarRotation = []() -> int16_t { return 1; };
    roles.SetToolbarRotation = [](int16_t) {};
    roles.GetToolbarTextChoices = [](std::string*, int32_t*, int16_t*) {};
    roles.GetToolbarArcChoices = [](int16_t*, int32_t*, int32_t*) {};
    roles.GetChosenComponentFile = []() { return std::string(); };
    roles.RecomputePixelSizeTables = [] {};
    // Without a drawing window: the zoom-dependent sizes and the items' rectangles still follow the
    // view's zoom; nothing to recolour or draw.
    roles.RescaleLayout = RescaleLayoutForView;
    roles.ApplyLayerColors = [] {};
    roles.DrawPlacementImage = [](gdi::HDC, const gdi::Rect&) {};
    // Without a drawing window: no events to dispatch.
    roles.ViewWndMouseDownHandler = [](int16_t, int16_t, gdi::Point) {};
    roles.ViewWndMouseMovingHandler = [](int16_t, int16_t, gdi::Point) {};
    roles.ViewWndMouseUpHandler = [](int16_t, int16_t, gdi::Point) {};
    roles.ViewWndKeyPressHandler = [](int16_t) {};
    roles.ViewWndShortcutKeyHandler = [](int16_t) {};
    roles.ViewWndScrollWheelHandler = [](int16_t, int16_t, gdi::Point, int16_t) {};
    roles.ZoomToFitLayout = [](int16_t) {};
    roles.RefreshSheetTabs = [] {};
    // Without a pad tool bar: no pad tool to give a new pad type to.
    roles.SetPadChoice = [](int32_t) {};
    // Without a window no report can be shown: the netlist check stops at its first problem.
    roles.ShowNetlistReport = [](const std::string&, int16_t, int16_t*) -> int16_t { return -1; };
    // Without a file dialog Save As is always cancelled.
    roles.SaveLayoutAs = []() -> int16_t { return -1; };
    // Without a drawing window: no select tool to double-click with or to nudge the selection.
    roles.SelectDblClickHandler = [](gdi::Point) {};
    roles.NudgeSelection = [](int32_t, int32_t) {};
    // Without a drawing window no run is drawn.
    roles.EndTraceDrawing = [] {};
    roles.ConnectDrawnTraceNodes = [] {};
    // Without a drawing window no picture is made and no dialog shown.
    roles.WriteLayoutToMetaFile = [](int32_t, const std::string& path) -> int32_t { return path.empty() ? 0 : -1; };
    roles.ShowOptionsFrm = [] {};
    // Without the components library there is no temp component list to fill (each program's
    // component module installs its own) and no component manager to show or ask.
    roles.ReadComponentFileIntoTempList = [](const std::string&) -> int16_t { return FileError::NotFound; };
    roles.RotateTempComponent = [](int16_t) {};
    roles.MoveTempComponentTo = [](gdi::Point, gdi::Rect* rect) { *rect = gdi::Rect{}; };
    roles.CopyComponentListToLayout = [] {};
    roles.GetChosenOrientation = []() -> int16_t { return 1; };
    roles.ShowComponentManagerFrm = [] {};
    // The overlay commands live in the program shell, which installs the move back.
    roles.PlaceOverlayAtStoredPosition = [](int32_t, int16_t) {};
    // Without the component folders there are no component names.
    roles.ComponentNames = [](int16_t) -> const std::vector<std::string>& {
        static const std::vector<std::string> kNone;
        return kNone;
    };
    // Without a side tool bar there is no special mode to enter or leave.
    roles.SetSpecialViewWndMode = [](int16_t) {};
    roles.EndSpecialViewWndMode = [] {};
    // Without a context tool bar a component keeps the file's orientation; without a drawing window
    // nothing is dragged.
    roles.GetToolbarComponentOrientation = []() -> int16_t { return 1; };
    roles.DrawDraggedTempComponent = [](gdi::HDC, gdi::Rect) {};
    return roles;
}

void InstallLayoutProgramRoles() {
    SetProgramRoles(WindowlessProgramRoles());
}
