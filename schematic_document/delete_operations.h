// Deleting items of the live sheet: one plain deletion per kind, and the rules that keep the wiring
// sound when a page-border vertex, a pin, a wire corner or a wire goes away. Every change is recorded
// for undo, so one Undo restores a whole deletion. Refusals are silent and return False (0). No
// deletion leaves a link to a freed entry: every deleted entry first leaves its group's member chain.
#pragma once

#include <cstdint>

namespace wiremill {

void DeleteGroup(int32_t slot);  // the members stay, as top-level items
void DeleteBoardEdgeEntry(int32_t slot);  // the ring is not relinked
void DeletePad(int32_t slot);  // wires are not touched
void DeleteCorner(int32_t slot);  // wires are not touched
void DeleteTrace(int32_t slot);
void DeleteText(int32_t slot);
void DeleteRect(int32_t slot);
void DeleteLine(int32_t slot);
void DeleteArc(int32_t slot);

// Removes a vertex and closes the ring; refused while the ring has 4 vertices or fewer.
int16_t RemoveBoardEdgeFromRing(int32_t slot);
// Removes a pin; its wires (those not too short) end on one new corner at the pin's place.
void DeletePadKeepingTraces(int32_t slot);
// Removes a corner, joining the wires that met there; refused when exactly one wire end is on it. A
// joined wire whose two ends become one node goes too, as DeleteTraceIfZeroLength removes it.
int16_t DeleteCornerJoiningTraces(int32_t slot);
void DeleteCornerIfUnused(int32_t slot);
void DeleteTraceIfZeroLength(int32_t slot);
// Removes a wire whose ends lie within 20 mils (|dx| + |dy|) of each other.
int16_t DeleteTraceIfShort(int32_t slot);
// Removes a wire and the unselected corners it leaves without wires.
void DeleteTraceAndLooseCorners(int32_t slot);

}  // namespace wiremill
