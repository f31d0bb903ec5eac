// The commands over the whole selection that need no access to the list's storage: deleting what is
// selected, and the queries with which menus, tool bars and dialogs decide what to offer.
#include <algorithm>
#include <vector>

#include "layout_document/delete_operations.h"
#include "layout_document/edit_operations.h"
#include "layout_document/group_chains.h"
#include "layout_document/item_group.h"
#include "layout_document/item_plane.h"
#include "layout_document/layout_table.h"
#include "layout_document/layout_types.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"

namespace {

// The entry of a live slot, 0 for a removed slot. Deletes take their entries out of the list, so a
// live slot names a row in use; a free row is passed over all the same.
int32_t LiveEntryAt(int32_t slot) {
    const int32_t entry = Selection().Slots[slot];
    if (entry == kRemovedSelectionSlot || !IsLayoutEntryInUse(entry)) return 0;
    return entry;
}

// Calls f(entry, row) for every live slot in order. The slot count is read once: a walk never visits
// entries added while it runs.
template <class F>
void ForEachSelected(F f) {
    const int32_t end = Selection().NextSlot;
    for (int32_t slot = 1; slot < end; ++slot) {
        const int32_t entry = LiveEntryAt(slot);
        if (entry != 0) f(entry, LayoutEntryAt(entry));
    }
}

bool IsCountedAsSingleItem(int16_t kind) {
    return kind == ItemKind::BoardEdge || kind == ItemKind::Pad || kind == ItemKind::Corner ||
           (kind >= ItemKind::Text && kind <= ItemKind::Plane);
}

bool IsTopLevelCounted(int16_t kind) {
    return kind == ItemKind::Group || kind == ItemKind::Pad || kind == ItemKind::Trace ||
           (kind >= ItemKind::Text && kind <= ItemKind::Plane);
}

}  // namespace

void DeleteSelectedItems() {
    // Each plain delete takes its entry out of the list, so a deleted item's slot is already removed
    // when the walk reaches it, and an entry freed indirectly (a corner gone with its trace) can never
    // be met again under a reused index.
    const int32_t end = Selection().NextSlot;
    // The repairs find the traces at a node, and each deleted member the member before it in its
    // group's chain, through indexes made once, not a walk over the table or a chain per item.
    const MemberIndexScope members;
    OpenTraceEndIndex();
    for (int32_t slot = 1; slot < end; ++slot) {
        const int32_t entry = LiveEntryAt(slot);
        if (entry == 0) continue;
        switch (LayoutEntryAt(entry).Kind) {
            case ItemKind::Group:
                DeleteGroup(entry);  // members it still has become top-level items
                break;
            case ItemKind::BoardEdge:
                RemoveBoardEdgeFromRing(entry);  // a refused marker stays selected
                break;
            case ItemKind::Trace:
                DeleteTraceAndLooseCorners(entry);
                break;
            case ItemKind::Text:
                DeleteText(entry);
                break;
            case ItemKind::Rectangle:
                DeleteRect(entry);
                break;
            case ItemKind::Line:
                DeleteLine(entry);
                break;
            case ItemKind::Arc:
                DeleteArc(entry);
                break;
            case ItemKind::Plane:
                DeletePlane(entry);
                break;
            default:
                break;  // pads and corners go in the second pass; other kinds stay
        }
    }
    // Pads after the traces, so that a pad replaced by corners keeps only traces that stay; corners
    // last, so that a trace's corners are joined only after the selected traces are gone.
    for (int32_t slot = 1; slot < end; ++slot) {
        const int32_t entry = LiveEntryAt(slot);
        if (entry == 0) continue;
        const int16_t kind = LayoutEntryAt(entry).Kind;
        if (kind == ItemKind::Pad) {
            DeletePadKeepingTraces(entry);
        } else if (kind == ItemKind::Corner) {
            DeleteCornerJoiningTraces(entry);  // a refused corner stays selected
        }
    }
    CloseTraceEndIndex();
}

int16_t IsAnythingSelected() {
    return CallCountSelectedEntries() > 0 ? kTrue : kFalse;
}

int32_t CountSelectedEntries() {
    int32_t count = 0;
    ForEachSelected([&](int32_t, const LayoutEntry&) { ++count; });
    return count;
}

int16_t IsSingleItemSelected() {
    int32_t count = 0;
    ForEachSelected([&](int32_t, const LayoutEntry& row) {
        if (IsCountedAsSingleItem(row.Kind)) ++count;
    });
    return count == 1 ? kTrue : kFalse;
}

int16_t IsSingleEditableItemSelected() {
    int32_t count = 0;
    bool excluded = false;
    ForEachSelected([&](int32_t, const LayoutEntry& row) {
        switch (row.Kind) {
            case ItemKind::Group:
            case ItemKind::BoardEdge:
            case ItemKind::Corner:
            case ItemKind::Trace:
                excluded = true;
                break;
            case ItemKind::Pad:
            case ItemKind::Text:
            case ItemKind::Rectangle:
            case ItemKind::Line:
            case ItemKind::Arc:
            case ItemKind::Plane:
                ++count;
                break;
            default:
                break;
        }
    });
    return !excluded && count == 1 ? kTrue : kFalse;
}

void CountSelectedTopLevelItems(int32_t* count, int32_t* pads) {
    *count = 0;
    *pads = 0;
    ForEachSelected([&](int32_t, const LayoutEntry& row) {
        if (row.Parent != 0 || !IsTopLevelCounted(row.Kind)) return;
        ++*count;
        if (row.Kind == ItemKind::Pad) ++*pads;
    });
}

int16_t AreSeveralItemsSelected(int32_t* pads) {
    int32_t count = 0;
    CallCountSelectedTopLevelItems(&count, pads);
    return count >= 2 ? kTrue : kFalse;
}

int16_t IsSingleGroupSelected(int16_t* groupKind, int32_t* groupEntry) {
    *groupKind = 0;
    *groupEntry = 0;
    int32_t topLevel = 0;
    int32_t members = 0;
    ForEachSelected([&](int32_t entry, const LayoutEntry& row) {
        if (row.Parent != 0) {
            ++members;
            return;
        }
        ++topLevel;
        if (row.Kind == ItemKind::Group && *groupEntry == 0 && IsGroupRecordInUse(row.RecordIndex)) {
            *groupKind = GroupRecordAt(row.RecordIndex).Kind;
            *groupEntry = entry;
        }
    });
    return topLevel == 1 && members >= 1 ? kTrue : kFalse;
}

int16_t IsSinglePlaneSelected(int32_t* planeEntry, int16_t* selectedVertices) {
    *planeEntry = 0;
    *selectedVertices = 0;
    int32_t live = 0;
    int32_t plane = 0;
    ForEachSelected([&](int32_t entry, const LayoutEntry& row) {
        ++live;
        if (row.Kind == ItemKind::Plane) plane = entry;
    });
    if (live != 1 || plane == 0) return kFalse;
    const int32_t index = LayoutEntryAt(plane).RecordIndex;
    if (!IsPlaneRecordInUse(index)) return kFalse;
    const PlaneRecord& record = PlaneRecordAt(index);
    const int32_t total = PlaneVertexTotal(record);
    int16_t selected = 0;
    for (int32_t v = 0; v < total; ++v) {
        if (record.PlaneVertices[v].Selected != 0) ++selected;
    }
    *planeEntry = plane;
    *selectedVertices = selected;
    return kTrue;
}

int32_t CountSelectedItemsOfKind(int16_t kind) {
    int32_t count = 0;
    ForEachSelected([&](int32_t, const LayoutEntry& row) {
        if (row.Kind == kind) ++count;
    });
    return count;
}

std::string GetSelectedComponentName() {
    std::string name;
    bool found = false;
    ForEachSelected([&](int32_t, const LayoutEntry& row) {
        if (found || row.Kind != ItemKind::Group || !IsGroupRecordInUse(row.RecordIndex)) return;
        const GroupRecord& group = GroupRecordAt(row.RecordIndex);
        if (group.Kind != GroupKind::Component) return;
        name = group.ComponentName;
        found = true;
    });
    return name;
}
