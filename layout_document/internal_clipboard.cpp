#include "layout_document/internal_clipboard.h"

#include <algorithm>
#include <unordered_map>

#include "layout_document/edit_operations.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_table.h"
#include "layout_document/record_points.h"
#include "layout_document/layout_types.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "layout_document/units.h"
#include "layout_document/view_transform.h"
#include "platform/message_box.h"

namespace {

constexpr int32_t kGrowth = 100;
constexpr int32_t kEmptyLow = 100000000;
constexpr int32_t kEmptyHigh = -100000000;

InternalClipboard g_clipboard;
// The first row of each copied entry (or detached corner id), so that a paste finds the new entry of a
// trace end or group link without searching the rows. Made by the first look-up after the rows
// changed: a copy alone never needs it.
std::unordered_map<int32_t, int32_t> g_rowOfSource;
bool g_rowOfSourceMade = false;

int32_t RowCount() {
    return g_clipboard.NextSlot - 1;
}

ClipboardRecord& RowAt(int32_t slot) {
    return g_clipboard.Rows[static_cast<size_t>(slot)];
}

const std::unordered_map<int32_t, int32_t>& RowOfSource() {
    if (!g_rowOfSourceMade) {
        g_rowOfSource.clear();
        g_rowOfSource.reserve(static_cast<size_t>(RowCount()));
        // An earlier row keeps the id.
        for (int32_t i = 1; i <= RowCount(); ++i) g_rowOfSource.emplace(RowAt(i).SourceEntry, i);
        g_rowOfSourceMade = true;
    }
    return g_rowOfSource;
}

bool IsEntrySelected(int32_t entry) {
    return IsLayoutEntryInUse(entry) && LayoutEntryAt(entry).Selected != 0;
}

// The trace row with a detached corner for each end whose node is not in the selection.
void AppendTraceToClipboard(int32_t entry, int32_t* detachedId) {
    const LayoutEntry& row = LayoutEntryAt(entry);
    TraceRecord copy = TraceRecordAt(row.RecordIndex);
    for (int32_t* end : {&copy.End1, &copy.End2}) {
        if (IsEntrySelected(*end)) continue;
        CornerRecord corner;
        const Point at = GetItemAPos(*end);
        corner.X = at.x;
        corner.Y = at.y;
        corner.Layer = copy.Layer;
        AppendClipboardRecord({*detachedId, 0, ItemKind::Corner, AddCorner(corner), 0, 0});
        *end = *detachedId;
        *detachedId -= 1;
    }
    const LayoutEntry& links = LayoutEntryAt(entry);
    AppendClipboardRecord({entry, 0, ItemKind::Trace, AddTrace(copy), links.Parent, links.NextMember});
}

// Union of the copied items' bounds in mils; groups have no extent of their own and traces run between
// nodes that are counted already.
Rect ClipboardBounds() {
    Rect total{kEmptyLow, kEmptyLow, kEmptyHigh, kEmptyHigh};
    for (int32_t i = 1; i <= RowCount(); ++i) {
        const ClipboardRecord& row = RowAt(i);
        if (row.Kind == ItemKind::Group || row.Kind == ItemKind::Trace) continue;
        Rect r;
        GetItemAbsRect(row.Kind, row.RecordCopy, &r);
        total.left = std::min(total.left, r.left);
        total.top = std::min(total.top, r.top);
        total.right = std::max(total.right, r.right);
        total.bottom = std::max(total.bottom, r.bottom);
    }
    return total;
}

// Adds a moved copy of one row's record to the layout; 0 for a kind the clipboard never holds.
int32_t PasteRow(const ClipboardRecord& row, int32_t dx, int32_t dy) {
    int32_t entry = 0;
    const bool held = row.Kind != ItemKind::BoardEdge && row.Kind != ItemKind::Trace &&
                      WithRecordCopy(row.Kind, row.RecordCopy, [&](auto& record) {
                          ForEachPoint(record, [&](int32_t& x, int32_t& y) {
                              x += dx;
                              y += dy;
                          });
                          entry = AddRecordToLayout(std::move(record));
                      });
    if (!held) platform::ShowInternalError("Invalid case in PasteClipboardIntoLayout()");
    return entry;
}

}  // namespace

const InternalClipboard& TheInternalClipboard() {
    return g_clipboard;
}

void InitSelectionAndClipboard() {
    InitSelection();
    g_clipboard = InternalClipboard{};
    g_rowOfSource.clear();
    g_rowOfSourceMade = false;
}

void ClearClipboard() {
    for (int32_t i = 1; i <= RowCount(); ++i) CallDeleteItem(RowAt(i).Kind, RowAt(i).RecordCopy);
    if (g_clipboard.Capacity > kGrowth) {
        g_clipboard.Capacity = kGrowth;
        g_clipboard.Rows.resize(static_cast<size_t>(kGrowth) + 1);
    }
    std::fill(g_clipboard.Rows.begin(), g_clipboard.Rows.end(), ClipboardRecord{});
    g_clipboard.NextSlot = 1;
    g_rowOfSource.clear();
    g_rowOfSourceMade = false;
}

void AppendClipboardRecord(const ClipboardRecord& row) {
    if (g_clipboard.NextSlot > g_clipboard.Capacity) {
        g_clipboard.Capacity += kGrowth;
        g_clipboard.Rows.resize(static_cast<size_t>(g_clipboard.Capacity) + 1);
    }
    RowAt(g_clipboard.NextSlot) = row;
    g_rowOfSourceMade = false;
    g_clipboard.NextSlot += 1;
}

void AppendEntryToClipboard(int32_t entry) {
    const LayoutEntry& source = LayoutEntryAt(entry);
    const int16_t kind = source.Kind;
    const int32_t parent = source.Parent;
    const int32_t nextMember = source.NextMember;
    const int32_t copy = CallCopyItem(kind, source.RecordIndex);
    AppendClipboardRecord({entry, 0, kind, copy, parent, nextMember});
}

int32_t GetPastedEntryIndex(int32_t sourceEntry) {
    const std::unordered_map<int32_t, int32_t>& rows = RowOfSource();
    const auto row = rows.find(sourceEntry);
    return row == rows.end() ? 0 : RowAt(row->second).PastedEntry;
}

void SetPastedEntryIndex(int32_t row, int32_t entry) {
    if (row >= 1 && row <= RowCount()) RowAt(row).PastedEntry = entry;
}

void CopySelectionToClipboard() {
    ClearClipboard();
    const SelectionList& selection = Selection();
    const int32_t slots = selection.NextSlot - 1;
    for (int32_t s = 1; s <= slots; ++s) {
        const int32_t entry = selection.Slots[static_cast<size_t>(s)];
        if (entry == kRemovedSelectionSlot) continue;
        const int16_t kind = LayoutEntryAt(entry).Kind;
        if (kind == ItemKind::Pad || kind == ItemKind::Corner) AppendEntryToClipboard(entry);
    }
    int32_t detachedId = kFirstDetachedCornerId;
    for (int32_t s = 1; s <= slots; ++s) {
        const int32_t entry = selection.Slots[static_cast<size_t>(s)];
        if (entry == kRemovedSelectionSlot) continue;
        switch (LayoutEntryAt(entry).Kind) {
            case ItemKind::Group:
            case ItemKind::Text:
            case ItemKind::Rectangle:
            case ItemKind::Line:
            case ItemKind::Arc:
            case ItemKind::Plane:
                AppendEntryToClipboard(entry);
                break;
            case ItemKind::Trace:
                AppendTraceToClipboard(entry, &detachedId);
                break;
            default:  // nodes went in the first pass; board edge markers are never copied
                break;
        }
    }
}

void PasteClipboardIntoLayout(int32_t x, int32_t y) {
    ClearSelection();
    const Rect bounds = ClipboardBounds();
    // Halved in double: the sum of two far coordinates must not wrap.
    int32_t dx = RoundHalfEven(x - (static_cast<double>(bounds.left) + bounds.right) / 2.0);
    int32_t dy = RoundHalfEven(y - (static_cast<double>(bounds.top) + bounds.bottom) / 2.0);
    if (Settings().SnapToGrid != 0) SnapPointToGrid(&dx, &dy);

    // Nodes and the other items first, so that every trace end has its new node.
    for (int32_t i = 1; i <= RowCount(); ++i) {
        if (RowAt(i).Kind == ItemKind::Trace) continue;
        const int32_t pasted = PasteRow(RowAt(i), dx, dy);
        if (pasted == 0) return;
        RowAt(i).PastedEntry = pasted;
    }
    for (int32_t i = 1; i <= RowCount(); ++i) {
        if (RowAt(i).Kind != ItemKind::Trace) continue;
        TraceRecord trace = TraceRecordAt(RowAt(i).RecordCopy);
        trace.End1 = GetPastedEntryIndex(trace.End1);
        trace.End2 = GetPastedEntryIndex(trace.End2);
        RowAt(i).PastedEntry = AddTraceToLayout(trace);
    }

    for (int32_t i = 1; i <= RowCount(); ++i) {
        const ClipboardRecord row = RowAt(i);
        if (row.Kind == ItemKind::Group) {
            // The new group is removed as a whole by the undo of its addition: no step of its own.
            const int32_t firstMember = GetPastedEntryIndex(GroupRecordAt(row.RecordCopy).FirstMember);
            GroupRecordAt(LayoutEntryAt(row.PastedEntry).RecordIndex).FirstMember = firstMember;
        }
        if (row.Parent != 0) {
            SetItemGroupLinks(row.PastedEntry, GetPastedEntryIndex(row.Parent),
                              GetPastedEntryIndex(row.NextMember));
        }
    }

    for (int32_t i = 1; i <= RowCount(); ++i) {
        if (RowAt(i).PastedEntry != 0) AddEntryToSelection(RowAt(i).PastedEntry);
    }
}

void PasteClipboardAtViewCenter() {
    const ViewTransform& view = View();
    const double zoom = view.Zoom;
    const int32_t x = RoundHalfEven((view.ViewWidth / 2.0 + view.ScrollX) / zoom);
    const int32_t y = RoundHalfEven((view.ViewHeight / 2.0 + view.ScrollY) / zoom);
    CallPasteClipboardIntoLayout(x, y);
}
