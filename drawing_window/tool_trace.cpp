// The trace tool on a copper layer and the disconnect tool: a run of straight segments clicked point by
// point, each committed with two corners of its own, joined to the board when the run ends.
#include "drawing_window/tool_trace.h"

#include <algorithm>
#include <cstdlib>

#include "drawing_window/editor_state.h"
#include "drawing_window/status_bar.h"
#include "drawing_window/tool_common.h"
#include "drawing_window/tool_services.h"
#include "drawing_window/view_drag.h"
#include "drawing_window/view_events.h"
#include "drawing_window/view_window.h"
#include "layout_document/board_settings.h"
#include "layout_document/delete_operations.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/edit_operations.h"
#include "layout_document/hit_testing.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_table.h"
#include "layout_document/node_merging.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"

namespace {

// The states this tool uses: routing while a run is open, and the right-button hold run by
// EnterRightHeld and RightHeldMove.
constexpr int16_t kRouting = GestureValue::TraceRouting;
constexpr int16_t kRightHeld = GestureValue::TraceRightHeld;

// The run's slot at index TracePointCount. After StartRun sets the count to 1, slot 1 holds the
// first point. Slot k holds the start of segment k and, once committed, that segment's entries, so
// segments are slots 1 to count-1.
TracePoint& CurrentElement() {
    ViewInteractionState& g = Gesture();
    return g.TracePoints[static_cast<size_t>(g.TracePointCount)];
}

// A TempRecord of 0 means no rubber. A positive value whose slot has been freed counts as none
// too.
bool IsRubberInUse() {
    const int32_t r = Gesture().TempRecord;
    return r > 0 && IsTraceRecordInUse(r);
}

// A rubber trace record with the tool bar's width and layer; no layout entry.
int32_t NewRubberTrace() {
    const ViewInteractionState& g = Gesture();
    TraceRecord rubber;
    rubber.WidthRow = CallGetSelectedTraceType();
    // A row of 0 would mark the record's slot free.
    if (!IsTraceWidthRow(rubber.WidthRow)) rubber.WidthRow = 1;
    rubber.Layer = CallGetToolbarLayer();
    rubber.PlaneClearance =
        g.DisconnectMode != kFalse ? TraceRecordAt(g.DisconnectedRecord).PlaneClearance : int16_t{-1};
    // Only a record is stored, with no corners and no layout entry. TraceMouseMovingHandler draws
    // it and FreeRubberTrace removes it.
    return AddTrace(rubber);
}

void FreeRubberTrace() {
    if (IsRubberInUse()) DeleteTraceRecord(Gesture().TempRecord);
    // Reset even when the slot was already gone, so IsRubberInUse reads false from here on.
    Gesture().TempRecord = 0;
}

// The saved copy of a disconnected trace goes with the run; its ends stay known to the finish.
void FreeDisconnectedRecord() {
    ViewInteractionState& g = Gesture();
    if (g.DisconnectedRecord > 0 && IsTraceRecordInUse(g.DisconnectedRecord)) DeleteTraceRecord(g.DisconnectedRecord);
    g.DisconnectedRecord = 0;
}

// Picks the nearer end of a taken trace. For example, a=(0,0) and b=(3,-4) give 7.
int32_t ManhattanDistance(Point a, Point b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

// Opens a run at the snapped click. It clears the selection and undo list and, in disconnect mode,
// lifts the trace under Anchor. It then starts the rubber from the first point and enters routing.
void StartRun(int16_t buttons, int16_t shift, Point point, int16_t disconnect) {
    ViewInteractionState& g = Gesture();
    Point q = SnappedPointOf(point);
    ClearSelection();
    ClearUndoList();
    g.DisconnectMode = disconnect != kFalse ? kTrue : kFalse;
    if (g.DisconnectMode != kFalse) {
        int32_t entry = 0;
        // Anchor was set by TraceMouseDownHandler before this call. Only the displayed layer span
        // is searched, and when no trace is found the gesture stays idle.
        if (FindTraceAtPoint(g.Anchor, LayerDisplay().Top, LayerDisplay().Bottom, &entry) == kFalse) {
            g.GestureState = GestureValue::Idle;
            return;
        }
        // Copied by value before DeleteTrace removes it, then kept as a free-standing record so
        // Esc, or a run with no segment, can put it back. Its End1 and End2 are kept for the
        // corner cleanup in FinishTraceDrawing.
        const TraceRecord taken = TraceRecordAt(LayoutEntryAt(entry).RecordIndex);
        g.DisconnectedRecord = AddTrace(taken);
        g.DisconnectedEnd1 = taken.End1;
        g.DisconnectedEnd2 = taken.End2;
        DeleteTrace(entry);
        // The run takes the taken trace's layer and width. The tool bar's current width row is
        // saved so EndTraceDrawing can restore it along with the disconnect tool.
        CallSideToolbarHandler(ToolType::Trace);
        CallSetToolbarLayer(taken.Layer);
        g.SavedTraceType = CallGetSelectedTraceType();
        CallSelectTraceTypeInList(taken.WidthRow);
        const Point p1 = GetItemAPos(taken.End1);
        const Point p2 = GetItemAPos(taken.End2);
        int32_t net = 0;
        // The run restarts from the end farther from the click. For example, p1=(0,0), p2=(100,0)
        // and q=(10,0) give 10 <= 90, so q becomes p2. A tie also starts at p2.
        if (ManhattanDistance(p1, q) <= ManhattanDistance(p2, q)) {
            q = p2;
            ShowDisconnectingFromPinMessage(taken.End1, &net);
        } else {
            q = p1;
            ShowDisconnectingFromPinMessage(taken.End2, &net);
        }
    }
    // One point and no segment yet; SetTracePoint writes slot 1.
    g.TracePointCount = 1;
    SetTracePoint(q);
    g.TempRecord = NewRubberTrace();
    if (g.DisconnectMode == kFalse) {
        int32_t pad = 0;
        // Outside disconnect mode, a pad near the first point on the rubber's layer selects its
        // net; otherwise the info line clears.
        if (FindNearestPad(q, TraceRecordAt(g.TempRecord).Layer, &pad) != kFalse)
            CallUpdateSelectedNet(pad);
        else
            SetInfoLine("");
    }
    // The repaint comes before SaveViewBackground, so the saved background no longer shows the
    // lifted trace or the old selection. The rubber is drawn over that background.
    CallRepaintDirtyRect();
    SaveViewBackground(ViewWindowDC());
    g.DragOutline = {};
    g.NextAutoScrollTime = NowSeconds();
    g.GestureState = kRouting;
    // Draws the rubber at once rather than waiting for the first move.
    TraceMouseMovingHandler(buttons, shift, point);
}

void CommitSegment(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    const Point q = SnappedPointOf(point);
    const Point from = GetTracePoint();
    // A step that is too short, a lost rubber, or a full run (AddTraceSegment returning false)
    // leaves the run as it was.
    if (!IsRunStepLongEnough(from, q) || !IsRubberInUse()) return;
    const TraceRecord rubber = TraceRecordAt(g.TempRecord);
    if (!AddTraceSegment(from, q, rubber.WidthRow, rubber.Layer, rubber.PlaneClearance)) return;
    // The rubber is freed and a new one made. The new one reads the tool bar's width and layer
    // afresh.
    FreeRubberTrace();
    int32_t pad = 0;
    if (FindNearestPad(q, rubber.Layer, &pad) != kFalse) {
        int32_t net = 0;
        ShowConnectingToPinMessage(pad, &net);
    } else {
        SetInfoLine("");
    }
    InvalidateDragOutline();
    CallRepaintDirtyRect();
    // The saved background now includes the committed segment, so later rubber drawing restores
    // onto it.
    ResaveViewBackground(ViewWindowDC());
    // Written into the new slot that AddTraceSegment just opened. The snapped end becomes the next
    // segment's start.
    SetTracePoint(q);
    g.TempRecord = NewRubberTrace();
    g.DragOutline = {};
    TraceMouseMovingHandler(buttons, shift, point);
}

// Guards ConnectDrawnTraceNodes against entries that are gone, for example because an earlier via
// merge removed them.
bool IsCorner(int32_t entry) {
    return entry > 0 && IsLayoutEntryInUse(entry) && LayoutEntryAt(entry).Kind == ItemKind::Corner;
}

const CornerRecord& CornerOf(int32_t entry) {
    return CornerRecordAt(LayoutEntryAt(entry).RecordIndex);
}

// The corner where two segments on different copper layers meet becomes a via of the board's
// default size; the other segment's corner merges into it.
void PutViaAt(int32_t endCorner, int32_t startCorner) {
    ReplaceCornerWithVia(endCorner);
    int16_t ask = kFalse;
    MergeItems(startCorner, endCorner, &ask);
    InvalidateItem(endCorner);
}

}  // namespace

void SetTracePoint(Point mils) {
    TracePoint& element = CurrentElement();
    element.X = mils.x;
    element.Y = mils.y;
}

Point GetTracePoint() {
    const TracePoint& element = CurrentElement();
    return {element.X, element.Y};
}

// Makes two new corners on the segment's layer, even where the previous segment's end already sits
// at from. ConnectDrawnTraceNodes joins them once the run ends. The entries go into the current
// slot, the one whose X/Y is from, and then the count moves to the next slot.
bool AddTraceSegment(Point from, Point to, int16_t widthRow, int16_t layer, int16_t planeClearance) {
    ViewInteractionState& g = Gesture();
    if (g.TracePointCount >= kMaxRunPoints) return false;
    CornerRecord start;
    start.X = from.x;
    start.Y = from.y;
    start.Layer = layer;
    // A copy of start, so that only X and Y differ.
    CornerRecord end = start;
    end.X = to.x;
    end.Y = to.y;
    const int32_t startEntry = AddCornerToLayout(start);
    const int32_t endEntry = AddCornerToLayout(end);
    TraceRecord trace;
    trace.WidthRow = widthRow;
    trace.Layer = layer;
    trace.PlaneClearance = planeClearance;
    trace.End1 = startEntry;
    trace.End2 = endEntry;
    const int32_t traceEntry = AddTraceToLayout(trace);
    TracePoint& element = CurrentElement();
    element.SegmentEntry = traceEntry;
    element.StartCornerEntry = startEntry;
    element.EndCornerEntry = endEntry;
    ++g.TracePointCount;
    return true;
}

// Moves the count back to the last committed slot and deletes that slot's segment and both
// corners. The slot's X/Y still holds the segment's start, so GetTracePoint returns it and the run
// resumes from there.
void UndoLastTraceSegment() {
    ViewInteractionState& g = Gesture();
    if (g.TracePointCount < 2) return;
    --g.TracePointCount;
    const TracePoint element = CurrentElement();
    // Through the roles: the schematic program's wire runs step back with its own deletions.
    CallDeleteTrace(element.SegmentEntry);
    CallDeleteCorner(element.StartCornerEntry);
    CallDeleteCorner(element.EndCornerEntry);
}

void UndoAllTraceSegments() {
    while (Gesture().TracePointCount > 1) UndoLastTraceSegment();
}

void TraceMouseDownHandler(int16_t buttons, int16_t shift, Point point, int16_t disconnect) {
    ViewInteractionState& g = Gesture();
    if (!PressReachesTool(buttons, shift, point)) return;
    if (g.GestureState == GestureValue::Idle) {
        // Set before StartRun, which reads it to find the trace to disconnect.
        g.Anchor = CanvasPointOf(point);
        // The trace tool needs a chosen tool bar layer. The disconnect tool takes its layer from
        // the trace it finds instead.
        if (disconnect == kFalse && CallGetToolbarLayer() == Layer::NoneChosen) {
            ShowChooseLayerMessage();
            return;
        }
        if (EnterRightHeld(buttons, kRightHeld)) {
            TraceMouseMovingHandler(buttons, shift, point);
            return;
        }
        if ((buttons & MouseButton::Left) == 0) return;
        StartRun(buttons, shift, point, disconnect);
        return;
    }
    if (g.GestureState != kRouting) return;
    // While routing, a right press ends the run and a left press commits a segment.
    if ((buttons & MouseButton::Right) != 0) {
        FinishTraceDrawing();
        return;
    }
    if ((buttons & MouseButton::Left) == 0) return;
    CommitSegment(buttons, shift, point);
}

void TraceMouseMovingHandler(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    // Panning does not return, so the rubber still follows the pointer.
    if ((buttons & MouseButton::Middle) != 0) PanMouseMovingHandler(buttons, shift, point);
    if (RightHeldMove(kRightHeld, buttons, shift, point)) return;
    if (g.GestureState != kRouting || !IsRubberInUse()) return;
    AutoScrollView(ViewWindowDC(), buttons, shift, point, kTrue);
    const Point q = SnappedPointOf(point);
    const Point from = GetTracePoint();
    const double zoom = View().Zoom;
    // The rubber's ends in canvas pixels, from mils times zoom rounded half to even. For example,
    // zoom 0.15 and x=1000 give 150.
    TraceRecord& rubber = TraceRecordAt(g.TempRecord);
    rubber.End1CanvasX = RoundHalfEven(zoom * from.x);
    rubber.End1CanvasY = RoundHalfEven(zoom * from.y);
    rubber.End2CanvasX = RoundHalfEven(zoom * q.x);
    rubber.End2CanvasY = RoundHalfEven(zoom * q.y);
    // The box grows by half the pixel width plus one so the trace's thickness stays inside the
    // redrawn area.
    const int32_t grow = TraceWidthAt(rubber.WidthRow).HalfPixelWidth + 1;
    const Rect box{std::min(rubber.End1CanvasX, rubber.End2CanvasX) - grow,
                   std::min(rubber.End1CanvasY, rubber.End2CanvasY) - grow,
                   std::max(rubber.End1CanvasX, rubber.End2CanvasX) + grow,
                   std::max(rubber.End1CanvasY, rubber.End2CanvasY) + grow};
    const int32_t record = g.TempRecord;
    DrawOutlineOverBackground(ViewWindowDC(), CanvasToWindowRect(box), 0, [record](gdi::HDC dc) {
        PrepareDCForTraces(dc);
        DrawTrace(dc, record, kFalse, kTrue);
    });
}

void TraceMouseUpHandler(int16_t buttons, int16_t shift, Point point) {
    RunMouseUp(buttons, shift, point, kRouting, kRightHeld);
}

void TraceKeyPressHandler(int16_t keyCode) {
    ViewInteractionState& g = Gesture();
    // Lower-cased so that 'L' and 'l' both switch the layer. The other handlers get the raw code.
    const int16_t key = LowerCaseKeyCode(keyCode);
    if (g.GestureState == GestureValue::Idle) {
        IdleKeyWithLayerSwitch(keyCode);
        return;
    }
    if (g.GestureState == kRightHeld) {
        ZoomShortcutKeyHandler(keyCode);
        return;
    }
    if (g.GestureState != kRouting) return;
    switch (key) {
        case ' ':
        case KeyCode::Enter:
            FinishTraceDrawing();
            return;
        case KeyCode::Backspace:
        case KeyCode::Delete: {
            // Reads the last segment's layer before deleting it. The tool bar and rubber then go
            // back to that layer, so stepping back over a layer change also returns to the old
            // layer.
            if (g.TracePointCount < 2) return;
            const TracePoint& last = g.TracePoints[static_cast<size_t>(g.TracePointCount - 1)];
            const int16_t layer = TraceRecordAt(LayoutEntryAt(last.SegmentEntry).RecordIndex).Layer;
            UndoLastTraceSegment();
            CallSetToolbarLayer(layer);
            if (IsRubberInUse()) TraceRecordAt(g.TempRecord).Layer = layer;
            InvalidateDragOutline();
            CallRepaintDirtyRect();
            SetInfoLine("");
            ResaveViewBackground(ViewWindowDC());
            ResendLastMouseMove();
            return;
        }
        case KeyCode::Esc:
            // Esc in disconnect mode puts the saved copy back before the segments go. This path
            // skips ConnectDrawnTraceNodes, and EndTraceDrawing frees the copy.
            if (g.DisconnectMode != kFalse) AddTraceToLayout(TraceRecordAt(g.DisconnectedRecord));
            UndoAllTraceSegments();
            InvalidateDragOutline();
            CallRepaintDirtyRect();
            EndTraceDrawing();
            return;
        case 'l':
            if (IsRubberInUse()) SwitchRunLayer(&TraceRecordAt(g.TempRecord).Layer);
            return;
        default:
            DragShortcutKeyHandler(keyCode);
            return;
    }
}

void TraceScrollWheelHandler(int16_t notches) {
    RunScrollWheel(notches, Gesture().GestureState == kRouting);
}

// Both programs' runs end here; the end of the drawing state and the joining are the program's own.
void FinishTraceDrawing() {
    const ViewInteractionState& g = Gesture();
    const bool disconnecting = g.DisconnectMode != kFalse;
    // A disconnect run with no committed segment puts the taken trace back, which cancels the
    // disconnect.
    if (g.TracePointCount == 1 && disconnecting) CallAddTraceToLayout(g.DisconnectedRecord);
    RestoreViewBackground(ViewWindowDC());
    // The drawing state ends before the joining. FreeDisconnectedRecord clears only
    // DisconnectedRecord, so DisconnectedEnd1 and DisconnectedEnd2 still hold the old corners for
    // the cleanup below.
    CallEndTraceDrawing();
    CallConnectDrawnTraceNodes();
    if (disconnecting) {
        // The taken trace's old corners are removed once nothing uses them.
        CallDeleteCornerIfUnused(g.DisconnectedEnd1);
        CallDeleteCornerIfUnused(g.DisconnectedEnd2);
    }
    CallRepaintDirtyRect();
}

void EndTraceDrawing() {
    ViewInteractionState& g = Gesture();
    if (g.DisconnectMode != kFalse) {
        // A disconnect run gives back the width row saved in StartRun and returns to the
        // disconnect tool.
        CallSelectTraceTypeInList(g.SavedTraceType);
        CallSideToolbarHandler(ToolType::Disconnect);
    }
    FreeRubberTrace();
    FreeDisconnectedRecord();
    SetAutoScrollTimerEnabled(kFalse);
    FreeViewBackground();
    CallCaptureMouse(kFalse);
    g.GestureState = GestureValue::Idle;
    SetInfoLine("");
}

void ConnectDrawnTraceNodes() {
    const ViewInteractionState& g = Gesture();
    const int32_t count = g.TracePointCount;
    if (count <= 1) return;
    // The first pass checks each pair of consecutive segments, end of k against start of k+1. With
    // count 4 the pairs are (1,2) and (2,3). Where the layers differ, for example after an 'l'
    // switch, the two corners become one via.
    for (int32_t k = 1; k <= count - 2; ++k) {
        const int32_t endCorner = g.TracePoints[static_cast<size_t>(k)].EndCornerEntry;
        const int32_t startCorner = g.TracePoints[static_cast<size_t>(k + 1)].StartCornerEntry;
        if (!IsCorner(endCorner) || !IsCorner(startCorner)) continue;
        if (CornerOf(endCorner).Layer == CornerOf(startCorner).Layer) continue;
        PutViaAt(endCorner, startCorner);
    }
    // The second pass runs over every committed segment's two corners, including any already
    // merged; IsCorner is not checked here.
    for (int32_t k = 1; k <= count - 1; ++k) {
        const TracePoint& element = g.TracePoints[static_cast<size_t>(k)];
        ConnectNodeToItemUnderIt(element.StartCornerEntry);
        ConnectNodeToItemUnderIt(element.EndCornerEntry);
    }
}
