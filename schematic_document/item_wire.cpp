/*
 * Keeps the wire records in a slot array, each wire joining two item ends. GetTraceScreenRect
 * fetches the ends' canvas positions through the item dispatch and caches them in the record.
 * DrawTrace draws from that cache, so a wire is drawn in place only after its box was refreshed at
 * the current zoom and end positions.
 */
#include "schematic_document/item_wire.h"

#include <algorithm>

#include "layout_document/record_array.h"
#include "layout_document/view_transform.h"
#include "schematic_document/item_dispatch.h"

namespace wiremill {

namespace {

constexpr int32_t kWireWidthMils = 10;

struct WireSlotTraits {
    static bool IsFree(const WireRecord& r) { return r.InUse == 0; }
    static void MarkFree(WireRecord& r) { r.InUse = 0; }
};

RecordArray<WireRecord, WireSlotTraits> g_wires;

}  // namespace

void InitTraces() {
    g_wires.Init();
}

int32_t AddTrace(WireRecord record) {
    // Marked in use once stored (the store passes the slot by): the copy of a record changed just
    // before would wait on that change.
    const int32_t index = g_wires.Store(record);
    g_wires[index].InUse = 1;
    return index;
}
void DeleteTraceRecord(int32_t index) {
    g_wires.Free(index);
}
WireRecord& TraceRecordAt(int32_t index) {
    return g_wires[index];
}
int32_t TraceRecordCapacity() {
    return g_wires.Capacity();
}
bool IsTraceRecordInUse(int32_t index) {
    return g_wires.IsInUse(index);
}

// The index is unused because every wire has the same 10-mil width; at zoom 1 the half width is 5,
// and never less than 1 pixel.
int32_t GetTraceHalfWidth(int32_t) {
    return std::max(1, RoundHalfEven(kWireWidthMils / 2.0 * CurrentZoom()));
}

void GetTraceScreenRect(int32_t index, gdi::Rect* rect) {
    const gdi::Point a = GetItemSPos(g_wires[index].EndA);
    const gdi::Point b = GetItemSPos(g_wires[index].EndB);
    WireRecord& w = g_wires[index];
    w.EndAScreenX = a.x;
    w.EndAScreenY = a.y;
    w.EndBScreenX = b.x;
    w.EndBScreenY = b.y;
    // One pixel more than half the pen, beyond the span of both ends.
    const int32_t m = GetTraceHalfWidth(index) + 1;
    *rect = {std::min(a.x, b.x) - m, std::min(a.y, b.y) - m, std::max(a.x, b.x) + m, std::max(a.y, b.y) + m};
}

void DrawTrace(gdi::HDC dc, int32_t index, int16_t selected) {
    const WireRecord& w = g_wires[index];
    const ViewTransform& v = View();
    const DrawingColors& colors = TheDrawingColors();
    // The pen is the full 10 mils at the zoom; window coordinates are the cached canvas ends minus
    // the scroll.
    gdi::HPEN pen = gdi::CreatePen(gdi::PenStyle::Solid, RoundHalfEven(CurrentZoom() * kWireWidthMils),
                                   selected ? colors.Selected : colors.WiresAndParts);
    gdi::HPEN oldPen = gdi::SelectObject(dc, pen);
    gdi::MoveToEx(dc, w.EndAScreenX - v.ScrollX, w.EndAScreenY - v.ScrollY);
    gdi::LineTo(dc, w.EndBScreenX - v.ScrollX, w.EndBScreenY - v.ScrollY);
    gdi::SelectObject(dc, oldPen);
    gdi::DeleteObject(pen);
}

}  // namespace wiremill
