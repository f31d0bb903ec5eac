/*
 * Test layouts are built in two ways. The AddTest helpers fill one record and hand it to the
 * layout's Add...ToLayout operations. The Place helpers store a record with the plain Add call and
 * give it a row through AddTestRow, which works out the row's item and repaint rectangles at the
 * current zoom. Outlines are board-edge markers linked into a ring once every marker has its
 * entry, and groups chain their members in the order given. DumpLayout and CountRecordsInUse read
 * the tables back for comparisons between test steps.
 */
#include "tests/support/board_builder.h"

#include <sstream>

#include "layout_document/document_tables.h"
#include "layout_document/board_settings.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/edit_operations.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_roles.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "layout_document/trace_widths.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"

namespace {

// Prints in the order left, top, right, bottom, for example "(0,0,100,50)".
std::string RectText(const Rect& r) {
    std::ostringstream s;
    s << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
    return s.str();
}

// Prints every field of record i in the array chosen by kind. An unknown kind prints only "kind"
// and its number, so a dump never fails on a row it cannot read.
void DumpRecord(std::ostringstream& s, int16_t kind, int32_t i) {
    switch (kind) {
        case ItemKind::Group: {
            const GroupRecord& g = GroupRecordAt(i);
            s << "group kind=" << g.Kind << " first=" << g.FirstMember << " name='" << g.ComponentName
              << "' label='" << g.Label << "' orient=" << g.LabelOrientation << " h=" << g.LabelHeight
              << " at=" << g.LabelX << "," << g.LabelY << " canvas=" << g.LabelCanvasX << ","
              << g.LabelCanvasY << " shown=" << g.LabelShown << " extra='" << g.ExtraText << "'";
            return;
        }
        case ItemKind::BoardEdge: {
            const BoardEdgeRecord& b = BoardEdgeRecordAt(i);
            s << "edge kind=" << b.Kind << " value=" << b.Value << " at=" << b.X << "," << b.Y
              << " canvas=" << b.CanvasX << "," << b.CanvasY << " origin=" << b.OriginFlag
              << " prev=" << b.Previous << " next=" << b.Next;
            return;
        }
        case ItemKind::Pad: {
            const PadRecord& p = PadRecordAt(i);
            s << "pad at=" << p.X << "," << p.Y << " canvas=" << p.CanvasX << "," << p.CanvasY
              << " size=" << p.Size1 << "x" << p.Size2 << " shape=" << p.Shape << " hole=" << p.Hole
              << " layer=" << p.Layer << " orient=" << p.Orientation << " pin=" << p.Pin
              << " planes=" << int(p.PlaneConnections);
            return;
        }
        case ItemKind::Corner: {
            const CornerRecord& c = CornerRecordAt(i);
            s << "corner at=" << c.X << "," << c.Y << " layer=" << c.Layer << " canvas=" << c.CanvasX << ","
              << c.CanvasY;
            return;
        }
        case ItemKind::Trace: {
            const TraceRecord& t = TraceRecordAt(i);
            s << "trace row=" << t.WidthRow << " layer=" << t.Layer << " clearance=" << t.PlaneClearance
              << " end1=" << t.End1 << "@" << t.End1CanvasX << "," << t.End1CanvasY << " end2=" << t.End2
              << "@" << t.End2CanvasX << "," << t.End2CanvasY;
            return;
        }
        case ItemKind::Text: {
            const TextRecord& t = TextRecordAt(i);
            s << "text '" << t.Text << "' layer=" << t.Layer << " orient=" << t.Orientation
              << " h=" << t.Height << " style=" << t.Style << " at=" << t.X << "," << t.Y
              << " canvas=" << t.CanvasX << "," << t.CanvasY;
            return;
        }
        case ItemKind::Rectangle: {
            const RectRecord& r = RectRecordAt(i);
            s << "rect kind=" << r.Kind << " layer=" << r.Layer << " at=" << r.X1 << "," << r.Y1 << ","
              << r.X2 << "," << r.Y2 << " canvas=" << r.CanvasLeft << "," << r.CanvasTop << ","
              << r.CanvasRight << "," << r.CanvasBottom;
            return;
        }
        case ItemKind::Line: {
            const LineRecord& l = LineRecordAt(i);
            s << "line at=" << l.X1 << "," << l.Y1 << "," << l.X2 << "," << l.Y2 << " w=" << l.Width
              << " layer=" << l.Layer << " canvas=" << l.CanvasX1 << "," << l.CanvasY1 << "," << l.CanvasX2
              << "," << l.CanvasY2;
            return;
        }
        case ItemKind::Arc: {
            const ArcRecord& a = ArcRecordAt(i);
            s << "arc type=" << a.Type << " at=" << a.X << "," << a.Y << " r=" << a.Radius << " w=" << a.Width
              << " layer=" << a.Layer << " orient=" << a.Orientation << " canvas=" << a.CanvasX << ","
              << a.CanvasY;
            return;
        }
        case ItemKind::Plane: {
            const PlaneRecord& p = PlaneRecordAt(i);
            s << "plane kind=" << p.Kind << " layer=" << p.Layer << " count=" << p.VertexCount
              << " bounds=" << RectText(p.CachedBounds) << " vertices=";
            // Each vertex is printed as "x,y;", with '*' before the ';' when it is selected, so a
            // change in selection shows up in the dump.
            for (const PlaneVertex& v : p.PlaneVertices)
                s << v.X << "," << v.Y << (v.Selected ? "*" : "") << ";";
            return;
        }
        default:
            s << "kind " << kind;
    }
}

// Slots are checked from 1 to capacity inclusive, and slot 0 is never counted.
template <class IsInUse>
int32_t CountInUse(int32_t capacity, IsInUse isInUse) {
    int32_t n = 0;
    for (int32_t i = 1; i <= capacity; ++i) n += isInUse(i) ? 1 : 0;
    return n;
}

}  // namespace

// All tables are emptied and settings reset, then the modified flag is cleared last. Whatever the
// earlier calls did, a fresh layout starts unmodified.
void ResetTestLayout() {
    ResetViewTransform();
    ResetEditorSettings();
    Board() = BoardSettings{};
    InitLayoutDocumentTables();
    UpdateCornerMarkerSize();
    UpdateEdgeHandleSize();
    ClearDirtyRect();
    Document().Modified = kFalse;
}

// On AllCopper the pad is round and keeps the hole given. On any other layer it is a surface-mount
// rectangle with its hole forced to 0, so the hole argument is ignored there.
int32_t AddTestPad(int32_t x, int32_t y, int16_t layer, int32_t size, int32_t hole) {
    PadRecord pad;
    pad.X = x;
    pad.Y = y;
    pad.Size1 = pad.Size2 = size;
    pad.Layer = layer;
    pad.Shape = layer == Layer::AllCopper ? PadShape::Round : PadShape::SmtRect;
    pad.Hole = layer == Layer::AllCopper ? hole : 0;
    return AddPadToLayout(pad);
}

int32_t AddTestCorner(int32_t x, int32_t y, int16_t layer) {
    CornerRecord corner;
    corner.X = x;
    corner.Y = y;
    corner.Layer = layer;
    return AddCornerToLayout(corner);
}

// The width in mils is turned into a width-table row. PlaneClearance keeps the record's default,
// unlike PlaceTrace, which sets it to -1.
int32_t AddTestTrace(int32_t end1, int32_t end2, int16_t layer, int32_t width) {
    TraceRecord trace;
    trace.WidthRow = GetTraceWidthRow(width);
    trace.Layer = layer;
    trace.End1 = end1;
    trace.End2 = end2;
    return AddTraceToLayout(trace);
}

// Only the first marker gets the origin flag. Every marker has Kind 1.
std::vector<int32_t> AddTestOutline(const std::vector<Point>& points) {
    std::vector<int32_t> markers;
    for (size_t k = 0; k < points.size(); ++k) {
        BoardEdgeRecord marker;
        marker.Kind = 1;
        marker.X = points[k].x;
        marker.Y = points[k].y;
        marker.OriginFlag = k == 0 ? kTrue : kFalse;
        markers.push_back(AddBoardEdgeToLayout(marker));
    }
    // The links are known once every marker has its entry; closing the ring refreshes each marker.
    const size_t n = markers.size();
    for (size_t k = 0; k < n; ++k) {
        // The record is copied out through the marker's entry, given its links and written back
        // with ReplaceBoardEdge.
        BoardEdgeRecord marker = BoardEdgeRecordAt(LayoutEntryAt(markers[k]).RecordIndex);
        // Adding n - 1 before the modulo avoids going below zero on an unsigned value. With three
        // markers, marker 0 gets markers[2] as Previous and markers[1] as Next.
        marker.Previous = markers[(k + n - 1) % n];
        marker.Next = markers[(k + 1) % n];
        ReplaceBoardEdge(markers[k], marker);
    }
    return markers;
}

int32_t AddTestText(int32_t x, int32_t y, const std::string& text, int16_t layer) {
    TextRecord record;
    record.Text = text;
    record.Layer = layer;
    // Every test text has a fixed height of 60.
    record.Height = 60;
    record.X = x;
    record.Y = y;
    return AddTextToLayout(record);
}

int32_t AddTestRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t layer) {
    RectRecord record;
    record.Kind = 1;
    record.Layer = layer;
    record.X1 = x1;
    record.Y1 = y1;
    record.X2 = x2;
    record.Y2 = y2;
    return AddRectToLayout(record);
}

int32_t AddTestLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t layer) {
    LineRecord record;
    record.X1 = x1;
    record.Y1 = y1;
    record.X2 = x2;
    record.Y2 = y2;
    // Lines and arcs both get a fixed width of 10.
    record.Width = 10;
    record.Layer = layer;
    return AddLineToLayout(record);
}

int32_t AddTestArc(int32_t x, int32_t y, int32_t radius, int16_t layer) {
    ArcRecord record;
    record.Type = ArcType::Circle;
    record.X = x;
    record.Y = y;
    record.Radius = radius;
    record.Width = 10;
    record.Layer = layer;
    return AddArcToLayout(record);
}

int32_t AddTestPlane(const std::vector<Point>& vertices, int16_t layer) {
    PlaneRecord record;
    record.Kind = PlaneKind::Filled;
    record.Layer = layer;
    record.VertexCount = static_cast<int16_t>(vertices.size());
    for (const Point& p : vertices) record.PlaneVertices.push_back(PlaneVertex{p.x, p.y, 0});
    return AddPlaneToLayout(record);
}

// An empty member list gives FirstMember 0. Each member is linked to the group entry and to the
// member after it, and the last gets 0. For members {4,7,9} the chain is 4→7, 7→9, 9→0.
int32_t AddTestGroup(const std::vector<int32_t>& members, int16_t groupKind, const std::string& label) {
    GroupRecord group;
    group.Kind = groupKind;
    group.FirstMember = members.empty() ? 0 : members.front();
    group.Label = label;
    group.LabelHeight = 50;
    const int32_t entry = AddGroupToLayout(group, kFalse);
    for (size_t k = 0; k < members.size(); ++k) {
        SetItemGroupLinks(members[k], entry, k + 1 < members.size() ? members[k + 1] : 0);
    }
    return entry;
}

// The entry is added first. The mutable reference is taken only afterwards, and the rectangles are
// filled in from the entry just made.
int32_t AddTestRow(int16_t kind, int32_t record) {
    LayoutEntry e;
    e.Kind = kind;
    e.RecordIndex = record;
    const int32_t entry = AddLayoutEntry(e);
    LayoutEntry& row = MutableLayoutEntry(entry);
    GetItemScreenRects(entry, &row.ItemRect, &row.RepaintRect);
    return entry;
}

// Unlike AddTestPad, the hole is kept for any layer. A nonzero shape is used as given, and 0 picks
// round for AllCopper or a surface-mount rectangle otherwise.
int32_t PlacePad(int32_t x, int32_t y, int16_t layer, int32_t size, int32_t hole, int16_t shape) {
    PadRecord pad;
    pad.X = x;
    pad.Y = y;
    pad.Size1 = pad.Size2 = size;
    pad.Layer = layer;
    pad.Shape = shape != 0 ? shape : (layer == Layer::AllCopper ? PadShape::Round : PadShape::SmtRect);
    pad.Hole = hole;
    return AddTestRow(ItemKind::Pad, AddPad(pad));
}

int32_t PlaceCorner(int32_t x, int32_t y, int16_t layer) {
    CornerRecord corner;
    corner.X = x;
    corner.Y = y;
    corner.Layer = layer;
    return AddTestRow(ItemKind::Corner, AddCorner(corner));
}

int32_t PlaceTrace(int32_t end1, int32_t end2, int16_t layer, int32_t width) {
    TraceRecord trace;
    trace.WidthRow = GetTraceWidthRow(width);
    trace.Layer = layer;
    // Set to -1 here, where AddTestTrace leaves the default.
    trace.PlaneClearance = -1;
    trace.End1 = end1;
    trace.End2 = end2;
    return AddTestRow(ItemKind::Trace, AddTrace(trace));
}

int32_t PlaceRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t layer) {
    RectRecord rect;
    rect.Kind = 1;
    rect.Layer = layer;
    rect.X1 = x1;
    rect.Y1 = y1;
    rect.X2 = x2;
    rect.Y2 = y2;
    return AddTestRow(ItemKind::Rectangle, AddRect(rect));
}

int32_t PlacePlane(const std::vector<Point>& vertices, int16_t layer, int16_t kind) {
    PlaneRecord plane;
    plane.Kind = kind;
    plane.Layer = layer;
    for (const Point& p : vertices) plane.PlaneVertices.push_back({p.x, p.y, 0});
    plane.VertexCount = static_cast<int16_t>(vertices.size());
    return AddTestRow(ItemKind::Plane, AddPlane(plane));
}

// Each marker's row gets its rectangles inside AddTestRow, before any link exists. The links are
// then written straight into the stored records, and the layout is rescaled so that every row is
// worked out again with the ring in place.
std::vector<int32_t> PlaceOutline(const std::vector<Point>& points) {
    std::vector<int32_t> entries;
    for (size_t i = 0; i < points.size(); ++i) {
        BoardEdgeRecord marker;
        marker.Kind = 1;
        marker.X = points[i].x;
        marker.Y = points[i].y;
        marker.OriginFlag = i == 0 ? kTrue : kFalse;
        entries.push_back(AddTestRow(ItemKind::BoardEdge, AddBoardEdge(marker)));
    }
    const size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) {
        BoardEdgeRecord& r = BoardEdgeRecordAt(LayoutEntryAt(entries[i]).RecordIndex);
        r.Next = entries[(i + 1) % n];
        r.Previous = entries[(i + n - 1) % n];
    }
    RescaleTestLayout();
    return entries;
}

// The group record is taken by value, so the caller's copy keeps its FirstMember. Members get
// Parent and NextMember written directly on their entries; nothing else about a member changes.
int32_t PlaceGroup(GroupRecord group, const std::vector<int32_t>& members) {
    group.FirstMember = members.empty() ? 0 : members.front();
    const int32_t entry = AddTestRow(ItemKind::Group, AddGroup(group));
    for (size_t i = 0; i < members.size(); ++i) {
        LayoutEntry& m = MutableLayoutEntry(members[i]);
        m.Parent = entry;
        m.NextMember = i + 1 < members.size() ? members[i + 1] : 0;
    }
    return entry;
}

// The Part ID is stored as the label at height 50, with the label hidden.
int32_t PlaceComponent(const std::vector<int32_t>& members, const std::string& partId) {
    GroupRecord group;
    group.Kind = GroupKind::Component;
    group.Label = partId;
    group.LabelHeight = 50;
    group.LabelShown = kFalse;
    return PlaceGroup(group, members);
}

void RescaleTestLayout() {
    ScaleItemsInLayout();
}

// The first line gives the highest entry used and the first free one. Free entries are skipped, so
// rows added and removed again leave no line.
std::string DumpLayout(bool withRecordIndices) {
    std::ostringstream s;
    s << "highest=" << LayoutHighestUsed() << " firstFree=" << LayoutFirstFree() << "\n";
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
        const LayoutEntry& e = LayoutEntryAt(i);
        if (e.Kind == ItemKind::Free) continue;
        s << i << ": kind=" << e.Kind;
        if (withRecordIndices) s << " record=" << e.RecordIndex;
        s << " item=" << RectText(e.ItemRect) << " repaint=" << RectText(e.RepaintRect)
          << " sel=" << e.Selected << " parent=" << e.Parent << " next=" << e.NextMember << " | ";
        DumpRecord(s, e.Kind, e.RecordIndex);
        s << "\n";
    }
    return s.str();
}

// Sums the slots in use over every kind's array, checking each array up to its own capacity.
int32_t CountRecordsInUse() {
    return CountInUse(GroupRecordCapacity(), IsGroupRecordInUse) +
           CountInUse(BoardEdgeRecordCapacity(), IsBoardEdgeRecordInUse) +
           CountInUse(PadRecordCapacity(), IsPadRecordInUse) +
           CountInUse(CornerRecordCapacity(), IsCornerRecordInUse) +
           CountInUse(TraceRecordCapacity(), IsTraceRecordInUse) +
           CountInUse(TextRecordCapacity(), IsTextRecordInUse) +
           CountInUse(RectRecordCapacity(), IsRectRecordInUse) +
           CountInUse(LineRecordCapacity(), IsLineRecordInUse) +
           CountInUse(ArcRecordCapacity(), IsArcRecordInUse) +
           CountInUse(PlaneRecordCapacity(), IsPlaneRecordInUse);
}

// Scans every row up to the highest used and returns trace entries whose End1 or End2 is the node.
// A trace with both ends on the node is listed once.
std::vector<int32_t> TracesAtNode(int32_t node) {
    std::vector<int32_t> traces;
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
        const LayoutEntry& e = LayoutEntryAt(i);
        if (e.Kind != ItemKind::Trace) continue;
        const TraceRecord& t = TraceRecordAt(e.RecordIndex);
        if (t.End1 == node || t.End2 == node) traces.push_back(i);
    }
    return traces;
}
