// Wiremill's menu table: every menu, item and popup item with its caption, shortcut and the command it
// runs. An item whose command this program does not have yet is shown disabled and named in
// MenuItemsWithoutCommand, so nothing pretends to work.
#include <QAction>
#include <QMenu>
#include <iterator>

#include "shell_common/component_menu.h"
#include "drawing_window/view_events.h"
#include "shell_common/help.h"
#include "shell_common/main_form.h"
#include "shell_common/menu_table.h"
#include "shell_common/options_form_parts.h"
#include "shell_common/edit_commands.h"
#include "shell_common/overlay_menu.h"
#include "shell_common/popup_menu.h"
#include "shell_common/small_notes.h"
#include "shell_common/view_commands.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_document/sheet_operations.h"
#include "schematic_editor/component_commands.h"
#include "schematic_editor/edit_commands.h"
#include "schematic_editor/file_commands.h"
#include "schematic_editor/image_export.h"
#include "schematic_editor/main_frm.h"
#include "schematic_editor/menu_commands.h"
#include "schematic_editor/overlay_commands.h"
#include "schematic_editor/popup_menu.h"
#include "schematic_editor/print_schematic.h"
#include "schematic_editor/save_component_frm.h"
#include "schematic_editor/sheet_dialogs.h"
#include "schematic_editor/sheet_tabs.h"
#include "schematic_editor/side_toolbar.h"
#include "schematic_editor/small_dialogs.h"
#include "schematic_editor/view.h"

namespace wiremill {

namespace {

using namespace menu_rows;

// Each Help item opens a help file through ShowHelpFile; the four functions differ only in the
// file they pass, two as literal names and two as kHelp constants.
void ShowManual() {
    ShowHelpFile("Wiremill.hlp", "");
}

// The next drag in the drawing window places the schematic's user origin; not in the middle of a
// gesture, which the mode would leave hanging.
void SetOriginWithMouse() {
    // Outside the idle state the item does nothing and shows no message; the call only switches
    // the drawing window's tool to SchematicTool::SetOrigin.
    if (Gesture().GestureState == GestureValue::Idle) SetSpecialViewWndMode(SchematicTool::SetOrigin);
}
void ShowQuickStart() {
    ShowHelpFile("WiremillPrimer.hlp", "");
}
void ShowBoardsMade() {
    ShowHelpFile(kHelpBoardsMade, "");
}
void ShowManufacturingSpec() {
    ShowHelpFile(kHelpManufacturingSpec, "");
}

// A sheet command: the live sheet keeps the view it is shown with; afterwards the strip follows the
// bank and the sheet then live is shown with its own view (a sheet just added is fitted).
template <typename Command>
void RunSheetCommand(Command command) {
    // This runs before the command because a command such as Add or Delete can leave a different
    // sheet live, and a view kept afterwards would belong to that sheet instead.
    KeepLiveSheetView();
    command();
    RefreshSheetTabs();
    ShowLiveSheet();
}

// Add, Delete and the two moves pass their bank command straight through; only Rename needs its
// own body, for the dialog.
void AddSheet() {
    RunSheetCommand(AddSheetCommand);
}

void RenameSheet() {
    // The dialog opens with the live sheet's current name and the main window as parent; Cancel
    // returns before any view is kept or the tabs are refreshed, so nothing on screen changes.
    RenameSheetFrm form(LiveSheetName(), MainWindow());
    if (form.exec() != QDialog::Accepted) return;
    RunSheetCommand([&form] {
        // The lambda captures the form by reference, and RunSheetCommand calls it before
        // returning, while the form still exists. Only a true result from RenameCurrentSheet sets
        // Modified; a false one leaves the document unmarked, though the tabs and view are still
        // refreshed.
        if (RenameCurrentSheet(form.NewName())) SchematicDocument().Modified = -1;
    });
}

void DeleteSheet() {
    RunSheetCommand(DeleteSheetCommand);
}

void MoveSheetLeft() {
    RunSheetCommand(MoveSheetTabLeftCommand);
}

void MoveSheetRight() {
    RunSheetCommand(MoveSheetTabRightCommand);
}

// BuildMainMenus registers this for the Sheet menu through SetMenuEnabling. It sets only the two
// move items, from whether the live tab can move that way, and does nothing when there is no main
// window; Add, Rename and Delete are not touched here.
void EnableSheetMenuItems() {
    if (MainFrm* frame = MainWindow()) {
        frame->MenuItem("SheetMoveSheetTabLeftMnu")->setEnabled(CanMoveSheetTabLeft());
        frame->MenuItem("SheetMoveSheetTabRightMnu")->setEnabled(CanMoveSheetTabRight());
    }
}

// Each row's name is the key that the rest of the program uses to look items up.
// EnableSheetMenuItems, the enabling in menu_commands.cpp and BuildMainMenus find menus and
// QActions by these strings through MainFrm's Menu and MenuItem, so a renamed row must be renamed
// there too. In captions a single & marks the accelerator and && shows a literal ampersand. One
// command can back several rows: ::UngroupSelection serves Edit, both Component ungroup items and
// the overlay ungroup, and the Edit and Component 90° rotations share commands with the popup's
// left 90° items.
const MenuRow kMenuTable[] = {
    M("FileMnu", "&File"),
    I("FileNewMnu", "&New", FileNewCommand, "Ctrl+N"),
    I("FileOpenMnu", "&Open...", FileOpenCommand, "Ctrl+O"),
    I("FileSaveMnu", "&Save", FileSaveCommand, "Ctrl+S"),
    I("FileSaveAsMnu", "Save &As...", FileSaveAsCommand),
    Sep("FileSep1Mnu"),
    I("FilePageSizeMnu", "Page size...", ChangePageSize),
    I("FilePrintMnu", "&Print...", PrintSchematic),
    Sep("FileSep2Mnu"),
    I("FileExportSchematicToBitmapMnu", "Export schematic image...", ExportDrawingImage),
    Sep("FileSep3Mnu"),
    I("FileCheckForNetlistErrorsMnu", "Check schematic for netlist errors", CheckSchematicForNetlistErrors),
    Sep("FileSep4Mnu"),
    I("FileExitMnu", "E&xit", ExitProgram),
    Sep("FileHistorySepMnu"),
    I("FileHistoryMnu0", "File1", FileHistoryCommand1),
    I("FileHistoryMnu1", "File2", FileHistoryCommand2),
    I("FileHistoryMnu2", "File3", FileHistoryCommand3),
    I("FileHistoryMnu3", "File4", FileHistoryCommand4),
    I("FileHistoryMnu4", "File5", FileHistoryCommand5),
    E(),

    M("EditMnu", "&Edit"),
    I("EditUndoMnu", "&Undo", UndoLastEdit, "Ctrl+Z"),
    Sep("EditSep1Mnu"),
    I("EditCutMnu", "Cu&t", ::CutSelection, "Ctrl+X"),
    I("EditCopyMnu", "&Copy", ::CopySelection, "Ctrl+C"),
    I("EditPasteMnu", "&Paste", ::PasteClipboard, "Ctrl+V"),
    I("EditDeleteMnu", "&Delete", DeleteSelection, "Del"),
    I("EditDeselectMnu", "Deselect", ::DeselectAll),
    Sep("EditSep2Mnu"),
    I("EditSilkscreenToClipboardMnu", "Copy schematic image to clipboard", CopySchematicImageToClipboard),
    I("EditBillOfMaterialsToClipboardMnu", "Copy bill of materials to clipboard", CopyBillOfMaterialsToClipboard),
    Sep("EditSep3Mnu"),
    I("EditFindMnu", "&Find...", FindComponentByPartIDCommand, "Ctrl+F"),
    I("EditFindNextMnu", "Find next", FindNextComponentByPartID, "F3"),
    Sep("EditSep4Mnu"),
    I("EditRotateSelectionIncludingTextMnu", "Rotate 90\u00b0 (including text)", ::RotateSelectionIncludingTextCommand),
    I("EditRotateSelectionExcludingTextMnu", "Rotate 90\u00b0 (excluding text)", ::RotateSelectionExcludingTextCommand),
    Sep("EditSep5Mnu"),
    I("EditGroupMnu", "&Group", GroupSelection),
    I("EditUngroupMnu", "U&ngroup", ::UngroupSelection),
    E(),

    M("ViewMnu", "&View"),
    I("ViewOptionsMnu", "&Options...", ShowViewOptions),
    Sep("ViewSep1Mnu"),
    I("ViewZoomInMnu", "Zoom &In", ZoomViewIn),
    I("ViewZoomOutMnu", "Zoom &Out", ZoomViewOut),
    I("ViewZoomToFitMnu", "Zoom To &Fit", ZoomViewToFit),
    I("ViewZoomPreviousMnu", "Zoom To &Previous", ZoomViewToPrevious),
    Sep("ViewSep2Mnu"),
    I("ViewSetOriginWithMouseMnu", "Set origin with &mouse", SetOriginWithMouse),
    I("ViewSetOriginCoordsMnu", "Set origin with &coordinates...", wiremill::SetOriginWithCoordinates),
    I("ViewShiftOriginMnu", "&Shift origin...", wiremill::ShiftOrigin),
    I("ViewResetOriginMnu", "&Reset origin to upper left", ::ResetOriginToUpperLeft),
    E(),

    M("SheetMnu", "&Sheet"),
    I("SheetNewMnu", "Add &New sheet", AddSheet),
    I("SheetRenameMnu", "&Rename this sheet...", RenameSheet),
    I("SheetDeleteMnu", "&Delete this sheet", DeleteSheet),
    Sep("SheetSep1Mnu"),
    I("SheetMoveSheetTabLeftMnu", "Move sheet tab left   <--", MoveSheetLeft),
    I("SheetMoveSheetTabRightMnu", "Move sheet tab right  -->", MoveSheetRight),
    E(),

    M("ComponentMnu", "&Component"),
    I("ComponentRotateBody90Mnu", "&Rotate body 90\u00b0", ::RotateSelectionExcludingTextCommand),
    I("ComponentRotateBodyAndText90Mnu", "Rotate body && text 90\u00b0", ::RotateSelectionIncludingTextCommand),
    I("ComponentFlipRightToLeftMnu", "&Flip right to left", FlipSelectionRightToLeftCommand),
    I("ComponentFlipTopToBottomMnu", "Flip top to bottom", FlipSelectionTopToBottomCommand),
    Sep("ComponentSep1Mnu"),
    I("ComponentGroupComponentMnu", "&Group to make component...", GroupSelectionAsComponent),
    I("ComponentUngroupComponentMnu", "U&ngroup component", ::UngroupSelection),
    I("ComponentSaveCustomComponentMnu", "&Save custom component...", SaveCustomComponentCommand),
    I("ComponentSetComponentPropertiesMnu", "Set component &Properties...", ShowComponentPropertiesOfSelection),
    Sep("ComponentSep2Mnu"),
    I("ComponentGroupSymbolMnu", "Group to make symbol", GroupSelectionAsSymbol),
    I("ComponentUngroupSymbolMnu", "Ungroup symbol", ::UngroupSelection),
    I("ComponentSaveCustomSymbolMnu", "Save custom symbol...", SaveCustomSymbolCommand),
    I("ComponentSetSymbolPropertiesMnu", "Set symbol Properties...", ShowSymbolPropertiesOfSelection),
    Sep("ComponentSe32Mnu"),
    I("ComponentManagerMnu", "Component && symbol &Manager...", ShowComponentManagerCommand),
    I("ComponentInfoMnu", "Component information...", ShowComponentInfoFrm),
    E(),

    M("OverlayMnu", "&Overlay"),
    I("GroupOverlayMnu", "&Group to make Corvane overlay...", GroupSelectionAsOverlay),
    I("UngroupOverlayMnu", "U&ngroup overlay", ::UngroupSelection),
    I("RestorePositionOverlayMnu", "&Restore position of overlay", ::RestoreOverlayPosition),
    I("MergeBackOverlayMnu", "Merge overlay back into layout", ::MergeBackOverlay),
    E(),

    M("HelpMnu", "&Help"),
    I("HelpHelpMnu", "Wiremill Users Manual && Online Help...", ShowManual),
    I("HelpQuickStartMnu", "Wiremill Quick Start Guide...", ShowQuickStart),
    Sep("HelpSep1Mnu"),
    I("HelpHavingBoardsMadeMnu", "Having PC Boards Made...", ShowBoardsMade),
    I("HelpManSpecMnu", "&Manufacturing Specification...", ShowManufacturingSpec),
    Sep("HelpSep2Mnu"),
    I("HelpAboutMnu", "&About...", ShowAboutFrm),
    E(),

    M("PopupMnu", "PopupMnu"),
    I("PopupCutMnu", "Cut", ::CutSelection),
    I("PopupCopyMnu", "Copy", ::CopySelection),
    I("PopupPasteMnu", "Paste", ::PasteAtPopupPosition),
    I("PopupDeselectMnu", "Deselect", ::DeselectAll),
    Sep("PopupSep1Mnu"),
    S("PopupRotateMnu", "Rotate"),
    I("PopupRotateBody90LeftMnu", "Body left 90\u00b0", ::RotateSelectionExcludingTextCommand),
    I("PopupRotateBody90RightMnu", "Body right 90\u00b0", ::RotateSelectionExcludingText90Right),
    I("PopupRotateBody180Mnu", "Body 180\u00b0", ::RotateSelectionExcludingText180),
    I("PopupRotateBodyAndText90LeftMnu", "Body && text left 90\u00b0", ::RotateSelectionIncludingTextCommand),
    I("PopupRotateBodyAndText90RightMnu", "Body && text right 90\u00b0", ::RotateSelectionIncludingText90Right),
    I("PopupRotateBodyAndText180Mnu", "Body && text 180\u00b0", ::RotateSelectionIncludingText180),
    E(),
    S("PopupFlipMnu", "Flip"),
    I("PopupFlipRightToLeftMnu", "Right to left", FlipSelectionRightToLeftCommand),
    I("PopupFlipTopToBottomMnu", "Top to bottom", FlipSelectionTopToBottomCommand),
    E(),
    Sep("PopupSep2Mnu"),
    I("PopupPropertiesMnu", "Properties...", PopupPropertiesCommand),
    I("PopupComponentManagerMnu", "Component manager...", ShowComponentManagerFromPopup),
    E(),
};

// This list is kept for the whole run, so the reference that MenuItemsWithoutCommand returns stays
// valid. BuildMainMenus hands its address to BuildMenusFromTable.
std::vector<std::string> g_withoutCommand;

}  // namespace

void BuildMainMenus(MainFrm* frame) {
    // std::size counts every row of the table, whatever its kind, so the builder gets the full row
    // count without a hand-kept constant.
    BuildMenusFromTable(frame, kMenuTable, std::size(kMenuTable), &g_withoutCommand);
    // Nothing makes the Overlay menu visible.
    frame->Menu("OverlayMnu")->menuAction()->setVisible(false);
    // The Edit and Component lambdas capture the frame pointer and use it each time they run; the
    // Sheet one finds the main window itself through MainWindow().
    SetMenuEnabling(frame, "SheetMnu", [] { EnableSheetMenuItems(); });
    SetMenuEnabling(frame, "EditMnu", [frame] { EnableEditMenuItems(frame); });
    SetMenuEnabling(frame, "ComponentMnu", [frame] { UpdateComponentMenuItems(frame); });
    // The popup is tied directly to QMenu::aboutToShow, so its captions and enabled states are
    // worked out just before each showing, from whatever entry the Gesture's PopupEntry holds at
    // that moment.
    QObject::connect(frame->Menu("PopupMnu"), &QMenu::aboutToShow, frame, [frame] { UpdatePopupMenuItems(frame); });
    SetMenuEnabling(frame, "OverlayMnu", [] { ::EnableOverlayMenuItems(); });
}

// The list is returned by const reference; it is empty until BuildMainMenus has run.
const std::vector<std::string>& MenuItemsWithoutCommand() {
    return g_withoutCommand;
}

}  // namespace wiremill
