// The sheets of the open schematic. One sheet is live: its rows sit in the entry table. Every other
// sheet parks its rows here, bit for bit (selected flags included), in tab order, and gets them back
// when it is made live. The item records of every sheet stay where they are in their kinds' arrays,
// so a record index names one item of the whole schematic. Owns the sheet names and parked rows.
#pragma once

#include <cstdint>
#include <string>

namespace wiremill {

constexpr int32_t kMaxSheets = 30;

// The view a sheet was last shown with: zoom in pixels per mil (0: fit the sheet when it is next
// shown) and the scroll offsets in canvas pixels. A new or freshly read sheet has zoom 0.
struct SheetView {
    float Zoom = 0;
    int32_t ScrollX = 0;
    int32_t ScrollY = 0;
};

struct SchematicTableState;

void InitSheetBank();
// The name of the sheet at a 1-based tab position, "" past the last.
std::string GetSheetNameAt(int32_t position);
int32_t SheetCount();
// The rows of the sheet at a 1-based tab position, live or parked, for reading without making the
// sheet live (the records they name are every sheet's); an empty table past the last.
const SchematicTableState& SheetRowsAt(int32_t position);
std::string LiveSheetName();
// "Sheet" followed by the lowest number no sheet carries.
std::string GetNextFreeSheetName();
bool IsSheetNameUsed(const std::string& name);

// Parks the live sheet and makes an empty sheet of that name live, placed after the last tab. False
// (nothing changed) when the bank is full or the name is empty or taken.
bool AddNewSheet(const std::string& name);
// Parks the live sheet and restores the named one, each with its own selection; no change (the undo
// list kept) when the named sheet is live; false when there is no such sheet.
bool SwitchToSheet(const std::string& name);
// Frees the items of every sheet (ClearLayoutItems, which resets the user origin) and forgets every
// sheet: no sheet is left.
void DeleteAllSheets();
// Frees the live sheet's items (ClearLayoutItems) and removes it; the first sheet left becomes live.
// False for the last sheet.
bool DeleteLiveSheet();
// Moves the live sheet one tab to the right (step 1) or left (-1); false at either end.
bool MoveLiveSheet(int32_t step);
bool RenameLiveSheet(const std::string& name);
// The live sheet's stored view (zoom 0 without a live sheet), kept with the sheet through moves and
// renames; the window stores it before it makes another sheet live.
SheetView LiveSheetView();
void SetLiveSheetView(const SheetView& view);

}  // namespace wiremill
