/*
 * Finds which layout item lies under a canvas point, which trace or pad the trace tool should snap
 * to, and which items a rubber band meets. FindLayoutItemAtPoint gets candidate entries from the
 * spatial index and prefetches their rows and then their records. It drops candidates whose
 * ItemRect misses the point, then scores each one with ScoreEntryAbove against the best score so
 * far, and only a strictly higher score replaces the winner. SelectLayoutItemsInRect collects
 * candidates the same way, or walks every row, and lets RubberBandRule decide each one. The
 * per-kind tests measure in canvas pixels at the current zoom, and the plane tests share one
 * static polygon buffer.
 */
#include "layout_document/hit_testing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "layout_document/dirty_rect.h"
#include "layout_document/entry_index.h"
#include "layout_document/geometry.h"
#include "layout_document/item_arc.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_corner.h"
#include "layout_document/item_group.h"
#include "layout_document/item_line.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_plane.h"
#include "layout_document/item_rect.h"
#include "layout_document/item_text.h"
#include "layout_document/item_trace.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "layout_document/trace_widths.h"
#include "layout_document/view_transform.h"
#include "platform/message_box.h"

namespace {

// Pads further than this from the point (mils, on either axis) are never the nearest pad; the kept
// distance starts here.
constexpr int32_t kNoPadDistance = 100000;
// How far ArePointsNear reaches on either axis, in mils.
constexpr int32_t kPadSearchReach = 20;
// A split plane is drawn as an outline of this width in mils.
constexpr int32_t kSplitPlaneWidth = 24;

// Any nonzero display flag counts as shown, not only kTrue.
bool Shown(int16_t flag) {
    return flag != 0;
}

// The platform's point-in-rectangle test: right and bottom edges outside.
bool RectHoldsPoint(const Rect& r, Point p) {
    // Example: the rectangle {0, 0, 10, 10} holds (0, 0) and (9, 9) but not (10, 5) or (5, 10).
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

bool RectsMeet(const Rect& a, const Rect& b) {
    return !IsRectEmpty(IntersectRects(a, b));
}

// Read afresh on each call, so every test follows the view as it is now; record coordinates times
// this factor give canvas pixels.
double Zoom() {
    return static_cast<double>(View().Zoom);
}

Point VertexCanvasPoint(const PlaneRecord& plane, int32_t vertex) {
    // Vertex numbers start at 1, so vertex 1 is element 0. At zoom 0.5 a vertex X of 25 gives
    // 12.5, which rounds half-even to 12.
    const PlaneVertex& v = plane.PlaneVertices[static_cast<size_t>(vertex - 1)];
    return Point{RoundHalfEven(Zoom() * v.X), RoundHalfEven(Zoom() * v.Y)};
}

// The rows a search found lie anywhere in a large table: they are asked for all at once rather than
// one after the other as the tests come to them.
void PrefetchRows(const std::vector<int32_t>& entries) {
    // A prefetch is only a hint to the processor: it changes timing, never which entry wins.
    for (const int32_t i : entries) __builtin_prefetch(&LayoutEntryAt(i));
}

// Asks for the record at that index of one kind's store, when the store has such a slot.
template <auto Capacity, auto At>
void PrefetchRecord(int32_t index) {
    // The address is formed only for an index from 1 to the store's capacity, so index 0 or a
    // stale index asks for nothing.
    if (index >= 1 && index <= Capacity()) __builtin_prefetch(&At(index));
}

// Used for the kinds that keep no record in a store of their own.
void PrefetchNoRecord(int32_t) {}

// By item kind (ItemKind::Free to ItemKind::Plane): asks for a record of that kind.
constexpr void (*kRecordPrefetchers[])(int32_t index) = {
    PrefetchNoRecord,
    PrefetchRecord<GroupRecordCapacity, GroupRecordAt>,
    PrefetchNoRecord,
    PrefetchRecord<PadRecordCapacity, PadRecordAt>,
    PrefetchRecord<CornerRecordCapacity, CornerRecordAt>,
    PrefetchRecord<TraceRecordCapacity, TraceRecordAt>,
    PrefetchNoRecord,
    PrefetchRecord<TextRecordCapacity, TextRecordAt>,
    PrefetchRecord<RectRecordCapacity, RectRecordAt>,
    PrefetchRecord<LineRecordCapacity, LineRecordAt>,
    PrefetchRecord<ArcRecordCapacity, ArcRecordAt>,
    PrefetchNoRecord,
};
// This guarantees one prefetcher for each kind value from 0 to Plane, so that indexing by a kind
// already checked to lie in that range stays inside the array.
static_assert(std::size(kRecordPrefetchers) == ItemKind::Plane + 1);

// The item records of rows already asked for, asked for in turn.
void PrefetchRecords(const std::vector<int32_t>& entries) {
    for (const int32_t i : entries) {
        const LayoutEntry& row = LayoutEntryAt(i);
        // Kinds outside 0..Plane are skipped, so an odd kind value never indexes past the table.
        if (row.Kind >= 0 && row.Kind <= ItemKind::Plane) kRecordPrefetchers[row.Kind](row.RecordIndex);
    }
}

// ---- Score ladder -------------------------------------------------------------------------------
// Each kind gives the score of the highest row of the ladder whose layer and selection conditions it
// meets, provided its further test holds. The further test is run only when that score could beat
// the best so far, because a later entry wins only with a strictly higher score.

// Rectangles, texts, lines, arcs and traces: one row per layer. Lines never sit on copper rows and
// traces never on the silkscreen or mask rows.
int32_t DrawnItemRowScore(int16_t kind, int16_t layer, bool selected, const ShownLayers& shown) {
    // Example: a selected text on top copper scores 540, but a line on top copper scores 0, as
    // does a trace on silkscreen. A selected item sits 10 above an unselected one on the same
    // layer (20 on silkscreen), so selection wins among items on one layer.
    const bool isTrace = kind == ItemKind::Trace;
    const bool isLine = kind == ItemKind::Line;
    switch (layer) {
        case Layer::BottomMask:
            if (!isTrace && Shown(shown.BottomMask)) return selected ? 120 : 110;
            break;
        case Layer::BottomCopper:
            if (!isLine && Shown(shown.Bottom)) return selected ? 240 : 230;
            break;
        case Layer::TopCopper:
            if (!isLine && Shown(shown.Top)) return selected ? 540 : 530;
            break;
        case Layer::TopMask:
            if (!isTrace && Shown(shown.TopMask)) return selected ? 620 : 610;
            break;
        case Layer::Silkscreen:
            if (!isTrace && Shown(shown.Silkscreen)) return selected ? 740 : 720;
            break;
        default:
            break;
    }
    return 0;
}

// Pad rows sit just above the drawn items of the same copper layer (550 against 530 on top), so a
// pad beats the trace that runs into it. An all-layer pad takes the row of the first shown layer
// in the order top, inner ground, inner power, bottom. Example: top hidden and inner ground shown
// gives an unselected pad 410.
int32_t PadRowScore(int16_t layer, bool selected, const ShownLayers& shown) {
    switch (layer) {
        case Layer::TopCopper:
            return Shown(shown.Top) ? (selected ? 570 : 550) : 0;
        case Layer::BottomCopper:
            return Shown(shown.Bottom) ? (selected ? 270 : 250) : 0;
        case Layer::AllCopper:
            if (Shown(shown.Top)) return selected ? 580 : 560;
            if (Shown(shown.InnerGround)) return selected ? 420 : 410;
            if (Shown(shown.InnerPower)) return selected ? 320 : 310;
            if (Shown(shown.Bottom)) return selected ? 280 : 260;
            return 0;
        default:
            return 0;
    }
}

int32_t CornerRowScore(int16_t layer, bool selected, const ShownLayers& shown) {
    // A selected corner scores 840 whatever its own layer, as long as either outer copper layer is
    // shown. That puts it above every row except a selected board edge handle (860) and a selected
    // plane's handles (850).
    if (selected) return Shown(shown.Top) || Shown(shown.Bottom) ? 840 : 0;
    if (layer == Layer::TopCopper && Shown(shown.Top)) return 820;
    if (layer == Layer::BottomCopper && Shown(shown.Bottom)) return 810;
    return 0;
}

// The rows of a plane that need the point inside the plane (or on a split plane's outline).
int32_t PlaneRowScore(const PlaneRecord& plane, bool selected, const ShownLayers& shown, int16_t planeMode) {
    // Hidden zeroes only the filled and keep-out rows on the outer layers; the inner split and
    // inner keep-out rows ignore planeMode. A keep-out beats a filled plane on the same layer (520
    // against 510), but both stay below the copper traces (530).
    const bool outerPlanes = planeMode != HitPlaneMode::Hidden;
    switch (plane.Kind) {
        case PlaneKind::Filled:
            if (plane.Layer == Layer::TopCopper && Shown(shown.Top) && outerPlanes)
                return selected ? 515 : 510;
            if (plane.Layer == Layer::BottomCopper && Shown(shown.Bottom) && outerPlanes)
                return selected ? 215 : 210;
            return 0;
        case PlaneKind::KeepOut:
            if (plane.Layer == Layer::TopCopper && Shown(shown.Top) && outerPlanes)
                return selected ? 525 : 520;
            if (plane.Layer == Layer::BottomCopper && Shown(shown.Bottom) && outerPlanes)
                return selected ? 225 : 220;
            return 0;
        case PlaneKind::Split:
            if (plane.Layer == Layer::InnerGround && Shown(shown.InnerGround)) return selected ? 392 : 390;
            if (plane.Layer == Layer::InnerPower && Shown(shown.InnerPower)) return selected ? 292 : 290;
            return 0;
        case PlaneKind::InnerKeepOut:
            if (plane.Layer == Layer::InnerGround && Shown(shown.InnerGround)) return selected ? 396 : 394;
            if (plane.Layer == Layer::InnerPower && Shown(shown.InnerPower)) return selected ? 296 : 294;
            return 0;
        default:
            return 0;
    }
}

// The top row: the handles of the one selected plane, on a layer where the plane can be seen.
bool IsOnSelectedPlaneHandle(int32_t entry, const PlaneRecord& plane, int32_t planeIndex, Point point,
                             const ShownLayers& shown, int16_t planeMode) {
    const bool outerPlanes = planeMode != HitPlaneMode::Hidden;
    // The same four layer conditions as PlaneRowScore, taken over every plane kind.
    const bool layerShown = (plane.Layer == Layer::TopCopper && Shown(shown.Top) && outerPlanes) ||
                            (plane.Layer == Layer::BottomCopper && Shown(shown.Bottom) && outerPlanes) ||
                            (plane.Layer == Layer::InnerGround && Shown(shown.InnerGround)) ||
                            (plane.Layer == Layer::InnerPower && Shown(shown.InnerPower));
    if (!layerShown) return false;
    int32_t selectedPlane = 0;
    int16_t selectedVertices = 0;
    // Handles count only when this entry is the one plane that IsSinglePlaneSelected reports; a
    // plane selected along with other items gets no handle row.
    if (!IsSinglePlaneSelected(&selectedPlane, &selectedVertices) || selectedPlane != entry) return false;
    int16_t handle = 0;
    // Edge handles are tried before vertex handles; the handle number found is not needed here,
    // only whether there is one.
    return FindPlaneEdgeAtPoint(point, planeIndex, &handle) ||
           FindPlaneVertexAtPoint(point, planeIndex, &handle);
}

// The entry's score when it beats `best`, else 0. The entry's ItemRect holds the point.
int32_t ScoreEntryAbove(int32_t entry, const LayoutEntry& row, Point point, const ShownLayers& shown,
                        int16_t planeMode, int32_t best) {
    const bool selected = row.Selected != 0;
    const int32_t index = row.RecordIndex;
    // Pads, corners, texts and rectangles have no test beyond the ItemRect. Their row score comes
    // back even when it does not beat best, and the caller's strict comparison settles it.
    int32_t score = 0;
    switch (row.Kind) {
        case ItemKind::Group:
            if (!IsGroupRecordInUse(index) || !Shown(shown.Silkscreen)) return 0;
            score = selected ? 730 : 710;
            // A group is hit only through its label, and only while silkscreen is shown.
            return score > best && IsPointOnGroupLabel(index, point) ? score : 0;
        case ItemKind::BoardEdge:
            if (!IsBoardEdgeRecordInUse(index)) return 0;
            score = selected ? 860 : 830;
            // A board edge marker is hit only on its handle, and it scores 860 selected or 830
            // otherwise.
            return score > best && IsPointOnEdgeHandle(index, point) ? score : 0;
        case ItemKind::Pad:
            if (!IsPadRecordInUse(index)) return 0;
            return PadRowScore(PadRecordAt(index).Layer, selected, shown);
        case ItemKind::Corner:
            if (!IsCornerRecordInUse(index)) return 0;
            return CornerRowScore(CornerRecordAt(index).Layer, selected, shown);
        case ItemKind::Trace:
            if (!IsTraceRecordInUse(index)) return 0;
            score = DrawnItemRowScore(row.Kind, TraceRecordAt(index).Layer, selected, shown);
            return score > best && IsPointOnTrace(point, index) ? score : 0;
        case ItemKind::Text:
            if (!IsTextRecordInUse(index)) return 0;
            return DrawnItemRowScore(row.Kind, TextRecordAt(index).Layer, selected, shown);
        case ItemKind::Rectangle:
            if (!IsRectRecordInUse(index)) return 0;
            return DrawnItemRowScore(row.Kind, RectRecordAt(index).Layer, selected, shown);
        case ItemKind::Line:
            if (!IsLineRecordInUse(index)) return 0;
            score = DrawnItemRowScore(row.Kind, LineRecordAt(index).Layer, selected, shown);
            return score > best && IsPointOnLine(point, index) ? score : 0;
        case ItemKind::Arc:
            if (!IsArcRecordInUse(index)) return 0;
            score = DrawnItemRowScore(row.Kind, ArcRecordAt(index).Layer, selected, shown);
            return score > best && IsPointOnArc(point, index) ? score : 0;
        case ItemKind::Plane: {
            if (!IsPlaneRecordInUse(index)) return 0;
            const PlaneRecord& plane = PlaneRecordAt(index);
            // The handle row is tried before the plane's body. Example: a selected plane on shown
            // top copper, with best at 830 from an edge marker, returns 850 when a handle holds
            // the point.
            if (selected && 850 > best &&
                IsOnSelectedPlaneHandle(entry, plane, index, point, shown, planeMode))
                return 850;
            score = PlaneRowScore(plane, selected, shown, planeMode);
            // For a split plane IsPointInPlane tests the outline; for the other kinds it tests the
            // filled region.
            return score > best && IsPointInPlane(point, index) ? score : 0;
        }
        default:
            return 0;
    }
}

// ---- Rubber band --------------------------------------------------------------------------------

bool CopperLayerShown(int16_t layer, const ShownLayers& shown) {
    // Only the two outer copper layers count here; inner layers are checked separately where a
    // kind can sit on them.
    return (layer == Layer::TopCopper && Shown(shown.Top)) ||
           (layer == Layer::BottomCopper && Shown(shown.Bottom));
}

bool FlatItemLayerShown(int16_t layer, const ShownLayers& shown) {
    return (layer == Layer::Silkscreen && Shown(shown.Silkscreen)) ||
           (layer == Layer::BottomMask && Shown(shown.BottomMask)) || CopperLayerShown(layer, shown) ||
           (layer == Layer::TopMask && Shown(shown.TopMask));
}

// The plane's canvas pixel polygon, in a store kept between questions.
const std::vector<Point>& PlanePolygon(int32_t index) {
    // One buffer serves every call, so the returned reference is overwritten by the next call and
    // must be used before asking again.
    static std::vector<Point> points;
    GetPlaneRegionPoints(index, false, &points);
    return points;
}

// Whether the plane's region meets the band; only the band's rows of the polygon are scanned.
bool PlaneMeetsRect(int32_t index, const Rect& rect) {
    return gdi::PolygonMeetsRect(PlanePolygon(index), kPlaneRegionFillMode, rect);
}

// Invalid marks a kind value that no case covers, and it is reported to the user.
enum class BandRule { Skip, Select, Invalid };

BandRule RubberBandRule(const LayoutEntry& row, const Rect& rect, const ShownLayers& shown,
                        int16_t planesFixed) {
    const int32_t index = row.RecordIndex;
    // An item meets the band by its rectangle however small it is on screen: one that rounds to no
    // width or height at this zoom still lies within the band.
    const bool meets = RectsMeet(SearchExtent(row), rect);
    bool take = false;
    switch (row.Kind) {
        case ItemKind::Free:
            return BandRule::Skip;
        case ItemKind::Group:
            take = meets && Shown(shown.Silkscreen);
            break;
        case ItemKind::BoardEdge:
            // A board edge marker meets the band by its handle's screen rectangle, not by its
            // ItemRect.
            if (IsBoardEdgeRecordInUse(index)) {
                Rect handle;
                GetEdgeHandleScreenRect(index, &handle);
                take = RectsMeet(handle, rect);
            }
            break;
        case ItemKind::Pad:
            if (meets && IsPadRecordInUse(index)) {
                const int16_t layer = PadRecordAt(index).Layer;
                // An all-layer pad is taken when any copper layer is shown, inner ones included.
                take = (layer == Layer::AllCopper && (Shown(shown.Top) || Shown(shown.Bottom) ||
                                                      Shown(shown.InnerPower) || Shown(shown.InnerGround))) ||
                       CopperLayerShown(layer, shown);
            }
            break;
        case ItemKind::Corner:
            take =
                meets && IsCornerRecordInUse(index) && CopperLayerShown(CornerRecordAt(index).Layer, shown);
            break;
        case ItemKind::Trace:
            if (IsTraceRecordInUse(index)) {
                const TraceRecord& t = TraceRecordAt(index);
                // Traces and lines are tested by their segment, so a diagonal trace whose box
                // meets the band while the line itself misses it stays unselected.
                take = CopperLayerShown(t.Layer, shown) &&
                       DoesSegmentCrossRect(rect, Point{t.End1CanvasX, t.End1CanvasY},
                                            Point{t.End2CanvasX, t.End2CanvasY});
            }
            break;
        case ItemKind::Text:
            if (meets && IsTextRecordInUse(index)) {
                const int16_t layer = TextRecordAt(index).Layer;
                take =
                    (layer == Layer::Silkscreen && Shown(shown.Silkscreen)) || CopperLayerShown(layer, shown);
            }
            break;
        case ItemKind::Rectangle:
            take = meets && IsRectRecordInUse(index) && FlatItemLayerShown(RectRecordAt(index).Layer, shown);
            break;
        case ItemKind::Arc:
            take = meets && IsArcRecordInUse(index) && FlatItemLayerShown(ArcRecordAt(index).Layer, shown);
            break;
        case ItemKind::Line:
            if (IsLineRecordInUse(index)) {
                const LineRecord& l = LineRecordAt(index);
                const bool layerShown = (l.Layer == Layer::Silkscreen && Shown(shown.Silkscreen)) ||
                                        (l.Layer == Layer::BottomMask && Shown(shown.BottomMask)) ||
                                        (l.Layer == Layer::TopMask && Shown(shown.TopMask));
                take = layerShown && DoesSegmentCrossRect(rect, Point{l.CanvasX1, l.CanvasY1},
                                                          Point{l.CanvasX2, l.CanvasY2});
            }
            break;
        case ItemKind::Plane:
            if (meets && IsPlaneRecordInUse(index)) {
                const int16_t layer = PlaneRecordAt(index).Layer;
                // A nonzero planesFixed leaves out only the planes on outer copper; inner power
                // and ground planes are still taken.
                const bool layerShown = (planesFixed == 0 && CopperLayerShown(layer, shown)) ||
                                        (layer == Layer::InnerPower && Shown(shown.InnerPower)) ||
                                        (layer == Layer::InnerGround && Shown(shown.InnerGround));
                take = layerShown && PlaneMeetsRect(index, rect);
            }
            break;
        default:
            return BandRule::Invalid;
    }
    return take ? BandRule::Select : BandRule::Skip;
}

}  // namespace

int16_t FindLayoutItemAtPoint(Point point, const ShownLayers& layers, int16_t planeMode, int32_t* entry) {
    // Scores are positive, so an entry that scores 0 never wins. Entry indexes start at 1, so a
    // winner of 0 means no hit.
    int32_t best = 0;
    int32_t winner = 0;
    std::vector<int32_t> near;
    FindEntriesAtPoint(point, &near);
    PrefetchRows(near);
    PrefetchRecords(near);
    for (const int32_t i : near) {
        const LayoutEntry& row = LayoutEntryAt(i);
        // Free rows and legacy components are never hit.
        if (row.Kind == ItemKind::Free || row.Kind == ItemKind::LegacyComponent) continue;
        // The ItemRect is checked first because the per-kind distance tests measure to the whole
        // line and would otherwise accept points far beyond a segment's ends.
        if (!RectHoldsPoint(row.ItemRect, point)) continue;
        const int32_t score = ScoreEntryAbove(i, row, point, layers, planeMode, best);
        // With the strict comparison, the first entry reached keeps the lead among equal scores.
        if (score > best) {
            best = score;
            winner = i;
        }
    }
    if (winner == 0) return kFalse;
    // Locked: an outer filled or keep-out plane that wins, by its body or by its handles, makes
    // the whole search fail. The entry is left alone, even when a lower-scoring item also lay
    // under the point.
    if (planeMode == HitPlaneMode::Locked) {
        const LayoutEntry& row = LayoutEntryAt(winner);
        if (row.Kind == ItemKind::Plane) {
            const int16_t kind = PlaneRecordAt(row.RecordIndex).Kind;
            if (kind == PlaneKind::Filled || kind == PlaneKind::KeepOut) return kFalse;
        }
    }
    *entry = winner;
    return kTrue;
}

int16_t FindTraceAtPoint(Point point, int16_t topShown, int16_t bottomShown, int32_t* entry) {
    *entry = -1;
    // Only Top and Bottom are set; the other flags default to kFalse, and CopperLayerShown reads
    // only these two.
    const ShownLayers shown{.Top = topShown, .Bottom = bottomShown};
    std::vector<int32_t> near;
    FindEntriesAtPoint(point, &near);
    for (const int32_t i : near) {
        const LayoutEntry& row = LayoutEntryAt(i);
        if (!RectHoldsPoint(row.ItemRect, point) || row.Kind != ItemKind::Trace) continue;
        if (!IsTraceRecordInUse(row.RecordIndex)) continue;
        if (!CopperLayerShown(TraceRecordAt(row.RecordIndex).Layer, shown)) continue;
        if (!IsPointOnTrace(point, row.RecordIndex)) continue;
        *entry = i;
        // Each unselected hit overwrites the last one, but a selected hit returns at once.
        // Example: hits A (unselected), B (selected), C return B; hits A and C alone return C.
        if (row.Selected != 0) return kTrue;
    }
    return *entry != -1 ? kTrue : kFalse;
}

int16_t FindNearestPad(Point pointMils, int16_t layer, int32_t* entry) {
    // Only top or bottom copper is searched; any other layer fails at once and leaves entry
    // untouched.
    if (layer != Layer::TopCopper && layer != Layer::BottomCopper) return kFalse;
    int32_t kept = kNoPadDistance;
    int32_t found = 0;
    std::vector<int32_t> near;
    FindPadEntriesNear(pointMils, kPadSearchReach, &near);
    for (const int32_t i : near) {
        const LayoutEntry& row = LayoutEntryAt(i);
        if (row.Kind != ItemKind::Pad || !IsPadRecordInUse(row.RecordIndex)) continue;
        const PadRecord& pad = PadRecordAt(row.RecordIndex);
        if (pad.Layer != layer && pad.Layer != Layer::AllCopper) continue;
        const Point position{pad.X, pad.Y};
        // The index search is coarse, so each pad is checked again against the reach on both axes
        // before its distance is measured.
        if (!ArePointsNear(position, pointMils)) continue;
        const double dx = static_cast<double>(pad.X) - pointMils.x;
        const double dy = static_cast<double>(pad.Y) - pointMils.y;
        // Euclidean distance rounded half-even. Example: a pad 12 mils across and 16 down lies at
        // 20. Strict less-than keeps the first pad reached among equal distances.
        const int32_t distance = RoundHalfEven(std::sqrt(dx * dx + dy * dy));
        if (distance < kept) {
            kept = distance;
            found = i;
        }
    }
    if (found == 0) return kFalse;
    *entry = found;
    return kTrue;
}

int16_t FindPlaneVertexAtPoint(Point point, int32_t planeIndex, int16_t* vertex) {
    if (!IsPlaneRecordInUse(planeIndex)) return kFalse;
    // Counting down from the highest vertex makes the higher number win where handles overlap. A
    // plane with no vertices gives no hit.
    for (int32_t i = PlaneVertexTotal(PlaneRecordAt(planeIndex)); i >= 1; --i) {
        Rect handle;
        GetPlaneVertexHandleRect(planeIndex, i, &handle);
        if (RectHoldsPoint(handle, point)) {
            *vertex = static_cast<int16_t>(i);
            return kTrue;
        }
    }
    return kFalse;
}

int16_t FindPlaneEdgeAtPoint(Point point, int32_t planeIndex, int16_t* edge) {
    if (!IsPlaneRecordInUse(planeIndex)) return kFalse;
    for (int32_t i = PlaneVertexTotal(PlaneRecordAt(planeIndex)); i >= 1; --i) {
        Rect handle;
        bool visible = false;
        GetPlaneEdgeHandleRect(planeIndex, i, &handle, &visible);
        // An edge handle that is not shown is skipped even when its rectangle holds the point.
        if (visible && RectHoldsPoint(handle, point)) {
            *edge = static_cast<int16_t>(i);
            return kTrue;
        }
    }
    return kFalse;
}

void SelectLayoutItemsInRect(const Rect& rect, const ShownLayers& layers, int16_t planesFixed) {
    // Traces and lines are taken where their centre line crosses the band, edges included: their
    // ItemRects hold the centre line with room to spare, so a band one pixel larger finds them all. A
    // band turned inside out is left to the walk over every row.
    std::vector<int32_t> near;
    // A band with right below left or bottom above top is not a proper rectangle, so the index
    // cannot be asked with it.
    if (rect.left <= rect.right && rect.top <= rect.bottom) {
        FindEntriesMeetingRect(Rect{rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1}, &near);
    } else {
        // Every row from 1 to the highest used is a candidate here; RubberBandRule skips the Free
        // ones.
        for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) near.push_back(i);
    }
    PrefetchRows(near);
    PrefetchRecords(near);
    for (const int32_t i : near) {
        switch (RubberBandRule(LayoutEntryAt(i), rect, layers, planesFixed)) {
            case BandRule::Select:
                // SelectEntryWithGroup selects the entry with its outermost group, so touching one
                // member takes the whole group.
                SelectEntryWithGroup(i);
                break;
            case BandRule::Invalid:
                // The error is shown and the walk goes on with the next row.
                platform::ShowInternalError("Invalid value in SelectLayoutItemsInRect()");
                break;
            case BandRule::Skip:
                break;
        }
    }
}

int16_t IsPointOnTrace(Point point, int32_t traceIndex) {
    const TraceRecord& trace = TraceRecordAt(traceIndex);
    const int32_t d = GetPointToLineDistance(Point{trace.End1CanvasX, trace.End1CanvasY},
                                             Point{trace.End2CanvasX, trace.End2CanvasY}, point);
    // The half width is at least 1 pixel, so a zero-width trace can still be hit. A point counts
    // when it lies less than half width plus 2 from the line. Example: half width 3 hits at
    // distance 4 and misses at 5.
    const int32_t halfWidth = std::max(1, TraceWidthAt(trace.WidthRow).HalfPixelWidth);
    return d - halfWidth < 2 ? kTrue : kFalse;
}

int16_t IsPointOnLine(Point point, int32_t lineIndex) {
    const LineRecord& line = LineRecordAt(lineIndex);
    const int32_t d = GetPointToLineDistance(Point{line.CanvasX1, line.CanvasY1},
                                             Point{line.CanvasX2, line.CanvasY2}, point);
    // Example: zoom 0.5 and width 10 give 3.5, which rounds half-even to 4, so distances under 6
    // hit.
    const int32_t reach = RoundHalfEven(Zoom() * line.Width / 2.0 + 1.0);
    return d - reach < 2 ? kTrue : kFalse;
}

int16_t IsPointOnArc(Point point, int32_t arcIndex) {
    const ArcRecord& arc = ArcRecordAt(arcIndex);
    // The radius and width are scaled by the zoom and rounded before the pixel test.
    return IsPointOnCircle(point, Point{arc.CanvasX, arc.CanvasY}, RoundHalfEven(Zoom() * arc.Radius),
                           RoundHalfEven(Zoom() * arc.Width));
}

int16_t IsPointOnCircle(Point point, Point centre, int32_t radius, int32_t width) {
    const double dx = static_cast<double>(point.x) - centre.x;
    const double dy = static_cast<double>(point.y) - centre.y;
    const int64_t e = RoundHalfEven(std::sqrt(dx * dx + dy * dy));
    const int64_t halfWidth = std::max(RoundHalfEven(width / 2.0), 1);
    // A hit needs the distance from the ring to be less than half the width plus 2, with the half
    // width at least 1. Example: centre (0, 0), point (30, 40), radius 48, width 4: e is 50 and
    // half width 2, so 2 - 2 = 0 is less than 2 and the point hits.
    return std::llabs(e - radius) - halfWidth < 2 ? kTrue : kFalse;
}

int16_t IsPointInPlane(Point point, int32_t planeIndex) {
    const PlaneRecord& plane = PlaneRecordAt(planeIndex);
    if (plane.Kind == PlaneKind::Split) {
        const int32_t n = PlaneVertexTotal(plane);
        if (n < 1) return kFalse;
        // At zoom 1 the reach is 12 + 2 = 14 pixels, so a point less than 14 pixels from the line
        // through any outline edge hits.
        const int32_t reach = RoundHalfEven(Zoom() * kSplitPlaneWidth / 2.0) + 2;
        // The closing edge runs from the last vertex back to the first; the loop below covers the
        // remaining edges.
        if (GetPointToLineDistance(VertexCanvasPoint(plane, 1), VertexCanvasPoint(plane, n), point) < reach)
            return kTrue;
        for (int32_t i = 2; i <= n; ++i) {
            if (GetPointToLineDistance(VertexCanvasPoint(plane, i - 1), VertexCanvasPoint(plane, i), point) <
                reach)
                return kTrue;
        }
        return kFalse;
    }
    // Filled and keep-out planes use the filled-region test with the same fill mode as the band
    // test.
    return gdi::PolygonHoldsPoint(PlanePolygon(planeIndex), kPlaneRegionFillMode, point.x, point.y) ? kTrue
                                                                                                    : kFalse;
}
