/*
 * Finds which entry of the live sheet lies under a point or inside a rubber band, and tests how
 * close a point is to a wire, line, arc or rectangle outline. Each search asks the sheet index for
 * nearby rows into one shared candidate list, then filters them by kind and stored bounds before
 * running the per-kind test. ScoreEntry ranks what lies under a point, so a selected item beats
 * the same kind unselected and a wire corner beats almost everything. Pixel tolerances grow with
 * the current zoom, while the wire span tests work in mils on the positions of the wire's end
 * nodes.
 */
#include "schematic_document/hit_testing.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "layout_document/geometry.h"
#include "layout_document/layout_types.h"
#include "platform/message_box.h"
#include "schematic_document/item_arc.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_line.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/item_rect.h"
#include "schematic_document/item_wire.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/sheet_index.h"

namespace wiremill {

namespace {

// How far apart two points may lie on either axis for ArePointsNear, in mils.
constexpr int32_t kNearPointDistance = 20;

// Turns a bool into the kTrue or kFalse flag that every public test returns.
int16_t Flag(bool b) {
    return b ? kTrue : kFalse;
}

// A pin's label counts as hit when the point lies on either its name or its number label.
bool IsPointOnPinLabel(int32_t record, gdi::Point p) {
    return IsPointOnPinNameLabel(record, p) != 0 || IsPointOnPinNumberLabel(record, p) != 0;
}

bool IsPointOnGroupLabel(int32_t record, gdi::Point p) {
    return IsPointOnGroupNameLabel(record, p) != 0 || IsPointOnGroupPartIDLabel(record, p) != 0;
}

// Only the four drawn shapes have an outline test; every other kind reports no hit here.
bool IsPointOnOutline(const SchematicEntry& row, gdi::Point p) {
    switch (row.Kind) {
        case SchematicItemKind::Wire:
            return IsPointOnWire(p, row.RecordIndex) != 0;
        case SchematicItemKind::Rectangle:
            return IsPointOnRectOutline(p, row.RecordIndex) != 0;
        case SchematicItemKind::Line:
            return IsPointOnLine(p, row.RecordIndex) != 0;
        case SchematicItemKind::Arc:
            return IsPointOnArc(p, row.RecordIndex) != 0;
        default:
            return false;
    }
}

// Zero means not hit. Wire corners and text score on their bounds alone, since no finer test runs
// for them. For example, a point over an unselected pin end (14) and a selected wire (20) picks
// the wire, but an unselected corner (22) still beats that selected wire.
int32_t ScoreEntry(const SchematicEntry& row, gdi::Point p) {
    const bool selected = row.Selected != 0;
    switch (row.Kind) {
        case SchematicItemKind::Pin:
            if (IsPointOnPinEnd(row.RecordIndex, p) != 0) return selected ? 24 : 14;
            if (IsPointOnPinLabel(row.RecordIndex, p)) return selected ? 18 : 4;
            return 0;
        case SchematicItemKind::Group:
            if (IsPointOnGroupLabel(row.RecordIndex, p)) return selected ? 19 : 6;
            return 0;
        case SchematicItemKind::WireCorner:
            return selected ? 26 : 22;
        case SchematicItemKind::Text:
            return selected ? 20 : 10;
        case SchematicItemKind::Wire:
        case SchematicItemKind::Rectangle:
        case SchematicItemKind::Line:
        case SchematicItemKind::Arc:
            if (IsPointOnOutline(row, p)) return selected ? 20 : 10;
            return 0;
        default:
            return 0;
    }
}

// Strict comparisons: two rectangles that only share an edge do not overlap.
bool RectsOverlap(const gdi::Rect& a, const gdi::Rect& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// The rows a search looks at, reused from one search to the next.
std::vector<int32_t>& Candidates() {
    // One list is reused by every search so that no search allocates anew; a search started while
    // another walks the list would overwrite it.
    static std::vector<int32_t> slots;
    return slots;
}

// Hit when the point is less than 2 pixels outside the drawn trace: with a half width of 3, a
// distance of 4 hits and a distance of 5 does not.
bool IsOnWireLine(const WireRecord& w, gdi::Point p) {
    const int32_t d = GetPointToLineDistance({w.EndAScreenX, w.EndAScreenY}, {w.EndBScreenX, w.EndBScreenY}, p);
    return d - GetTraceHalfWidth(0) < 2;
}

}  // namespace

// nearbyint follows the current rounding mode, round-to-nearest-even by default, so 2.5 gives 2
// and 3.5 gives 4.
int32_t NearestWhole(double v) {
    return static_cast<int32_t>(std::nearbyint(v));
}

// The arithmetic is done in doubles: (0,0) to (3,4) gives 5, and (0,0) to (1,1) gives 1.414,
// rounded to 1.
int32_t RoundedDistance(gdi::Point a, gdi::Point b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return NearestWhole(std::sqrt(dx * dx + dy * dy));
}

int16_t FindLayoutItemAtPoint(gdi::Point point, int32_t* slot) {
    int32_t bestScore = 0;
    int32_t best = 0;
    std::vector<int32_t>& slots = Candidates();
    FindSheetEntriesAtPoint(point, &slots);
    for (const int32_t i : slots) {
        const SchematicEntry& row = EntryAt(i);
        // Rows whose stored bounds miss the point are dropped before any finer test runs.
        if (row.Kind < 1 || row.Kind > 9 || !IsPointInRect(row.Bounds, point)) continue;
        const int32_t score = ScoreEntry(row, point);
        // The strict comparison keeps the first row met on a tie, and bestScore starting at 0
        // keeps zero-score rows from ever being chosen.
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    if (bestScore <= 0) return kFalse;
    *slot = best;
    return kTrue;
}

int16_t FindTraceAtPoint(gdi::Point point, int32_t* slot) {
    *slot = -1;
    std::vector<int32_t>& slots = Candidates();
    FindSheetEntriesAtPoint(point, &slots);
    // Every wire under the point overwrites the slot, so without a selected one the last wire
    // wins; a selected wire stops the walk at once.
    for (const int32_t i : slots) {
        const SchematicEntry& row = EntryAt(i);
        if (row.Kind != SchematicItemKind::Wire || !IsPointInRect(row.Bounds, point)) continue;
        if (!IsOnWireLine(TraceRecordAt(row.RecordIndex), point)) continue;
        *slot = i;
        if (row.Selected != 0) break;
    }
    return Flag(*slot != -1);
}

void SelectLayoutItemsInRect(const gdi::Rect& rect) {
    // A wire or line crossing the rectangle (edges inside, in either order) has its bounds, which
    // reach at least a pixel past its ends, meeting the rectangle made one pixel larger all round.
    const gdi::Rect around{std::min(rect.left, rect.right) - 1, std::min(rect.top, rect.bottom) - 1,
                           std::max(rect.left, rect.right) + 1, std::max(rect.top, rect.bottom) + 1};
    // The widened box only gathers candidates; the exact tests below use the rectangle as given.
    std::vector<int32_t>& slots = Candidates();
    FindSheetEntriesMeetingRect(around, &slots);
    for (const int32_t i : slots) {
        const SchematicEntry& row = EntryAt(i);
        bool hit = false;
        switch (row.Kind) {
            case SchematicItemKind::Free:
            case SchematicItemKind::PageEdge:
                continue;
            case SchematicItemKind::Wire: {
                const WireRecord& w = TraceRecordAt(row.RecordIndex);
                // A wire is taken only when its screen segment actually crosses the rectangle, not
                // merely when its bounding box meets it.
                hit = DoesSegmentCrossRect(rect, {w.EndAScreenX, w.EndAScreenY}, {w.EndBScreenX, w.EndBScreenY}) != 0;
                break;
            }
            case SchematicItemKind::Line: {
                const SchematicLineRecord& l = LineRecordAt(row.RecordIndex);
                hit = DoesSegmentCrossRect(rect, {l.ScreenX1, l.ScreenY1}, {l.ScreenX2, l.ScreenY2}) != 0;
                break;
            }
            case SchematicItemKind::Group:
            case SchematicItemKind::Pin:
            case SchematicItemKind::WireCorner:
            case SchematicItemKind::Text:
            case SchematicItemKind::Rectangle:
            case SchematicItemKind::Arc:
                hit = RectsOverlap(row.Bounds, rect);
                break;
            default:
                // An unexpected kind is reported and the walk goes on with the next row.
                platform::ShowInternalError("Invalid value in SelectLayoutItemsInRect()");
                continue;
        }
        if (hit) SelectEntryWithGroup(i);
    }
}

int16_t FindNearestPad(gdi::Point mils, int32_t* slot) {
    int32_t bestDistance = 100000;
    int32_t best = 0;
    std::vector<int32_t>& slots = Candidates();
    // The index returns pins within 20 mils; ArePointsNear below confirms each one before its
    // distance is measured.
    FindPinEntriesNear(mils, kNearPointDistance, &slots);
    for (const int32_t i : slots) {
        const SchematicEntry& row = EntryAt(i);
        if (row.Kind != SchematicItemKind::Pin) continue;
        const PinRecord& pin = PadRecordAt(row.RecordIndex);
        if (ArePointsNear({pin.X, pin.Y}, mils) == 0) continue;
        const int32_t d = RoundedDistance({pin.X, pin.Y}, mils);
        // For example, a pin at (100,100) and a point at (110,105) lie 11 mils apart after
        // rounding; equal distances keep the pin met first.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    // best stays 0 when no pin qualified, and the slot is then left untouched.
    if (best == 0) return kFalse;
    *slot = best;
    return kTrue;
}

int16_t IsPointOnWire(gdi::Point point, int32_t record) {
    return Flag(IsOnWireLine(TraceRecordAt(record), point));
}

int16_t IsPointOnLine(gdi::Point point, int32_t record) {
    const SchematicLineRecord& l = LineRecordAt(record);
    const int32_t d = GetPointToLineDistance({l.ScreenX1, l.ScreenY1}, {l.ScreenX2, l.ScreenY2}, point);
    // The tolerance is half a 10-mil pen at the zoom plus one pixel: at zoom 0.5 it is 3.5,
    // rounded to 4, so distances up to 5 pixels hit.
    return Flag(d - NearestWhole(CurrentZoom() * 10 / 2 + 1) < 2);
}

// Reads the canvas centre cached by GetArcScreenRect, and only compares the point's distance from
// the centre with the radius, whatever the arc's type.
int16_t IsPointOnArc(gdi::Point point, int32_t record) {
    const SchematicArcRecord& a = ArcRecordAt(record);
    const double z = CurrentZoom();
    return IsPointOnCircle(point, {a.ScreenCenterX, a.ScreenCenterY}, NearestWhole(z * a.Radius),
                           NearestWhole(z * 10));
}

int16_t IsPointOnCircle(gdi::Point point, gdi::Point centre, int32_t radius, int32_t penWidth) {
    const int32_t r = RoundedDistance(point, centre);
    // The half pen is at least one pixel. With radius 50 and pen 10, h is 5: a point 56 pixels
    // from the centre hits (1 < 2), and one 57 pixels away does not.
    const int32_t h = std::max<int32_t>(1, static_cast<int16_t>(NearestWhole(penWidth / 2.0)));
    return Flag(std::abs(r - radius) - h < 2);
}

int16_t IsPointOnRectOutline(gdi::Point point, int32_t record) {
    const SchematicRectRecord& r = RectRecordAt(record);
    const double z = CurrentZoom();
    // The corners are scaled by the zoom with no scroll subtracted, which gives canvas pixels.
    const int32_t left = NearestWhole(r.Left * z);
    const int32_t top = NearestWhole(r.Top * z);
    const int32_t right = NearestWhole(r.Right * z);
    const int32_t bottom = NearestWhole(r.Bottom * z);
    // At zoom 1, v is 6, so a left edge at 100 catches x from 94 to 106 anywhere along the edge's
    // height plus the same slack.
    const int32_t v = std::max(3, NearestWhole(z * 10 / 2 + 1));
    const auto in = [&](int32_t l, int32_t t, int32_t rr, int32_t b) {
        return point.x >= l && point.x <= rr && point.y >= t && point.y <= b;
    };
    return Flag(in(left - v, top - v, left + v, bottom + v) || in(right - v, top - v, right + v, bottom + v) ||
                in(left - v, top - v, right + v, top + v) || in(left - v, bottom - v, right + v, bottom + v));
}

int16_t IsPointOnWireSpan(int32_t wireRecord, gdi::Point mils, int32_t margin) {
    const WireRecord& w = TraceRecordAt(wireRecord);
    // The end slots are resolved to their positions in mils, so the test follows the nodes as they
    // stand now.
    const gdi::Point a = GetItemAPos(w.EndA);
    const gdi::Point b = GetItemAPos(w.EndB);
    float xmin = static_cast<float>(std::min(a.x, b.x));
    float xmax = static_cast<float>(std::max(a.x, b.x));
    float ymin = static_cast<float>(std::min(a.y, b.y));
    float ymax = static_cast<float>(std::max(a.y, b.y));
    const auto drawIn = [margin](float* lo, float* hi) {
        if (*hi - *lo > static_cast<float>(margin)) {
            *lo += static_cast<float>(margin);
            *hi -= static_cast<float>(margin);
        } else {
            const float mid = (*lo + *hi) / 2;
            *lo = mid;
            *hi = mid;
        }
    };
    // The longer axis, or y on a tie, is drawn in by the margin at both ends: with margin 10,
    // 0..200 becomes 10..190, and a span no longer than the margin collapses to its midpoint.
    if (ymax - ymin >= xmax - xmin) {
        drawIn(&ymin, &ymax);
    } else {
        drawIn(&xmin, &xmax);
    }
    // Widens the cross axis to at least 40 mils around its middle so that a horizontal or vertical
    // wire still has a band to hit: y 0..0 becomes -20..20.
    const auto widen = [](float* lo, float* hi) {
        if (*hi - *lo < 40) {
            const float mid = (*lo + *hi) / 2;
            *lo = mid - 20;
            *hi = mid + 20;
        }
    };
    if (ymax - ymin >= xmax - xmin) {
        widen(&xmin, &xmax);
    } else {
        widen(&ymin, &ymax);
    }
    const float px = static_cast<float>(mils.x);
    const float py = static_cast<float>(mils.y);
    // The box gets 5 mils of slack on every side; only inside it is the distance from the wire's
    // line checked, which must be under 10 mils.
    if (px < xmin - 5 || px > xmax + 5 || py < ymin - 5 || py > ymax + 5) return kFalse;
    return Flag(GetPointToLineDistance(a, b, mils) < 10);
}

int16_t IsPointInsideWireSpan(int32_t wireRecord, gdi::Point mils, int32_t margin) {
    const WireRecord& w = TraceRecordAt(wireRecord);
    const gdi::Point a = GetItemAPos(w.EndA);
    const gdi::Point b = GetItemAPos(w.EndB);
    // Ends at (0,0) and (20,25) are refused, while (0,0) and (40,0) go on to the span test.
    if (std::abs(a.x - b.x) < 30 && std::abs(a.y - b.y) < 30) return kFalse;
    return IsPointOnWireSpan(wireRecord, mils, margin);
}

}  // namespace wiremill
