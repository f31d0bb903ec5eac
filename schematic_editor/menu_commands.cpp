/*
 * Runs the File, history and popup Properties commands by handing each one to the schematic's
 * file, save and properties functions. It also sets the enabled states and popup captions when the
 * Edit, Component and popup menus open. Each enabling function asks one getter for a struct of
 * flags and then pushes each flag to the QAction found by name in the frame, so these names must
 * match the menu table's. Both popup functions work from the Gesture's PopupEntry.
 */
#include "schematic_editor/menu_commands.h"

#include <QAction>

#include "drawing_window/view_events.h"
#include "layout_document/editor_settings.h"
#include "layout_document/save_command.h"
#include "shell_common/main_form.h"
#include "schematic_editor/component_commands.h"
#include "schematic_editor/edit_commands.h"
#include "schematic_editor/file_commands.h"
#include "schematic_editor/popup_menu.h"

namespace wiremill {

namespace {

// A name the frame does not find is skipped without a message, so a misspelt name leaves its item
// in whatever state it already had.
void Enable(MainFormBase* frame, const char* name, bool enabled) {
    if (QAction* item = frame->MenuItem(name)) item->setEnabled(enabled);
}

void Caption(MainFormBase* frame, const char* name, const std::string& caption) {
    if (QAction* item = frame->MenuItem(name)) item->setText(QString::fromStdString(caption));
}

// FileHistoryCommand1 to 5 pass indexes 0 to 4, so FileHistoryMnu2 runs FileHistoryCommand3 and
// opens Settings().FileHistory[2].
void OpenHistoryEntry(size_t index) {
    OpenRecentSchematic(Settings().FileHistory[index]);
}

}  // namespace

void FileNewCommand() {
    NewSchematicFile();
}
void FileOpenCommand() {
    OpenSchematic();
}
// Save goes through the shared SaveLayoutCommand, while New, Open and Save As call the schematic's
// own functions.
void FileSaveCommand() {
    SaveLayoutCommand();
}
void FileSaveAsCommand() {
    SaveSchematicAs();
}
void FileHistoryCommand1() {
    OpenHistoryEntry(0);
}
void FileHistoryCommand2() {
    OpenHistoryEntry(1);
}
void FileHistoryCommand3() {
    OpenHistoryEntry(2);
}
void FileHistoryCommand4() {
    OpenHistoryEntry(3);
}
void FileHistoryCommand5() {
    OpenHistoryEntry(4);
}

void PopupPropertiesCommand() {
    ShowPropertiesOfPopupItem(Gesture().PopupEntry);
}

void EnableEditMenuItems(MainFormBase* frame) {
    // The states are computed once, with the last search text passed in, and then pushed to the
    // items one by one.
    const EditMenuStates s = GetEditMenuStates(FindPosition().LastSearchText);
    Enable(frame, "EditDeleteMnu", s.Delete);
    Enable(frame, "EditGroupMnu", s.Group);
    Enable(frame, "EditFindNextMnu", s.FindNext);
    Enable(frame, "EditPasteMnu", s.Paste);
    Enable(frame, "EditCutMnu", s.Cut);
    Enable(frame, "EditCopyMnu", s.Copy);
    Enable(frame, "EditDeselectMnu", s.Deselect);
    Enable(frame, "EditRotateSelectionIncludingTextMnu", s.RotateIncludingText);
    Enable(frame, "EditRotateSelectionExcludingTextMnu", s.RotateExcludingText);
    Enable(frame, "EditUngroupMnu", s.Ungroup);
}

void UpdateComponentMenuItems(MainFormBase* frame) {
    const ComponentMenuStates s = GetComponentMenuStates();
    Enable(frame, "ComponentFlipRightToLeftMnu", s.RotateAndFlip);
    Enable(frame, "ComponentFlipTopToBottomMnu", s.RotateAndFlip);
    Enable(frame, "ComponentGroupComponentMnu", s.GroupComponent);
    // The component and symbol Properties items use the ungroup flags, so each is enabled exactly
    // when its ungroup item is; the four rotate and flip items share RotateAndFlip.
    Enable(frame, "ComponentSetComponentPropertiesMnu", s.UngroupComponent);
    Enable(frame, "ComponentGroupSymbolMnu", s.GroupSymbol);
    Enable(frame, "ComponentSetSymbolPropertiesMnu", s.UngroupSymbol);
    Enable(frame, "ComponentRotateBody90Mnu", s.RotateAndFlip);
    Enable(frame, "ComponentRotateBodyAndText90Mnu", s.RotateAndFlip);
    Enable(frame, "ComponentUngroupComponentMnu", s.UngroupComponent);
    Enable(frame, "ComponentUngroupSymbolMnu", s.UngroupSymbol);
    Enable(frame, "ComponentSaveCustomComponentMnu", s.SaveComponent);
    Enable(frame, "ComponentSaveCustomSymbolMnu", s.SaveSymbol);
}

void UpdatePopupMenuItems(MainFormBase* frame) {
    const PopupMenuStates s = GetPopupMenuStates(Gesture().PopupEntry);
    Caption(frame, "PopupRotateMnu", s.RotateCaption);
    Enable(frame, "PopupRotateMnu", s.Rotate);
    Caption(frame, "PopupFlipMnu", s.FlipCaption);
    Enable(frame, "PopupFlipMnu", s.Flip);
    Caption(frame, "PopupPropertiesMnu", s.PropertiesCaption);
    Enable(frame, "PopupPropertiesMnu", s.Properties);
    // Cut, Copy and Deselect share one flag. Paste and the three Body && text rotate items are not
    // set by this function.
    for (const char* name : {"PopupCutMnu", "PopupCopyMnu", "PopupDeselectMnu"}) Enable(frame, name, s.CutCopyDeselect);
    for (const char* name : {"PopupRotateBody90LeftMnu", "PopupRotateBody90RightMnu", "PopupRotateBody180Mnu"})
        Enable(frame, name, s.RotateBody);
}

}  // namespace wiremill
