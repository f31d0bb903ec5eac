// The select tool: clicks select items (groups as a whole) and Shift or Ctrl toggles them, a drag moves
// the selection or draws a selection band, and handles stretch a rectangle, move a line end, drag a
// component's Part ID label or edit the vertices of a filled plane. Arrow keys with Shift or Ctrl nudge
// the selection; a double click opens the item's properties.
#include "drawing_window/tool_select.h"

#include <algorithm>

#include "drawing_window/status_bar.h"
#include "drawing_window/tool_common.h"
#include "drawing_window/tool_services.h"
#include "drawing_window/view_drag.h"
#include "drawing_window/view_events.h"
#include "drawing_window/view_window.h"
#include "layout_document/delete_operations.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/edit_operations.h"
#include "layout_document/editor_settings.h"
#include "layout_document/group_chains.h"
#include "layout_document/hit_testing.h"
#include "layout_document/layout_table.h"
#include "layout_document/move_selection.h"
#include "layout_document/plane_drawing.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "layout_document/units.h"
#include "layout_document/view_transform.h"

namespace {

namespace S = GestureValue;

// The style and layer used to measure and draw a component's Part ID label while it is dragged.
constexpr int16_t kLabelStyle = 1;
constexpr int16_t kLabelLayer = Layer::Silkscreen;
// After a move, merging with touching items is skipped once the selection has this many live
// entries.
constexpr int32_t kMergeLimit = 1000;

bool SnapOn() {
    return Settings().SnapToGrid != kFalse;
}

bool IsLeft(int16_t buttons) {
    return (buttons & MouseButton::Left) != 0;
}

// The test is half-open: the left and top edges count as inside, the right and bottom edges do
// not.
bool Contains(const Rect& r, Point p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Saves the background, and the handle state runs the move handler with the press event.
void BeginHandleGesture(int16_t state, int16_t buttons, int16_t shift, Point point) {
    // The background is saved before the state is set and the move handler draws, so the first
    // outline has a clean copy to be drawn over.
    SaveViewBackground(ViewWindowDC());
    Gesture().GestureState = state;
    SelectMouseMovingHandler(buttons, shift, point);
}

// End 1 is tested before end 2, so where both handle rectangles contain p, end 1 wins. *end is
// left untouched when neither does.
bool FindLineEndHandle(int32_t lineIndex, Point p, int16_t* end) {
    for (int16_t e = 1; e <= 2; ++e) {
        Rect r;
        GetLineEndpointHandleRect(e, lineIndex, &r);
        if (Contains(r, p)) {
            *end = e;
            return true;
        }
    }
    return false;
}

// A label can be grabbed only on a group, and only while the silkscreen layer is shown.
bool IsLabelUnder(const LayoutEntry& row, Point p) {
    return row.Kind == ItemKind::Group && LayerDisplay().Silkscreen != kFalse &&
           IsPointOnGroupLabel(row.RecordIndex, p) != kFalse;
}

// Returns a moved copy; the stored rectangle is not changed, so each move can call this again from
// the original and only the release commits the result.
RectRecord GrabbedRectAt(Point q) {
    const ViewInteractionState& g = Gesture();
    RectRecord r = RectRecordAt(LayoutEntryAt(g.GrabbedEntry).RecordIndex);
    ApplyDraggedRectSide(g.HandleIndex, q, &r.X1, &r.Y1, &r.X2, &r.Y2);
    return r;
}

// Handle 1 moves the first end; any other handle value moves the second.
LineRecord GrabbedLineAt(Point q) {
    const ViewInteractionState& g = Gesture();
    LineRecord line = LineRecordAt(LayoutEntryAt(g.GrabbedEntry).RecordIndex);
    if (g.HandleIndex == 1) {
        line.X1 = q.x;
        line.Y1 = q.y;
    } else {
        line.X2 = q.x;
        line.Y2 = q.y;
    }
    return line;
}

// The label offset of a drag by d canvas pixels: with snapping the label's new point lies on the grid.
Point LabelOffsetPixels(Point d) {
    const ViewInteractionState& g = Gesture();
    if (!SnapOn()) return d;
    const GroupRecord& group = GroupRecordAt(LayoutEntryAt(g.LabelGroupEntry).RecordIndex);
    const double zoom = View().Zoom;
    // For example, at zoom 2 with d.x = 7 and LabelX = 10: 7/2 + 10 = 13.5, which rounds half-even
    // to 14. If snapping moves that to 15, the pixel offset returned is 2 × (15 − 10) = 10.
    Point n{RoundHalfEven(d.x / zoom + group.LabelX), RoundHalfEven(d.y / zoom + group.LabelY)};
    SnapPointToGrid(&n.x, &n.y);
    return {RoundHalfEven(zoom * (n.x - group.LabelX)), RoundHalfEven(zoom * (n.y - group.LabelY))};
}

// Every selected vertex of the working plane moves so that the grabbed one lands on q.
void MoveSelectedVerticesTo(Point q) {
    ViewInteractionState& g = Gesture();
    PlaneRecord& plane = g.WorkingPlane;
    const int32_t total = PlaneVertexTotal(plane);
    // A grabbed vertex number outside 1..total does nothing. The offset is measured from the
    // grabbed vertex's current position, so repeated calls during a drag place it exactly on q
    // instead of adding up motion.
    if (g.GrabbedVertex < 1 || g.GrabbedVertex > total) return;
    const PlaneVertex grabbed = plane.PlaneVertices[static_cast<size_t>(g.GrabbedVertex - 1)];
    const int32_t dx = q.x - grabbed.X;
    const int32_t dy = q.y - grabbed.Y;
    for (int32_t n = 0; n < total; ++n) {
        PlaneVertex& v = plane.PlaneVertices[static_cast<size_t>(n)];
        if (v.Selected == 0) continue;
        v.X += dx;
        v.Y += dy;
    }
}

// A Shift or Ctrl press on a vertex of a lone selected plane toggles only that vertex. Newly
// selected, it starts a vertex drag; deselected, the gesture ends. Any other Shift or Ctrl press
// toggles the whole entry and starts no drag.
void PressWithShift(int32_t entry, Point p, int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    const LayoutEntry& row = LayoutEntryAt(entry);
    int32_t planeEntry = 0;
    int16_t selectedVertices = 0;
    int16_t vertex = 0;
    if (row.Kind == ItemKind::Plane && row.Selected != kFalse &&
        IsSinglePlaneSelected(&planeEntry, &selectedVertices) != kFalse &&
        FindPlaneVertexAtPoint(p, row.RecordIndex, &vertex) != kFalse) {
        PlaneVertex& v = PlaneRecordAt(row.RecordIndex).PlaneVertices[static_cast<size_t>(vertex - 1)];
        v.Selected = v.Selected != 0 ? int16_t{0} : kTrue;
        const bool nowSelected = v.Selected != 0;
        InvalidateItem(entry);
        CallRepaintDirtyRect();
        if (!nowSelected) {
            g.GestureState = S::Idle;
            return;
        }
        g.GrabbedEntry = entry;
        g.GrabbedVertex = vertex;
        BeginHandleGesture(S::VertexPressed, buttons, shift, point);
        return;
    }
    ClearUndoList();
    ToggleEntrySelection(entry);
    CallRepaintDirtyRect();
    g.GestureState = S::Idle;
}

// Handles are tried in a fixed order: rectangle sides, the group label, line ends, plane vertices,
// plane edges. The first hit starts that gesture; with no hit the press waits to see whether it
// becomes a move of the selection.
void PressOnSelected(int32_t entry, Point p, int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    const LayoutEntry row = LayoutEntryAt(entry);
    // Only top-level rectangles at least 8 wide and 8 tall in the item rectangle offer side
    // handles; smaller ones can only be moved.
    if (row.Kind == ItemKind::Rectangle && row.Parent == 0 && row.ItemRect.right - row.ItemRect.left >= 8 &&
        row.ItemRect.bottom - row.ItemRect.top >= 8) {
        for (int16_t side = 1; side <= 4; ++side) {
            Rect r;
            GetRectHandleRect(side, row.RecordIndex, &r);
            if (!Contains(r, p)) continue;
            g.GrabbedEntry = entry;
            g.HandleIndex = side;
            BeginHandleGesture(S::SelectRectSide, buttons, shift, point);
            return;
        }
    }
    int32_t pads = 0;
    if (IsLabelUnder(row, p) && AreSeveralItemsSelected(&pads) == kFalse) {
        g.LabelGroupEntry = entry;
        BeginHandleGesture(S::LabelPressed, buttons, shift, point);
        return;
    }
    int16_t end = 0;
    if (row.Kind == ItemKind::Line && row.Parent == 0 && IsSingleItemSelected() != kFalse &&
        FindLineEndHandle(row.RecordIndex, p, &end)) {
        g.GrabbedEntry = entry;
        g.HandleIndex = end;
        BeginHandleGesture(S::SelectLineEnd, buttons, shift, point);
        return;
    }
    int32_t planeEntry = 0;
    int16_t selectedVertices = 0;
    if (row.Kind == ItemKind::Plane && IsSinglePlaneSelected(&planeEntry, &selectedVertices) != kFalse) {
        int16_t vertex = 0;
        if (FindPlaneVertexAtPoint(p, row.RecordIndex, &vertex) != kFalse) {
            PlaneRecord& plane = PlaneRecordAt(row.RecordIndex);
            // Pressing an unselected vertex makes it the only selected one. Pressing an already
            // selected vertex keeps the others, so they all move together.
            if (plane.PlaneVertices[static_cast<size_t>(vertex - 1)].Selected == 0)
                DeselectPlaneVertices(row.RecordIndex);
            PlaneRecordAt(row.RecordIndex).PlaneVertices[static_cast<size_t>(vertex - 1)].Selected = kTrue;
            InvalidateItem(entry);
            CallRepaintDirtyRect();
            g.GrabbedEntry = entry;
            g.GrabbedVertex = vertex;
            BeginHandleGesture(S::VertexPressed, buttons, shift, point);
            return;
        }
        int16_t edge = 0;
        // An edge press deselects all vertices and stores the edge number in GrabbedVertex; the
        // new vertex is inserted only once the drag passes the threshold.
        if (FindPlaneEdgeAtPoint(p, row.RecordIndex, &edge) != kFalse) {
            DeselectPlaneVertices(row.RecordIndex);
            InvalidateItem(entry);
            CallRepaintDirtyRect();
            g.GrabbedEntry = entry;
            g.GrabbedVertex = edge;
            BeginHandleGesture(S::EdgeHandlePressed, buttons, shift, point);
            return;
        }
    }
    SaveViewBackground(ViewWindowDC());
    g.GestureState = S::SelectPressedOnItem;
}

// The press replaces the selection with the item and its group, then checks only the label and the
// line ends. Rectangle sides and plane vertices need the item already selected, so they are
// reached on a later press.
void PressOnUnselected(int32_t entry, Point p, int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    ClearUndoList();
    ClearSelection();
    SelectEntryWithGroup(entry);
    CallRepaintDirtyRect();
    SaveViewBackground(ViewWindowDC());
    const LayoutEntry row = LayoutEntryAt(entry);
    int16_t end = 0;
    if (IsLabelUnder(row, p)) {
        g.LabelGroupEntry = entry;
        g.GestureState = S::LabelPressed;
        // The label and line-end states draw at once from the press event; a plain item press
        // waits for the move threshold.
        SelectMouseMovingHandler(buttons, shift, point);
    } else if (row.Kind == ItemKind::Line && row.Parent == 0 && FindLineEndHandle(row.RecordIndex, p, &end)) {
        g.GrabbedEntry = entry;
        g.HandleIndex = end;
        g.GestureState = S::SelectLineEnd;
        SelectMouseMovingHandler(buttons, shift, point);
    } else {
        g.GestureState = S::SelectPressedOnItem;
    }
}

// The offset is in canvas pixels from the anchor. A lone item snaps through SnapScreenDragToGrid,
// and a multiple selection snaps through SnapScreenDragToGridByPad.
void DrawMoveGhost(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    AutoScrollView(ViewWindowDC(), buttons, shift, point, kTrue);
    const Point p = CanvasPointOf(point);
    int32_t dx = p.x - g.Anchor.x;
    int32_t dy = p.y - g.Anchor.y;
    if (SnapOn()) {
        if (g.SingleItemDrag != kFalse)
            SnapScreenDragToGrid(&dx, &dy);
        else
            SnapScreenDragToGridByPad(&dx, &dy);
    }
    const Rect moved{g.SelectionRect.left + dx, g.SelectionRect.top + dy, g.SelectionRect.right + dx,
                     g.SelectionRect.bottom + dy};
    const Rect outline = ClipOutlineToView(CanvasToWindowRect(moved));
    const ViewTransform& v = View();
    // The ghost is clipped to the visible canvas area, which is widened by one pixel to the right
    // and bottom.
    const Rect clip{v.ScrollX, v.ScrollY, v.ScrollX + v.ViewWidth + 1, v.ScrollY + v.ViewHeight + 1};
    DrawOutlineOverBackground(ViewWindowDC(), outline, 2,
                              [dx, dy, clip](gdi::HDC dc) { DrawSelectionGhost(dc, dx, dy, clip); });
}

void DrawLabelGhost(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    AutoScrollView(ViewWindowDC(), buttons, shift, point, kTrue);
    const Point p = CanvasPointOf(point);
    // The label rectangle is measured at its stored position and then shifted by the same snapped
    // pixel offset the ghost text uses, so the outline and the text stay together.
    const Point d = LabelOffsetPixels({p.x - g.Anchor.x, p.y - g.Anchor.y});
    const GroupRecord group = GroupRecordAt(LayoutEntryAt(g.LabelGroupEntry).RecordIndex);
    const Point label{group.LabelX, group.LabelY};
    Rect r;
    GetStringScreenRect(group.Label, label, group.LabelHeight, kLabelStyle, group.LabelOrientation, kLabelLayer,
                        kFalse, &r);
    const Rect outline = CanvasToWindowRect({r.left + d.x, r.top + d.y, r.right + d.x, r.bottom + d.y});
    DrawOutlineOverBackground(ViewWindowDC(), outline, 2, [&group, label, d](gdi::HDC dc) {
        DrawInvertingOutline(dc, [&](gdi::HDC into) {
            DrawTextRectGhost(into, group.Label, label, group.LabelHeight, group.LabelOrientation, kLabelLayer, d.x,
                              d.y);
        });
    });
}

// A busy cursor is shown when the selection uses more than 20 slots. The pixel offset is divided
// by zoom and rounded half-even: at zoom 2 a 5-pixel drag gives 2.5, which becomes 2. A lone item
// is snapped item by item as it moves; a group of items has its offset snapped as a whole.
void ReleaseMove(Point point) {
    ViewInteractionState& g = Gesture();
    const bool busy = Selection().NextSlot > 20;
    if (busy) SetBusyCursor(kTrue);
    const Point p = CanvasPointOf(point);
    const double zoom = View().Zoom;
    int32_t dx = RoundHalfEven((p.x - g.Anchor.x) / zoom);
    int32_t dy = RoundHalfEven((p.y - g.Anchor.y) / zoom);
    int16_t snapEach = kFalse;
    if (SnapOn()) {
        if (g.SingleItemDrag != kFalse)
            snapEach = kTrue;
        else
            SnapDragOffsetToGrid(&dx, &dy);
    }
    ClearUndoList();
    MoveSelectedItems(dx, dy, snapEach);
    // Large selections skip merging with touching items.
    if (Selection().LiveCount < kMergeLimit) MergeSelectionWithTouchingItems(g.SingleItemDrag);
    RepaintGrownDirtyRect();
    EndSelectGesture();
    if (busy) SetBusyCursor(kFalse);
}

// Without a band this is a click on empty ground, which only clears the selection unless Shift or
// Ctrl was held. With a band, the rectangle is ordered from the anchor and release corners, so a
// drag in any direction selects the same area. The selection call is told whether planes are
// hidden or locked.
void ReleaseBand(Point point, bool band) {
    ViewInteractionState& g = Gesture();
    CallClearNetHighlight();
    if (g.AddToSelection == kFalse) ClearSelection();
    if (band) {
        const Point p = CanvasPointOf(point);
        const Rect r{std::min(g.Anchor.x, p.x), std::min(g.Anchor.y, p.y), std::max(g.Anchor.x, p.x),
                     std::max(g.Anchor.y, p.y)};
        ClearUndoList();
        const int16_t planesFixed =
            LayerDisplay().HidePlanes != kFalse || LayerDisplay().LockPlanes != kFalse ? kTrue : kFalse;
        SelectLayoutItemsInRect(r, ShownLayersNow(), planesFixed);
        AddDirtyRect(r);
        InvalidateDragOutline();
    }
    CallRepaintDirtyRect();
    EndSelectGesture();
}

// A rectangle narrower or shorter than 6 layout units after the drag is deleted. For example, X1 =
// 10 and X2 = 15 gives a width of 5, so the rectangle is removed.
void ReleaseRectSide(Point point) {
    const ViewInteractionState& g = Gesture();
    const RectRecord r = GrabbedRectAt(SnappedPointOf(point));
    ClearUndoList();
    if (r.X2 - r.X1 < 6 || r.Y2 - r.Y1 < 6)
        DeleteRect(g.GrabbedEntry);
    else
        ReplaceRect(g.GrabbedEntry, r);
    RepaintGrownDirtyRect();
    EndSelectGesture();
}

// The line is kept when its ends differ by more than 4 on either axis. (0,0)–(3,4) is deleted;
// (0,0)–(5,0) is kept.
void ReleaseLineEnd(Point point) {
    const ViewInteractionState& g = Gesture();
    const LineRecord line = GrabbedLineAt(SnappedPointOf(point));
    ClearUndoList();
    if (std::abs(line.X1 - line.X2) > 4 || std::abs(line.Y1 - line.Y2) > 4)
        ReplaceLine(g.GrabbedEntry, line);
    else
        DeleteLine(g.GrabbedEntry);
    RepaintGrownDirtyRect();
    EndSelectGesture();
}

// This repeats LabelOffsetPixels' arithmetic in layout units, without the final zoom scaling, so
// the committed label lands where the ghost was drawn.
void ReleaseLabel(Point point) {
    ViewInteractionState& g = Gesture();
    const Point p = CanvasPointOf(point);
    const Point d{p.x - g.Anchor.x, p.y - g.Anchor.y};
    ClearUndoList();
    GroupRecord group = GroupRecordAt(LayoutEntryAt(g.LabelGroupEntry).RecordIndex);
    const double zoom = View().Zoom;
    Point offset{RoundHalfEven(d.x / zoom), RoundHalfEven(d.y / zoom)};
    if (SnapOn()) {
        Point n{RoundHalfEven(d.x / zoom + group.LabelX), RoundHalfEven(d.y / zoom + group.LabelY)};
        SnapPointToGrid(&n.x, &n.y);
        offset = {n.x - group.LabelX, n.y - group.LabelY};
    }
    group.LabelX += offset.x;
    group.LabelY += offset.y;
    ReplaceGroup(g.LabelGroupEntry, group);
    InvalidateDragOutline();
    RepaintGrownDirtyRect();
    EndSelectGesture();
}

// The final move and short-edge removal work on the working copy. If the result is under 6 wide or
// tall, or has fewer than 3 vertices, the background is restored and the stored plane stays
// unchanged.
void ReleaseVertices(Point point) {
    ViewInteractionState& g = Gesture();
    MoveSelectedVerticesTo(SnappedPointOf(point));
    RemoveShortPlaneEdges(&g.WorkingPlane);
    int32_t width = 0;
    int32_t height = 0;
    GetUnplacedPlaneSize(g.WorkingPlane, &width, &height);
    if (width < 6 || height < 6 || g.WorkingPlane.VertexCount < 3) {
        RestoreViewBackground(ViewWindowDC());
    } else {
        ClearUndoList();
        ReplacePlane(g.GrabbedEntry, g.WorkingPlane);
        RepaintGrownDirtyRect();
    }
    EndSelectGesture();
}

}  // namespace

// Presses are taken only from Idle. The anchor keeps the canvas press point that later move, band
// and label offsets are measured from. Shift or Ctrl also decides, at band release, whether the
// old selection is kept.
void SelectMouseDownHandler(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    if (!PressReachesTool(buttons, shift, point) || g.GestureState != S::Idle) return;
    if (EnterRightHeld(buttons, S::SelectRightHeld) || !IsLeft(buttons)) return;
    const Point p = CanvasPointOf(point);
    g.Anchor = p;
    g.AddToSelection = (shift & (ShiftKey::Shift | ShiftKey::Ctrl)) != 0 ? kTrue : kFalse;
    int32_t entry = 0;
    // A press on nothing saves the background for a possible band and clears the info line.
    if (FindLayoutItemAtPoint(p, ShownLayersNow(), HitPlaneModeNow(), &entry) == kFalse) {
        SaveViewBackground(ViewWindowDC());
        g.GestureState = S::SelectPressedOnEmpty;
        SetInfoLine("");
        return;
    }
    ShowClickedOnPinMessage(entry);
    // Modifier presses toggle, presses on selected items look for handles, and presses on
    // unselected items replace the selection.
    if (g.AddToSelection != kFalse)
        PressWithShift(entry, p, buttons, shift, point);
    else if (LayoutEntryAt(entry).Selected != kFalse)
        PressOnSelected(entry, p, buttons, shift, point);
    else
        PressOnUnselected(entry, p, buttons, shift, point);
}

void SelectMouseMovingHandler(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    if ((buttons & MouseButton::Middle) != 0) PanMouseMovingHandler(buttons, shift, point);
    if (RightHeldMove(S::SelectRightHeld, buttons, shift, point) || !IsLeft(buttons)) return;
    // Each pressed state waits for the drag threshold, then switches to its dragging state; the
    // fallthroughs let the first dragging frame draw on the same event.
    switch (g.GestureState) {
        case S::SelectPressedOnItem:
            if (!PassedPressThreshold(point)) return;
            // The single-item flag and the selection rectangle are captured once here and used
            // unchanged for the rest of the move.
            g.SingleItemDrag = IsSingleItemSelected();
            CallGetSelectionScreenRect(&g.SelectionRect);
            g.DragOutline = CanvasToWindowRect(g.SelectionRect);
            g.GestureState = S::SelectMoving;
            g.NextAutoScrollTime = NowSeconds();
            DrawMoveGhost(buttons, shift, point);
            return;
        case S::SelectMoving:
            DrawMoveGhost(buttons, shift, point);
            return;
        case S::SelectPressedOnEmpty:
            if (!StartDragPastThreshold(S::SelectRubberBand, point)) return;
            [[fallthrough]];
        case S::SelectRubberBand:
            DragDottedBand(buttons, shift, point);
            return;
        case S::SelectRectSide: {
            AutoScrollView(ViewWindowDC(), buttons, shift, point, kTrue);
            const RectRecord r = GrabbedRectAt(SnappedPointOf(point));
            const double zoom = View().Zoom;
            // Layout coordinates are scaled by zoom into canvas pixels: at zoom 1.5, X1 = 3 gives
            // 4.5, which rounds half-even to 4.
            const Rect canvas{RoundHalfEven(zoom * r.X1), RoundHalfEven(zoom * r.Y1), RoundHalfEven(zoom * r.X2),
                              RoundHalfEven(zoom * r.Y2)};
            DrawOutlineOverBackground(ViewWindowDC(), CanvasToWindowRect(canvas), 2,
                                      [canvas](gdi::HDC dc) { DrawRubberBandRect(dc, canvas); });
            return;
        }
        case S::SelectLineEnd: {
            AutoScrollView(ViewWindowDC(), buttons, shift, point, kTrue);
            LineRecord line = GrabbedLineAt(SnappedPointOf(point));
            const double zoom = View().Zoom;
            line.CanvasX1 = RoundHalfEven(zoom * line.X1);
            line.CanvasY1 = RoundHalfEven(zoom * line.Y1);
            line.CanvasX2 = RoundHalfEven(zoom * line.X2);
            line.CanvasY2 = RoundHalfEven(zoom * line.Y2);
            // The box is grown by one pixel on each side so a horizontal or vertical line still
            // gets an outline area with height or width.
            const Rect box{std::min(line.CanvasX1, line.CanvasX2) - 1, std::min(line.CanvasY1, line.CanvasY2) - 1,
                           std::max(line.CanvasX1, line.CanvasX2) + 1, std::max(line.CanvasY1, line.CanvasY2) + 1};
            DrawOutlineOverBackground(ViewWindowDC(), CanvasToWindowRect(box), 2,
                                      [&line](gdi::HDC dc) { DrawRubberBandLine(dc, line); });
            return;
        }
        case S::LabelPressed:
            if (!StartDragPastThreshold(S::LabelDragging, point)) return;
            [[fallthrough]];
        case S::LabelDragging:
            DrawLabelGhost(buttons, shift, point);
            return;
        case S::VertexPressed:
        case S::EdgeHandlePressed: {
            const bool edge = g.GestureState == S::EdgeHandlePressed;
            if (!StartDragPastThreshold(S::VertexDragging, point)) return;
            // The working plane is copied from the record once, at the threshold. On an edge, a
            // vertex is inserted and GrabbedVertex becomes the next number, which is marked
            // selected. For example, edge 2 makes vertex 3 the one dragged.
            g.WorkingPlane = PlaneRecordAt(LayoutEntryAt(g.GrabbedEntry).RecordIndex);
            if (edge) {
                InsertPlaneVertex(&g.WorkingPlane, g.GrabbedVertex);
                g.GrabbedVertex = static_cast<int16_t>(g.GrabbedVertex + 1);
                g.WorkingPlane.PlaneVertices[static_cast<size_t>(g.GrabbedVertex - 1)].Selected = kTrue;
            }
            [[fallthrough]];
        }
        case S::VertexDragging: {
            AutoScrollView(ViewWindowDC(), buttons, shift, point, kTrue);
            // Only the working copy moves during the drag; the stored plane changes only at
            // release.
            MoveSelectedVerticesTo(SnappedPointOf(point));
            Rect r;
            GetUnplacedPlaneViewRect(g.WorkingPlane, &r);
            const PlaneRecord& plane = g.WorkingPlane;
            DrawOutlineOverBackground(ViewWindowDC(), CanvasToWindowRect(r), 2,
                                      [&plane](gdi::HDC dc) { DrawPlaneRubberBand(dc, plane); });
            return;
        }
        default:
            return;
    }
}

void SelectMouseUpHandler(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    if ((buttons & MouseButton::Middle) != 0) PanMouseUpHandler(buttons, shift, point);
    // A release while Idle only stops the auto-scroll timer. The right-held state ends only when
    // the right button itself is released.
    if (g.GestureState == S::Idle) {
        SetAutoScrollTimerEnabled(kFalse);
        return;
    }
    if (g.GestureState == S::SelectRightHeld) {
        if ((buttons & MouseButton::Right) != 0) EndGestureState();
        return;
    }
    if (!IsLeft(buttons)) return;
    switch (g.GestureState) {
        // A press that never passed the threshold ends here. Any selection change made at the
        // press stays, and nothing moves.
        case S::SelectPressedOnItem:
        case S::LabelPressed:
        case S::VertexPressed:
        case S::EdgeHandlePressed:
            EndSelectGesture();
            return;
        case S::SelectMoving:
            ReleaseMove(point);
            return;
        case S::SelectPressedOnEmpty:
            ReleaseBand(point, false);
            return;
        case S::SelectRubberBand:
            ReleaseBand(point, true);
            return;
        case S::SelectRectSide:
            ReleaseRectSide(point);
            return;
        case S::SelectLineEnd:
            ReleaseLineEnd(point);
            return;
        case S::LabelDragging:
            ReleaseLabel(point);
            return;
        case S::VertexDragging:
            ReleaseVertices(point);
            return;
        default:
            return;
    }
}

void SelectDblClickHandler(Point point) {
    int32_t entry = 0;
    if (FindLayoutItemAtPoint(CanvasPointOf(point), ShownLayersNow(), HitPlaneModeNow(), &entry) == kFalse) return;
    const LayoutEntry& row = LayoutEntryAt(entry);
    // An item inside a group opens the properties of its outermost group, and only when that group
    // is a component or an overlay. Other items must be selected and top-level for a double click
    // to act.
    if (row.Parent != 0) {
        const int32_t top = OutermostGroupOf(entry);
        const LayoutEntry& group = LayoutEntryAt(top);
        if (group.Kind != ItemKind::Group) return;
        const int16_t kind = GroupRecordAt(group.RecordIndex).Kind;
        if (kind == GroupKind::Component || kind == GroupKind::Overlay)
            CallEditProperties(PropertiesDialog::Group, top);
        return;
    }
    if (row.Selected == kFalse) return;
    switch (row.Kind) {
        case ItemKind::Group: {
            const int16_t kind = GroupRecordAt(row.RecordIndex).Kind;
            if (kind == GroupKind::Component || kind == GroupKind::Overlay)
                CallEditProperties(PropertiesDialog::Group, entry);
            return;
        }
        case ItemKind::BoardEdge:
            CallEditProperties(PropertiesDialog::BoardEdge, entry);
            return;
        case ItemKind::Pad:
            CallEditProperties(PropertiesDialog::Pad, entry);
            return;
        case ItemKind::Corner:
            CallEditProperties(PropertiesDialog::Corner, entry);
            return;
        case ItemKind::Trace:
            CallEditProperties(PropertiesDialog::Trace, entry);
            return;
        case ItemKind::Text:
            CallEditProperties(PropertiesDialog::Text, entry);
            return;
        case ItemKind::Rectangle:
            CallEditProperties(PropertiesDialog::Rect, entry);
            return;
        case ItemKind::Line:
            CallEditProperties(PropertiesDialog::Line, entry);
            return;
        case ItemKind::Arc:
            CallEditProperties(PropertiesDialog::Arc, entry);
            return;
        default:
            return;
    }
}

void SelectKeyPressHandler(int16_t keyCode) {
    ViewInteractionState& g = Gesture();
    // While Idle, nudge keys take priority over view shortcuts. During any drag, Esc cancels it
    // and other keys go to the drag shortcuts.
    switch (g.GestureState) {
        case S::Idle:
            if (!NudgeKey(keyCode)) ViewWndShortcutKeyHandler(keyCode);
            return;
        case S::SelectRightHeld:
            ZoomShortcutKeyHandler(keyCode);
            return;
        default:
            if (keyCode == KeyCode::Esc)
                CancelDrag();
            else
                DragShortcutKeyHandler(keyCode);
            return;
    }
}

void SelectScrollWheelHandler(int16_t notches) {
    const int16_t state = Gesture().GestureState;
    // The scroll wheel is treated as dragging in every gesture state other than Idle and
    // right-held.
    RunScrollWheel(notches, state != S::Idle && state != S::SelectRightHeld);
}

// When a lone plane has selected vertices, only those vertices move on a copy that then replaces
// the plane. Otherwise the whole selection moves without snapping each item.
void NudgeSelection(int32_t dx, int32_t dy) {
    if (IsAnythingSelected() == kFalse) return;
    ClearUndoList();
    int32_t planeEntry = 0;
    int16_t selectedVertices = 0;
    if (IsSinglePlaneSelected(&planeEntry, &selectedVertices) != kFalse && selectedVertices > 0) {
        PlaneRecord plane = PlaneRecordAt(LayoutEntryAt(planeEntry).RecordIndex);
        const int32_t total = PlaneVertexTotal(plane);
        for (int32_t n = 0; n < total; ++n) {
            PlaneVertex& v = plane.PlaneVertices[static_cast<size_t>(n)];
            if (v.Selected == 0) continue;
            v.X += dx;
            v.Y += dy;
        }
        ReplacePlane(planeEntry, plane);
    } else {
        MoveSelectedItems(dx, dy, kFalse);
    }
    CallRepaintDirtyRect();
}
