// Part IDs and overlay names across every sheet of the schematic: the next free number for a Part ID
// prefix, finding a component by its Part ID, whether an overlay name is taken, and the sorted list of
// distinct parts the bill of materials is copied from. Each operation makes every sheet live in turn,
// in tab order, and then the sheet that was live before with its selection (except a successful find);
// like any sheet switch this empties the undo list. Owns the parts list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wiremill {

struct PartsListEntry {
    std::string PartName;     // the component's label 1
    std::string PartID;       // label 2
    std::string OrderNumber;  // label 3
};

// Numbers up to this index the used-number marks; a higher number counts as used but is never offered.
constexpr int32_t kHighestMarkedPartIDNumber = 32767;
// The parts list holds at most this many rows.
constexpr int32_t kMaxPartsListRows = 32767;

// Keeps *number when it is not 0, some component with this prefix (ignoring case) is numbered and
// *number is not taken; otherwise the lowest free number (1 when no component of the prefix is
// numbered). excludedGroup is the group record being edited, 0 for none.
void GetNextFreePartIDNumber(const std::string& prefix, int32_t* number, int32_t excludedGroup);
// Searches from bank position *sheet, slot *slot on, for a component whose Part ID equals partID
// ignoring case. Found: *sheet and *slot name it, its sheet stays live and the slot is returned.
// Otherwise (or when *sheet or *slot is 0) both become 0 and the result is 0.
int32_t FindComponentByPartID(int32_t* sheet, int32_t* slot, const std::string& partID);
// kTrue when another overlay (not the group record excluded) has the name, ignoring case.
int16_t IsOverlayNameInUse(const std::string& name, int32_t excludedGroup);
// Rebuilds the parts list: one row per distinct part name and Part ID, sorted by prefix and number.
void BuildPartsList();
// The parts list, 1-based (row 0 unused).
const std::vector<PartsListEntry>& ThePartsList();
int32_t PartsListCount();

}  // namespace wiremill
