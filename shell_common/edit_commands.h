// The Edit menu commands both programs run on the shared item tables. Each editing command opens its
// own undo step and does nothing while a gesture is under way in the drawing window.
#pragma once

#include <cstdint>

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
