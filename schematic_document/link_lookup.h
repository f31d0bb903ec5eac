// Who names a slot of the live sheet: the wires ending at each node, and the entry before each member
// in its group's chain. The rules that look for the wires of one pin or corner (deleting a pin or a
// corner, the loose-corner clean-up, merging and connecting nodes, refreshing the wires of a moved
// node) and the deletion that takes an entry out of its group's chain look at those entries only
// instead of walking the table or the chain. The entry table marks every row it hands out for writing,
// adds, sets or frees (all rows at a clear or a sheet switch); before answering, the look-up brings the
// marked rows up to date from the table and their wire records. With the sheet index bypassed
// (IsSheetIndexBypassed) it walks the table instead, the plain walk it has to agree with.
// User-interface thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace wiremill {

// Called by the entry table.
void MarkLinksChanged(int32_t slot);
void MarkAllLinksChanged();

// The slots of the wire entries whose end A or end B is the node, in ascending slot order without
// repeats (a wire with both ends on the node once), as the table and the wire records stand now.
void FindWiresAtNode(int32_t node, std::vector<int32_t>* wires);
// The slots of the used entries whose next-member link is the slot, in ascending slot order.
void FindEntriesBefore(int32_t slot, std::vector<int32_t>* entries);

}  // namespace wiremill
