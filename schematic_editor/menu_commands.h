// The menu items of the File, Edit, Component and popup menus whose commands are the schematic
// program's own: the commands as the menu table runs them, and the enabling each menu does when it
// opens.
#pragma once

class MainFormBase;

namespace wiremill {

void FileNewCommand();
void FileOpenCommand();
void FileSaveCommand();
void FileSaveAsCommand();
void FileHistoryCommand1();
void FileHistoryCommand2();
void FileHistoryCommand3();
void FileHistoryCommand4();
void FileHistoryCommand5();
void PopupPropertiesCommand();

// Each menu's items enabled (and the popup's captions set) for the live sheet's selection.
void EnableEditMenuItems(MainFormBase* frame);
void UpdateComponentMenuItems(MainFormBase* frame);
void UpdatePopupMenuItems(MainFormBase* frame);

}  // namespace wiremill
