// The layout program's own Edit menu pieces: the enabling of the menu's items when it opens, Undo
// (which takes the net highlight off first) and Find by Part ID. The commands both programs share are
// in shell_common/edit_commands.h.
#pragma once

#include <cstdint>

void EnableEditMenuItems();
void UndoLastEdit();

// Find by Part ID: the dialog, Find next, and the search both run. The search starts over after a
// miss and at start-up.
void FindComponentByPartIDCommand();
void FindNextComponentByPartID();
void SearchComponentByPartID();
// Start-up: the search starts from the first component again and no text is remembered yet.
void ResetFindPosition();
