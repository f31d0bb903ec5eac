/*
 * Keeps the schematic's sheets in a vector in tab order, with an index naming the one whose rows
 * sit in the entry table. Switching, adding and deleting clear the undo list first. Parking moves
 * the live rows and search index into their Sheet and empties the selection list. Restoring moves
 * them back, then rebuilds the list from the selected flags that travelled with the rows.
 * Positions in the public calls are 1-based, while g_sheets is 0-based.
 */
#include "schematic_document/sheet_bank.h"

#include <utility>
#include <vector>

#include "layout_document/undo.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/sheet_index.h"

namespace wiremill {

namespace {

// Parked and Index hold data only while the sheet is not live; RestoreSheet moves them out and
// leaves them empty.
struct Sheet {
    std::string Name;
    SchematicTableState Parked;  // the rows while parked; empty for the live sheet
    ParkedSheetIndex Index;      // their search index while parked
    SheetView View;
};

std::vector<Sheet> g_sheets;  // tab order
// -1 before the first AddNewSheet and after InitSheetBank; DeleteLiveSheet sets it to -1 only
// until RestoreSheet(0).
int32_t g_live = -1;          // index into g_sheets, -1 no sheet

void ParkLiveSheet() {
    if (g_live < 0) return;
    // Only the list is emptied: the selected flags stay in the rows being parked, so a later
    // restore can rebuild the list from them.
    ResetSelectionList();
    g_sheets[static_cast<size_t>(g_live)].Index = TakeSheetIndex();
    g_sheets[static_cast<size_t>(g_live)].Parked = TakeLayoutTable();
}

void RestoreSheet(int32_t index) {
    PutLayoutTable(std::move(g_sheets[static_cast<size_t>(index)].Parked));
    g_sheets[static_cast<size_t>(index)].Parked = SchematicTableState{};
    g_live = index;
    RebuildSelectionList();
    // The selection's flags are no part of the index: the parked one still holds for these rows.
    PutSheetIndex(std::move(g_sheets[static_cast<size_t>(index)].Index));
    g_sheets[static_cast<size_t>(index)].Index = ParkedSheetIndex{};
}

int32_t FindSheet(const std::string& name) {
    for (size_t i = 0; i < g_sheets.size(); ++i) {
        if (g_sheets[i].Name == name) return static_cast<int32_t>(i);
    }
    return -1;
}

}  // namespace

void InitSheetBank() {
    g_sheets.clear();
    g_live = -1;
}

std::string GetSheetNameAt(int32_t position) {
    // Position 1 reads g_sheets[0]; 0 or anything past the count gives "".
    if (position < 1 || position > SheetCount()) return "";
    return g_sheets[static_cast<size_t>(position - 1)].Name;
}

int32_t SheetCount() { return static_cast<int32_t>(g_sheets.size()); }

const SchematicTableState& SheetRowsAt(int32_t position) {
    static const SchematicTableState kNoRows;
    if (position < 1 || position > SheetCount()) return kNoRows;
    // The live sheet's Parked is empty, so its rows come from the entry table.
    if (position - 1 == g_live) return TheLayoutTable();
    return g_sheets[static_cast<size_t>(position - 1)].Parked;
}

std::string LiveSheetName() { return g_live < 0 ? std::string() : g_sheets[static_cast<size_t>(g_live)].Name; }

bool IsSheetNameUsed(const std::string& name) { return FindSheet(name) >= 0; }

std::string GetNextFreeSheetName() {
    // Tries numbers upward from 1: with Sheet1 and Sheet3 taken, this returns Sheet2. At most
    // kMaxSheets names exist, so the loop always ends.
    for (int32_t n = 1;; ++n) {
        std::string name = "Sheet" + std::to_string(n);
        if (!IsSheetNameUsed(name)) return name;
    }
}

bool AddNewSheet(const std::string& name) {
    if (name.empty() || IsSheetNameUsed(name) || SheetCount() >= kMaxSheets) return false;
    ClearUndoList();
    if (g_live >= 0) {
        ParkLiveSheet();
    } else {
        // Rows left without a sheet go; the origin and modified flag are the document's (a file being
        // read has set them).
        const gdi::Point origin = UserOrigin();
        const int16_t modified = SchematicDocument().Modified;
        ClearLayoutItems();
        InitLayoutTable();
        UserOrigin() = origin;
        SchematicDocument().Modified = modified;
    }
    // The new sheet starts with no parked rows, an empty index and zoom 0, and becomes live as the
    // last tab.
    g_sheets.push_back({name, {}, {}, {}});
    g_live = SheetCount() - 1;
    return true;
}

bool SwitchToSheet(const std::string& name) {
    const int32_t index = FindSheet(name);
    if (index < 0) return false;
    if (index == g_live) return true;
    ClearUndoList();
    ParkLiveSheet();
    RestoreSheet(index);
    return true;
}

void DeleteAllSheets() {
    // Each parked sheet is made live in turn so that its records are freed as the live sheet's are.
    const int32_t live = g_live;
    ClearLayoutItems();
    for (int32_t i = 0; i < SheetCount(); ++i) {
        if (i == live) continue;
        RestoreSheet(i);
        ClearLayoutItems();
    }
    // The table now holds the last restored sheet's cleared rows; it is reset, and the bank then
    // forgets every sheet, leaving g_live at -1.
    InitLayoutTable();
    InitSheetBank();
}

bool DeleteLiveSheet() {
    if (g_live < 0 || SheetCount() <= 1) return false;
    ClearLayoutItems();
    InitLayoutTable();
    // Erasing shifts later sheets down one place. Because at least one other sheet remained, index
    // 0 afterwards is always a parked sheet. With g_live at -1, RestoreSheet parks nothing.
    g_sheets.erase(g_sheets.begin() + g_live);
    g_live = -1;
    RestoreSheet(0);
    return true;
}

bool MoveLiveSheet(int32_t step) {
    const int32_t to = g_live + step;
    if (g_live < 0 || to < 0 || to >= SheetCount()) return false;
    // The whole Sheet moves, name and view included. The live rows stay in the table, so only the
    // index changes: live at 2 with step -1 swaps tabs 2 and 1, and g_live becomes 1.
    std::swap(g_sheets[static_cast<size_t>(g_live)], g_sheets[static_cast<size_t>(to)]);
    g_live = to;
    return true;
}

bool RenameLiveSheet(const std::string& name) {
    if (g_live < 0 || name.empty()) return false;
    // Checked before the taken-name test, which would otherwise find the live sheet itself and
    // refuse.
    if (name == LiveSheetName()) return true;
    if (IsSheetNameUsed(name)) return false;
    g_sheets[static_cast<size_t>(g_live)].Name = name;
    return true;
}

SheetView LiveSheetView() {
    return g_live < 0 ? SheetView{} : g_sheets[static_cast<size_t>(g_live)].View;
}

void SetLiveSheetView(const SheetView& view) {
    if (g_live >= 0) g_sheets[static_cast<size_t>(g_live)].View = view;
}

}  // namespace wiremill
