// The schematic program's own Edit menu commands: which items the menu enables, Delete, Undo, and
// the bill of materials copied to the clipboard as text. The commands that edit the sheet run only
// while the drawing window is idle; each opens one undo step and repaints once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace wiremill {

// The drawing window has no gesture under way: the commands that change the sheet run only then.
bool IsGestureIdle();

// Which Edit menu items are enabled when the menu opens (the others are never disabled).
struct EditMenuStates {
    bool Paste = true;
    bool Cut = false;
    bool Copy = false;
    bool Delete = false;
    bool Deselect = false;
    bool RotateIncludingText = false;
    bool RotateExcludingText = false;
    bool Group = false;
    bool Ungroup = false;
    bool FindNext = false;
};
// The states for the live sheet's selection; the last search text decides Find next.
EditMenuStates GetEditMenuStates(const std::string& lastSearchText);

// Runs an edit on the given number of entries, under the busy pointer when they are so many that the
// edit and its repaint take a noticeable time.
void RunWithBusyPointer(int32_t entries, const std::function<void()>& edit);

void DeleteSelection();
void UndoLastEdit();
// Edit > Group: a plain group of the top-level selected items, when the wire rule allows it.
void GroupSelection();
// The wire rule: -1 when every selected wire's two ends are selected too; else 0 after the first
// such wire was selected with its ends, shown and explained.
int16_t CanGroupSelection();
// Find by Part ID across the sheets: the text last searched for and where the next search starts
// (bank position and slot; 0 none).
struct FindState {
    std::string LastSearchText;
    int32_t Sheet = 0;
    int32_t Slot = 0;
};
FindState& FindPosition();
void ResetFindPosition();
// Edit > Find...: the find dialog, then the search from the first sheet.
void FindComponentByPartIDCommand();
// Edit > Find next: the next component with the last text, when one was searched for.
void FindNextComponentByPartID();
// Selects and shows the next component with the last text, or says that there is none.
void SearchComponentByPartID();

// The parts of every sheet as text on the clipboard.
void CopyBillOfMaterialsToClipboard();

// One line of the bill of materials: Part ID, tab, part name, tab, order number, CR LF.
std::string BillOfMaterialsLine(const std::string& partID, const std::string& partName,
                                const std::string& orderNumber);
// Puts the text on the clipboard; its note when it was placed, a warning when the clipboard could not
// take it.
void CopyTextAsBillOfMaterials(const std::string& text);

}  // namespace wiremill
