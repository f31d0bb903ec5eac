// The menu table of the main window: every menu, item and popup item with its caption, shortcut and
// the command it runs. An item whose command this program does not have yet is shown disabled and
// named in MenuItemsWithoutCommand, so nothing pretends to work.
#include <QAction>
#include <array>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <iterator>

#include "drawing_window/editing_tools.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/view_events.h"
#include "layout_document/editor_settings.h"
#include "layout_shell/board_properties.h"
#include "shell_common/component_menu.h"
#include "shell_common/edit_commands.h"
#include "layout_shell/layout_edit_menu.h"
#include "layout_shell/export_commands.h"
#include "layout_shell/file_commands.h"
#include "shell_common/help.h"
#include "layout_shell/link_commands.h"
#include "layout_shell/order_commands.h"
#include "shell_common/print_layout.h"
#include "shell_common/properties.h"
#include "layout_shell/main_frm.h"
#include "shell_common/menu_table.h"
#include "layout_shell/options_dialog.h"
#include "shell_common/overlay_menu.h"
#include "shell_common/popup_menu.h"
#include "shell_common/side_toolbar.h"
#include "shell_common/small_notes.h"
#include "shell_common/view_commands.h"

namespace {

using namespace menu_rows;

// The next drag in the drawing window places the user origin; an open gesture ends first.
void SetOriginWithMouse() {
    EndOpenGesture();
    SetSpecialViewWndMode(ToolType::SetOrigin);
}

// The Help rows take callables with no arguments; these five named wrappers pass each help topic
// to ShowHelpFile with "" as its second argument.
void ShowManual() {
    ShowHelpFile(kHelpManual, "");
}
void ShowQuickStart() {
    ShowHelpFile(kHelpQuickStart, "");
}
void ShowDesignTips() {
    ShowHelpFile(kHelpDesignTips, "");
}
void ShowBoardsMade() {
    ShowHelpFile(kHelpBoardsMade, "");
}
void ShowManufacturingSpec() {
    ShowHelpFile(kHelpManufacturingSpec, "");
}

const MenuRow kMenuTable[] = {
    M("FileMnu", "&File"),
    I("FileNewMnu", "&New...", [] { NewLayoutFile(); }, "Ctrl+N"),
    I("FileOpenMnu", "&Open...", [] { OpenLayout(); }, "Ctrl+O"),
    I("FileSaveMnu", "&Save", [] { SaveLayoutCommand(); }, "Ctrl+S"),
    I("FileSaveAsMnu", "Save &As...", [] { SaveLayoutAs(); }),
    Sep("FileSep0Mnu"),
    I("FileLinkPCBToSchematicMnu", "Link schematic to PCB...", LinkSchematicToLayout),
    I("FileUnlinkPCBToSchematicMnu", "Unlink schematic to PCB...", UnlinkSchematicFromLayout),
    I("FileRefreshLinkToSchematicMnu", "&Refresh link to schematic", RefreshLinkToSchematicCommand),
    I("FileImportNetlistMnu", "Import netlist text file...", ImportNetlistFile),
    Sep("FileSep1Mnu"),
    I("FilePrintMnu", "&Print...", PrintLayout),
    Sep("FileSep2Mnu"),
    I("FileExportDxfMnu", "Export DXF mechanical drawing...", ExportDxfDrawing),
    I("FileExportSilkscreenBitmapMnu", "Export image of mechanical drawing...", ExportDrawingImage),
    Sep("FileSep3Mnu"),
    I("FileExitMnu", "E&xit", ExitProgram),
    Sep("FileHistorySepMnu"),
    I("FileHistoryMnu0", "File1", [] { OpenRecentLayout(1); }),
    I("FileHistoryMnu1", "File2", [] { OpenRecentLayout(2); }),
    I("FileHistoryMnu2", "File3", [] { OpenRecentLayout(3); }),
    I("FileHistoryMnu3", "File4", [] { OpenRecentLayout(4); }),
    I("FileHistoryMnu4", "File5", [] { OpenRecentLayout(5); }),
    E(),

    M("EditMnu", "&Edit"),
    I("EditUndoMnu", "&Undo", UndoLastEdit, "Ctrl+Z"),
    Sep("EditSep1Mnu"),
    I("EditCutMnu", "Cu&t", CutSelection, "Ctrl+X"),
    I("EditCopyMnu", "&Copy", CopySelection, "Ctrl+C"),
    I("EditPasteMnu", "&Paste", PasteClipboard, "Ctrl+V"),
    I("EditDeleteMnu", "&Delete", DeleteSelection, "Del"),
    I("EditDeselectMnu", "Deselect", DeselectAll),
    Sep("EditSep2Mnu"),
    I("EditSilkscreenToClipboardMnu", "Copy silkscreen layer to clipboard", CopySilkscreenToClipboard),
    Sep("EditSep3Mnu"),
    I("EditFindMnu", "&Find...", FindComponentByPartIDCommand, "Ctrl+F"),
    I("EditFindNextMnu", "Find next", FindNextComponentByPartID, "F3"),
    Sep("EditSep4Mnu"),
    I("EditSendToTopMnu", "Send To Top Layer", SendSelectionToTopLayer),
    I("EditSendToBottomMnu", "Send To Bottom Layer", SendSelectionToBottomLayer),
    I("EditRotateSelectionIncludingTextMnu", "Rotate 90° (including text)", RotateSelectionIncludingTextCommand),
    I("EditRotateSelectionExcludingTextMnu", "Rotate 90° (excluding text)", RotateSelectionExcludingTextCommand),
    Sep("EditSep5Mnu"),
    I("EditGroupMnu", "&Group", GroupSelection),
    I("EditUngroupMnu", "U&ngroup", UngroupSelection),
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
    I("ViewSetOriginCoordsMnu", "Set origin with &coordinates...", SetOriginWithCoordinates),
    I("ViewShiftOriginMnu", "&Shift origin...", ShiftOrigin),
    I("ViewResetOriginMnu", "&Reset origin to upper left", ResetOriginToUpperLeft),
    E(),

    M("ComponentMnu", "&Component"),
    I("ComponentRotateBody90Mnu", "&Rotate body 90°", RotateSelectionExcludingTextCommand),
    I("ComponentRotateBodyAndText90Mnu", "Rotate body && text 90°", RotateSelectionIncludingTextCommand),
    I("ComponentFlipRightToLeftMnu", "&Flip right to left", FlipSelectionRightToLeftCommand),
    Sep("ComponentSep1Mnu"),
    I("ComponentGroupComponentMnu", "&Group to make PCB component", GroupSelectionAsComponent),
    I("ComponentUngroupComponentMnu", "U&ngroup PCB component", UngroupSelection),
    I("ComponentSaveCustomComponentMnu", "&Save custom component...", SaveCustomComponentCommand),
    I("ComponentSetComponentPropertiesMnu", "Set component properties...", ShowComponentPropertiesOfSelection),
    Sep("ComponentSep2Mnu"),
    I("ComponentManagerMnu", "&Component manager...", ShowComponentManagerCommand),
    I("ComponentInfoMnu", "Component information...", ShowComponentInfoCommand),
    I("ComponentPadManagerMnu", "&Pad manager...", ShowPadManager),
    E(),

    M("LayoutMnu", "&Layout"),
    I("LayoutCheckSpacingMnu", "Check Layout &Spacing..."),
    I("LayoutEstimateCostMnu", "Compute Board &Cost...", ComputeBoardCost),
    Sep("LayoutSep1Mnu"),
    I("LayoutOrderBoardsMnu", "&Order Boards Via the Internet...", OrderBoardsViaInternet),
    I("LayouTestOrderBoardsMnu", "&Test Ordering Boards Via the Internet...", TestOrderingViaInternet),
    I("LayoutGenerateFilesMnu", "&Generate Plot File For Manual Order...", GeneratePlotFileForManualOrder),
    Sep("LayoutSep2Mnu"),
    I("LayoutUpdatePricingFileMnu", "&Update Pricing File...", UpdatePricingFileCommand),
    Sep("LayoutSep3Mnu"),
    I("LayoutBoardPropertiesMnu", "Board properties...", EditBoardProperties),
    E(),

    M("OverlayMnu", "&Overlay"),
    I("GroupOverlayMnu", "&Group to make Corvane overlay...", GroupSelectionAsOverlay),
    I("UngroupOverlayMnu", "U&ngroup overlay", UngroupSelection),
    I("RestorePositionOverlayMnu", "&Restore position of overlay", RestoreOverlayPosition),
    I("MergeBackOverlayMnu", "Merge overlay back into layout", MergeBackOverlay),
    E(),

    M("HelpMnu", "&Help"),
    I("HelpHelpMnu", "Tracemill Users Manual && Online Help...", ShowManual),
    I("HelpQuickStartMnu", "Tracemill Quick Start Guide...", ShowQuickStart),
    Sep("HelpSep1Mnu"),
    I("HelpDesignTipsMnu", "Circuit Board Design Tips...", ShowDesignTips),
    I("HelpHavingBoardsMadeMnu", "Having PC Boards Made...", ShowBoardsMade),
    I("HelpManSpecMnu", "&Manufacturing Specification...", ShowManufacturingSpec),
    Sep("HelpSep2Mnu"),
    I("HelpAboutMnu", "&About...", ShowAboutFrm),
    E(),

    M("PopupMnu", "PopupMnu"),
    I("PopupCutMnu", "Cut", CutSelection),
    I("PopupCopyMnu", "Copy", CopySelection),
    I("PopupPasteMnu", "Paste", PasteAtPopupPosition),
    I("PopupDeselectMnu", "Deselect", DeselectAll),
    Sep("PopupSep1Mnu"),
    S("PopupRotateMnu", "Rotate"),
    I("PopupRotateBody90LeftMnu", "Body left 90°", RotateSelectionExcludingTextCommand),
    I("PopupRotateBody90RightMnu", "Body right 90°", RotateSelectionExcludingText90Right),
    I("PopupRotateBody180Mnu", "Body 180°", RotateSelectionExcludingText180),
    I("PopupRotateBodyAndText90LeftMnu", "Body && text left 90°", RotateSelectionIncludingTextCommand),
    I("PopupRotateBodyAndText90RightMnu", "Body && text right 90°", RotateSelectionIncludingText90Right),
    I("PopupRotateBodyAndText180Mnu", "Body && text 180°", RotateSelectionIncludingText180),
    E(),
    I("PopupFlipRightToLeftMnu", "Flip component right to left", FlipSelectionRightToLeftCommand),
    Sep("PopupSep2Mnu"),
    S("PopupTopLayerPadMnu", "Top layer pad shape"),
    I("PopupTopLayerPadThermalMnu", "Thermal pad to filled plane", [] { SetPadTopPlaneConnection(Gesture().PopupEntry, 16); }),
    I("PopupTopLayerPadSolidMnu", "Solid pad to filled plane", [] { SetPadTopPlaneConnection(Gesture().PopupEntry, 8); }),
    I("PopupTopLayerPadNCMnu", "No filled plane connection", [] { SetPadTopPlaneConnection(Gesture().PopupEntry, 0); }),
    E(),
    S("PopupPowerLayerPadMnu", "Power inner layer pad"),
    I("PopupPowerLayerPadThermalMnu", "Thermal pad to power layer", [] { SetPadInnerPlaneConnection(Gesture().PopupEntry, 2); }),
    I("PopupPowerLayerPadSolidMnu", "Solid pad to power layer", [] { SetPadInnerPlaneConnection(Gesture().PopupEntry, 1); }),
    I("PopupPowerLayerPadNCMnu", "No inner layer connection", [] { SetPadInnerPlaneConnection(Gesture().PopupEntry, 0); }),
    E(),
    S("PopupGroundLayerPadMnu", "Ground inner layer pad"),
    I("PopupGroundLayerPadThermalMnu", "Thermal pad to ground layer", [] { SetPadInnerPlaneConnection(Gesture().PopupEntry, 4); }),
    I("PopupGroundLayerPadSolidMnu", "Solid pad to ground layer", [] { SetPadInnerPlaneConnection(Gesture().PopupEntry, 3); }),
    I("PopupGroundLayerPadNCMnu", "No inner layer connection", [] { SetPadInnerPlaneConnection(Gesture().PopupEntry, 0); }),
    E(),
    S("PopupBottomLayerPadMnu", "Bottom layer pad shape"),
    I("PopupBottomLayerPadThermalMnu", "Thermal pad to filled plane", [] { SetPadBottomPlaneConnection(Gesture().PopupEntry, 64); }),
    I("PopupBottomLayerPadSolidMnu", "Solid pad to filled plane", [] { SetPadBottomPlaneConnection(Gesture().PopupEntry, 32); }),
    I("PopupBottomLayerPadNCMnu", "No filled plane connection", [] { SetPadBottomPlaneConnection(Gesture().PopupEntry, 0); }),
    E(),
    Sep("PopupSep3Mnu"),
    I("PopupPropertiesMnu", "Properties...", ShowPropertiesOfPopupItem),
    I("PopupComponentManagerMnu", "Component manager...", ShowComponentManagerFromPopup),
    E(),
};

// Filled by BuildMenusFromTable through the pointer passed in BuildMainMenus and read through
// MenuItemsWithoutCommand; empty until the menus are built.
std::vector<std::string> g_withoutCommand;

}  // namespace

// Runs from the MainFrm constructor after the client is made and before the drawing window, status
// bar, side tool bar and layer check boxes are created.
void BuildMainMenus(MainFrm* frame) {
    // Must come first: the lines below dereference the results of Menu and MenuItem unchecked, so
    // each name they use has to be a row of the table.
    BuildMenusFromTable(frame, kMenuTable, std::size(kMenuTable), &g_withoutCommand);
    // Never shown: the spacing check has no command, and nothing makes the Overlay menu visible.
    frame->MenuItem("LayoutCheckSpacingMnu")->setVisible(false);
    // Hiding the menu's action takes the Overlay title off the menu bar, while the menu and its
    // items stay built and can still be found by name.
    frame->Menu("OverlayMnu")->menuAction()->setVisible(false);
    // EnableFileMenuLinkItems rewrites the unlink and refresh items' captions and enabling from
    // the board's link, so the table's captions for those two items are replaced whenever it runs.
    SetMenuEnabling(frame, "FileMnu", [] { EnableFileMenuLinkItems(); });
    // Edit, Overlay and Component get their own enabling procedures in the same way. Help, View,
    // Layout and the popup get none here; ShowPopupMenu calls PreparePopupMenu before the popup
    // opens.
    SetMenuEnabling(frame, "EditMnu", [] { EnableEditMenuItems(); });
    SetMenuEnabling(frame, "OverlayMnu", [] { EnableOverlayMenuItems(); });
    SetMenuEnabling(frame, "ComponentMnu", [] { UpdateComponentMenuItems(); });
}

// A reference to the list kept for the whole run; it stays valid across calls and is empty before
// BuildMainMenus.
const std::vector<std::string>& MenuItemsWithoutCommand() {
    return g_withoutCommand;
}
