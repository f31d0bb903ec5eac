// Reading the entries of layout formats 7 and older, whose components are legacy components naming a
// built-in footprint and whose traces end on component pins: three passes over the entries (create
// the items, expand each legacy component into pads, outline items and a component group at its own
// entry index, re-point the traces at the new pads). Called by ReadLayoutEntries; owns no state.
#pragma once

#include <cstdint>

#include "layout_document/file_primitives.h"
#include "layout_document/item_legacy_component.h"
#include "layout_document/layout_table.h"

namespace LegacyReadPass {
constexpr int16_t CreateItems = 1;
constexpr int16_t ExpandComponents = 2;
constexpr int16_t RelinkTraces = 3;
}  // namespace LegacyReadPass

// The three passes, each from the data just after the header. 0, or 102 at the first failure.
int16_t ReadLegacyLayoutEntries(BinaryFile& file);

// Reads one entry and does the pass's work with it (pass 1 stores records and fills the entry; the
// caller stores the entry). The data ending before an entry's index sets the end flag and returns 0;
// any other failure returns 102.
int16_t ReadLegacyLayoutEntryFromFile(BinaryFile& file, int16_t pass, int32_t* index, LayoutEntry* entry,
                                      int16_t* endOfData);

// Pass 3 for one trace: each end that names a component group moves to the component's pad of the
// pin; a trace left without two distinct ends is removed (out of its group's member chain first).
void RelinkLegacyTraceEnds(int32_t traceEntry, int16_t pin1, int16_t pin2);

// Builds the component's pads and, with its outline flag, silkscreen lines and arcs, selects them and
// makes them a component group stored at the entry index (which must be free or hold the placeholder
// of pass 1), named after the footprint and labelled with the Part ID; with clearSelection the
// selection is emptied afterwards. 0, or 102 when the footprint type names no footprint, it gives no
// items, or a placed point lies beyond what the layout file can store.
int16_t ExpandCompIntoIndividualItems(const LegacyComponentRecord& component, int32_t index,
                                      int16_t clearSelection);
