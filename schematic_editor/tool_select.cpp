/*
 * Runs the select tool as a state machine kept in the shared Gesture() record. A press either
 * toggles an item, keeps the selection, replaces it with the item's group tree, or starts on empty
 * canvas, a rectangle side, a line end or a label. The moving handler turns each pressed state
 * into its dragging state once the pointer passes a threshold, and every dragging state draws its
 * outline over the view background saved at the press. The release clears the undo list, applies
 * the change to the document and ends through EndSelectGesture. Distances are taken in canvas
 * pixels from Gesture().Anchor and divided by View().Zoom to get mils, snapped to the grid when
 * the setting is on.
 */
#include "schematic_editor/tool_select.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "drawing_window/editing_tools.h"
#include "drawing_window/status_bar.h"
#include "drawing_window/tool_common.h"
#include "drawing_window/view_drag.h"
#include "drawing_window/view_events.h"
#include "drawing_window/view_window.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_rect.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "layout_document/units.h"
#include "layout_document/view_transform.h"
#include "schematic_document/delete_operations.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/hit_testing.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_line.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/item_rect.h"
#include "schematic_document/item_text.h"
#include "schematic_document/move_selection.h"
#include "schematic_document/node_merging.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/schematic_types.h"
#include "schematic_document/selection_commands.h"
#include "schematic_document/selection_ghost.h"
#include "schematic_document/selection_list.h"
#include "schematic_editor/properties.h"
#include "schematic_editor/status_bar.h"

namespace wiremill {

namespace {

namespace S = GestureValue;
namespace L = SelectGesture;

// Joining a moved selection with the items it touches runs only while Selection().LiveCount is
// below this limit.
constexpr int32_t kMergeLimit = 1000;
// A rectangle shows its side handles from 12 screen pixels each way.
constexpr int32_t kHandleMinimumPixels = 12;

// The pin whose name or number label is being dragged.
int32_t g_labelPin = 0;

// Reads the setting on each call, so a change made during a drag affects the next frame.
bool SnapOn() {
    return Settings().SnapToGrid != kFalse;
}

// Half-open test: the right and bottom edges are outside, so a rect with left 10 and right 20
// contains x = 19 but not x = 20.
bool Contains(const gdi::Rect& r, Point p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The states in which Esc cancels, other keys go to the drag's shortcut handler and the wheel
// zooms without dropping the drag; Idle and SelectRightHeld are handled apart by the callers.
bool IsSelectDrag(int16_t state) {
    switch (state) {
        case S::SelectPressedOnItem:
        case S::SelectMoving:
        case S::SelectPressedOnEmpty:
        case S::SelectRubberBand:
        case S::SelectRectSide:
        case S::SelectLineEnd:
        case L::PinNamePressed:
        case L::PinNameDragging:
        case L::PinNumberPressed:
        case L::PinNumberDragging:
        case L::GroupLabelPressed:
        case L::GroupLabelDragging:
        case L::PartIDPressed:
        case L::PartIDDragging:
            return true;
        default:
            return false;
    }
}

// Turns a table slot into the index of its record in the record array of the entry's kind.
int32_t RecordOf(int32_t slot) {
    return EntryAt(slot).RecordIndex;
}

// Saves the background, enters the handle or label state and draws its first outline at once.
void BeginHandleGesture(int16_t state, int16_t buttons, int16_t shift, Point point) {
    // The background is saved before the state is set, so the outline the moving handler draws has
    // a saved view to go over.
    SaveViewBackground(ViewWindowDC());
    Gesture().GestureState = state;
    SelectMouseMovingHandler(buttons, shift, point);
}

// --- Labels: the anchor a drag starts from, in mils and in canvas pixels ---

struct LabelAnchor {
    // The label's anchor in document mils, used for the snapped move and for the release.
    Point Mils;
    // The same anchor in canvas pixels, where the outline is drawn.
    Point Canvas;
    std::string Text;
    int32_t Height = 0;
    // Passed to GetStringScreenRect and DrawTextRectGhost with Text and Height to size and draw
    // the outline.
    int16_t Orientation = 1;
};

bool IsPinLabelState(int16_t state) {
    // Relies on the pin states being numbered 51 to 54, with no other state between them.
    return state >= L::PinNamePressed && state <= L::PinNumberDragging;
}

bool IsNumberLabelState(int16_t state) {
    return state == L::PinNumberPressed || state == L::PinNumberDragging;
}

bool IsPartIDLabelState(int16_t state) {
    return state == L::PartIDPressed || state == L::PartIDDragging;
}

// Label offsets are kept in the pin's own frame, so both the mil offset and the screen offset are
// turned by the pin's orientation before being added to the pin's position. The number label shows
// PinNumber as decimal text.
LabelAnchor PinLabelAnchor(const PinRecord& pin, bool number) {
    const PinLabel& label = number ? pin.Number : pin.Name;
    int32_t ox = label.OffsetX;
    int32_t oy = label.OffsetY;
    TurnOffset(pin.Orientation, &ox, &oy);
    int32_t sx = label.OffsetScreenX;
    int32_t sy = label.OffsetScreenY;
    TurnOffset(pin.Orientation, &sx, &sy);
    return {{pin.X + ox, pin.Y + oy},
            {pin.ScreenX + sx, pin.ScreenY + sy},
            number ? std::to_string(pin.PinNumber) : pin.PinName,
            label.Height,
            CombineOrientations(label.Orientation, pin.Orientation)};
}

const GroupLabel& DraggedGroupLabel(const SchematicGroupRecord& group, int16_t state) {
    // The part ID states drag Label2; the group label states drag Label1.
    return IsPartIDLabelState(state) ? group.Label2 : group.Label1;
}

// Reads the stored record on every call, so the anchor stays where the press found it until the
// release replaces the record. Pin states use g_labelPin; all other states use
// Gesture().LabelGroupEntry.
LabelAnchor DraggedLabelAnchor() {
    const int16_t state = Gesture().GestureState;
    if (IsPinLabelState(state)) return PinLabelAnchor(PadRecordAt(RecordOf(g_labelPin)), IsNumberLabelState(state));
    const GroupLabel& label = DraggedGroupLabel(GroupRecordAt(RecordOf(Gesture().LabelGroupEntry)), state);
    return {{label.X, label.Y}, {label.ScreenX, label.ScreenY}, label.Text, label.Height, label.Orientation};
}

// The label's move in mils for a drag of d canvas pixels: with snapping, so that its anchor lands on
// the grid.
Point LabelDeltaMils(const LabelAnchor& a, Point d) {
    const double zoom = View().Zoom;
    // Without snapping the delta is the pixel distance over the zoom, rounded half to even: at
    // zoom 2 a 25-pixel drag gives 12.5, which rounds to 12.
    if (!SnapOn()) return {RoundHalfEven(d.x / zoom), RoundHalfEven(d.y / zoom)};
    // With snapping the anchor's new position is snapped, not the delta. At zoom 0.5 a 25-pixel
    // drag is 50 mils; an anchor at x 1030 moves to 1080, and if the grid sends that to 1100 the
    // delta is 70.
    Point s{RoundHalfEven(d.x / zoom + a.Mils.x), RoundHalfEven(d.y / zoom + a.Mils.y)};
    SnapPointToGrid(&s.x, &s.y);
    return {s.x - a.Mils.x, s.y - a.Mils.y};
}

// The same in canvas pixels for the outline.
Point LabelDeltaPixels(const LabelAnchor& a, Point d) {
    if (!SnapOn()) return d;
    // The snapped mil delta is scaled back to pixels so the outline shows where the release will
    // put the label.
    const Point m = LabelDeltaMils(a, d);
    const double zoom = View().Zoom;
    return {RoundHalfEven(zoom * m.x), RoundHalfEven(zoom * m.y)};
}

Point DragDistance(Point point) {
    // Gesture().Anchor is the press point in canvas pixels, set by SelectMouseDownHandler.
    const Point p = CanvasPointOf(point);
    return {p.x - Gesture().Anchor.x, p.y - Gesture().Anchor.y};
}

// --- The press ---

// A press on a free pin's or a group's label starts that label's gesture; true when one started.
bool PressOnLabel(int32_t slot, Point p, bool pinAllowed, bool groupAllowed, int16_t buttons, int16_t shift,
                  Point point, bool saveBackground) {
    const SchematicEntry& row = EntryAt(slot);
    int16_t state = 0;
    if (row.Kind == SchematicItemKind::Pin && row.Parent == 0 && pinAllowed) {
        if (IsPointOnPinNameLabel(row.RecordIndex, p) != kFalse)
            state = L::PinNamePressed;
        else if (IsPointOnPinNumberLabel(row.RecordIndex, p) != kFalse)
            state = L::PinNumberPressed;
        if (state != 0) g_labelPin = slot;
    } else if (row.Kind == SchematicItemKind::Group && groupAllowed) {
        if (IsPointOnGroupNameLabel(row.RecordIndex, p) != kFalse)
            state = L::GroupLabelPressed;
        else if (IsPointOnGroupPartIDLabel(row.RecordIndex, p) != kFalse)
            state = L::PartIDPressed;
        if (state != 0) Gesture().LabelGroupEntry = slot;
    }
    if (state == 0) return false;
    if (saveBackground) {
        BeginHandleGesture(state, buttons, shift, point);
    } else {
        Gesture().GestureState = state;
        SelectMouseMovingHandler(buttons, shift, point);
    }
    return true;
}

// Only a line with no parent has end handles. End 1 is tested first, so where both handles overlap
// end 1 is taken. HandleIndex then picks which end StretchedLineAt moves.
bool PressOnLineEnd(int32_t slot, Point p, int16_t buttons, int16_t shift, Point point, bool saveBackground) {
    const SchematicEntry& row = EntryAt(slot);
    if (row.Kind != SchematicItemKind::Line || row.Parent != 0) return false;
    for (int16_t end = 1; end <= 2; ++end) {
        gdi::Rect r;
        GetLineEndpointHandleRect(end, row.RecordIndex, &r);
        if (!Contains(r, p)) continue;
        Gesture().GrabbedEntry = slot;
        Gesture().HandleIndex = end;
        if (saveBackground) {
            BeginHandleGesture(S::SelectLineEnd, buttons, shift, point);
        } else {
            Gesture().GestureState = S::SelectLineEnd;
            SelectMouseMovingHandler(buttons, shift, point);
        }
        return true;
    }
    return false;
}

// A free rectangle narrower or shorter than 12 screen pixels shows no side handles, so a press on
// it falls through to a plain move. The side number 1 to 4 goes to ApplyDraggedRectSide.
bool PressOnRectHandle(int32_t slot, Point p, int16_t buttons, int16_t shift, Point point) {
    const SchematicEntry& row = EntryAt(slot);
    if (row.Kind != SchematicItemKind::Rectangle || row.Parent != 0) return false;
    const gdi::Rect screen = RectRecordAt(row.RecordIndex).Screen;
    if (screen.right - screen.left < kHandleMinimumPixels || screen.bottom - screen.top < kHandleMinimumPixels)
        return false;
    for (int16_t side = 1; side <= 4; ++side) {
        gdi::Rect r;
        GetRectHandleRect(side, row.RecordIndex, &r);
        if (!Contains(r, p)) continue;
        Gesture().GrabbedEntry = slot;
        Gesture().HandleIndex = side;
        BeginHandleGesture(S::SelectRectSide, buttons, shift, point);
        return true;
    }
    return false;
}

// The selection stays as it is; a handle or label under the press starts its own gesture.
void PressOnSelected(int32_t slot, Point p, int16_t buttons, int16_t shift, Point point) {
    // Rectangle sides are tested first, before the labels and line ends.
    if (PressOnRectHandle(slot, p, buttons, shift, point)) return;
    const bool single = IsSingleItemSelected() != kFalse;
    int32_t pins = 0;
    const bool several = AreSeveralItemsSelected(&pins) != kFalse;
    // A free pin's labels can be dragged only while it is the single selected item, and a group's
    // labels only while several items are not selected.
    if (PressOnLabel(slot, p, single, !several, buttons, shift, point, true)) return;
    if (single && PressOnLineEnd(slot, p, buttons, shift, point, true)) return;
    // No handle or label was hit, so the press waits in SelectPressedOnItem until the pointer
    // passes the threshold and the move starts.
    SaveViewBackground(ViewWindowDC());
    Gesture().GestureState = S::SelectPressedOnItem;
}

// The item's whole group tree becomes the selection; a rectangle's handles wait for the next press.
void PressOnUnselected(int32_t slot, Point p, int16_t buttons, int16_t shift, Point point) {
    // The background is saved after the repaint, so it shows the newly selected item. The label
    // and line-end tests then run on this first press, while rectangle sides need a second press
    // through PressOnSelected.
    ClearUndoList();
    ClearSelection();
    SelectEntryWithGroup(slot);
    CallRepaintDirtyRect();
    SaveViewBackground(ViewWindowDC());
    if (PressOnLabel(slot, p, true, true, buttons, shift, point, false)) return;
    if (PressOnLineEnd(slot, p, buttons, shift, point, false)) return;
    Gesture().GestureState = S::SelectPressedOnItem;
}

// --- The drags ---

void DrawMoveGhost(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    AutoScrollView(ViewWindowDC(), buttons, shift, point, kTrue);
    Point d = DragDistance(point);
    if (SnapOn()) {
        if (g.SingleItemDrag != kFalse)
            SnapScreenDragToGrid(&d.x, &d.y);
        else
            SnapScreenDragToGridByPad(&d.x, &d.y);
    }
    const Rect moved{g.SelectionRect.left + d.x, g.SelectionRect.top + d.y, g.SelectionRect.right + d.x,
                     g.SelectionRect.bottom + d.y};
    const ViewTransform& v = View();
    const gdi::Rect clip{v.ScrollX, v.ScrollY, v.ScrollX + v.ViewWidth + 1, v.ScrollY + v.ViewHeight + 1};
    DrawOutlineOverBackground(ViewWindowDC(), ClipOutlineToView(CanvasToWindowRect(moved)), 2,
                              [d, clip](gdi::HDC dc) { DrawSelectionGhost(dc, d.x, d.y, clip); });
}

// Works on a copy, so the stored rectangle does not change until the release.
SchematicRectRecord StretchedRectAt(Point q) {
    const ViewInteractionState& g = Gesture();
    SchematicRectRecord r = RectRecordAt(RecordOf(g.GrabbedEntry));
    ApplyDraggedRectSide(g.HandleIndex, q, &r.Left, &r.Top, &r.Right, &r.Bottom);
    return r;
}

// HandleIndex 1 moves (X1, Y1); any other value moves (X2, Y2).
SchematicLineRecord StretchedLineAt(Point q) {
    const ViewInteractionState& g = Gesture();
    SchematicLineRecord line = LineRecordAt(RecordOf(g.GrabbedEntry));
    if (g.HandleIndex == 1) {
        line.X1 = q.x;
        line.Y1 = q.y;
    } else {
        line.X2 = q.x;
        line.Y2 = q.y;
    }
    return line;
}

void DrawStretchedRect(int16_t buttons, int16_t shift, Point point) {
    AutoScrollView(ViewWindowDC(), buttons, shift, point, kTrue);
    const SchematicRectRecord r = StretchedRectAt(SnappedPointOf(point));
    // The stretched record is in mils; ToCanvas gives the pixel rectangle both for the outline and
    // for the band.
    const Rect canvas{ToCanvas(r.Left), ToCanvas(r.Top), ToCanvas(r.Right), ToCanvas(r.Bottom)};
    DrawOutlineOverBackground(ViewWindowDC(), ClipOutlineToView(CanvasToWindowRect(canvas)), 2,
                              [canvas](gdi::HDC dc) { DrawRubberBandRect(dc, canvas); });
}

void DrawStretchedLine(int16_t buttons, int16_t shift, Point point) {
    AutoScrollView(ViewWindowDC(), buttons, shift, point, kTrue);
    SchematicLineRecord line = StretchedLineAt(SnappedPointOf(point));
    line.ScreenX1 = ToCanvas(line.X1);
    line.ScreenY1 = ToCanvas(line.Y1);
    line.ScreenX2 = ToCanvas(line.X2);
    line.ScreenY2 = ToCanvas(line.Y2);
    // The box is grown by one pixel each way, so a level or upright line still has an area to
    // redraw: a line from (10, 5) to (40, 5) gives (9, 4) to (41, 6).
    const Rect box{std::min(line.ScreenX1, line.ScreenX2) - 1, std::min(line.ScreenY1, line.ScreenY2) - 1,
                   std::max(line.ScreenX1, line.ScreenX2) + 1, std::max(line.ScreenY1, line.ScreenY2) + 1};
    DrawOutlineOverBackground(ViewWindowDC(), ClipOutlineToView(CanvasToWindowRect(box)), 2,
                              [&line](gdi::HDC dc) { DrawRubberBandLine(dc, line); });
}

// The outline is the label's text rectangle at its canvas anchor, shifted by the pixel delta,
// which is snapped when snapping is on, so it matches the release.
void DrawLabelGhost(int16_t buttons, int16_t shift, Point point) {
    AutoScrollView(ViewWindowDC(), buttons, shift, point, kTrue);
    const LabelAnchor a = DraggedLabelAnchor();
    const Point d = LabelDeltaPixels(a, DragDistance(point));
    gdi::Rect r;
    GetStringScreenRect(a.Text, a.Height, 1, a.Orientation, a.Canvas, kTrue, kTrue, &r);
    const Rect outline = CanvasToWindowRect({r.left + d.x, r.top + d.y, r.right + d.x, r.bottom + d.y});
    DrawOutlineOverBackground(ViewWindowDC(), ClipOutlineToView(outline), 2, [&a, d](gdi::HDC dc) {
        DrawInvertingOutline(dc, [&](gdi::HDC into) {
            DrawTextRectGhost(into, a.Text, a.Height, a.Orientation, a.Canvas, d.x, d.y);
        });
    });
}

// Gives the dragging state for each pressed state that leads to a drag, and 0 for any other state;
// SelectPressedOnItem is promoted separately in the moving handler.
int16_t DraggingStateAfter(int16_t pressed) {
    switch (pressed) {
        case S::SelectPressedOnEmpty: return S::SelectRubberBand;
        case L::PinNamePressed: return L::PinNameDragging;
        case L::PinNumberPressed: return L::PinNumberDragging;
        case L::GroupLabelPressed: return L::GroupLabelDragging;
        case L::PartIDPressed: return L::PartIDDragging;
        default: return 0;
    }
}

// --- The releases ---

void ReleaseMove(Point point) {
    ViewInteractionState& g = Gesture();
    const bool busy = Selection().NextSlot > 20;
    if (busy) SetBusyCursor(kTrue);
    const Point d = DragDistance(point);
    const double zoom = View().Zoom;
    int32_t dx = RoundHalfEven(d.x / zoom);
    int32_t dy = RoundHalfEven(d.y / zoom);
    int16_t snapEach = kFalse;
    if (SnapOn()) {
        if (g.SingleItemDrag != kFalse)
            snapEach = kTrue;
        else
            SnapDragOffsetToGrid(&dx, &dy);
    }
    ClearUndoList();
    MoveSelectedItems(dx, dy, snapEach);
    if (Selection().LiveCount < kMergeLimit) {
        // noQuestion is true for a single-item drag; otherwise it comes from
        // IsSingleGroupSelected. It is passed by pointer to the join.
        int16_t noQuestion = g.SingleItemDrag;
        if (noQuestion == kFalse) {
            int16_t kind = 0;
            int32_t group = 0;
            noQuestion = IsSingleGroupSelected(&kind, &group);
        }
        MergeSelectionWithTouchingItems(&noQuestion);
    }
    RepaintGrownDirtyRect();
    EndSelectGesture();
    if (busy) SetBusyCursor(kFalse);
}

// band is false for a click on empty canvas, which only clears the selection unless Shift or Ctrl
// was held. The band is normalised from the anchor and the release point: an anchor at (50, 80)
// and a release at (20, 100) give (20, 80) to (50, 100).
void ReleaseBand(Point point, bool band) {
    const ViewInteractionState& g = Gesture();
    if (g.AddToSelection == kFalse) ClearSelection();
    if (band) {
        const Point p = CanvasPointOf(point);
        const gdi::Rect r{std::min(g.Anchor.x, p.x), std::min(g.Anchor.y, p.y), std::max(g.Anchor.x, p.x),
                          std::max(g.Anchor.y, p.y)};
        ClearUndoList();
        SelectLayoutItemsInRect(r);
        AddDirtyRect(r);
        InvalidateDragOutline();
    }
    CallRepaintDirtyRect();
    EndSelectGesture();
}

void ReleaseRectSide(Point point) {
    const int32_t slot = Gesture().GrabbedEntry;
    const SchematicRectRecord r = StretchedRectAt(SnappedPointOf(point));
    ClearUndoList();
    // A rectangle that ends up narrower or shorter than 5 is deleted: Left 100 and Right 103
    // removes it.
    if (r.Right - r.Left < 5 || r.Bottom - r.Top < 5)
        DeleteRect(slot);
    else
        ReplaceRect(slot, r);
    // The band may reach beyond both the old and the new rectangle.
    InvalidateDragOutline();
    RepaintGrownDirtyRect();
    EndSelectGesture();
}

void ReleaseLineEnd(Point point) {
    const int32_t slot = Gesture().GrabbedEntry;
    const SchematicLineRecord line = StretchedLineAt(SnappedPointOf(point));
    ClearUndoList();
    // The line is kept when its ends differ by more than 4 in x or in y. (0, 0) to (3, 4) is
    // deleted; (0, 0) to (5, 0) is kept.
    if (std::abs(line.X1 - line.X2) > 4 || std::abs(line.Y1 - line.Y2) > 4)
        ReplaceLine(slot, line);
    else
        DeleteLine(slot);
    InvalidateDragOutline();
    RepaintGrownDirtyRect();
    EndSelectGesture();
}

// The pin's label offset moves in the pin's own frame: the delta turned back by the pin's orientation.
void ReleaseLabel(Point point) {
    const ViewInteractionState& g = Gesture();
    const int16_t state = g.GestureState;
    ClearUndoList();
    const LabelAnchor a = DraggedLabelAnchor();
    Point delta = LabelDeltaMils(a, DragDistance(point));
    if (IsPinLabelState(state)) {
        PinRecord pin = PadRecordAt(RecordOf(g_labelPin));
        // PinLabelAnchor turned the offset by the pin's orientation; to undo that, 2 and 4 swap
        // and any other orientation is turned by itself.
        const int16_t back = pin.Orientation == 2 ? 4 : pin.Orientation == 4 ? 2 : pin.Orientation;
        TurnOffset(back, &delta.x, &delta.y);
        PinLabel& label = IsNumberLabelState(state) ? pin.Number : pin.Name;
        label.OffsetX += delta.x;
        label.OffsetY += delta.y;
        ReplacePad(g_labelPin, pin);
    } else {
        SchematicGroupRecord group = GroupRecordAt(RecordOf(g.LabelGroupEntry));
        GroupLabel& label = IsPartIDLabelState(state) ? group.Label2 : group.Label1;
        // Group labels hold sheet positions, so the mil delta is added without any turn.
        label.X += delta.x;
        label.Y += delta.y;
        ReplaceGroup(g.LabelGroupEntry, group);
    }
    InvalidateDragOutline();
    RepaintGrownDirtyRect();
    EndSelectGesture();
}

}  // namespace

// Presses are ignored while any gesture is running. A right press enters the right-held state, and
// only a left press reaches selection. With Shift or Ctrl the item's selection is toggled and the
// tool stays Idle, so no drag follows.
void SelectMouseDownHandler(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    if (!PressReachesTool(buttons, shift, point) || g.GestureState != S::Idle) return;
    if (EnterRightHeld(buttons, S::SelectRightHeld)) {
        SelectMouseMovingHandler(buttons, shift, point);
        return;
    }
    if ((buttons & MouseButton::Left) == 0) return;
    const Point p = CanvasPointOf(point);
    g.Anchor = p;
    g.AddToSelection = (shift & (ShiftKey::Shift | ShiftKey::Ctrl)) != 0 ? kTrue : kFalse;
    int32_t slot = 0;
    if (FindLayoutItemAtPoint(p, &slot) == kFalse) {
        SaveViewBackground(ViewWindowDC());
        g.GestureState = S::SelectPressedOnEmpty;
        SetInfoLine("");
        return;
    }
    ShowClickedOnPinMessage(slot);
    if (g.AddToSelection != kFalse) {
        ClearUndoList();
        ToggleEntrySelection(slot);
        CallRepaintDirtyRect();
        g.GestureState = S::Idle;
    } else if (EntryAt(slot).Selected != kFalse) {
        PressOnSelected(slot, p, buttons, shift, point);
    } else {
        PressOnUnselected(slot, p, buttons, shift, point);
    }
}

// A middle-button move pans and then goes on to the left-button handling.
void SelectMouseMovingHandler(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    if ((buttons & MouseButton::Middle) != 0) PanMouseMovingHandler(buttons, shift, point);
    if (RightHeldMove(S::SelectRightHeld, buttons, shift, point) || (buttons & MouseButton::Left) == 0) return;
    switch (g.GestureState) {
        case S::SelectPressedOnItem:
            if (!PassedPressThreshold(point)) return;
            // SingleItemDrag and SelectionRect are taken once, when the move starts; every later
            // frame and the release measure from them.
            g.SingleItemDrag = IsSingleItemSelected();
            GetSelectionScreenRect(&g.SelectionRect);
            g.DragOutline = CanvasToWindowRect(g.SelectionRect);
            g.GestureState = S::SelectMoving;
            g.NextAutoScrollTime = NowSeconds();
            DrawMoveGhost(buttons, shift, point);
            return;
        case S::SelectMoving:
            DrawMoveGhost(buttons, shift, point);
            return;
        case S::SelectPressedOnEmpty:
        case L::PinNamePressed:
        case L::PinNumberPressed:
        case L::GroupLabelPressed:
        case L::PartIDPressed:
            // Once past the threshold the state becomes the dragging one, and the call below draws
            // its first frame at once.
            if (!StartDragPastThreshold(DraggingStateAfter(g.GestureState), point)) return;
            SelectMouseMovingHandler(buttons, shift, point);
            return;
        case S::SelectRubberBand:
            DragDottedBand(buttons, shift, point);
            return;
        case S::SelectRectSide:
            DrawStretchedRect(buttons, shift, point);
            return;
        case S::SelectLineEnd:
            DrawStretchedLine(buttons, shift, point);
            return;
        case L::PinNameDragging:
        case L::PinNumberDragging:
        case L::GroupLabelDragging:
        case L::PartIDDragging:
            DrawLabelGhost(buttons, shift, point);
            return;
        default:
            return;
    }
}

// A middle-button release also ends panning. A release while Idle turns off the autoscroll timer.
void SelectMouseUpHandler(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    if ((buttons & MouseButton::Middle) != 0) PanMouseUpHandler(buttons, shift, point);
    if (g.GestureState == S::Idle) {
        SetAutoScrollTimerEnabled(kFalse);
        return;
    }
    if (g.GestureState == S::SelectRightHeld) {
        // The right-held state ends only when the released buttons include the right one.
        if ((buttons & MouseButton::Right) != 0) EndGestureState();
        return;
    }
    if ((buttons & MouseButton::Left) == 0) return;
    switch (g.GestureState) {
        // A press with no drag past the threshold ends with no change to the document.
        case S::SelectPressedOnItem:
        case L::PinNamePressed:
        case L::PinNumberPressed:
        case L::GroupLabelPressed:
        case L::PartIDPressed:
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
        case L::PinNameDragging:
        case L::PinNumberDragging:
        case L::GroupLabelDragging:
        case L::PartIDDragging:
            ReleaseLabel(point);
            return;
        default:
            return;
    }
}

void SelectDblClickHandler(Point point) {
    int32_t slot = 0;
    if (FindLayoutItemAtPoint(CanvasPointOf(point), &slot) == kFalse) return;
    const SchematicEntry& row = EntryAt(slot);
    // A member of a group is edited through its topmost parent. The climb takes at most
    // LayoutHighestUsed steps, so it ends even if the Parent links loop.
    if (row.Parent != 0) {
        // A member opens the dialog of the component, symbol or overlay it belongs to.
        int32_t top = slot;
        for (int32_t steps = LayoutHighestUsed(); EntryAt(top).Parent != 0 && steps > 0; --steps)
            top = EntryAt(top).Parent;
        const SchematicEntry& group = EntryAt(top);
        if (group.Kind != SchematicItemKind::Group) return;
        const int16_t kind = GroupRecordAt(group.RecordIndex).Kind;
        if (kind == SchematicGroupKind::Component || kind == SchematicGroupKind::Symbol ||
            kind == SchematicGroupKind::Overlay)
            EditGroupProperties(top);
        return;
    }
    // A top-level item opens its dialog only while it is selected.
    if (row.Selected == kFalse) return;
    switch (row.Kind) {
        case SchematicItemKind::Group: EditGroupProperties(slot); return;
        case SchematicItemKind::Pin: EditPinProperties(slot); return;
        case SchematicItemKind::Text: EditTextProperties(slot); return;
        case SchematicItemKind::Rectangle: EditRectProperties(slot); return;
        case SchematicItemKind::Line: EditLineProperties(slot); return;
        case SchematicItemKind::Arc: EditArcProperties(slot); return;
        default: return;  // page edges, corners and wires have no dialog
    }
}

void SelectKeyPressHandler(int16_t keyCode) {
    const int16_t state = Gesture().GestureState;
    if (state == S::Idle) {
        // While idle, arrow nudges come first, and any other key goes to the view shortcuts.
        if (!NudgeKey(keyCode)) CallViewWndShortcutKeyHandler(keyCode);
    } else if (state == S::SelectRightHeld) {
        ZoomShortcutKeyHandler(keyCode);
    } else if (IsSelectDrag(state)) {
        if (keyCode == KeyCode::Esc)
            CancelDrag();
        else
            DragShortcutKeyHandler(keyCode);
    }
}

void SelectScrollWheelHandler(int16_t notches) {
    const int16_t state = Gesture().GestureState;
    if (state == S::Idle || state == S::SelectRightHeld)
        ZoomWithWheel(notches);
    else if (IsSelectDrag(state))
        ZoomWithWheelWhileDragging(notches);
}

void NudgeSelection(int32_t dx, int32_t dy) {
    // Unlike a mouse move, the nudge repaints only the dirty rect, with no grown repaint.
    if (IsAnythingSelected() == kFalse) return;
    ClearUndoList();
    MoveSelectedItems(dx, dy, kFalse);
    CallRepaintDirtyRect();
}

}  // namespace wiremill
