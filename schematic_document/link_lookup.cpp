/*
 * Keeps two reverse indexes over the live sheet's entry table, filing wires under their end nodes
 * and entries under their next member, and updates them lazily. Mark calls queue the slots that
 * changed. Each query first re-reads only the queued slots, or rebuilds everything when all are
 * marked, and then returns a sorted copy of one list. Listed remembers the links each slot was
 * last filed under, so Relist can take the slot out of its old lists before filing it under the
 * new ones. With the sheet index bypassed, the queries walk the table and touch none of this
 * state.
 */
#include "schematic_document/link_lookup.h"

#include <algorithm>

#include "schematic_document/item_wire.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/sheet_index.h"

namespace wiremill {

namespace {

// The links a slot is listed under: its wire's ends (Wire false for any other kind or a free slot) and
// its next member (0 for none or a free slot).
struct ListedLinks {
    bool Wire = false;
    int32_t EndA = 0;
    int32_t EndB = 0;
    int32_t Next = 0;
    bool operator==(const ListedLinks&) const = default;
};

struct LinkLookupState {
    std::vector<std::vector<int32_t>> WiresAt;  // by node slot: the wires listed there, in no order
    std::vector<std::vector<int32_t>> Before;   // by slot: the entries whose next member it is, in no order
    std::vector<ListedLinks> Listed;            // by slot
    std::vector<uint8_t> Marked;                // by slot
    std::vector<int32_t> MarkedList;
    // Starts true, so the first query does a full Rebuild; single marks are ignored while it is
    // set because the rebuild covers every slot.
    bool AllMarked = true;
};

LinkLookupState g_links;

template <class T>
T& At(std::vector<T>& list, int32_t slot) {
    const auto at = static_cast<size_t>(slot);
    // Grows to at least double the old size, so a run of rising slots costs amortised constant
    // time; new elements are value-initialised (empty lists, zero flags, default links).
    if (at >= list.size()) list.resize(std::max(at + 1, list.size() * 2));
    return list[at];
}

void Add(std::vector<std::vector<int32_t>>& lists, int32_t key, int32_t slot) {
    // A key below 1 means no node or no next member, so nothing is filed for it.
    if (key >= 1) At(lists, key).push_back(slot);
}

void Remove(std::vector<std::vector<int32_t>>& lists, int32_t key, int32_t slot) {
    // A key that was never filed has nothing to remove.
    if (key < 1 || static_cast<size_t>(key) >= lists.size()) return;
    std::vector<int32_t>& slots = lists[static_cast<size_t>(key)];
    const auto it = std::find(slots.begin(), slots.end(), slot);
    if (it == slots.end()) return;
    *it = slots.back();
    slots.pop_back();
}

ListedLinks CurrentLinks(int32_t slot) {
    const SchematicEntry& row = EntryAt(slot);
    ListedLinks links;
    if (row.Kind == SchematicItemKind::Free) return links;
    links.Next = row.NextMember;
    if (row.Kind == SchematicItemKind::Wire) {
        const WireRecord& w = TraceRecordAt(row.RecordIndex);
        links.Wire = true;
        links.EndA = w.EndA;
        links.EndB = w.EndB;
    }
    return links;
}

void Relist(int32_t slot) {
    ListedLinks& listed = At(g_links.Listed, slot);
    const ListedLinks now = CurrentLinks(slot);
    // Unchanged links leave the lists alone, so a slot that was only handed out for writing costs
    // one comparison.
    if (now == listed) return;
    if (listed.Wire) {
        Remove(g_links.WiresAt, listed.EndA, slot);
        // A wire with both ends on one node was filed there once, so it is removed once; this
        // matches the single Add below and gives the promised result without repeats.
        if (listed.EndB != listed.EndA) Remove(g_links.WiresAt, listed.EndB, slot);
    }
    if (now.Wire) {
        Add(g_links.WiresAt, now.EndA, slot);
        if (now.EndB != now.EndA) Add(g_links.WiresAt, now.EndB, slot);
    }
    // Compared on its own, so a slot whose wire ends changed keeps its Before entry.
    if (listed.Next != now.Next) {
        Remove(g_links.Before, listed.Next, slot);
        Add(g_links.Before, now.Next, slot);
    }
    // Assigned last because the old values decide which lists the slot leaves.
    listed = now;
}

void Rebuild() {
    // One extra row because slots start at 1; At still grows the vectors if a later mark names a
    // slot beyond this.
    const auto rows = static_cast<size_t>(LayoutCapacity()) + 1;
    g_links.WiresAt.assign(rows, {});
    g_links.Before.assign(rows, {});
    g_links.Listed.assign(rows, {});
    const int32_t highest = LayoutHighestUsed();
    // Listed was just reset to defaults, so each used slot is filed from scratch and free slots
    // compare equal and are skipped.
    for (int32_t slot = 1; slot <= highest; ++slot) Relist(slot);
    g_links.AllMarked = false;
}

void BringUpToDate() {
    if (g_links.AllMarked) {
        Rebuild();
        return;
    }
    for (const int32_t slot : g_links.MarkedList) {
        // Clearing the flag lets a later write mark the slot again.
        g_links.Marked[static_cast<size_t>(slot)] = 0;
        Relist(slot);
    }
    g_links.MarkedList.clear();
}

// The walk the look-up stands for: every used slot whose links pass the test, in slot order.
template <class Names>
void WalkTable(Names names, std::vector<int32_t>* slots) {
    const int32_t highest = LayoutHighestUsed();
    for (int32_t slot = 1; slot <= highest; ++slot) {
        if (names(CurrentLinks(slot))) slots->push_back(slot);
    }
}

void ListedAt(const std::vector<std::vector<int32_t>>& lists, int32_t key, std::vector<int32_t>* slots) {
    if (key < 1 || static_cast<size_t>(key) >= lists.size()) return;
    *slots = lists[static_cast<size_t>(key)];
    std::sort(slots->begin(), slots->end());
}

}  // namespace

void MarkLinksChanged(int32_t slot) {
    // Single marks are redundant while everything is marked; a slot below 1 names no row.
    if (g_links.AllMarked || slot < 1) return;
    uint8_t& marked = At(g_links.Marked, slot);
    // Queues each slot once, however often it is marked.
    if (marked != 0) return;
    marked = 1;
    g_links.MarkedList.push_back(slot);
}

void MarkAllLinksChanged() {
    if (g_links.AllMarked) return;
    g_links.AllMarked = true;
    // Clears only the queued flags instead of reassigning the whole vector.
    for (const int32_t slot : g_links.MarkedList) g_links.Marked[static_cast<size_t>(slot)] = 0;
    g_links.MarkedList.clear();
}

void FindWiresAtNode(int32_t node, std::vector<int32_t>* wires) {
    wires->clear();
    if (node < 1) return;
    if (IsSheetIndexBypassed()) {
        // Both ends are checked in one test, so a wire with both ends on the node is pushed once,
        // as the index path gives it.
        WalkTable([&](const ListedLinks& l) { return l.Wire && (l.EndA == node || l.EndB == node); }, wires);
        return;
    }
    BringUpToDate();
    ListedAt(g_links.WiresAt, node, wires);
}

void FindEntriesBefore(int32_t slot, std::vector<int32_t>* entries) {
    entries->clear();
    if (slot < 1) return;
    if (IsSheetIndexBypassed()) {
        WalkTable([&](const ListedLinks& l) { return l.Next == slot; }, entries);
        return;
    }
    BringUpToDate();
    ListedAt(g_links.Before, slot, entries);
}

}  // namespace wiremill
