// The Edit menu's commands and the enabling of its items when it opens. Each editing command opens its
// own undo step and does nothing while a gesture is under way in the drawing window.
#pragma once

#include <cstdint>

void EnableEditMenuItems();

void UndoLastEdit();
void CutSelection();
void CopySelection();
void PasteClipboard();
void DeleteSelection();
void DeselectAll();
void SendSelectionToTopLayer();
void SendSelectionToBottomLayer();
void RotateSelectionIncludingTextCommand();
void RotateSelectionExcludingTextCommand();
void GroupSelection();
void UngroupSelection();
// True when the selection may become a plain group; else says why (and shows a lone trace).
bool CanGroupSelection();

// Find by Part ID: the dialog, Find next, and the search both run. The search starts over after a
// miss and at start-up.
void FindComponentByPartIDCommand();
void FindNextComponentByPartID();
void SearchComponentByPartID();
// Start-up: the search starts from the first component again and no text is remembered yet.
void ResetFindPosition();
