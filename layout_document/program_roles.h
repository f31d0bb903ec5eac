// The seam between the procedures both programs share and the work that differs between them.
//
// Shared procedures (selection, clipboard, undo storage, the view, file primitives, ...) live once in
// layout_document and the other shared folders and are linked into both Tracemill and Wiremill. Where
// such a procedure needs a role whose work differs per program, it calls it through this table; each
// program installs its own procedures at start-up with SetProgramRoles, and tests install theirs.
//
// Twins: a procedure that exists in both programs under one name with different work (DeleteItem,
// ScaleItemsInLayout, ReadLayoutEntryFromFile, WriteLayoutToFile, ...) is written twice and kept apart
// by namespace: the layout program's in the global namespace, the schematic program's in namespace
// `wiremill`, so that one test binary can hold both. Only the table below joins them to shared code;
// never copy a shared procedure into the other program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi.h"

struct BinaryFile;

struct ProgramRoles {
    // Frees the record of an item kind (the layout program's kinds or the schematic program's).
    void (*DeleteItem)(int16_t kind, int32_t recordIndex) = nullptr;
    // Copies a record into a new slot of its kind's array; returns the new record index.
    int32_t (*CopyItem)(int16_t kind, int32_t recordIndex) = nullptr;
    // Draws the dirty rectangle and empties it.
    void (*RepaintDirtyRect)() = nullptr;
    // Redraws the whole drawing window.
    void (*RedrawView)() = nullptr;
    // Recomputes every entry's rectangles after a zoom change.
    void (*ScaleItemsInLayout)() = nullptr;
    // The main window's caption for the open document's path ("" untitled).
    void (*SetMainWindowCaption)(const std::string& path) = nullptr;
    // The recent-files list and the File menu entries that show it.
    void (*AddFileToRecentList)(const std::string& path) = nullptr;
    void (*UpdateRecentFileMenu)() = nullptr;
    // Sets the zoom (pixels per mil), centres the view on the point in mils and, with the flag,
    // repaints the whole view.
    void (*ZoomToPoint)(float zoom, gdi::Point mils, int16_t repaint) = nullptr;
    // Shows a text on the status bar's info line at once, for progress within a long loop.
    void (*SetInfoLineNow)(const std::string& text) = nullptr;

    // --- The pointer and the windows on screen ---
    // Shows the busy pointer over the whole program (busy true) or takes it away; calls nest.
    void (*SetBusyCursor)(int16_t busy) = nullptr;
    // The drawing window's picture changed in this window area: the widget repaints it.
    void (*ViewUpdate)(gdi::Rect windowRect) = nullptr;
    // The drawing window's or its scroll bars' placement or ranges changed.
    void (*ViewWindowsChanged)() = nullptr;
    // The pointer's position in drawing-window pixels.
    gdi::Point (*CursorPosition)() = nullptr;
    // The hand pointer while panning (panning true), the tool's pointer after it.
    void (*ShowPanCursor)(int16_t panning) = nullptr;
    // The status bar's texts or fields changed; repaintNow asks for the repaint before returning.
    void (*StatusBarChanged)(int16_t repaintNow) = nullptr;
    // Prepares the right-button menu (innerPlaneItems: the power and ground submenus are shown) and
    // shows it at the drawing-window point.
    void (*ShowPopupMenu)(gdi::Point windowPoint, int16_t innerPlaneItems) = nullptr;

    // --- The shell's tool bars and commands ---
    // Presses the tool's side tool bar button, clears the info line, shows the tool's context tool bar
    // and sets its pointer.
    void (*SideToolbarHandler)(int16_t tool) = nullptr;
    // The drawing window's pointer for a tool.
    void (*SetMouseCursorIcon)(int16_t tool) = nullptr;
    // The layer button pressed on the current context tool bar: 10, 20, 2, or -2 for none.
    int16_t (*GetToolbarLayer)() = nullptr;
    // Writes "SnapToGrid" and "SnapSpacing" to the settings store.
    void (*SaveSnapSettings)() = nullptr;
    // Repaints side tool bar check box n (5 is the snap box).
    void (*PaintSideToolbarCheckBox)(int16_t box) = nullptr;
    // The save command the close prompt runs on Yes: 0 when the layout is on disk with its modified
    // flag clear, anything else keeps the program open.
    int16_t (*SaveLayoutCommand)() = nullptr;

    // --- The selection ---
    // The canvas rectangle that stands for the selection while it is dragged.
    void (*GetSelectionScreenRect)(gdi::Rect* rect) = nullptr;

    // --- The editing tools ---
    // Presses the layer button (10, 20 or 2) on the current context tool bar.
    void (*SetToolbarLayer)(int16_t layer) = nullptr;
    // The trace width row chosen in the trace list (0 none) and selecting a row there.
    int16_t (*GetSelectedTraceType)() = nullptr;
    void (*SelectTraceTypeInList)(int16_t row) = nullptr;
    // 1 filled plane, 2 keep-out; 3 and 4 instead while an inner layer is shown.
    int16_t (*GetToolbarFilledPlaneType)() = nullptr;
    // Highlights the net of the pad entry (0: clears the highlight) and describes it on the info line.
    void (*UpdateSelectedNet)(int32_t entry) = nullptr;
    void (*ClearNetHighlight)() = nullptr;
    // Makes the tool in use before the set-origin mode current again.
    void (*RestorePreviousTool)() = nullptr;
    // Opens the property dialog (the drawing window's PropertiesDialog code) of the item entry and
    // applies it with an undo step.
    void (*EditProperties)(int16_t dialog, int32_t entry) = nullptr;
    // Keeps (true) or lets go of (false) the mouse, so that moves outside the drawing window keep
    // arriving between the clicks of a run.
    void (*CaptureMouse)(int16_t capture) = nullptr;

    // --- Folders, help and menus ---
    // Components and pads: the folders the component and pad files live in (each ending in "/"),
    // and the shell's help launcher.
    std::string (*GetCustomFilesDirectory)() = nullptr;
    std::string (*GetLibraryComponentsDirectory)() = nullptr;
    std::string (*GetCustomComponentsDirectory)() = nullptr;
    void (*ShowHelpFile)(const std::string& helpFile, const std::string& topic) = nullptr;
    // Board ordering: the main menus switched off and on around an exchange with the server.
    void (*EnableMainMenus)(int16_t enabled) = nullptr;

    // --- Text metrics and the wire and line runs, whose records differ per program ---
    // Width and height in mils of a string of the program's stroke text.
    void (*GetTextSize)(const std::string& text, int32_t height, int16_t weight, int32_t* width,
                        int32_t* textHeight) = nullptr;
    // Adds an entry for a copy of the trace (wire) record at the index, a record no entry names yet
    // (such as a tool's saved trace); returns the new entry.
    int32_t (*AddTraceToLayout)(int32_t recordIndex) = nullptr;
    // Plain deletions of an entry, recorded for undo.
    void (*DeleteTrace)(int32_t entry) = nullptr;
    void (*DeleteCorner)(int32_t entry) = nullptr;
    void (*DeleteLine)(int32_t entry) = nullptr;
    // Deletes a corner entry that no trace ends on; anything else is left alone.
    void (*DeleteCornerIfUnused)(int32_t entry) = nullptr;

    // --- Placing tools ---
    // What the context tool bar shown holds: what the context tool bar shown holds. The pad list's pad library index (0 none
    // or a heading); the rotation (1 to 4), set on the bar shown; the layer set on the bar shown; the
    // text box trimmed with the height list's mils and the style; the arc type, radius and line width;
    // the chosen component's file ("" none).
    int32_t (*GetSelectedPadChoice)() = nullptr;
    int16_t (*GetToolbarRotation)() = nullptr;
    void (*SetToolbarRotation)(int16_t rotation) = nullptr;
    void (*GetToolbarTextChoices)(std::string* text, int32_t* height, int16_t* style) = nullptr;
    void (*GetToolbarArcChoices)(int16_t* arcType, int32_t* radius, int32_t* width) = nullptr;
    std::string (*GetChosenComponentFile)() = nullptr;
    // Component previews: the view's zoom-dependent sizes and pens after the zoom was borrowed.
    void (*RecomputePixelSizeTables)() = nullptr;

    // --- Netlist link and exports ---
    // What the image exports borrow from the drawing window.
    // The zoom-dependent sizes and pens, then every entry's rectangles, after a zoom change.
    void (*RescaleLayout)() = nullptr;
    // Gives the item modules their screen colours back after a print or an export.
    void (*ApplyLayerColors)() = nullptr;
    // Draws the component placement (silkscreen, pads and top text, holes, on the background colour)
    // of the clip rectangle (canvas pixels) into a device context.
    void (*DrawPlacementImage)(gdi::HDC dc, const gdi::Rect& clip) = nullptr;

    // --- The drawing window's dispatchers, which differ per program ---
    // The program's mouse dispatchers (window pixels), fed by the drawing window widget; the shared
    // drag services re-send the last move through the moving one (auto-scroll, zoom during a drag).
    void (*ViewWndMouseDownHandler)(int16_t buttons, int16_t shift, gdi::Point point) = nullptr;
    void (*ViewWndMouseMovingHandler)(int16_t buttons, int16_t shift, gdi::Point point) = nullptr;
    void (*ViewWndMouseUpHandler)(int16_t buttons, int16_t shift, gdi::Point point) = nullptr;
    // The program's key dispatcher, and the keys every tool's idle state shares.
    void (*ViewWndKeyPressHandler)(int16_t keyCode) = nullptr;
    void (*ViewWndShortcutKeyHandler)(int16_t keyCode) = nullptr;
    // The program's wheel dispatcher, fed by the wheel hook (pointer in window pixels).
    void (*ViewWndScrollWheelHandler)(int16_t buttons, int16_t shift, gdi::Point point, int16_t notches) = nullptr;

    // --- Selection, shape commands, clipboard and overlay names, whose tables differ per program ---
    // How many rows of the program's selection list name an entry in use (IsAnythingSelected).
    int32_t (*CountSelectedEntries)() = nullptr;
    // Selected entries without a parent that count as items of their own; pins: how many are pins.
    void (*CountSelectedTopLevelItems)(int32_t* count, int32_t* pins) = nullptr;
    void (*DeleteSelectedItems)() = nullptr;
    void (*ClearSelection)() = nullptr;
    // After a move or a placement: joins the moved nodes to the items they touch. The flag is passed
    // by reference: while it is false the first join asks (and a No stops all further joining).
    void (*MergeSelectionWithTouchingItems)(int16_t* noQuestion) = nullptr;
    void (*UngroupSelectedGroup)() = nullptr;
    void (*RotateSelectionIncludingText)() = nullptr;
    void (*RotateSelectionExcludingText)() = nullptr;
    void (*CopySelectionToClipboard)() = nullptr;
    // Pastes the internal clipboard so that the copied items' centre lands near (x, y) mils.
    void (*PasteClipboardIntoLayout)(int32_t x, int32_t y) = nullptr;
    // Whether another overlay (not the group record excluded) carries the name, ignoring case.
    int16_t (*IsOverlayNameInUse)(const std::string& name, int32_t excludedGroup) = nullptr;
    // --- The program's own view ---
    // Fits the document's items into the drawing window; with the flag the whole view is repainted.
    void (*ZoomToFitLayout)(int16_t repaint) = nullptr;
    // The schematic program's sheet tab strip follows the sheets (names, order, the live sheet) and is
    // redrawn; nothing in a program without one.
    void (*RefreshSheetTabs)() = nullptr;
    // --- Pad and component dialogs ---
    // A pad type the new-pad dialog made becomes the pad tool's pad type (pad library index).
    void (*SetPadChoice)(int32_t padIndex) = nullptr;

    // --- The document file: each program's own texts, entries and save ---
    // The message of a file error code in the running program's words (ShowFileErrorMessage shows it).
    std::string (*GetFileErrorMessage)(int16_t code, const std::string& path) = nullptr;
    // One entry of the program's document or component files: reading stores the kind record and
    // gives the entry's slot, kind, record index and links (0 or a file error code; the end of the
    // entries sets the flag); writing writes the frame and the kind record.
    int16_t (*ReadLayoutEntryFromFile)(BinaryFile& file, int32_t* slot, int16_t* kind, int32_t* recordIndex,
                                       int32_t* parent, int32_t* nextMember, int16_t* endOfData) = nullptr;
    int16_t (*WriteLayoutToFile)(BinaryFile& file, int32_t slot, int16_t kind, int32_t recordIndex,
                                 int32_t parent, int32_t nextMember) = nullptr;
    // Saves the open document under the path: 0 or a file error code.
    int16_t (*SaveLayoutFile)(const std::string& path) = nullptr;
    // The netlist check's report of one problem (schematic program): shows the message; the flag
    // "do not show other warnings" comes back through doNotShow; -1 when the report ended with Cancel.
    int16_t (*ShowNetlistReport)(const std::string& message, int16_t warning, int16_t* doNotShow) = nullptr;

    // --- The Save command both programs share ---
    // The open document's path ("" untitled), clearing its modified flag after a save, and the
    // program's Save As command (0 saved, -1 cancelled).
    std::string (*GetDocumentPath)() = nullptr;
    void (*ClearDocumentModified)() = nullptr;
    int16_t (*SaveLayoutAs)() = nullptr;

    // --- The select tool, whose items differ per program ---
    // The double click of the select tool (window pixels): the property dialog of the item under it.
    void (*SelectDblClickHandler)(gdi::Point point) = nullptr;
    // Moves the selection by (dx, dy) mils without snapping, as one undo step, and repaints.
    void (*NudgeSelection)(int32_t dx, int32_t dy) = nullptr;
    // --- The end of a wire or trace run, whose drawing state and joining differ per program ---
    // Leaves the run's drawing state (rubber record, saved copy, timer, background, capture, idle).
    void (*EndTraceDrawing)() = nullptr;
    // Joins the ends of every segment of the run to the items under them.
    void (*ConnectDrawnTraceNodes)() = nullptr;
    // --- Pictures and dialogs the shared commands show, whose work differs per program ---
    // The program's picture of its document as a metafile (MakeLayoutMetaFile saves and restores the
    // view around it): with a path 0 written or -1 failed; with "" the handle of the metafile in
    // memory, or 0 when none was made.
    int32_t (*WriteLayoutToMetaFile)(int32_t marginMils, const std::string& path) = nullptr;
    // The program's options dialog (OptionsFrm), shown modally by ShowViewOptions.
    void (*ShowOptionsFrm)() = nullptr;
    // --- The component manager both programs share: the program's temp component list, the open
    // manager's orientation and the program's manager form ---
    // Reads a component file into the temp list (0 or a file error code).
    int16_t (*ReadComponentFileIntoTempList)(const std::string& path) = nullptr;
    // Turns the temp list by an orientation code of the program's placing tool (the layout program's
    // rotation 1 to 4, the schematic program's codes 1 to 7).
    void (*RotateTempComponent)(int16_t orientation) = nullptr;
    // Moves the temp list's reference point onto the point (mils); rect: its items' screen rectangle.
    void (*MoveTempComponentTo)(gdi::Point point, gdi::Rect* rect) = nullptr;
    // Copies the temp list into the document as new, selected items (one undo step with the caller's).
    void (*CopyComponentListToLayout)() = nullptr;
    // The orientation chosen in the open component manager (1 when none is open).
    int16_t (*GetChosenOrientation)() = nullptr;
    // Shows the program's component manager modally.
    void (*ShowComponentManagerFrm)() = nullptr;
    // --- Edit and overlay commands shared by both programs ---
    // The one selected top-level group with members: its group kind and entry; 0 when the selection
    // is anything else.
    int16_t (*IsSingleGroupSelected)(int16_t* groupKind, int32_t* groupEntry) = nullptr;
    // Selects the overlay group alone and moves it so that the centre of its items is the position it
    // stored; with merge it is then ungrouped, joined with what it touches and deselected.
    void (*PlaceOverlayAtStoredPosition)(int32_t overlayEntry, int16_t merge) = nullptr;
    // --- The component lists and the user origin, which differ per program ---
    // The sorted names of a component source's folder (the layout program's 0 library and 1 custom
    // components; the schematic program's 0 to 3 with its symbols); empty for another source.
    const std::vector<std::string>& (*ComponentNames)(int16_t source) = nullptr;
    // The document's user origin in mils, from which the coordinate display, the grid and snapping
    // measure.
    gdi::Point& (*UserOrigin)() = nullptr;
    // Enters a special drawing-window mode (100: the user origin set with the mouse) / leaves it for
    // the tool in use before it.
    void (*SetSpecialViewWndMode)(int16_t mode) = nullptr;
    void (*EndSpecialViewWndMode)() = nullptr;
    // --- The component placing tool both programs share ---
    // The orientation code the context tool bar gives a component being placed (the layout program's
    // rotation 1 to 4, the schematic program's codes 1 to 7).
    int16_t (*GetToolbarComponentOrientation)() = nullptr;
    // Draws the temp component list, labels off, for a drag whose outline (window pixels) is given;
    // the layout program puts the grid dots over it.
    void (*DrawDraggedTempComponent)(gdi::HDC dc, gdi::Rect outline) = nullptr;
};

// The installed roles. Every role must be installed: calling one that is null is a programming error
// that stops a debug build.
const ProgramRoles& Roles();
void SetProgramRoles(const ProgramRoles& roles);
// How many roles of the table are null (start-up and the tests' table leave none).
int32_t CountNullRoles(const ProgramRoles& roles);

// Calls through the table.
void CallDeleteItem(int16_t kind, int32_t recordIndex);
int32_t CallCopyItem(int16_t kind, int32_t recordIndex);
void CallRepaintDirtyRect();
void CallRedrawView();
void CallScaleItemsInLayout();
void CallSetMainWindowCaption(const std::string& path);
void CallAddFileToRecentList(const std::string& path);
void CallUpdateRecentFileMenu();
void CallZoomToPoint(float zoom, gdi::Point mils, int16_t repaint);
void CallSetInfoLineNow(const std::string& text);
void CallSetPadChoice(int32_t padIndex);

void CallSetBusyCursor(int16_t busy);
// The busy pointer around long operations (true shows it, false takes it away), through the role.
inline void SetBusyCursor(int16_t busy) {
    CallSetBusyCursor(busy);
}
void CallViewUpdate(gdi::Rect windowRect);
void CallViewWindowsChanged();
gdi::Point CallCursorPosition();
void CallShowPanCursor(int16_t panning);
void CallStatusBarChanged(int16_t repaintNow);
void CallShowPopupMenu(gdi::Point windowPoint, int16_t innerPlaneItems);

void CallSideToolbarHandler(int16_t tool);
void CallSetMouseCursorIcon(int16_t tool);
int16_t CallGetToolbarLayer();
void CallSaveSnapSettings();
void CallPaintSideToolbarCheckBox(int16_t box);
int16_t CallSaveLayoutCommand();

void CallGetSelectionScreenRect(gdi::Rect* rect);

std::string CallGetCustomFilesDirectory();
std::string CallGetLibraryComponentsDirectory();
std::string CallGetCustomComponentsDirectory();
void CallShowHelpFile(const std::string& helpFile, const std::string& topic);
void CallEnableMainMenus(int16_t enabled);
void CallGetTextSize(const std::string& text, int32_t height, int16_t weight, int32_t* width, int32_t* textHeight);
int32_t CallAddTraceToLayout(int32_t recordIndex);
void CallDeleteTrace(int32_t entry);
void CallDeleteCorner(int32_t entry);
void CallDeleteLine(int32_t entry);
void CallDeleteCornerIfUnused(int32_t entry);
int32_t CallGetSelectedPadChoice();
int16_t CallGetToolbarRotation();
void CallSetToolbarRotation(int16_t rotation);
void CallGetToolbarTextChoices(std::string* text, int32_t* height, int16_t* style);
void CallGetToolbarArcChoices(int16_t* arcType, int32_t* radius, int32_t* width);
std::string CallGetChosenComponentFile();
void CallRecomputePixelSizeTables();
void CallSetToolbarLayer(int16_t layer);
void CallUpdateSelectedNet(int32_t entry);
void CallRescaleLayout();
void CallApplyLayerColors();
void CallDrawPlacementImage(gdi::HDC dc, const gdi::Rect& clip);
void CallViewWndMouseDownHandler(int16_t buttons, int16_t shift, gdi::Point point);
void CallViewWndMouseMovingHandler(int16_t buttons, int16_t shift, gdi::Point point);
void CallViewWndMouseUpHandler(int16_t buttons, int16_t shift, gdi::Point point);
void CallViewWndKeyPressHandler(int16_t keyCode);
void CallViewWndShortcutKeyHandler(int16_t keyCode);
void CallViewWndScrollWheelHandler(int16_t buttons, int16_t shift, gdi::Point point, int16_t notches);

int32_t CallCountSelectedEntries();
void CallCountSelectedTopLevelItems(int32_t* count, int32_t* pins);
void CallDeleteSelectedItems();
void CallClearSelection();
void CallMergeSelectionWithTouchingItems(int16_t* noQuestion);
void CallUngroupSelectedGroup();
void CallRotateSelectionIncludingText();
void CallRotateSelectionExcludingText();
void CallCopySelectionToClipboard();
void CallPasteClipboardIntoLayout(int32_t x, int32_t y);
int16_t CallIsOverlayNameInUse(const std::string& name, int32_t excludedGroup);
void CallZoomToFitLayout(int16_t repaint);

std::string CallGetFileErrorMessage(int16_t code, const std::string& path);
int16_t CallReadLayoutEntryFromFile(BinaryFile& file, int32_t* slot, int16_t* kind, int32_t* recordIndex,
                                    int32_t* parent, int32_t* nextMember, int16_t* endOfData);
int16_t CallWriteLayoutToFile(BinaryFile& file, int32_t slot, int16_t kind, int32_t recordIndex, int32_t parent,
                              int32_t nextMember);
int16_t CallSaveLayoutFile(const std::string& path);
int16_t CallShowNetlistReport(const std::string& message, int16_t warning, int16_t* doNotShow);
std::string CallGetDocumentPath();
void CallClearDocumentModified();
int16_t CallSaveLayoutAs();
void CallRefreshSheetTabs();
void CallSelectDblClickHandler(gdi::Point point);
void CallNudgeSelection(int32_t dx, int32_t dy);
void CallEndTraceDrawing();
void CallConnectDrawnTraceNodes();
int32_t CallWriteLayoutToMetaFile(int32_t marginMils, const std::string& path);
void CallShowOptionsFrm();

int16_t CallReadComponentFileIntoTempList(const std::string& path);
void CallRotateTempComponent(int16_t orientation);
void CallMoveTempComponentTo(gdi::Point point, gdi::Rect* rect);
void CallCopyComponentListToLayout();
int16_t CallGetChosenOrientation();
void CallShowComponentManagerFrm();
int16_t CallIsSingleGroupSelected(int16_t* groupKind, int32_t* groupEntry);
void CallPlaceOverlayAtStoredPosition(int32_t overlayEntry, int16_t merge);
const std::vector<std::string>& CallComponentNames(int16_t source);
gdi::Point& CallUserOrigin();
void CallSetSpecialViewWndMode(int16_t mode);
void CallEndSpecialViewWndMode();
int16_t CallGetToolbarComponentOrientation();
void CallDrawDraggedTempComponent(gdi::HDC dc, gdi::Rect outline);
