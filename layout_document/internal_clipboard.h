// The internal clipboard: the program's own table of copied items (never the system clipboard). Each
// row keeps a private copy of one item's record, so what was copied survives later edits, deletions
// and a new layout. Owns the rows and their record copies; filled by Edit > Copy / Cut, read by Paste.
// The row storage is shared with the schematic program (record copies go through the DeleteItem and
// CopyItem roles); the copy of the selection and the paste are the layout program's.
#pragma once

#include <cstdint>
#include <vector>

// Detached corners stand in for trace ends whose node was not copied. Their ids count down from here
// with every copy, far above the entry indices of a layout.
constexpr int32_t kFirstDetachedCornerId = 1000000;

struct ClipboardRecord {
    int32_t SourceEntry = 0;  // entry of the copied item, or a detached corner's id
    int32_t PastedEntry = 0;  // entry made for this row by the latest paste; 0 before the first
    int16_t Kind = 0;         // ItemKind of the row
    int32_t RecordCopy = 0;   // the clipboard's own record in the kind's array; no entry names it
    int32_t Parent = 0;       // the copied item's links in the layout it came from
    int32_t NextMember = 0;
};

struct InternalClipboard {
    std::vector<ClipboardRecord> Rows;  // 1-based: Rows[1..Capacity]; rows 1..NextSlot - 1 in copy order
    int32_t NextSlot = 1;               // 1 when empty
    int32_t Capacity = 0;               // grows by 100; cut back to 100 when cleared while larger
};

// Read-only view of the rows.
const InternalClipboard& TheInternalClipboard();

// Shared storage.
// Start-up: an empty selection list and an empty clipboard without storage. The record copies are not
// freed here: at start-up the record arrays are being emptied by their own inits.
void InitSelectionAndClipboard();
// Frees every row's record copy (DeleteItem role) and empties the rows.
void ClearClipboard();
void AppendClipboardRecord(const ClipboardRecord& row);
// Appends a row for the entry with a fresh copy of its record (CopyItem role) and its links.
void AppendEntryToClipboard(int32_t entry);
// The latest paste's entry for a copied entry (or detached corner id); 0 when no row has it.
int32_t GetPastedEntryIndex(int32_t sourceEntry);
// Records the entry a paste made for the row (1 to the row count); the schematic program's paste.
void SetPastedEntryIndex(int32_t row, int32_t entry);

// The layout program's copy and paste.
// Replaces the contents with the selected items: nodes first, then the other items in selection order,
// each trace preceded by the detached corners made for its ends whose node is not selected.
void CopySelectionToClipboard();
// Adds a new copy of every row so that the centre of the copied items lands at (x, y) mils (the offset
// snapped when snapping is on), re-points trace ends and group links at the new entries, and selects
// the new entries. Every addition and link is recorded in the open undo step; the caller empties the
// undo list first and repaints after.
void PasteClipboardIntoLayout(int32_t x, int32_t y);
// Both programs: pastes at the centre of the drawing window (the PasteClipboardIntoLayout role).
void PasteClipboardAtViewCenter();
