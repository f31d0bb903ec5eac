#include "schematic_document/sheet_bank.h"

#include <utility>
#include <variant>
#include <vector>

#include "layout_document/item_board_edge.h"
#include "layout_document/undo.h"
#include "schematic_document/item_arc.h"
#include "schematic_document/item_corner.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_line.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/item_rect.h"
#include "schematic_document/item_text.h"
#include "schematic_document/item_wire.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"

namespace wiremill {

namespace {

using ParkedRecord = std::variant<std::monostate, SchematicGroupRecord, BoardEdgeRecord, PinRecord, WireCornerRecord,
                                  WireRecord, SchematicTextRecord, SchematicRectRecord, SchematicLineRecord,
                                  SchematicArcRecord>;

struct ParkedEntry {
    int32_t Slot = 0;
    SchematicEntry Row;
    ParkedRecord Record;
};

struct Sheet {
    std::string Name;
    std::vector<ParkedEntry> Entries;  // empty for the live sheet
    SheetView View;
};

std::vector<Sheet> g_sheets;  // tab order
int32_t g_live = -1;          // index into g_sheets, -1 no sheet

ParkedRecord CopyRecord(int16_t kind, int32_t index) {
    switch (kind) {
        case SchematicItemKind::Group: return GroupRecordAt(index);
        case SchematicItemKind::PageEdge: return BoardEdgeRecordAt(index);
        case SchematicItemKind::Pin: return PadRecordAt(index);
        case SchematicItemKind::WireCorner: return CornerRecordAt(index);
        case SchematicItemKind::Wire: return TraceRecordAt(index);
        case SchematicItemKind::Text: return TextRecordAt(index);
        case SchematicItemKind::Rectangle: return RectRecordAt(index);
        case SchematicItemKind::Line: return LineRecordAt(index);
        case SchematicItemKind::Arc: return ArcRecordAt(index);
        default: return std::monostate{};
    }
}

int32_t StoreRecord(const ParkedRecord& record) {
    struct Store {
        int32_t operator()(std::monostate) const { return 0; }
        int32_t operator()(const SchematicGroupRecord& r) const { return AddGroup(r); }
        int32_t operator()(const BoardEdgeRecord& r) const { return AddBoardEdge(r); }
        int32_t operator()(const PinRecord& r) const { return AddPad(r); }
        int32_t operator()(const WireCornerRecord& r) const { return AddCorner(r); }
        int32_t operator()(const WireRecord& r) const { return AddTrace(r); }
        int32_t operator()(const SchematicTextRecord& r) const { return AddText(r); }
        int32_t operator()(const SchematicRectRecord& r) const { return AddRect(r); }
        int32_t operator()(const SchematicLineRecord& r) const { return AddLine(r); }
        int32_t operator()(const SchematicArcRecord& r) const { return AddArc(r); }
    };
    return std::visit(Store{}, record);
}

// Empties the live table and its records, keeping the document's origin and modified flag.
void EmptyLiveTable() {
    const gdi::Point origin = UserOrigin();
    const int16_t modified = SchematicDocument().Modified;
    ClearLayoutItems();
    InitLayoutTable();
    UserOrigin() = origin;
    SchematicDocument().Modified = modified;
}

void ParkLiveSheet() {
    if (g_live < 0) return;
    std::vector<ParkedEntry> entries;
    for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) {
        const SchematicEntry& row = EntryAt(slot);
        if (row.Kind == SchematicItemKind::Free) continue;
        entries.push_back({slot, row, CopyRecord(row.Kind, row.RecordIndex)});
    }
    EmptyLiveTable();
    g_sheets[static_cast<size_t>(g_live)].Entries = std::move(entries);
}

void RestoreSheet(int32_t index) {
    const int16_t modified = SchematicDocument().Modified;
    std::vector<ParkedEntry> entries = std::move(g_sheets[static_cast<size_t>(index)].Entries);
    g_sheets[static_cast<size_t>(index)].Entries.clear();
    for (const ParkedEntry& e : entries) {
        SchematicEntry row = e.Row;
        row.Selected = 0;
        row.RecordIndex = StoreRecord(e.Record);
        SetLayoutEntryAt(row, e.Slot);
    }
    SchematicDocument().Modified = modified;
    g_live = index;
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
    if (position < 1 || position > SheetCount()) return "";
    return g_sheets[static_cast<size_t>(position - 1)].Name;
}

int32_t SheetCount() { return static_cast<int32_t>(g_sheets.size()); }

std::string LiveSheetName() { return g_live < 0 ? std::string() : g_sheets[static_cast<size_t>(g_live)].Name; }

bool IsSheetNameUsed(const std::string& name) { return FindSheet(name) >= 0; }

std::string GetNextFreeSheetName() {
    for (int32_t n = 1;; ++n) {
        std::string name = "Sheet" + std::to_string(n);
        if (!IsSheetNameUsed(name)) return name;
    }
}

bool AddNewSheet(const std::string& name) {
    if (name.empty() || IsSheetNameUsed(name) || SheetCount() >= kMaxSheets) return false;
    ClearUndoList();
    ParkLiveSheet();
    if (g_live < 0) EmptyLiveTable();
    g_sheets.push_back({name, {}, {}});
    g_live = SheetCount() - 1;
    return true;
}

bool SwitchToSheet(const std::string& name) {
    const int32_t index = FindSheet(name);
    if (index < 0) return false;
    if (index == g_live) return true;
    ClearUndoList();
    ClearSelection();
    ParkLiveSheet();
    RestoreSheet(index);
    return true;
}

void DeleteAllSheets() {
    EmptyLiveTable();
    InitSheetBank();
}

bool DeleteLiveSheet() {
    if (g_live < 0 || SheetCount() <= 1) return false;
    EmptyLiveTable();
    const int32_t gone = g_live;
    g_sheets.erase(g_sheets.begin() + gone);
    g_live = -1;
    RestoreSheet(0);
    return true;
}

bool MoveLiveSheet(int32_t step) {
    const int32_t to = g_live + step;
    if (g_live < 0 || to < 0 || to >= SheetCount()) return false;
    std::swap(g_sheets[static_cast<size_t>(g_live)], g_sheets[static_cast<size_t>(to)]);
    g_live = to;
    return true;
}

bool RenameLiveSheet(const std::string& name) {
    if (g_live < 0 || name.empty()) return false;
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
