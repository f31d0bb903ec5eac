/*
 * Keeps one process-wide table of procedure pointers through which the layout document calls code
 * it does not hold itself. SetProgramRoles copies a whole table in and Roles reads it back. Each
 * Call function fetches one pointer through Role at the moment of the call and passes its
 * arguments and result through. A few Call functions first preset their output parameters, so a
 * role that leaves an output alone still returns a known value. CountNullRoles counts the pointers
 * a table leaves empty, so the installer can check a table before or after installing it.
 */
#include "layout_document/program_roles.h"

#include <cassert>
#include <cstring>

namespace {

// The table every Call function reads; SetProgramRoles replaces it as a whole.
ProgramRoles g_roles;

// The role, stopping a debug build where the program left it out.
template <typename F>
F Role(F role) {
    // assert is compiled out when NDEBUG is defined, and then the pointer is returned without any
    // check.
    assert(role != nullptr && "a program role is called that the running program did not install");
    return role;
}

}  // namespace

// Returns a reference to the live table, so a later SetProgramRoles shows through it.
const ProgramRoles& Roles() {
    return g_roles;
}

void SetProgramRoles(const ProgramRoles& roles) {
    // Copies every pointer at once; roles left null in the argument become null here too,
    // replacing earlier ones.
    g_roles = roles;
}

int32_t CountNullRoles(const ProgramRoles& roles) {
    // Every field is a procedure pointer, so the table is read as a row of them; a role added later
    // is counted without a list to keep.
    static_assert(sizeof(ProgramRoles) % sizeof(void (*)()) == 0);
    // For example, a table of 90 pointers of 8 bytes each is 720 bytes, which reads as 90 slots.
    constexpr size_t kCount = sizeof(ProgramRoles) / sizeof(void (*)());
    void (*slots[kCount])();
    // memcpy reads the bytes as pointers without accessing the struct through an unrelated pointer
    // type.
    std::memcpy(slots, &roles, sizeof(ProgramRoles));
    int32_t nulls = 0;
    for (auto* slot : slots)
        if (slot == nullptr) ++nulls;
    return nulls;
}

void CallDeleteItem(int16_t kind, int32_t recordIndex) {
    // This and every Call function below read the current table at call time, so each uses the
    // role installed most recently.
    Role(g_roles.DeleteItem)(kind, recordIndex);
}

int32_t CallCopyItem(int16_t kind, int32_t recordIndex) {
    // Returns the role's int32 result as it comes.
    return Role(g_roles.CopyItem)(kind, recordIndex);
}

void CallRepaintDirtyRect() {
    Role(g_roles.RepaintDirtyRect)();
}

void CallRedrawView() {
    Role(g_roles.RedrawView)();
}

void CallScaleItemsInLayout() {
    Role(g_roles.ScaleItemsInLayout)();
}

void CallSetMainWindowCaption(const std::string& path) {
    Role(g_roles.SetMainWindowCaption)(path);
}

void CallAddFileToRecentList(const std::string& path) {
    Role(g_roles.AddFileToRecentList)(path);
}

void CallUpdateRecentFileMenu() {
    Role(g_roles.UpdateRecentFileMenu)();
}

void CallZoomToPoint(float zoom, gdi::Point mils, int16_t repaint) {
    Role(g_roles.ZoomToPoint)(zoom, mils, repaint);
}

void CallSetInfoLineNow(const std::string& text) {
    Role(g_roles.SetInfoLineNow)(text);
}

void CallSetBusyCursor(int16_t busy) {
    Role(g_roles.SetBusyCursor)(busy);
}

void CallViewUpdate(gdi::Rect windowRect) {
    Role(g_roles.ViewUpdate)(windowRect);
}

void CallViewWindowsChanged() {
    Role(g_roles.ViewWindowsChanged)();
}

gdi::Point CallCursorPosition() {
    // The role's point comes back by value.
    return Role(g_roles.CursorPosition)();
}

void CallShowPanCursor(int16_t panning) {
    Role(g_roles.ShowPanCursor)(panning);
}

void CallStatusBarChanged(int16_t repaintNow) {
    Role(g_roles.StatusBarChanged)(repaintNow);
}

void CallShowPopupMenu(gdi::Point windowPoint, int16_t innerPlaneItems) {
    Role(g_roles.ShowPopupMenu)(windowPoint, innerPlaneItems);
}

void CallSideToolbarHandler(int16_t tool) {
    Role(g_roles.SideToolbarHandler)(tool);
}

void CallSetMouseCursorIcon(int16_t tool) {
    Role(g_roles.SetMouseCursorIcon)(tool);
}

int16_t CallGetToolbarLayer() {
    return Role(g_roles.GetToolbarLayer)();
}

void CallSaveSnapSettings() {
    Role(g_roles.SaveSnapSettings)();
}

void CallPaintSideToolbarCheckBox(int16_t box) {
    Role(g_roles.PaintSideToolbarCheckBox)(box);
}

int16_t CallSaveLayoutCommand() {
    return Role(g_roles.SaveLayoutCommand)();
}

void CallGetSelectionScreenRect(gdi::Rect* rect) {
    Role(g_roles.GetSelectionScreenRect)(rect);
}
// Each directory getter returns the string the role builds.
std::string CallGetCustomFilesDirectory() {
    return Role(g_roles.GetCustomFilesDirectory)();
}
std::string CallGetLibraryComponentsDirectory() {
    return Role(g_roles.GetLibraryComponentsDirectory)();
}
std::string CallGetCustomComponentsDirectory() {
    return Role(g_roles.GetCustomComponentsDirectory)();
}
void CallShowHelpFile(const std::string& helpFile, const std::string& topic) {
    Role(g_roles.ShowHelpFile)(helpFile, topic);
}
void CallEnableMainMenus(int16_t enabled) {
    Role(g_roles.EnableMainMenus)(enabled);
}
void CallGetTextSize(const std::string& text, int32_t height, int16_t weight, int32_t* width, int32_t* textHeight) {
    // width and textHeight are not preset here, so after the call they hold whatever the role
    // leaves in them.
    Role(g_roles.GetTextSize)(text, height, weight, width, textHeight);
}
int32_t CallAddTraceToLayout(int32_t recordIndex) {
    return Role(g_roles.AddTraceToLayout)(recordIndex);
}
void CallDeleteTrace(int32_t entry) {
    Role(g_roles.DeleteTrace)(entry);
}
void CallDeleteCorner(int32_t entry) {
    Role(g_roles.DeleteCorner)(entry);
}
void CallDeleteLine(int32_t entry) {
    Role(g_roles.DeleteLine)(entry);
}
void CallDeleteCornerIfUnused(int32_t entry) {
    Role(g_roles.DeleteCornerIfUnused)(entry);
}
int32_t CallGetSelectedPadChoice() {
    return Role(g_roles.GetSelectedPadChoice)();
}
int16_t CallGetToolbarRotation() {
    return Role(g_roles.GetToolbarRotation)();
}
void CallSetToolbarRotation(int16_t rotation) {
    Role(g_roles.SetToolbarRotation)(rotation);
}
void CallSetToolbarLayer(int16_t layer) {
    Role(g_roles.SetToolbarLayer)(layer);
}
// The outputs are set to an empty text, height 0 and style 1 before the role runs, so any field
// the role leaves alone comes back with these values.
void CallGetToolbarTextChoices(std::string* text, int32_t* height, int16_t* style) {
    *text = "";
    *height = 0;
    *style = 1;
    Role(g_roles.GetToolbarTextChoices)(text, height, style);
}
// Zeroed first for the same reason as the text choices.
void CallGetToolbarArcChoices(int16_t* arcType, int32_t* radius, int32_t* width) {
    *arcType = 0;
    *radius = 0;
    *width = 0;
    Role(g_roles.GetToolbarArcChoices)(arcType, radius, width);
}
std::string CallGetChosenComponentFile() {
    return Role(g_roles.GetChosenComponentFile)();
}
void CallUpdateSelectedNet(int32_t entry) {
    Role(g_roles.UpdateSelectedNet)(entry);
}
void CallRecomputePixelSizeTables() {
    Role(g_roles.RecomputePixelSizeTables)();
}
void CallRescaleLayout() {
    Role(g_roles.RescaleLayout)();
}
void CallApplyLayerColors() {
    Role(g_roles.ApplyLayerColors)();
}
void CallDrawPlacementImage(gdi::HDC dc, const gdi::Rect& clip) {
    Role(g_roles.DrawPlacementImage)(dc, clip);
}

// The mouse and key handlers get buttons, shift, point and key codes exactly as received.
void CallViewWndMouseDownHandler(int16_t buttons, int16_t shift, gdi::Point point) {
    Role(g_roles.ViewWndMouseDownHandler)(buttons, shift, point);
}
void CallViewWndMouseUpHandler(int16_t buttons, int16_t shift, gdi::Point point) {
    Role(g_roles.ViewWndMouseUpHandler)(buttons, shift, point);
}
void CallViewWndMouseMovingHandler(int16_t buttons, int16_t shift, gdi::Point point) {
    Role(g_roles.ViewWndMouseMovingHandler)(buttons, shift, point);
}
void CallViewWndKeyPressHandler(int16_t keyCode) {
    Role(g_roles.ViewWndKeyPressHandler)(keyCode);
}
void CallViewWndShortcutKeyHandler(int16_t keyCode) {
    Role(g_roles.ViewWndShortcutKeyHandler)(keyCode);
}
void CallViewWndScrollWheelHandler(int16_t buttons, int16_t shift, gdi::Point point, int16_t notches) {
    Role(g_roles.ViewWndScrollWheelHandler)(buttons, shift, point, notches);
}

int32_t CallCountSelectedEntries() {
    return Role(g_roles.CountSelectedEntries)();
}

void CallCountSelectedTopLevelItems(int32_t* count, int32_t* pins) {
    // Neither count is preset here; both come only from the role.
    Role(g_roles.CountSelectedTopLevelItems)(count, pins);
}

void CallDeleteSelectedItems() {
    Role(g_roles.DeleteSelectedItems)();
}

void CallClearSelection() {
    Role(g_roles.ClearSelection)();
}

// noQuestion is passed through without being set first, unlike the flags of CallShowNetlistReport
// and CallIsSingleGroupSelected.
void CallMergeSelectionWithTouchingItems(int16_t* noQuestion) {
    Role(g_roles.MergeSelectionWithTouchingItems)(noQuestion);
}

void CallUngroupSelectedGroup() {
    Role(g_roles.UngroupSelectedGroup)();
}

void CallRotateSelectionIncludingText() {
    Role(g_roles.RotateSelectionIncludingText)();
}

void CallRotateSelectionExcludingText() {
    Role(g_roles.RotateSelectionExcludingText)();
}

void CallCopySelectionToClipboard() {
    Role(g_roles.CopySelectionToClipboard)();
}

void CallPasteClipboardIntoLayout(int32_t x, int32_t y) {
    Role(g_roles.PasteClipboardIntoLayout)(x, y);
}

int16_t CallIsOverlayNameInUse(const std::string& name, int32_t excludedGroup) {
    return Role(g_roles.IsOverlayNameInUse)(name, excludedGroup);
}

void CallZoomToFitLayout(int16_t repaint) {
    Role(g_roles.ZoomToFitLayout)(repaint);
}

void CallSetPadChoice(int32_t padIndex) {
    Role(g_roles.SetPadChoice)(padIndex);
}

std::string CallGetFileErrorMessage(int16_t code, const std::string& path) {
    return Role(g_roles.GetFileErrorMessage)(code, path);
}
// All seven outputs are written by the role, and the returned code is the role's own.
int16_t CallReadLayoutEntryFromFile(BinaryFile& file, int32_t* slot, int16_t* kind, int32_t* recordIndex,
                                    int32_t* parent, int32_t* nextMember, int16_t* endOfData) {
    return Role(g_roles.ReadLayoutEntryFromFile)(file, slot, kind, recordIndex, parent, nextMember, endOfData);
}
int16_t CallWriteLayoutToFile(BinaryFile& file, int32_t slot, int16_t kind, int32_t recordIndex, int32_t parent,
                              int32_t nextMember) {
    return Role(g_roles.WriteLayoutToFile)(file, slot, kind, recordIndex, parent, nextMember);
}
int16_t CallSaveLayoutFile(const std::string& path) {
    return Role(g_roles.SaveLayoutFile)(path);
}
// doNotShow starts at 0, so it stays 0 unless the role sets it.
int16_t CallShowNetlistReport(const std::string& message, int16_t warning, int16_t* doNotShow) {
    *doNotShow = 0;
    return Role(g_roles.ShowNetlistReport)(message, warning, doNotShow);
}
std::string CallGetDocumentPath() {
    return Role(g_roles.GetDocumentPath)();
}
void CallClearDocumentModified() {
    Role(g_roles.ClearDocumentModified)();
}
int16_t CallSaveLayoutAs() {
    return Role(g_roles.SaveLayoutAs)();
}

void CallRefreshSheetTabs() {
    Role(g_roles.RefreshSheetTabs)();
}

void CallSelectDblClickHandler(gdi::Point point) {
    Role(g_roles.SelectDblClickHandler)(point);
}

void CallNudgeSelection(int32_t dx, int32_t dy) {
    Role(g_roles.NudgeSelection)(dx, dy);
}

void CallEndTraceDrawing() {
    Role(g_roles.EndTraceDrawing)();
}
void CallConnectDrawnTraceNodes() {
    Role(g_roles.ConnectDrawnTraceNodes)();
}

int32_t CallWriteLayoutToMetaFile(int32_t marginMils, const std::string& path) {
    return Role(g_roles.WriteLayoutToMetaFile)(marginMils, path);
}
void CallShowOptionsFrm() {
    Role(g_roles.ShowOptionsFrm)();
}

int16_t CallReadComponentFileIntoTempList(const std::string& path) {
    return Role(g_roles.ReadComponentFileIntoTempList)(path);
}
void CallRotateTempComponent(int16_t orientation) {
    Role(g_roles.RotateTempComponent)(orientation);
}
void CallMoveTempComponentTo(gdi::Point point, gdi::Rect* rect) {
    Role(g_roles.MoveTempComponentTo)(point, rect);
}
void CallCopyComponentListToLayout() {
    Role(g_roles.CopyComponentListToLayout)();
}
int16_t CallGetChosenOrientation() {
    return Role(g_roles.GetChosenOrientation)();
}
void CallShowComponentManagerFrm() {
    Role(g_roles.ShowComponentManagerFrm)();
}

// Both outputs start at 0, so they read 0 wherever the role leaves them.
int16_t CallIsSingleGroupSelected(int16_t* groupKind, int32_t* groupEntry) {
    *groupKind = 0;
    *groupEntry = 0;
    return Role(g_roles.IsSingleGroupSelected)(groupKind, groupEntry);
}

void CallPlaceOverlayAtStoredPosition(int32_t overlayEntry, int16_t merge) {
    Role(g_roles.PlaceOverlayAtStoredPosition)(overlayEntry, merge);
}

// Returns the role's reference as it stands; the list lives wherever the role keeps it, and
// nothing is copied here.
const std::vector<std::string>& CallComponentNames(int16_t source) {
    return Role(g_roles.ComponentNames)(source);
}
// A non-const reference, so writing through it changes the point the role refers to.
gdi::Point& CallUserOrigin() {
    return Role(g_roles.UserOrigin)();
}
void CallSetSpecialViewWndMode(int16_t mode) {
    Role(g_roles.SetSpecialViewWndMode)(mode);
}
void CallEndSpecialViewWndMode() {
    Role(g_roles.EndSpecialViewWndMode)();
}
int16_t CallGetToolbarComponentOrientation() {
    return Role(g_roles.GetToolbarComponentOrientation)();
}
// The outline rectangle goes to the role by value, so the role cannot change the caller's copy.
void CallDrawDraggedTempComponent(gdi::HDC dc, gdi::Rect outline) {
    Role(g_roles.DrawDraggedTempComponent)(dc, outline);
}
