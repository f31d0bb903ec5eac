/*
 * Answers Part ID and overlay-name questions across all sheets and builds the parts list.
 * ForEachSheet makes each sheet live in tab order and then returns to the starting one;
 * ForEachGroupOfKind scans the live table for in-use groups of one kind. Names and IDs are
 * compared in upper case through UpperCaseWindows1252. The parts list is a file-level vector,
 * 1-based with a blank row 0; BuildPartsList rebuilds it whole, and ThePartsList and
 * PartsListCount read it.
 */
#include "schematic_document/part_ids.h"

#include <algorithm>
#include <set>
#include <utility>

#include "layout_document/file_primitives.h"
#include "layout_document/part_ids.h"
#include "schematic_document/item_group.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/sheet_bank.h"

namespace wiremill {

namespace {

// One default row, the blank row 0, so the count starts at 0.
std::vector<PartsListEntry> g_partsList{1};

// Calls visit(group record index, record) for every group entry of the given kind on the live sheet.
template <class Visit>
void ForEachGroupOfKind(int16_t groupKind, Visit visit) {
    const int32_t highest = LayoutHighestUsed();
    for (int32_t slot = 1; slot <= highest; ++slot) {
        const SchematicEntry& row = EntryAt(slot);
        if (row.Kind != SchematicItemKind::Group || !IsGroupRecordInUse(row.RecordIndex)) continue;
        const SchematicGroupRecord& g = GroupRecordAt(row.RecordIndex);
        if (g.Kind == groupKind) visit(row.RecordIndex, g);
    }
}

// Makes every sheet live in tab order and calls visit() on each; then the sheet live before (each
// sheet keeps its own selection through the switches). Without a bank only the live sheet is visited.
template <class Visit>
void ForEachSheet(Visit visit) {
    if (SheetCount() == 0) {
        visit();
        return;
    }
    const std::string start = LiveSheetName();
    for (int32_t i = 1;; ++i) {
        const std::string name = GetSheetNameAt(i);
        // An empty name means the tab order has run out.
        if (name.empty()) break;
        SwitchToSheet(name);
        visit();
    }
    SwitchToSheet(start);
}

}  // namespace

void GetNextFreePartIDNumber(const std::string& prefix, int32_t* number, int32_t excludedGroup) {
    const std::string wanted = UpperCaseWindows1252(prefix);
    std::vector<bool> marks(1, false);  // 1-based, as long as the highest marked number
    std::set<int32_t> above;            // used numbers the marks cannot hold
    ForEachSheet([&] {
        ForEachGroupOfKind(SchematicGroupKind::Component, [&](int32_t record, const SchematicGroupRecord& g) {
            // The group being edited does not count, so its own current number is not seen as
            // taken.
            if (record == excludedGroup) return;
            std::string itsPrefix;
            int32_t itsNumber = 0;
            SplitPartID(g.Label2.Text, &itsPrefix, &itsNumber);
            if (itsNumber <= 0 || UpperCaseWindows1252(itsPrefix) != wanted) return;
            if (itsNumber > kHighestMarkedPartIDNumber) {
                above.insert(itsNumber);
                return;
            }
            // marks grows only as far as the highest number met.
            if (static_cast<size_t>(itsNumber) >= marks.size()) marks.resize(static_cast<size_t>(itsNumber) + 1);
            marks[static_cast<size_t>(itsNumber)] = true;
        });
    });
    const int32_t highest = static_cast<int32_t>(marks.size()) - 1;
    const int32_t n = *number;
    const bool taken = n > kHighestMarkedPartIDNumber ? above.count(n) != 0
                                                       : n >= 1 && n <= highest && marks[static_cast<size_t>(n)];
    // Example: R1, R2 and R4 are in use. A *number of 7 is kept, while 2 or 0 gives 3 from the
    // scan below. With no numbered R at all, even 7 gives 1.
    if (n != 0 && (highest > 0 || !above.empty()) && !taken) return;
    for (int32_t k = 1; k <= highest; ++k) {
        if (!marks[static_cast<size_t>(k)]) {
            *number = k;
            return;
        }
    }
    // Every marked number is used, so the result is the next number after the highest, stepping
    // over any numbers held above the marks.
    int32_t next = highest + 1;
    while (above.count(next) != 0) ++next;
    *number = next;
}

int32_t FindComponentByPartID(int32_t* sheet, int32_t* slot, const std::string& partID) {
    if (*sheet == 0 || *slot == 0) {
        *sheet = 0;
        *slot = 0;
        return 0;
    }
    const std::string wanted = UpperCaseWindows1252(partID);
    const std::string start = LiveSheetName();
    const bool banked = SheetCount() > 0;
    // Only the first sheet searched starts at *slot; later sheets start at 1. The search includes
    // *slot itself, so repeating a call with the values it returned finds the same component.
    int32_t from = *slot;
    for (int32_t position = *sheet;; ++position) {
        if (banked) {
            const std::string name = GetSheetNameAt(position);
            if (name.empty()) break;
            SwitchToSheet(name);
        } else if (position > 1) {
            break;
        }
        const int32_t highest = LayoutHighestUsed();
        for (int32_t s = std::max(from, 1); s <= highest; ++s) {
            const SchematicEntry& row = EntryAt(s);
            if (row.Kind != SchematicItemKind::Group || !IsGroupRecordInUse(row.RecordIndex)) continue;
            const SchematicGroupRecord& g = GroupRecordAt(row.RecordIndex);
            if (g.Kind != SchematicGroupKind::Component || UpperCaseWindows1252(g.Label2.Text) != wanted)
                continue;
            *sheet = position;
            *slot = s;
            // The found sheet stays live; there is no switch back.
            return s;
        }
        from = 1;
    }
    if (banked) SwitchToSheet(start);
    *sheet = 0;
    *slot = 0;
    return 0;
}

int16_t IsOverlayNameInUse(const std::string& name, int32_t excludedGroup) {
    const std::string wanted = UpperCaseWindows1252(name);
    bool found = false;
    ForEachSheet([&] {
        ForEachGroupOfKind(SchematicGroupKind::Overlay, [&](int32_t record, const SchematicGroupRecord& g) {
            // There is no early stop, so every sheet is still switched through.
            if (record != excludedGroup && UpperCaseWindows1252(g.Label2.Text) == wanted) found = true;
        });
    });
    return found ? kTrue : kFalse;
}

void BuildPartsList() {
    g_partsList.assign(1, PartsListEntry{});
    ForEachSheet([&] {
        ForEachGroupOfKind(SchematicGroupKind::Component, [&](int32_t, const SchematicGroupRecord& g) {
            const std::string name = UpperCaseWindows1252(g.Label1.Text);
            const std::string id = UpperCaseWindows1252(g.Label2.Text);
            // Rows match on name and Part ID, ignoring case; the first spelling met is the one
            // kept.
            for (size_t i = 1; i < g_partsList.size(); ++i) {
                if (UpperCaseWindows1252(g_partsList[i].PartName) == name &&
                    UpperCaseWindows1252(g_partsList[i].PartID) == id)
                    return;
            }
            // Once the cap is reached, later parts are dropped without notice.
            if (PartsListCount() >= kMaxPartsListRows) return;
            g_partsList.push_back({g.Label1.Text, g.Label2.Text, g.OrderNumber});
        });
    });
    // The exchange order of the original list: rows with equal prefix and number keep the order this
    // procedure leaves them in.
    const int32_t count = PartsListCount();
    // Each row is compared with every later one and swapped when the later row sorts first, by
    // upper-case prefix and then by number, compared numerically. Example: R10, C2, R2 becomes C2,
    // R10, R2 when i is 1, then C2, R2, R10.
    for (int32_t i = 1; i < count; ++i) {
        for (int32_t j = i + 1; j <= count; ++j) {
            std::string prefixI;
            std::string prefixJ;
            int32_t numberI = 0;
            int32_t numberJ = 0;
            SplitPartID(g_partsList[static_cast<size_t>(i)].PartID, &prefixI, &numberI);
            SplitPartID(g_partsList[static_cast<size_t>(j)].PartID, &prefixJ, &numberJ);
            prefixI = UpperCaseWindows1252(prefixI);
            prefixJ = UpperCaseWindows1252(prefixJ);
            if (prefixJ < prefixI || (prefixJ == prefixI && numberJ < numberI)) {
                std::swap(g_partsList[static_cast<size_t>(i)], g_partsList[static_cast<size_t>(j)]);
            }
        }
    }
}

const std::vector<PartsListEntry>& ThePartsList() {
    return g_partsList;
}

int32_t PartsListCount() {
    // Row 0 is not counted.
    return static_cast<int32_t>(g_partsList.size()) - 1;
}

}  // namespace wiremill
