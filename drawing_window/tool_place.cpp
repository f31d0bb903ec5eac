/*
 * Two placement tools built on the shared gesture state. For single items (board edge point, pad,
 * corner, text, rectangle, arc) a left press makes a temporary record, saves the view background
 * and enters PlaceDragging; each move relocates the record and draws it over the saved background;
 * the left release deletes the record and adds a copy at the release point to the layout, then
 * frees the background. Esc deletes the temporary record and cancels, while "r" and "l" turn it or
 * switch its copper layer. Components follow the same press, move and release path over the temp
 * component list, whose items are copied to the layout and merged with items they touch. A right
 * press enters PlaceRightHeld instead, where only zoom keys act.
 */
#include "drawing_window/tool_place.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "components/component_files.h"
#include "components/pad_library.h"
#include "components/temp_component.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/grid.h"
#include "drawing_window/repaint.h"
#include "drawing_window/tool_common.h"
#include "drawing_window/tool_services.h"
#include "drawing_window/view.h"
#include "drawing_window/view_drag.h"
#include "drawing_window/view_events.h"
#include "drawing_window/view_window.h"
#include "layout_document/delete_operations.h"
#include "layout_document/edit_operations.h"
#include "layout_document/file_errors.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_table.h"
#include "layout_document/move_selection.h"
#include "layout_document/node_merging.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"
#include "platform/app_identity.h"
#include "platform/message_box.h"
#include "platform/timers.h"

namespace {

// Compared with a strict "greater than": a 6 by 6 rectangle is kept, a 5 by 100 one is dropped at
// the release.
constexpr int32_t kSmallestRectSide = 5;  // mils a rectangle must exceed on both axes

void ShowPlainBox(const std::string& text) {
    platform::MessageBox(text, platform::ProgramName(), platform::Buttons::Ok, platform::Icon::None);
}
// Rotations cycle 1, 2, 3, 4, 1; any value out of that range restarts at 1, e.g. 4 gives 1 and 0
// gives 1.
int16_t NextRotation(int16_t r) {
    return r >= 1 && r < 4 ? static_cast<int16_t>(r + 1) : 1;
}

void ShowWarningBox(const std::string& text) {
    platform::MessageBox(text, platform::ProgramName(), platform::Buttons::Ok, platform::Icon::Warning);
}

// Corners and board edge points follow the raw mils point; every other kind snaps to the grid.
bool FollowsGrid(int16_t kind) {
    return kind != ItemKind::Corner && kind != ItemKind::BoardEdge;
}

// The release and move point of the item: snapped for pads, texts, rectangles and arcs.
Point ItemPointOf(int16_t kind, Point window) {
    return FollowsGrid(kind) ? SnappedPointOf(window) : MilsPointOf(window);
}

// The temporary item of the press, or 0 after a refusal (already told).
int32_t MakeTemporaryItem(int16_t kind, Point q, Rect* screen) {
    const ViewInteractionState& g = Gesture();
    Rect item;
    switch (kind) {
        case ItemKind::BoardEdge: {
            BoardEdgeRecord e;
            e.Kind = 1;
            e.X = q.x;
            e.Y = q.y;
            // The board edge gets kind 1 at the press point; its record index is returned, 0 being
            // kept for a refusal.
            const int32_t r = AddBoardEdge(e);
            GetBoardEdgeScreenRect(r, &item, screen);
            return r;
        }
        case ItemKind::Pad: {
            const int32_t choice = CallGetSelectedPadChoice();
            const PadLibraryEntry& lib = PadLibraryEntryAt(choice);
            // Choice 0 or a free library slot refuses the press with a message.
            if (choice == 0 || lib.SlotType == PadSlot::Free) {
                ShowPlainBox("Before placing a pad, a pad type must be selected\r\nfrom the listbox on the top toolbar.");
                return 0;
            }
            PadRecord p;
            p.X = q.x;
            p.Y = q.y;
            p.Shape = lib.Shape;
            p.Size1 = lib.Size1;
            p.Size2 = lib.Size2;
            p.Hole = lib.Drill;
            p.Layer = lib.Layer;
            // Only rectangular SMT pads take the toolbar rotation; all others get orientation 1.
            p.Orientation = lib.Shape == PadShape::SmtRect ? CallGetToolbarRotation() : 1;
            const int32_t r = AddPad(p);
            GetPadScreenRect(r, &item, screen);
            return r;
        }
        case ItemKind::Corner: {
            const int16_t layer = CallGetToolbarLayer();
            // Corners and texts take the toolbar layer, rectangles and arcs GetDrawingLayer; no
            // layer chosen refuses the press.
            if (layer == Layer::NoneChosen) {
                ShowChooseLayerMessage();
                return 0;
            }
            CornerRecord c;
            c.X = q.x;
            c.Y = q.y;
            c.Layer = layer;
            const int32_t r = AddCorner(c);
            GetCornerScreenRect(r, &item, screen);
            return r;
        }
        case ItemKind::Text: {
            TextRecord t;
            CallGetToolbarTextChoices(&t.Text, &t.Height, &t.Style);
            // An empty text is refused before the layer is checked.
            if (t.Text.empty()) {
                ShowWarningBox("Before clicking on the board, enter the text to place into the toolbar.");
                return 0;
            }
            t.Layer = CallGetToolbarLayer();
            if (t.Layer == Layer::NoneChosen) {
                ShowChooseLayerMessage();
                return 0;
            }
            t.Orientation = CallGetToolbarRotation();
            t.X = q.x;
            t.Y = q.y;
            const int32_t r = AddText(t);
            GetTextScreenRect(r, &item, screen);
            return r;
        }
        case ItemKind::Rectangle: {
            const int16_t layer = GetDrawingLayer();
            if (layer == Layer::NoneChosen) {
                ShowChooseLayerMessage();
                return 0;
            }
            RectRecord rect;
            rect.Kind = 1;
            rect.Layer = layer;
            // The rectangle starts as a single point at the snapped press point; the drag widens
            // it from there.
            rect.X1 = rect.X2 = g.PlacePoint.x;
            rect.Y1 = rect.Y2 = g.PlacePoint.y;
            const int32_t r = AddRect(rect);
            GetRectScreenRect(r, &item, screen);
            return r;
        }
        case ItemKind::Arc: {
            const int16_t layer = GetDrawingLayer();
            if (layer == Layer::NoneChosen) {
                ShowChooseLayerMessage();
                return 0;
            }
            ArcRecord a;
            CallGetToolbarArcChoices(&a.Type, &a.Radius, &a.Width);
            a.X = q.x;
            a.Y = q.y;
            a.Layer = layer;
            a.Orientation = CallGetToolbarRotation();
            const int32_t r = AddArc(a);
            GetArcScreenRect(r, &item, screen);
            return r;
        }
        default:
            // An unknown kind reports an internal error and returns 0, so the press is refused.
            platform::ShowInternalError("Invalid case in PlaceItemMouseDownHandler()");
            return 0;
    }
}

// Deletes only the temporary record (the Esc path); unknown kinds do nothing.
void FreeTemporaryItem(int16_t kind, int32_t record) {
    switch (kind) {
        case ItemKind::BoardEdge:
            DeleteBoardEdgeRecord(record);
            break;
        case ItemKind::Pad:
            DeletePadRecord(record);
            break;
        case ItemKind::Corner:
            DeleteCornerRecord(record);
            break;
        case ItemKind::Text:
            DeleteTextRecord(record);
            break;
        case ItemKind::Rectangle:
            DeleteRectRecord(record);
            break;
        case ItemKind::Arc:
            DeleteArcRecord(record);
            break;
        default:
            break;
    }
}

// Moves the temporary item to q; returns its repaint rectangle (canvas pixels).
Rect MoveTemporaryItem(int16_t kind, int32_t record, Point q) {
    Rect item, screen;
    // The rectangle keeps the press point fixed; min and max hold X1 <= X2 and Y1 <= Y2 whichever
    // way it is dragged, e.g. fixed (100, 100) and q (40, 160) give X1 40, Y1 100, X2 100, Y2 160.
    const Point fixed = Gesture().PlacePoint;
    switch (kind) {
        case ItemKind::BoardEdge:
            BoardEdgeRecordAt(record).X = q.x;
            BoardEdgeRecordAt(record).Y = q.y;
            GetBoardEdgeScreenRect(record, &item, &screen);
            break;
        case ItemKind::Pad:
            PadRecordAt(record).X = q.x;
            PadRecordAt(record).Y = q.y;
            GetPadScreenRect(record, &item, &screen);
            break;
        case ItemKind::Corner:
            CornerRecordAt(record).X = q.x;
            CornerRecordAt(record).Y = q.y;
            GetCornerScreenRect(record, &item, &screen);
            break;
        case ItemKind::Text:
            TextRecordAt(record).X = q.x;
            TextRecordAt(record).Y = q.y;
            GetTextScreenRect(record, &item, &screen);
            break;
        case ItemKind::Rectangle: {
            RectRecord& r = RectRecordAt(record);
            r.X1 = std::min(q.x, fixed.x);
            r.Y1 = std::min(q.y, fixed.y);
            r.X2 = std::max(q.x, fixed.x);
            r.Y2 = std::max(q.y, fixed.y);
            GetRectScreenRect(record, &item, &screen);
            break;
        }
        case ItemKind::Arc:
            ArcRecordAt(record).X = q.x;
            ArcRecordAt(record).Y = q.y;
            GetArcScreenRect(record, &item, &screen);
            break;
        default:
            platform::ShowInternalError("Invalid case in PlaceItemMouseMovingHandler()");
            break;
    }
    // Only the screen rectangle is returned; it is in canvas pixels.
    return screen;
}

// Board edges, corners and pads get PrepareDCForPads first; texts, rectangles and arcs draw
// directly.
void DrawTemporaryItem(gdi::HDC dc, int16_t kind, int32_t record) {
    switch (kind) {
        case ItemKind::BoardEdge:
            PrepareDCForPads(dc);
            DrawBoardEdge(dc, record, kFalse, kFalse);
            break;
        case ItemKind::Corner:
            PrepareDCForPads(dc);
            DrawCorner(dc, record, kFalse);
            break;
        case ItemKind::Pad:
            PrepareDCForPads(dc);
            DrawPad(dc, record, kFalse, kTrue);
            break;
        case ItemKind::Text:
            DrawTextItem(dc, record, kFalse, kTrue);
            break;
        case ItemKind::Rectangle:
            DrawRect(dc, record, kFalse, kTrue, 0);
            break;
        case ItemKind::Arc:
            DrawArcItem(dc, record, kFalse, kTrue);
            break;
        default:
            break;
    }
}

// The release: adds a copy of the temporary item at q.
void AddPlacedItem(int16_t kind, int32_t record, Point q) {
    switch (kind) {
        case ItemKind::BoardEdge: {
            // Each case copies the temporary record, deletes it, sets the release point on the
            // copy and adds the copy to the layout.
            BoardEdgeRecord e = BoardEdgeRecordAt(record);
            DeleteBoardEdgeRecord(record);
            e.X = q.x;
            e.Y = q.y;
            const int32_t entry = AddBoardEdgeToLayout(e);
            InsertBoardEdgeIntoOutline(entry);
            // After insertion into the outline, a board edge whose record has Next 0 is deleted
            // again; otherwise it is selected with its group and the Select tool takes over.
            if (BoardEdgeRecordAt(LayoutEntryAt(entry).RecordIndex).Next == 0) {
                DeleteBoardEdgeEntry(entry);
            } else {
                SelectEntryWithGroup(entry);
                CallSideToolbarHandler(ToolType::Select);
            }
            break;
        }
        case ItemKind::Pad: {
            PadRecord p = PadRecordAt(record);
            DeletePadRecord(record);
            p.X = q.x;
            p.Y = q.y;
            // A placed pad is connected to the item under it.
            ConnectNodeToItemUnderIt(AddPadToLayout(p));
            break;
        }
        case ItemKind::Corner: {
            CornerRecord c = CornerRecordAt(record);
            DeleteCornerRecord(record);
            c.X = q.x;
            c.Y = q.y;
            const int32_t entry = AddCornerToLayout(c);
            ConnectNodeToItemUnderIt(entry);
            // Each step runs only while the entry is still a corner; a remaining corner is then
            // selected with its group and the Select tool takes over.
            if (LayoutEntryAt(entry).Kind == ItemKind::Corner) DeleteCornerIfUnused(entry);
            if (LayoutEntryAt(entry).Kind == ItemKind::Corner) {
                SelectEntryWithGroup(entry);
                CallSideToolbarHandler(ToolType::Select);
            }
            break;
        }
        case ItemKind::Text: {
            TextRecord t = TextRecordAt(record);
            DeleteTextRecord(record);
            t.X = q.x;
            t.Y = q.y;
            AddTextToLayout(t);
            break;
        }
        case ItemKind::Rectangle: {
            RectRecord r = RectRecordAt(record);
            DeleteRectRecord(record);
            const Point p = Gesture().PlacePoint;
            r.X1 = std::min(q.x, p.x);
            r.Y1 = std::min(q.y, p.y);
            r.X2 = std::max(q.x, p.x);
            r.Y2 = std::max(q.y, p.y);
            // The rectangle is rebuilt from the press point and the release point and kept only if
            // both sides exceed kSmallestRectSide.
            if (r.X2 - r.X1 > kSmallestRectSide && r.Y2 - r.Y1 > kSmallestRectSide) AddRectToLayout(r);
            break;
        }
        case ItemKind::Arc: {
            ArcRecord a = ArcRecordAt(record);
            DeleteArcRecord(record);
            a.X = q.x;
            a.Y = q.y;
            AddArcToLayout(a);
            break;
        }
        default:
            break;
    }
}

// Turns or moves the item being dragged ("r" and "l").
void TurnTemporaryItem(int16_t kind, int32_t record) {
    // Only rectangular SMT pads, texts and arcs turn; for any other kind the key has no effect.
    int16_t* orientation = nullptr;
    if (kind == ItemKind::Pad && PadRecordAt(record).Shape == PadShape::SmtRect)
        orientation = &PadRecordAt(record).Orientation;
    if (kind == ItemKind::Text) orientation = &TextRecordAt(record).Orientation;
    if (kind == ItemKind::Arc) orientation = &ArcRecordAt(record).Orientation;
    if (orientation == nullptr) return;
    *orientation = NextRotation(*orientation);
    // The new rotation also goes to the toolbar, and the resent move redraws the item at the
    // pointer.
    CallSetToolbarRotation(*orientation);
    ResendLastMouseMove();
}

void ChangeTemporaryItemLayer(int16_t kind, int32_t record) {
    // The layer switch needs both copper layers shown; pads and board edges have no layer here,
    // and arcs switch only when already on a copper layer.
    if (!BothCopperLayersShown()) return;
    int16_t* layer = nullptr;
    if (kind == ItemKind::Corner) layer = &CornerRecordAt(record).Layer;
    if (kind == ItemKind::Text) layer = &TextRecordAt(record).Layer;
    if (kind == ItemKind::Rectangle) layer = &RectRecordAt(record).Layer;
    if (kind == ItemKind::Arc) {
        layer = &ArcRecordAt(record).Layer;
        if (*layer != Layer::TopCopper && *layer != Layer::BottomCopper) return;
    }
    if (layer == nullptr) return;
    *layer = OtherCopperLayer(*layer);
    CallSetToolbarLayer(*layer);
    ResendLastMouseMove();
}

}  // namespace

void PlaceItemMouseDownHandler(int16_t buttons, int16_t shift, Point point, int16_t kind) {
    ViewInteractionState& g = Gesture();
    if (!PressReachesTool(buttons, shift, point) || g.GestureState != GestureValue::Idle) return;
    if (!EnterRightHeld(buttons, GestureValue::PlaceRightHeld)) {
        if ((buttons & MouseButton::Left) == 0) return;
        ClearSelection();
        CallRepaintDirtyRect();
        // The anchor is kept in canvas pixels and the snapped press point is kept for the
        // rectangle's fixed corner.
        g.Anchor = CanvasPointOf(point);
        g.PlacePoint = SnappedPointOf(point);
        g.TempItemKind = kind;
        Rect screen;
        // Rectangles are created at the snapped point, other kinds at the raw mils point; the move
        // handler run below places them by ItemPointOf.
        const Point q = kind == ItemKind::Rectangle ? g.PlacePoint : MilsPointOf(point);
        const int32_t record = MakeTemporaryItem(kind, q, &screen);
        // A refusal keeps the gesture Idle with no background saved, so later moves and the
        // release do nothing.
        if (record == 0) {
            g.GestureState = GestureValue::Idle;
            return;
        }
        g.TempRecord = record;
        // The background is saved before the drag starts so each move can draw the item over it.
        SaveViewBackground(ViewWindowDC());
        g.DragOutline = CanvasToWindowRect(screen);
        g.GestureState = GestureValue::PlaceDragging;
        g.NextAutoScrollTime = NowSeconds();
    }
    // Runs the move handler at once so the item is drawn under the pointer at the press; it also
    // serves the right-held state.
    PlaceItemMouseMovingHandler(buttons, shift, point, kind);
}

void PlaceItemMouseMovingHandler(int16_t buttons, int16_t shift, Point point, int16_t kind) {
    ViewInteractionState& g = Gesture();
    if (buttons & MouseButton::Middle) PanMouseMovingHandler(buttons, shift, point);
    if (RightHeldMove(GestureValue::PlaceRightHeld, buttons, shift, point)) return;
    if (g.GestureState != GestureValue::PlaceDragging || (buttons & MouseButton::Left) == 0) return;
    AutoScrollView(ViewWindowDC(), buttons, shift, point, kTrue);
    const int16_t itemKind = g.TempItemKind;
    const int32_t record = g.TempRecord;
    // MoveTemporaryItem returns canvas pixels, converted here to window pixels for drawing.
    const Rect outline = CanvasToWindowRect(MoveTemporaryItem(itemKind, record, ItemPointOf(itemKind, point)));
    DrawOutlineOverBackground(ViewWindowDC(), outline, 0,
                              [&](gdi::HDC dc) { DrawTemporaryItem(dc, itemKind, record); });
}

void PlaceItemMouseUpHandler(int16_t buttons, int16_t shift, Point point, int16_t kind) {
    ViewInteractionState& g = Gesture();
    if (buttons & MouseButton::Middle) PanMouseUpHandler(buttons, shift, point);
    if (g.GestureState == GestureValue::Idle) {
        SetAutoScrollTimerEnabled(kFalse);
    } else if (g.GestureState == GestureValue::PlaceRightHeld && (buttons & MouseButton::Right)) {
        EndGestureState();
    } else if (g.GestureState == GestureValue::PlaceDragging && (buttons & MouseButton::Left)) {
        const Point q = ItemPointOf(g.TempItemKind, point);
        // The undo list is cleared before the item is added.
        ClearUndoList();
        AddPlacedItem(g.TempItemKind, g.TempRecord, q);
        // AddPlacedItem has already deleted the temporary record, so its index is dropped.
        g.TempRecord = 0;
        InvalidateDragOutline();
        CallRepaintDirtyRect();
        FreeViewBackground();
        EndGestureState();
    }
}

void PlaceItemKeyPressHandler(int16_t keyCode, int16_t kind) {
    ViewInteractionState& g = Gesture();
    // Letters are compared in lower case; Esc is compared with the raw key code.
    const int16_t key = LowerCaseKeyCode(keyCode);
    if (g.GestureState == GestureValue::Idle) {
        // When idle, "r" turns the toolbar rotation for texts and arcs, and "l" switches the
        // toolbar layer for corners, texts, rectangles and arcs; other keys go to the view
        // window's shortcuts.
        if (key == 'r' && (kind == ItemKind::Text || kind == ItemKind::Arc)) {
            CallSetToolbarRotation(NextRotation(CallGetToolbarRotation()));
        } else if (key == 'l' && BothCopperLayersShown() &&
                   (kind == ItemKind::Corner || kind == ItemKind::Text || kind == ItemKind::Rectangle ||
                    kind == ItemKind::Arc)) {
            CallSetToolbarLayer(OtherCopperLayer(CallGetToolbarLayer()));
        } else {
            ViewWndShortcutKeyHandler(keyCode);
        }
    } else if (g.GestureState == GestureValue::PlaceDragging) {
        if (key == 'r') {
            TurnTemporaryItem(g.TempItemKind, g.TempRecord);
        } else if (key == 'l') {
            ChangeTemporaryItemLayer(g.TempItemKind, g.TempRecord);
        } else if (keyCode == KeyCode::Esc) {
            // The temporary record is deleted before CancelDrag ends the drag.
            FreeTemporaryItem(g.TempItemKind, g.TempRecord);
            g.TempRecord = 0;
            CancelDrag();
        } else {
            DragShortcutKeyHandler(keyCode);
        }
    } else if (g.GestureState == GestureValue::PlaceRightHeld) {
        // While the right button is held only zoom keys act.
        ZoomShortcutKeyHandler(keyCode);
    }
}

void PlaceItemScrollWheelHandler(int16_t notches) {
    // Both tools share this handler; RunScrollWheel is told whether a placement drag runs.
    RunScrollWheel(notches, Gesture().GestureState == GestureValue::PlaceDragging);
}

// The shared press of component placement; noun only fills the message text.
void PressToPlaceComponent(int16_t buttons, int16_t shift, Point point, const std::string& noun) {
    ViewInteractionState& g = Gesture();
    if (!PressReachesTool(buttons, shift, point) || g.GestureState != GestureValue::Idle) return;
    if (!EnterRightHeld(buttons, GestureValue::PlaceRightHeld)) {
        if ((buttons & MouseButton::Left) == 0) return;
        ClearSelection();
        CallRepaintDirtyRect();
        const Point q = SnappedPointOf(point);
        const std::string path = CallGetChosenComponentFile();
        // No file chosen: a message, and the gesture stays Idle with no background saved.
        if (path.empty()) {
            ShowPlainBox("Before placing a " + noun + ", a name must be selected\r\nfrom the listbox on the top toolbar.");
            return;
        }
        // A read error is shown with its message and the press ends without a drag.
        const int16_t code = CallReadComponentFileIntoTempList(path);
        if (code != FileError::Ok) {
            ShowPlainBox(GetFileErrorMessage(code, path));
            return;
        }
        // The toolbar orientation is applied before the move, so the screen rectangle covers the
        // turned component.
        CallRotateTempComponent(CallGetToolbarComponentOrientation());
        Rect screen;
        CallMoveTempComponentTo(q, &screen);
        SaveViewBackground(ViewWindowDC());
        g.DragOutline = CanvasToWindowRect(screen);
        g.GestureState = GestureValue::PlaceDragging;
        g.NextAutoScrollTime = NowSeconds();
    }
    // Runs the move handler at once so the component is drawn under the pointer at the press.
    PlaceComponentMouseMovingHandler(buttons, shift, point, 0);
}

void PlaceComponentMouseDownHandler(int16_t buttons, int16_t shift, Point point, int16_t) {
    PressToPlaceComponent(buttons, shift, point, "component");
}

void PlaceComponentMouseMovingHandler(int16_t buttons, int16_t shift, Point point, int16_t) {
    ViewInteractionState& g = Gesture();
    if (buttons & MouseButton::Middle) PanMouseMovingHandler(buttons, shift, point);
    if (RightHeldMove(GestureValue::PlaceRightHeld, buttons, shift, point)) return;
    if (g.GestureState != GestureValue::PlaceDragging || (buttons & MouseButton::Left) == 0) return;
    AutoScrollView(ViewWindowDC(), buttons, shift, point, kTrue);
    Rect screen;
    CallMoveTempComponentTo(SnappedPointOf(point), &screen);
    const Rect outline = CanvasToWindowRect(screen);
    DrawOutlineOverBackground(ViewWindowDC(), outline, 0,
                              [&](gdi::HDC dc) { CallDrawDraggedTempComponent(dc, outline); });
}

// The grid is drawn inside the outline after the component's items.
void DrawDraggedTempComponent(gdi::HDC dc, gdi::Rect outline) {
    DrawItemsInTempComponentList(dc, kFalse);
    DrawGrid(dc, outline);
}

void PlaceComponentMouseUpHandler(int16_t buttons, int16_t shift, Point point, int16_t) {
    ViewInteractionState& g = Gesture();
    if (buttons & MouseButton::Middle) PanMouseUpHandler(buttons, shift, point);
    if (g.GestureState == GestureValue::Idle) {
        SetAutoScrollTimerEnabled(kFalse);
    } else if (g.GestureState == GestureValue::PlaceDragging && (buttons & MouseButton::Left)) {
        // Both programs release here: the temp list is the running program's.
        Rect screen;
        // A final move to the snapped release point comes before the copy, so the layout gets the
        // release position.
        CallMoveTempComponentTo(SnappedPointOf(point), &screen);
        ClearUndoList();
        CallCopyComponentListToLayout();
        // noQuestion is passed by pointer, set to kTrue, to the merge with touching items.
        int16_t noQuestion = kTrue;
        CallMergeSelectionWithTouchingItems(&noQuestion);
        CallClearSelection();
        // The temp list is cleared only after its items are copied, merged and deselected.
        ClearTempComponentList();
        InvalidateDragOutline();
        CallRepaintDirtyRect();
        FreeViewBackground();
        EndGestureState();
    } else if (g.GestureState == GestureValue::PlaceRightHeld && (buttons & MouseButton::Right)) {
        EndGestureState();
    }
}

void PlaceComponentKeyPressHandler(int16_t keyCode, int16_t) {
    ViewInteractionState& g = Gesture();
    const int16_t key = LowerCaseKeyCode(keyCode);
    if (g.GestureState == GestureValue::Idle) {
        if (key == 'r')
            CallSetToolbarRotation(NextRotation(CallGetToolbarRotation()));
        else
            ViewWndShortcutKeyHandler(keyCode);
    } else if (g.GestureState == GestureValue::PlaceDragging) {
        // During a drag "r" turns the toolbar rotation and the temp component by 90 degrees, then
        // resends the last move to redraw it; Esc clears the list and cancels; other keys go to
        // drag shortcuts.
        if (key == 'r') {
            CallSetToolbarRotation(NextRotation(CallGetToolbarRotation()));
            Rect screen;
            RotateTempComponent90(&screen);
            ResendLastMouseMove();
        } else if (keyCode == KeyCode::Esc) {
            ClearTempComponentList();
            CancelDrag();
        } else {
            DragShortcutKeyHandler(keyCode);
        }
    } else if (g.GestureState == GestureValue::PlaceRightHeld) {
        ZoomShortcutKeyHandler(keyCode);
    }
}

// Both families use the same wheel handler; only the item family receives the kind as the fourth
// argument.
void InstallPlaceToolHandlers() {
    ToolEventHandlers item;
    item.MouseDown = PlaceItemMouseDownHandler;
    item.MouseMoving = PlaceItemMouseMovingHandler;
    item.MouseUp = PlaceItemMouseUpHandler;
    item.KeyPress = PlaceItemKeyPressHandler;
    item.ScrollWheel = PlaceItemScrollWheelHandler;
    InstallToolHandlers(ToolFamily::PlaceItem, item);
    ToolEventHandlers component;
    component.MouseDown = PlaceComponentMouseDownHandler;
    component.MouseMoving = PlaceComponentMouseMovingHandler;
    component.MouseUp = PlaceComponentMouseUpHandler;
    component.KeyPress = PlaceComponentKeyPressHandler;
    component.ScrollWheel = PlaceItemScrollWheelHandler;
    InstallToolHandlers(ToolFamily::PlaceComponent, component);
}
