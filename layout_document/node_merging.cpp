/*
 * Merges pads (vias included) and corners that a move or placement has put on top of each other or
 * onto a trace. It also keeps corners and vias in line with the copper layers of their traces, and
 * splices new board-edge markers into the outline ring. ChooseRoles gives a merge two roles:
 * MergeItems moves every trace end from the source to the target, then deletes the source and
 * keeps the target. A node dropped on a trace splits that trace instead. Every change goes through
 * the layout's edit operations, and each changed trace end is reported with NoteTraceEndAt.
 */
#include "layout_document/node_merging.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "layout_document/board_settings.h"
#include "layout_document/delete_operations.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/edit_operations.h"
#include "layout_document/entry_index.h"
#include "layout_document/geometry.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_table.h"
#include "layout_document/view_transform.h"
#include "platform/app_identity.h"
#include "platform/message_box.h"

namespace {

// The start value of the best distance in ConnectNodeToItemUnderIt; a candidate pad or corner must
// lie nearer than this.
constexpr int32_t kNoCandidateDistance = 100000;
// The distance along a board-edge segment's main axis, from either end, within which a new marker
// is not spliced into that segment.
constexpr int32_t kOutlineEndMargin = 45;

int16_t KindOf(int32_t entry) {
    return LayoutEntryAt(entry).Kind;
}

bool IsNode(int32_t entry) {
    const int16_t kind = KindOf(entry);
    return kind == ItemKind::Pad || kind == ItemKind::Corner;
}

const PadRecord& PadOf(int32_t entry) {
    return PadRecordAt(LayoutEntryAt(entry).RecordIndex);
}
const CornerRecord& CornerOf(int32_t entry) {
    return CornerRecordAt(LayoutEntryAt(entry).RecordIndex);
}
const TraceRecord& TraceOf(int32_t entry) {
    return TraceRecordAt(LayoutEntryAt(entry).RecordIndex);
}
const BoardEdgeRecord& MarkerOf(int32_t entry) {
    return BoardEdgeRecordAt(LayoutEntryAt(entry).RecordIndex);
}

bool IsVia(int32_t entry) {
    return KindOf(entry) == ItemKind::Pad && PadOf(entry).Shape == PadShape::Via;
}

bool RectsMeet(const Rect& a, const Rect& b) {
    return !IsRectEmpty(IntersectRects(a, b));
}

// Computed in double so the squares cannot overflow int32; (0, 0) to (3, 4) gives 5.
int32_t RoundedDistance(Point p, Point q) {
    const double dx = static_cast<double>(p.x) - q.x;
    const double dy = static_cast<double>(p.y) - q.y;
    return RoundHalfEven(std::sqrt(dx * dx + dy * dy));
}

// Small nodes get a search area a little larger than themselves, large pads a clearly smaller one, so
// that a pad dropped half over a neighbour does not reach for it.
Rect SearchRectAround(const Rect& r) {
    // Growth is set by the smaller side e and applied on every side, so the width changes by twice
    // grow: e = 2 grows by 2 (2 becomes 6 wide), while e = 30 shrinks by 10 (30 becomes 10 wide).
    const int32_t e = std::min(r.right - r.left, r.bottom - r.top);
    int32_t grow;
    if (e <= 3) {
        grow = 2;
    } else if (e <= 5) {
        grow = 0;
    } else if (e <= 8) {
        grow = -1;
    } else if (e <= 13) {
        grow = -2;
    } else {
        grow = -(e / 3);
    }
    return {r.left - grow, r.top - grow, r.right + grow, r.bottom + grow};
}

// How far from a trace's ends a dropped node must lie to split it: the same few pixels at every zoom.
int32_t SplitEndMargin() {
    // The margin is in the units of the trace's points and shrinks as the zoom rises; a zoom of
    // exactly 1.0 falls in the 9 step.
    const float z = View().Zoom;
    if (z < 0.4f) return 45;
    if (z < 0.7f) return 33;
    if (z < 1.0f) return 23;
    if (z < 2.0f) return 9;
    if (z < 3.0f) return 6;
    return 5;
}

// A pad that is dropped keeps its place against vias and corners, which merge into it; otherwise the
// dropped item is the one that goes. Returns false for a kind that takes no part.
bool ChooseRoles(int32_t a, int32_t b, int32_t* source, int32_t* target) {
    // Cases in order: a pad A on a via or corner B makes B the source; any other pad or corner A
    // is the source; a trace A is the target, with B as the source. A via counts as a pad here, so
    // when a via is dropped on a via, the dropped one stays.
    const int16_t kindA = KindOf(a);
    if (kindA == ItemKind::Pad && (IsVia(b) || KindOf(b) == ItemKind::Corner)) {
        *source = b;
        *target = a;
        return true;
    }
    if (kindA == ItemKind::Pad || kindA == ItemKind::Corner) {
        *source = a;
        *target = b;
        return true;
    }
    if (kindA == ItemKind::Trace) {
        *source = b;
        *target = a;
        return true;
    }
    return false;
}

// The node-to-node rows of the merge table, the distance test left to the caller.
bool NodesMayMerge(int32_t source, int32_t target) {
    const int16_t sourceKind = KindOf(source);
    const int16_t targetKind = KindOf(target);
    // A pad merges only with a pad on the same layer, so an all-copper pad merges only with
    // another all-copper one. A corner meets a pad on the corner's layer or any all-copper pad: a
    // via and a top corner may merge, but a top pad and a bottom corner may not.
    if (sourceKind == ItemKind::Pad && targetKind == ItemKind::Pad) {
        return PadOf(source).Layer == PadOf(target).Layer;
    }
    if (sourceKind == ItemKind::Pad && targetKind == ItemKind::Corner) {
        const int16_t padLayer = PadOf(source).Layer;
        return padLayer == CornerOf(target).Layer || padLayer == Layer::AllCopper;
    }
    if (sourceKind == ItemKind::Corner && targetKind == ItemKind::Pad) {
        const int16_t padLayer = PadOf(target).Layer;
        return padLayer == CornerOf(source).Layer || padLayer == Layer::AllCopper;
    }
    if (sourceKind == ItemKind::Corner && targetKind == ItemKind::Corner) {
        return CornerOf(source).Layer == CornerOf(target).Layer;
    }
    return false;
}

bool NodeMaySplitTrace(int32_t node, int32_t trace, int32_t endMargin) {
    const TraceRecord& t = TraceOf(trace);
    // Splitting at an existing end would only add a zero-length piece, so such a node never
    // splits.
    if (t.End1 == node || t.End2 == node) return false;
    const int16_t kind = KindOf(node);
    if (kind == ItemKind::Pad) {
        const int16_t layer = PadOf(node).Layer;
        if (layer != t.Layer && layer != Layer::AllCopper) return false;
    } else if (kind == ItemKind::Corner) {
        if (CornerOf(node).Layer != t.Layer) return false;
    } else {
        return false;
    }
    // The margin keeps a node that lands close to an end from splitting the trace there.
    return IsPointOnTraceSegment(LayoutEntryAt(trace).RecordIndex, GetItemAPos(node), endMargin) != 0;
}

// Moves one end of a trace from the source to the target. False when the target has gone (a trace
// that ran from source to target took a loose target corner with it): the merge must stop there.
bool MoveTraceEnd(int32_t trace, TraceRecord* record, int32_t* end, int32_t target) {
    // end must point into record, which is written back whole; a trace whose ends now coincide is
    // removed by DeleteTraceIfZeroLength.
    if (!IsLayoutEntryInUse(target)) return false;
    *end = target;
    ReplaceTrace(trace, *record);
    NoteTraceEndAt(trace, target);
    DeleteTraceIfZeroLength(trace);
    return true;
}

}  // namespace

void ConnectNodeToItemUnderIt(int32_t node) {
    if (!IsNode(node)) return;
    // Each candidate is checked again against the search rectangle, and freed rows are skipped.
    const Rect search = SearchRectAround(LayoutEntryAt(node).ItemRect);
    const Point p = GetItemAPos(node);
    const int16_t layer = GetItemLayer(node);

    int32_t best = 0;
    int32_t bestDistance = kNoCandidateDistance;
    std::vector<int32_t> near;
    FindEntriesMeetingRect(search, &near);
    for (const int32_t i : near) {
        if (i == node) continue;
        const LayoutEntry& row = LayoutEntryAt(i);
        if (row.Kind == ItemKind::Free || !RectsMeet(row.ItemRect, search)) continue;
        if (row.Kind == ItemKind::Pad || row.Kind == ItemKind::Corner) {
            const int16_t other = GetItemLayer(i);
            // All-copper on either side matches any layer.
            if (layer != Layer::AllCopper && other != Layer::AllCopper && layer != other) continue;
            const int32_t distance = RoundedDistance(p, GetItemAPos(i));
            // The nearest pad or corner by rounded distance wins; on a tie the first one found
            // stays.
            if (distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        } else if (row.Kind == ItemKind::Trace && best == 0) {
            // A margin of -1 lengthens the band by one unit past each end.
            if (IsPointOnTraceSegment(row.RecordIndex, p, -1) != 0) best = i;
        }
    }
    if (best == 0) return;
    // Placement never asks and always allows a split.
    int16_t ask = kFalse;
    MergeDroppedNode(node, best, kTrue, &ask);
}

// Returns 0 only when the user answered No, and -1 otherwise, whether nothing happened or a split
// or merge went through.
int16_t MergeDroppedNode(int32_t entryA, int32_t entryB, int16_t splitAllowed, int16_t* ask) {
    int32_t source = 0;
    int32_t target = 0;
    if (!ChooseRoles(entryA, entryB, &source, &target)) return -1;
    const int32_t endMargin = SplitEndMargin();

    // A trace target is only ever split, never merged, and the result is -1 whether or not the
    // split happened.
    if (KindOf(target) == ItemKind::Trace) {
        if (splitAllowed != 0 && NodeMaySplitTrace(source, target, endMargin))
            SplitTraceAtNode(target, source);
        return -1;
    }
    if (!NodesMayMerge(source, target)) return -1;
    // Both roles are nodes by now, since NodesMayMerge is false for any other kind.
    if (ArePointsNear(GetItemAPos(source), GetItemAPos(target)) == 0) return -1;
    return MergeItems(source, target, ask);
}

void ReplaceCornerWithVia(int32_t corner) {
    // Copied by value before DeleteCorner, so its fields are read before the corner goes.
    const CornerRecord c = CornerOf(corner);
    PadRecord via;
    via.X = c.X;
    via.Y = c.Y;
    via.CanvasX = c.CanvasX;
    via.CanvasY = c.CanvasY;
    via.Size1 = via.Size2 = Board().ViaDiameter;
    via.Shape = PadShape::Via;
    via.Hole = Board().ViaHole;
    via.Layer = Layer::AllCopper;
    via.Orientation = 1;
    via.Pin = 0;
    via.PlaneConnections = 0;
    DeleteCorner(corner);
    // Inserted at the corner's own entry, so traces that name that entry as an end now end at the
    // via.
    InsertPadAt(via, corner, 0, 0, kTrue);
    // Repainted from the entry's rectangle as it stands after the insert.
    AddDirtyRect(LayoutEntryAt(corner).RepaintRect);
}

int16_t MergeCoincidentNodes(int32_t entryA, int32_t entryB) {
    // Unlike MergeDroppedNode: the first entry must itself be a node, the positions must be
    // exactly equal, trace targets fail NodesMayMerge, and the user is never asked.
    if (!IsNode(entryA)) return -1;
    int32_t source = 0;
    int32_t target = 0;
    if (!ChooseRoles(entryA, entryB, &source, &target)) return -1;
    if (!NodesMayMerge(source, target)) return -1;
    if (ArePointsEqual(GetItemAPos(source), GetItemAPos(target)) == 0) return -1;
    int16_t ask = kFalse;
    return MergeItems(source, target, &ask);
}

int16_t MergeItems(int32_t source, int32_t target, int16_t* ask) {
    // A source inside a group is never merged away.
    if (LayoutEntryAt(source).Parent != 0) return -1;
    // *ask is cleared after a Yes, so a caller that passes the same flag through a whole drop asks
    // only once; a No returns 0 and changes nothing.
    if (*ask != 0) {
        const platform::Answer answer = platform::MessageBox(
            "Merge corners and/or vias into the layout?\n\nOne or more corners or vias have been positioned "
            "directly over other items in the layout.  Selecting Yes will merge each pair of the overlaid "
            "items into one.  Generally, merging is recommended.",
            platform::ProgramName(), platform::Buttons::YesNo, platform::Icon::Question);
        if (answer != platform::Answer::Yes) return 0;
        *ask = kFalse;
    }

    std::vector<int32_t> traces;
    // Only the traces reported for the source are moved; each is checked again because an earlier
    // move may have deleted it.
    TracesEndingAt(source, &traces);
    for (const int32_t i : traces) {
        if (KindOf(i) != ItemKind::Trace) continue;
        // The ends are tested on this copy, because record's ends change as they are moved.
        const TraceRecord before = TraceOf(i);
        TraceRecord record = before;
        if (before.End1 == source && !MoveTraceEnd(i, &record, &record.End1, target)) return -1;
        // The first move may have deleted the trace (it ran from the target to the source).
        if (before.End2 == source && KindOf(i) == ItemKind::Trace &&
            !MoveTraceEnd(i, &record, &record.End2, target)) {
            return -1;
        }
    }

    switch (KindOf(source)) {
        case ItemKind::Pad:
            DeletePad(source);
            break;
        case ItemKind::Corner:
            DeleteCorner(source);
            break;
        default:
            platform::ShowInternalError("Invalid item type in MergeItems()");
    }
    // After a merge the source is gone, yet the result stays -1, as for a call that merged
    // nothing.
    return -1;
}

// A trace A-B split at N keeps its entry as A-N and gains a new entry B-N; the new piece is a
// copy, so the layer and every other field carry over.
void SplitTraceAtNode(int32_t trace, int32_t node) {
    TraceRecord shortened = TraceOf(trace);
    TraceRecord added = shortened;
    added.End1 = shortened.End2;
    added.End2 = node;
    shortened.End2 = node;
    ReplaceTrace(trace, shortened);
    NoteTraceEndAt(trace, node);
    const int32_t entry = AddTraceToLayout(added);
    // When the add returns 0, no ends are noted for it and only the shortened trace remains.
    if (entry != 0) {
        NoteTraceEndAt(entry, added.End1);
        NoteTraceEndAt(entry, node);
    }
}

namespace {

constexpr uint8_t kTopTrace = 1;    // a trace on top copper ends at the node
constexpr uint8_t kOtherTrace = 2;  // a trace on another layer does

// The layers of the traces at every node up to highest, in one walk over the table.
std::vector<uint8_t> TraceLayersAtNodes(int32_t highest) {
    // One byte per entry, indexed by entry number; ends outside 1..highest are skipped. A corner
    // with one top trace and one bottom trace gets 3.
    std::vector<uint8_t> layers(static_cast<size_t>(highest) + 1, 0);
    for (int32_t i = 1; i <= highest; ++i) {
        if (KindOf(i) != ItemKind::Trace) continue;
        const TraceRecord& t = TraceOf(i);
        // Every layer except top copper counts as the other one.
        const uint8_t bit = t.Layer == Layer::TopCopper ? kTopTrace : kOtherTrace;
        for (int32_t node : {t.End1, t.End2}) {
            if (node >= 1 && node <= highest) layers[static_cast<size_t>(node)] |= bit;
        }
    }
    return layers;
}

void SetNodeKindByLayers(int32_t node, bool top, bool bottom);

}  // namespace

// Only corners and vias change. This walks the whole table for one node; SetNodesKindByTraceLayers
// does one walk for a whole list.
void SetNodeKindByTraceLayers(int32_t node) {
    const bool isCorner = KindOf(node) == ItemKind::Corner;
    if (!isCorner && !IsVia(node)) return;
    const int32_t highest = LayoutHighestUsed();
    const uint8_t layers =
        node >= 1 && node <= highest ? TraceLayersAtNodes(highest)[static_cast<size_t>(node)] : 0;
    SetNodeKindByLayers(node, (layers & kTopTrace) != 0, (layers & kOtherTrace) != 0);
}

void SetNodesKindByTraceLayers(const std::vector<int32_t>& nodes) {
    // Turning a node into a via or a corner keeps its entry and changes no trace, so the layers found
    // once hold for every node of the list.
    const int32_t highest = LayoutHighestUsed();
    const std::vector<uint8_t> layers = TraceLayersAtNodes(highest);
    for (int32_t node : nodes) {
        const bool isCorner = KindOf(node) == ItemKind::Corner;
        if (!isCorner && !IsVia(node)) continue;
        const uint8_t at = node >= 1 && node <= highest ? layers[static_cast<size_t>(node)] : 0;
        SetNodeKindByLayers(node, (at & kTopTrace) != 0, (at & kOtherTrace) != 0);
    }
}

namespace {

// A corner with traces on both sides becomes a via unless it is grouped; a corner with traces on
// one side takes that side's layer; a corner with no trace is left alone. An ungrouped via without
// traces on both sides becomes a corner, on top copper if a top trace ends there and on bottom
// copper otherwise, which includes a via with no trace at all.
void SetNodeKindByLayers(int32_t node, bool top, bool bottom) {
    const bool isCorner = KindOf(node) == ItemKind::Corner;
    const bool grouped = LayoutEntryAt(node).Parent != 0;

    if (isCorner) {
        // A copy, because ReplaceCornerWithVia deletes the corner.
        const CornerRecord corner = CornerOf(node);
        if (top && bottom && !grouped) {
            ReplaceCornerWithVia(node);
            return;
        }
        if (!top && !bottom) return;
        const int16_t layer = top ? Layer::TopCopper : Layer::BottomCopper;
        if (corner.Layer != layer) {
            CornerRecord changed = corner;
            changed.Layer = layer;
            ReplaceCorner(node, changed);
        }
        return;
    }

    if (grouped || (top && bottom)) return;
    // Every field is read into the corner before DeletePad runs.
    const PadRecord& via = PadOf(node);
    CornerRecord corner;
    corner.X = via.X;
    corner.Y = via.Y;
    corner.CanvasX = via.CanvasX;
    corner.CanvasY = via.CanvasY;
    corner.Layer = top ? Layer::TopCopper : Layer::BottomCopper;
    DeletePad(node);
    // Inserted at the via's entry, so its traces stay connected.
    InsertCornerAt(corner, node, 0, 0, kTrue);
}

}  // namespace

void InsertBoardEdgeIntoOutline(int32_t newMarker) {
    if (KindOf(newMarker) != ItemKind::BoardEdge) return;
    const Rect newRect = LayoutEntryAt(newMarker).ItemRect;
    const BoardEdgeRecord& placed = MarkerOf(newMarker);
    const Point position{placed.X, placed.Y};
    std::vector<int32_t> near;
    FindEntriesMeetingRect(newRect, &near);
    // The first marker in index order whose segment passes the new position takes the new marker.
    for (const int32_t i : near) {
        if (i == newMarker || KindOf(i) != ItemKind::BoardEdge) continue;
        if (!RectsMeet(LayoutEntryAt(i).ItemRect, newRect)) continue;
        if (IsPointOnOutlineSegment(LayoutEntryAt(i).RecordIndex, position, kOutlineEndMargin) != 0) {
            LinkBoardEdgeAfter(i, newMarker);
            // A marker belongs to one place in the ring: a second splice (where the outline crosses
            // itself) would leave two markers naming it as their next and the ring without an end.
            return;
        }
    }
}

void LinkBoardEdgeAfter(int32_t m, int32_t n) {
    // The ring m-o becomes m-n-o, and o is read before m's Next is overwritten. Example: in the
    // ring 1-2-3-4, inserting 9 after 2 sets 2.Next = 9, 9.Previous = 2, 9.Next = 3 and 3.Previous
    // = 9.
    BoardEdgeRecord before = MarkerOf(m);
    const int32_t o = before.Next;
    before.Next = n;
    ReplaceBoardEdge(m, before);

    BoardEdgeRecord inserted = MarkerOf(n);
    inserted.Previous = m;
    inserted.Next = o;
    ReplaceBoardEdge(n, inserted);

    BoardEdgeRecord after = MarkerOf(o);
    after.Previous = n;
    ReplaceBoardEdge(o, after);
}

// The box around the two ends is shortened along its longer axis by endMargin (lengthened when the
// margin is negative), made at least 40 across when thin and given 5 of slack. The point must lie
// in that box and under 10 from the line. Example: trace (0, 0)-(1000, 0) with margin 9 spans x
// 9..991 and y -20..20; (500, 8) hits, (500, 12) misses on distance, and (997, 0) misses on the
// box.
int16_t IsPointOnTraceSegment(int32_t traceIndex, Point q, int32_t endMargin) {
    const TraceRecord& t = TraceRecordAt(traceIndex);
    const Point a = GetItemAPos(t.End1);
    const Point b = GetItemAPos(t.End2);
    int32_t left = std::min(a.x, b.x);
    int32_t right = std::max(a.x, b.x);
    int32_t top = std::min(a.y, b.y);
    int32_t bottom = std::max(a.y, b.y);

    // A square box counts as upright and is shortened in y.
    if (bottom - top < right - left) {
        left += endMargin;
        right -= endMargin;
    } else {
        top += endMargin;
        bottom -= endMargin;
    }
    // A trace that is nearly level or upright still gets a band wide enough to hit.
    const int32_t width = right - left;
    const int32_t height = bottom - top;
    // Only one dimension is widened: when both are under 40 and the height is the smaller, the
    // width stays as it is.
    if (height < width && height < 40) {
        const int32_t middle = RoundHalfEven((static_cast<double>(top) + bottom) / 2);
        top = middle - 20;
        bottom = middle + 20;
    } else if (width < 40) {
        const int32_t middle = RoundHalfEven((static_cast<double>(left) + right) / 2);
        left = middle - 20;
        right = middle + 20;
    }

    if (q.x < left - 5 || q.x > right + 5 || q.y < top - 5 || q.y > bottom + 5) return kFalse;
    return GetPointToLineDistance(a, b, q) < 10 ? kTrue : kFalse;
}

// The segment runs from the marker to its Next, and the test works along its main axis, with ties
// counted as upright. Example: (0, 0)-(3800, 0) with margin 45 takes points with x in 45..3755, y
// within 30 of the line and a distance under 30.
int16_t IsPointOnOutlineSegment(int32_t markerIndex, Point q, int32_t endMargin) {
    const BoardEdgeRecord& marker = BoardEdgeRecordAt(markerIndex);
    // A marker still being placed has no segment yet.
    if (KindOf(marker.Next) != ItemKind::BoardEdge) return kFalse;
    const BoardEdgeRecord& next = MarkerOf(marker.Next);
    const Point a{marker.X, marker.Y};
    const Point b{next.X, next.Y};

    const bool alongX = std::abs(a.x - b.x) > std::abs(a.y - b.y);
    const int32_t mainQ = alongX ? q.x : q.y;
    const int32_t mainA = alongX ? a.x : a.y;
    const int32_t mainB = alongX ? b.x : b.y;
    const int32_t crossQ = alongX ? q.y : q.x;
    const int32_t crossA = alongX ? a.y : a.x;
    const int32_t crossB = alongX ? b.y : b.x;

    if (mainQ < std::min(mainA, mainB) + endMargin || mainQ > std::max(mainA, mainB) - endMargin)
        return kFalse;
    if (crossQ < std::min(crossA, crossB) - 30 || crossQ > std::max(crossA, crossB) + 30) return kFalse;
    return GetPointToLineDistance(a, b, q) < 30 ? kTrue : kFalse;
}
