/*
 * Turns the selection a quarter turn about the centre of its bounds, mirrors it about the vertical
 * line through that centre, or moves its copper items to the other outer copper layer. Each public
 * command walks the selection slots from 1 to NextSlot - 1, skips removed slots, and hands each
 * entry to a per-kind function that changes a record and stores it back through a Replace
 * operation. Pads and corners that moved are collected during the walk. The traces at them are
 * updated only after every item has changed, so traces see the final place of all moved nodes. The
 * layer move works in the same two phases: items first, then the trace end nodes.
 */
#include "layout_document/transform_selection.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "layout_document/edit_operations.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_table.h"
#include "layout_document/node_merging.h"
#include "layout_document/program_roles.h"
#include "layout_document/record_points.h"
#include "layout_document/selection_list.h"

namespace {

// Start value of the bounds. Left and top begin at this value and right and bottom at its
// negative, so the first rectangle added sets all four sides. With nothing counted, the bounds
// stay inverted and the centre works out to (0, 0).
constexpr int32_t kBoundsStart = 100000000;

// Maps a selection slot to its layout entry, giving 0 for a slot marked removed. Every loop here
// treats 0 as no entry and skips it.
int32_t LiveEntryInSlot(int32_t slot) {
    const int32_t entry = Selection().Slots[static_cast<size_t>(slot)];
    return entry == kRemovedSelectionSlot ? 0 : entry;
}

// Orientation codes run 1 to 4; each quarter turn to the left adds one, 4 being followed by 1.
int16_t Advance(int16_t orientation, int16_t quarterTurns) {
    // Shifting to 0..3 lets the remainder do the wrap. Orientation 4 plus one turn gives (4 - 1 +
    // 1) % 4 = 0, hence 1. Orientation 3 plus two turns also gives 0, hence 1.
    int32_t zeroBased = (orientation - 1 + quarterTurns) % 4;
    // The C++ remainder keeps the sign of a negative sum. So orientation 1 with -1 turn gives -1,
    // which is raised to 3, hence orientation 4.
    if (zeroBased < 0) zeroBased += 4;
    return static_cast<int16_t>(zeroBased + 1);
}

void AddToBounds(Rect* bounds, const Rect& r) {
    bounds->left = std::min(bounds->left, r.left);
    bounds->top = std::min(bounds->top, r.top);
    bounds->right = std::max(bounds->right, r.right);
    bounds->bottom = std::max(bounds->bottom, r.bottom);
}

void AddNodeToBounds(Rect* bounds, int32_t node) {
    const LayoutEntry& row = LayoutEntryAt(node);
    // Trace ends count only when they are pads or corners; a node of any other kind adds nothing
    // to the bounds.
    if (row.Kind != ItemKind::Pad && row.Kind != ItemKind::Corner) return;
    Rect r{};
    GetItemAbsRect(row.Kind, row.RecordIndex, &r);
    AddToBounds(bounds, r);
}

// The quarter turn to the left on screen (the y axis points down).
Point Turned(Point p, Point c) {
    // With c = (0, 0), the point (10, 0) to the right of the centre goes to (0, -10), above it,
    // because smaller y is higher on screen.
    return {c.x + (p.y - c.y), c.y - (p.x - c.x)};
}

enum class TextMode { TurnWithItems, KeepUpright };

// Only component and overlay groups have a label that turns; other groups return unchanged. With
// TurnWithItems the anchor turns and the orientation advances one step. With KeepUpright the
// orientation stays, and the turned anchor is shifted by GetLabelPosAfterRotation.
void TurnGroupLabel(int32_t entry, Point c, TextMode mode) {
    GroupRecord g = GroupRecordAt(LayoutEntryAt(entry).RecordIndex);
    if (g.Kind != GroupKind::Component && g.Kind != GroupKind::Overlay) return;
    const Point p = Turned({g.LabelX, g.LabelY}, c);
    if (mode == TextMode::TurnWithItems) {
        g.LabelX = p.x;
        g.LabelY = p.y;
        g.LabelOrientation = Advance(g.LabelOrientation, 1);
    } else {
        const Point anchor = GetLabelPosAfterRotation(g.Label, p, g.LabelOrientation, g.LabelHeight, 1);
        g.LabelX = anchor.x;
        g.LabelY = anchor.y;
    }
    ReplaceGroup(entry, std::move(g));
}

// Changes every point of the entry's record with `point`, then a pad's or an arc's orientation with
// `pad` or `arc`, and stores the record back with an undo step. A node is added to movedNodes: the
// traces at it follow once every item has turned (UpdateTracesAtNodes).
template <class PointChange, class PadChange, class ArcChange>
void ChangeRecordPoints(int32_t entry, std::vector<int32_t>* movedNodes, PointChange&& point, PadChange&& pad,
                        ArcChange&& arc) {
    const LayoutEntry& row = LayoutEntryAt(entry);
    // WithRecordCopy hands the lambda the record as its own type for row.Kind. The if constexpr
    // tests therefore pick the pad or arc change at compile time, and all other record types get
    // the point change only.
    WithRecordCopy(row.Kind, row.RecordIndex, [&](auto& record) {
        ForEachPoint(record, point);
        using Record = std::decay_t<decltype(record)>;
        if constexpr (std::is_same_v<Record, PadRecord>) pad(record);
        if constexpr (std::is_same_v<Record, ArcRecord>) arc(record);
        ReplaceRecord(entry, std::move(record));
    });
    // Only pad and corner entries are collected as nodes; lines, arcs and planes move without
    // being listed.
    if (row.Kind == ItemKind::Pad || row.Kind == ItemKind::Corner) movedNodes->push_back(entry);
}

// With TurnWithItems the anchor turns and the orientation advances. With KeepUpright the text's
// centre is turned instead, and a new anchor is found for that centre under the old orientation,
// so the text keeps its direction but its middle lands where the turn took it.
void TurnText(int32_t entry, Point c, TextMode mode) {
    TextRecord t = TextRecordAt(LayoutEntryAt(entry).RecordIndex);
    if (mode == TextMode::TurnWithItems) {
        const Point p = Turned({t.X, t.Y}, c);
        t.X = p.x;
        t.Y = p.y;
        t.Orientation = Advance(t.Orientation, 1);
    } else {
        const Point centre = GetTextCenter(t.Text, {t.X, t.Y}, t.Orientation, t.Layer, t.Height, t.Style);
        const Point anchor =
            GetTextAnchorFromCenter(t.Text, Turned(centre, c), t.Orientation, t.Layer, t.Height, t.Style);
        t.X = anchor.x;
        t.Y = anchor.y;
    }
    ReplaceText(entry, std::move(t));
}

void TurnItem(int32_t entry, Point c, TextMode mode, std::vector<int32_t>* movedNodes) {
    const LayoutEntry& row = LayoutEntryAt(entry);
    const int32_t index = row.RecordIndex;
    switch (row.Kind) {
        case ItemKind::Group:
            TurnGroupLabel(entry, c, mode);
            return;
        case ItemKind::Text:
            TurnText(entry, c, mode);
            return;
        case ItemKind::Rectangle: {
            // Turning swaps the roles of the corners, so that x1 <= x2 and y1 <= y2 stay true.
            RectRecord r = RectRecordAt(index);
            // Example with c = (0, 0) and corners x 0..10, y 0..4: x becomes 0..4 and y becomes
            // -10..0. Y1 takes the old X2 and Y2 the old X1 because the turn negates x.
            const RectRecord old = r;
            r.X1 = c.x + (old.Y1 - c.y);
            r.X2 = c.x + (old.Y2 - c.y);
            r.Y1 = c.y - (old.X2 - c.x);
            r.Y2 = c.y - (old.X1 - c.x);
            ReplaceRect(entry, r);
            return;
        }
        case ItemKind::Pad:
        case ItemKind::Corner:
        case ItemKind::Line:
        case ItemKind::Arc:
        case ItemKind::Plane:
            // Every point turns about the centre; a surface-mount pad and an arc turn a quarter too.
            ChangeRecordPoints(
                entry, movedNodes,
                [&](int32_t& x, int32_t& y) {
                    const Point p = Turned({x, y}, c);
                    x = p.x;
                    y = p.y;
                },
                [](PadRecord& pad) {
                    // Only SmtRect pads change orientation; other pad shapes keep theirs and only
                    // their points move.
                    if (pad.Shape == PadShape::SmtRect) pad.Orientation = Advance(pad.Orientation, 1);
                },
                [](ArcRecord& arc) { arc.Orientation = Advance(arc.Orientation, 1); });
            return;
        default:
            return;  // edge markers stay; traces follow their nodes
    }
}

// The centre comes from the bounds without edge markers, so marker points never shift the centre
// even though the markers themselves stay put.
void RotateSelection(TextMode mode) {
    if (IsAnythingSelected() == kFalse) return;
    Point c{};
    Rect bounds{};
    GetSelectionCenter(&c, &bounds, kFalse);
    std::vector<int32_t> movedNodes;
    for (int32_t slot = 1; slot < Selection().NextSlot; ++slot) {
        const int32_t entry = LiveEntryInSlot(slot);
        if (entry != 0) TurnItem(entry, c, mode, &movedNodes);
    }
    // Runs once after the loop, so every pad and corner has its new place before any trace is
    // adjusted.
    UpdateTracesAtNodes(movedNodes);
}

// Reflects x across the line x = cx: with cx = 5, 0 goes to 10 and 7 goes to 3.
int32_t Mirrored(int32_t x, int32_t cx) {
    return 2 * cx - x;
}

// The orientation of a mirrored arc: a corner arc's quarter moves to the other side; the other types
// are symmetric about their vertical axis in orientations 1 and 3.
int16_t FlippedArcOrientation(const ArcRecord& arc) {
    if (arc.Type == ArcType::Corner) {
        switch (arc.Orientation) {
            case 1:
                return 4;
            case 2:
                return 3;
            case 3:
                return 2;
            case 4:
                return 1;
            default:
                return arc.Orientation;
        }
    }
    if (arc.Orientation == 2) return 4;
    if (arc.Orientation == 4) return 2;
    return arc.Orientation;
}

void FlipItem(int32_t entry, int32_t cx, std::vector<int32_t>* movedNodes) {
    const LayoutEntry& row = LayoutEntryAt(entry);
    const int32_t index = row.RecordIndex;
    switch (row.Kind) {
        case ItemKind::Group: {
            GroupRecord g = GroupRecordAt(index);
            // Only component groups move their label here; overlay groups keep theirs, unlike in
            // the turn. A mirror changes only the label's x.
            if (g.Kind != GroupKind::Component) return;
            g.LabelX = GetLabelPosAfterFlip(g.Label, g.LabelX, cx, g.LabelOrientation, g.LabelHeight, 1);
            ReplaceGroup(entry, std::move(g));
            return;
        }
        case ItemKind::Text: {
            TextRecord t = TextRecordAt(index);
            // The orientation is unchanged. GetLabelPosAfterFlip mirrors the anchor and then
            // shifts it by the text box's width or height, so the box covers the mirrored span.
            t.X = GetLabelPosAfterFlip(t.Text, t.X, cx, t.Orientation, t.Height, t.Style);
            ReplaceText(entry, std::move(t));
            return;
        }
        case ItemKind::Rectangle: {
            RectRecord r = RectRecordAt(index);
            const int32_t x1 = r.X1;
            // The corners swap so that X1 <= X2 still holds: with cx = 5 and x 0..2, the new span
            // is 8..10.
            r.X1 = Mirrored(r.X2, cx);
            r.X2 = Mirrored(x1, cx);
            ReplaceRect(entry, r);
            return;
        }
        case ItemKind::Pad:
        case ItemKind::Corner:
        case ItemKind::Line:
        case ItemKind::Arc:
        case ItemKind::Plane:
            // Every point is mirrored about the centre line; a surface-mount pad turns half round and
            // an arc takes its mirrored orientation.
            ChangeRecordPoints(
                entry, movedNodes, [&](int32_t& x, int32_t&) { x = Mirrored(x, cx); },
                [](PadRecord& pad) {
                    // Advancing by two is a half turn: 1 becomes 3, 2 becomes 4, 3 becomes 1 and 4
                    // becomes 2.
                    if (pad.Shape == PadShape::SmtRect) pad.Orientation = Advance(pad.Orientation, 2);
                },
                [](ArcRecord& arc) { arc.Orientation = FlippedArcOrientation(arc); });
            return;
        default:
            return;  // edge markers stay; traces follow their nodes
    }
}

bool IsOuterCopper(int16_t layer) {
    return layer == Layer::TopCopper || layer == Layer::BottomCopper;
}

// Puts one item on the other copper layer; lines, nodes, groups and other layers are left alone.
void ChangeItemLayer(int32_t entry, int16_t layer) {
    const LayoutEntry& row = LayoutEntryAt(entry);
    const int32_t index = row.RecordIndex;
    switch (row.Kind) {
        case ItemKind::Trace: {
            TraceRecord t = TraceRecordAt(index);
            // Items not on top or bottom copper, or already on the target layer, return without a
            // Replace, so no undo step is made for them.
            if (!IsOuterCopper(t.Layer) || t.Layer == layer) return;
            t.Layer = layer;
            ReplaceTrace(entry, t);
            return;
        }
        case ItemKind::Text: {
            TextRecord t = TextRecordAt(index);
            if (!IsOuterCopper(t.Layer) || t.Layer == layer) return;
            t.Layer = layer;
            ReplaceText(entry, std::move(t));
            return;
        }
        case ItemKind::Rectangle: {
            RectRecord r = RectRecordAt(index);
            if (!IsOuterCopper(r.Layer) || r.Layer == layer) return;
            r.Layer = layer;
            ReplaceRect(entry, r);
            return;
        }
        case ItemKind::Arc: {
            ArcRecord a = ArcRecordAt(index);
            if (!IsOuterCopper(a.Layer) || a.Layer == layer) return;
            a.Layer = layer;
            ReplaceArc(entry, a);
            return;
        }
        case ItemKind::Plane: {
            PlaneRecord p = PlaneRecordAt(index);
            if (!IsOuterCopper(p.Layer) || p.Layer == layer) return;
            p.Layer = layer;
            ReplacePlane(entry, std::move(p));
            return;
        }
        default:
            return;
    }
}

}  // namespace

// The centre is the mean of opposite sides, rounded with halves to even: sides 0 and 5 give 2, and
// sides 0 and 7 give 4.
void GetSelectionCenter(Point* centre, Rect* bounds, int16_t includeEdges) {
    Rect b{kBoundsStart, kBoundsStart, -kBoundsStart, -kBoundsStart};
    for (int32_t slot = 1; slot < Selection().NextSlot; ++slot) {
        const int32_t entry = LiveEntryInSlot(slot);
        if (entry == 0) continue;
        const LayoutEntry& row = LayoutEntryAt(entry);
        switch (row.Kind) {
            case ItemKind::Group:
            // Groups and legacy components add nothing of their own; their member items count only
            // when they stand in the selection themselves.
            case ItemKind::LegacyComponent:
                break;
            case ItemKind::BoardEdge:
                // A board edge marker is a single point, added as a zero-size rectangle, and only
                // when includeEdges is nonzero.
                if (includeEdges != 0) {
                    const BoardEdgeRecord& m = BoardEdgeRecordAt(row.RecordIndex);
                    AddToBounds(&b, {m.X, m.Y, m.X, m.Y});
                }
                break;
            case ItemKind::Trace: {
                const TraceRecord& t = TraceRecordAt(row.RecordIndex);
                // A trace adds its two end nodes rather than a rectangle of its own.
                AddNodeToBounds(&b, t.End1);
                AddNodeToBounds(&b, t.End2);
                break;
            }
            case ItemKind::Pad:
            case ItemKind::Corner:
            case ItemKind::Text:
            case ItemKind::Rectangle:
            case ItemKind::Line:
            case ItemKind::Arc:
            case ItemKind::Plane: {
                Rect r{};
                GetItemAbsRect(row.Kind, row.RecordIndex, &r);
                AddToBounds(&b, r);
                break;
            }
            default:
                break;
        }
    }
    *bounds = b;
    // In doubles: the sums of the start values, or of far coordinates, do not fit 32 bits.
    *centre = {RoundHalfEven((static_cast<double>(b.left) + b.right) / 2.0),
               RoundHalfEven((static_cast<double>(b.top) + b.bottom) / 2.0)};
}

void RotateSelectionIncludingText() {
    RotateSelection(TextMode::TurnWithItems);
}

void RotateSelectionExcludingText() {
    RotateSelection(TextMode::KeepUpright);
}

// No empty-selection check comes first; with nothing selected, the loop finds no entries and the
// node list stays empty.
void FlipSelectionRightToLeft() {
    Point c{};
    Rect bounds{};
    GetSelectionCenter(&c, &bounds, kFalse);
    std::vector<int32_t> movedNodes;
    for (int32_t slot = 1; slot < Selection().NextSlot; ++slot) {
        const int32_t entry = LiveEntryInSlot(slot);
        if (entry != 0) FlipItem(entry, c.x, &movedNodes);
    }
    UpdateTracesAtNodes(movedNodes);
}

// Shifts the turned anchor point by half the text box's width w and height h, in the direction
// that the unchanged orientation sets. Example for orientation 1 with w = 100 and h = 40 at (0,
// 0): x + 20 - 50 = -30 and y - 50 - 20 = -70, giving (-30, -70). An orientation outside 1 to 4
// returns point as it is.
Point GetLabelPosAfterRotation(const std::string& text, Point point, int16_t orientation, int32_t height,
                               int16_t style) {
    int32_t w = 0;
    int32_t h = 0;
    CallGetTextSize(text, height, style, &w, &h);
    const double x = point.x;
    const double y = point.y;
    const double hw = w / 2.0;
    const double hh = h / 2.0;
    switch (orientation) {
        case 1:
            return {RoundHalfEven(x + hh - hw), RoundHalfEven(y - hw - hh)};
        case 2:
            return {RoundHalfEven(x - hw - hh), RoundHalfEven(y + hw - hh)};
        case 3:
            return {RoundHalfEven(x + hw - hh), RoundHalfEven(y + hw + hh)};
        case 4:
            return {RoundHalfEven(x + hw + hh), RoundHalfEven(y + hh - hw)};
        default:
            return point;
    }
}

// Mirrors x about centreX, then shifts it by the box's extent along x: the width for orientations
// 1 and 3, the height for 2 and 4. Example for orientation 1 with centreX = 100, x = 50 and w =
// 30: 200 - 50 - 30 = 120.
int32_t GetLabelPosAfterFlip(const std::string& text, int32_t x, int32_t centreX, int16_t orientation,
                             int32_t height, int16_t style) {
    int32_t w = 0;
    int32_t h = 0;
    CallGetTextSize(text, height, style, &w, &h);
    switch (orientation) {
        case 1:
            return 2 * centreX - x - w;
        case 2:
            return 2 * centreX - x - h;
        case 3:
            return 2 * centreX + w - x;
        case 4:
            return 2 * centreX + h - x;
        default:
            return 0;
    }
}

// Makes two passes over the selection. The first changes each item's layer; the second collects
// both end nodes of every selected trace.
void MoveSelectedItemsToLayer(int16_t layer) {
    for (int32_t slot = 1; slot < Selection().NextSlot; ++slot) {
        const int32_t entry = LiveEntryInSlot(slot);
        if (entry != 0) ChangeItemLayer(entry, layer);
    }
    // Once every trace is on its new layer, a corner between the two layers must become a via (and a
    // via left on one layer a corner again).
    // The nodes change kind in place and no trace changes, so the ends can be listed first.
    std::vector<int32_t> nodes;
    for (int32_t slot = 1; slot < Selection().NextSlot; ++slot) {
        const int32_t entry = LiveEntryInSlot(slot);
        if (entry == 0 || LayoutEntryAt(entry).Kind != ItemKind::Trace) continue;
        const TraceRecord& t = TraceRecordAt(LayoutEntryAt(entry).RecordIndex);
        // A node shared by two selected traces is listed once for each of them.
        nodes.push_back(t.End1);
        nodes.push_back(t.End2);
    }
    SetNodesKindByTraceLayers(nodes);
}
