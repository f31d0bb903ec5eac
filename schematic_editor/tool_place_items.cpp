/*
 * Places single items by press, drag and release: pins, wire corners, texts, rectangles and arcs.
 * The press clears the selection and records the snapped press point in Gesture().PlacePoint. It
 * then builds a temporary record with the bare Add... calls and saves the view background. Moves
 * reposition that record and draw it over the background, with corners following the exact pointer
 * and other kinds the grid. The release clears the undo list, copies the record into the sheet
 * through the ...ToLayout calls, deletes the temporary one, then frees the background and ends the
 * gesture. Esc deletes the temporary record; "r" turns texts and arcs.
 */
#include "schematic_editor/tool_place_items.h"

#include <algorithm>
#include <string>

#include "drawing_window/editor_state.h"
#include "drawing_window/tool_common.h"
#include "drawing_window/view_drag.h"
#include "drawing_window/view_events.h"
#include "drawing_window/view_window.h"
#include "layout_document/program_roles.h"
#include "layout_document/undo.h"
#include "platform/app_identity.h"
#include "platform/message_box.h"
#include "schematic_document/delete_operations.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/node_merging.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"
#include "schematic_editor/side_toolbar.h"
#include "schematic_editor/tool_place_component.h"

namespace wiremill {

namespace {

// Longer texts are cut to their first 250 characters.
constexpr size_t kLongestText = 250;
// With no row of the height list chosen a text takes the height the text bar starts with.
constexpr int32_t kDefaultTextHeight = 60;
constexpr int32_t kSmallestRectSide = 4;  // mils a rectangle must exceed on both axes

// Cycles 1 to 4, then back to 1; 0 or any value above 3 gives 1.
int16_t NextRotation(int16_t r) {
    return r >= 1 && r < 4 ? static_cast<int16_t>(r + 1) : 1;
}

// Corners sit exactly under the pointer; everything else follows the grid when snapping is on.
Point ItemPointOf(int16_t kind, Point window) {
    return kind == SchematicItemKind::WireCorner ? MilsPointOf(window) : SnappedPointOf(window);
}

// The temporary record of the press at q (the unsnapped press point; a rectangle starts at the
// snapped one), or 0 when the text tool has no text (already told).
int32_t MakeTemporaryItem(int16_t kind, Point q) {
    // PlacePoint is set by the press handler before this runs. Only the rectangle uses it; every
    // other kind starts at q.
    const Point snapped = Gesture().PlacePoint;
    switch (kind) {
        case SchematicItemKind::Pin: {
            // A new pin starts with orientation 1 and number 0. Number 0 makes GetPinDescription
            // return "", so the pin has no info-line text until it is numbered.
            PinRecord p;
            p.Orientation = 1;
            p.X = q.x;
            p.Y = q.y;
            p.Name = {1, 60, 150, -25, 0, 0, -1};
            p.PinNumber = 0;
            p.Number = {1, 60, 50, -75, 0, 0, -1};
            return AddPad(p);
        }
        case SchematicItemKind::WireCorner: {
            WireCornerRecord c;
            c.X = q.x;
            c.Y = q.y;
            return AddCorner(c);
        }
        case SchematicItemKind::Text: {
            SchematicTextRecord t;
            int32_t height = 0;
            int16_t weight = 1;
            // An empty text makes the press show a warning and return 0. The caller then returns
            // the gesture to Idle without saving a background.
            CallGetToolbarTextChoices(&t.Text, &height, &weight);
            if (t.Text.empty()) {
                platform::MessageBox("Before clicking on the board, enter the text to place into the toolbar.",
                                     platform::ProgramName(), platform::Buttons::Ok, platform::Icon::Warning);
                return 0;
            }
            if (t.Text.size() > kLongestText) t.Text.resize(kLongestText);
            t.Orientation = CallGetToolbarRotation();
            // A height of 0 or less, meaning no row is chosen, falls back to 60.
            t.Height = height > 0 ? height : kDefaultTextHeight;
            t.Weight = weight;
            t.X = q.x;
            t.Y = q.y;
            return AddText(t);
        }
        case SchematicItemKind::Rectangle: {
            SchematicRectRecord r;
            r.InUse = 1;
            r.Left = r.Right = snapped.x;
            r.Top = r.Bottom = snapped.y;
            return AddRect(r);
        }
        case SchematicItemKind::Arc: {
            SchematicArcRecord a;
            int32_t unusedWidth = 0;
            // The width choice is read but not kept. A type outside Circle..CornerArc is forced to
            // Circle.
            CallGetToolbarArcChoices(&a.Type, &a.Radius, &unusedWidth);
            if (a.Type < SchematicArcType::Circle || a.Type > SchematicArcType::CornerArc) a.Type = SchematicArcType::Circle;
            a.CenterX = q.x;
            a.CenterY = q.y;
            a.Orientation = CallGetToolbarRotation();
            return AddArc(a);
        }
        // Any kind that PlacedKindOfTool maps to 0 ends here.
        default:
            platform::ShowInternalError("Invalid case in PlaceItemMouseDownHandler()");
            return 0;
    }
}

// Moves the temporary item to q (a rectangle opens from the press point); its screen rectangle.
Rect MoveTemporaryItem(int16_t kind, int32_t record, Point q) {
    // Rectangles are kept normalized against the fixed press point. With a press at (100,100) and
    // the pointer at (40,160), the result is Left 40, Right 100, Top 100, Bottom 160.
    const Point fixed = Gesture().PlacePoint;
    switch (kind) {
        case SchematicItemKind::Pin:
            PadRecordAt(record).X = q.x;
            PadRecordAt(record).Y = q.y;
            break;
        case SchematicItemKind::WireCorner:
            CornerRecordAt(record).X = q.x;
            CornerRecordAt(record).Y = q.y;
            break;
        case SchematicItemKind::Text:
            TextRecordAt(record).X = q.x;
            TextRecordAt(record).Y = q.y;
            break;
        case SchematicItemKind::Rectangle: {
            SchematicRectRecord& r = RectRecordAt(record);
            r.Left = std::min(q.x, fixed.x);
            r.Right = std::max(q.x, fixed.x);
            r.Top = std::min(q.y, fixed.y);
            r.Bottom = std::max(q.y, fixed.y);
            break;
        }
        case SchematicItemKind::Arc:
            ArcRecordAt(record).CenterX = q.x;
            ArcRecordAt(record).CenterY = q.y;
            break;
        default:
            break;
    }
    // The item's screen rectangle becomes the outline the drag redraws.
    return GetItemScreenRect(kind, record);
}

void DrawTemporaryItem(gdi::HDC dc, int16_t kind, int32_t record) {
    switch (kind) {
        case SchematicItemKind::Pin: DrawPad(dc, record, kFalse); break;
        case SchematicItemKind::WireCorner: DrawCorner(dc, record, kFalse); break;
        case SchematicItemKind::Text: DrawTextItem(dc, record, kFalse); break;
        case SchematicItemKind::Rectangle: DrawRect(dc, record, kFalse, 0); break;
        case SchematicItemKind::Arc: DrawArcItem(dc, record, kFalse); break;
        default: break;
    }
}

// A corner joined into a wire stays, selected, with the select tool current to drag the new bend;
// one that found no wire (or merged into another node) is gone.
void KeepCornerOnlyInAWire(int32_t entry) {
    // The second kind check is needed because DeleteCornerIfUnused may have removed the corner.
    // Only a corner that survives is selected and handed to the select tool.
    ConnectItemToItemUnderIt(entry);
    if (EntryAt(entry).Kind == SchematicItemKind::WireCorner) DeleteCornerIfUnused(entry);
    if (EntryAt(entry).Kind != SchematicItemKind::WireCorner) return;
    SelectEntryWithGroup(entry);
    CallSideToolbarHandler(SchematicTool::Select);
}

// The release: the temporary record's slot is freed and a copy at q becomes an item.
void AddPlacedItem(int16_t kind, int32_t record, Point q) {
    switch (kind) {
        case SchematicItemKind::Pin: {
            PinRecord p = PadRecordAt(record);
            DeletePadRecord(record);
            p.X = q.x;
            p.Y = q.y;
            ConnectItemToItemUnderIt(AddPadToLayout(p));
            return;
        }
        case SchematicItemKind::WireCorner: {
            WireCornerRecord c = CornerRecordAt(record);
            DeleteCornerRecord(record);
            c.X = q.x;
            c.Y = q.y;
            KeepCornerOnlyInAWire(AddCornerToLayout(c));
            return;
        }
        case SchematicItemKind::Text: {
            SchematicTextRecord t = TextRecordAt(record);
            DeleteTextRecord(record);
            t.X = q.x;
            t.Y = q.y;
            AddTextToLayout(t);
            return;
        }
        case SchematicItemKind::Rectangle: {
            SchematicRectRecord r = RectRecordAt(record);
            DeleteRectRecord(record);
            const Point p = Gesture().PlacePoint;
            r.Left = std::min(q.x, p.x);
            r.Right = std::max(q.x, p.x);
            r.Top = std::min(q.y, p.y);
            r.Bottom = std::max(q.y, p.y);
            // Both sides must exceed 4 mils. A 4 by 100 rectangle is dropped, while a 5 by 5 one
            // is added.
            if (r.Right - r.Left > kSmallestRectSide && r.Bottom - r.Top > kSmallestRectSide) AddRectToLayout(r);
            return;
        }
        case SchematicItemKind::Arc: {
            SchematicArcRecord a = ArcRecordAt(record);
            DeleteArcRecord(record);
            a.CenterX = q.x;
            a.CenterY = q.y;
            AddArcToLayout(a);
            return;
        }
        default:
            return;
    }
}

// "r" while dragging: a text or arc turns a quarter and the tool bar follows; other kinds stay.
void TurnTemporaryItem(int16_t kind, int32_t record) {
    int16_t* orientation = nullptr;
    if (kind == SchematicItemKind::Text) orientation = &TextRecordAt(record).Orientation;
    if (kind == SchematicItemKind::Arc) orientation = &ArcRecordAt(record).Orientation;
    if (orientation == nullptr) return;
    *orientation = NextRotation(*orientation);
    CallSetToolbarRotation(*orientation);
    ResendLastMouseMove();
}

}  // namespace

// Tools that place no item give 0.
int16_t PlacedKindOfTool(int16_t tool) {
    switch (tool) {
        case SchematicTool::Pin: return SchematicItemKind::Pin;
        case SchematicTool::WireCorner: return SchematicItemKind::WireCorner;
        case SchematicTool::Rectangle: return SchematicItemKind::Rectangle;
        case SchematicTool::Arc: return SchematicItemKind::Arc;
        case SchematicTool::Text: return SchematicItemKind::Text;
        default: return 0;
    }
}

void PlaceItemMouseDownHandler(int16_t buttons, int16_t shift, Point point, int16_t kind) {
    ViewInteractionState& g = Gesture();
    // A press is ignored unless the tool is idle. A right press enters right-held and skips
    // straight to the auto-scroll time and the move.
    if (!PressReachesTool(buttons, shift, point) || g.GestureState != GestureValue::Idle) return;
    if (!EnterRightHeld(buttons, GestureValue::PlaceRightHeld)) {
        if ((buttons & MouseButton::Left) == 0) return;
        ClearSelection();
        CallRepaintDirtyRect();
        g.Anchor = CanvasPointOf(point);
        // The snapped point goes into PlacePoint, while MakeTemporaryItem gets the unsnapped
        // point. The first move, run just below, snaps the item through ItemPointOf.
        g.PlacePoint = SnappedPointOf(point);
        g.TempItemKind = kind;
        const int32_t record = MakeTemporaryItem(kind, MilsPointOf(point));
        if (record == 0) {
            g.GestureState = GestureValue::Idle;
            return;
        }
        g.TempRecord = record;
        SaveViewBackground(ViewWindowDC());
        // The outline starts as the item's rectangle, so the first draw over the background covers
        // the place where it first appeared.
        g.DragOutline = CanvasToWindowRect(GetItemScreenRect(kind, record));
        g.GestureState = GestureValue::PlaceDragging;
    }
    g.NextAutoScrollTime = NowSeconds();
    PlaceItemMouseMovingHandler(buttons, shift, point);
}

void PlaceItemMouseMovingHandler(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    if ((buttons & MouseButton::Middle) != 0) PanMouseMovingHandler(buttons, shift, point);
    if (RightHeldMove(GestureValue::PlaceRightHeld, buttons, shift, point)) return;
    // Only a left-held drag moves the item. A move with the left button up leaves it where it is.
    if (g.GestureState != GestureValue::PlaceDragging || (buttons & MouseButton::Left) == 0) return;
    AutoScrollView(ViewWindowDC(), buttons, shift, point, kTrue);
    const int16_t kind = g.TempItemKind;
    const int32_t record = g.TempRecord;
    const Rect outline = CanvasToWindowRect(MoveTemporaryItem(kind, record, ItemPointOf(kind, point)));
    DrawOutlineOverBackground(ViewWindowDC(), outline, 0, [&](gdi::HDC dc) { DrawTemporaryItem(dc, kind, record); });
}

void PlaceItemMouseUpHandler(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    if ((buttons & MouseButton::Middle) != 0) PanMouseUpHandler(buttons, shift, point);
    // A release while idle, such as after a press the text tool refused, only stops the
    // auto-scroll timer.
    if (g.GestureState == GestureValue::Idle) {
        SetAutoScrollTimerEnabled(kFalse);
    } else if (g.GestureState == GestureValue::PlaceDragging && (buttons & MouseButton::Left) != 0) {
        const Point q = ItemPointOf(g.TempItemKind, point);
        ClearUndoList();
        const int32_t record = g.TempRecord;
        // TempRecord is zeroed before AddPlacedItem frees that slot, so the gesture never names a
        // deleted record. The undo list is cleared first because the sheet is about to change.
        g.TempRecord = 0;
        AddPlacedItem(g.TempItemKind, record, q);
        InvalidateDragOutline();
        CallRepaintDirtyRect();
        FreeViewBackground();
        EndGestureState();
    } else if (g.GestureState == GestureValue::PlaceRightHeld && (buttons & MouseButton::Right) != 0) {
        EndGestureState();
    }
}

void PlaceItemKeyPressHandler(int16_t keyCode) {
    ViewInteractionState& g = Gesture();
    const int16_t key = LowerCaseKeyCode(keyCode);
    const int16_t tool = Editor().CurrentTool;
    if (g.GestureState == GestureValue::Idle) {
        // While idle, "r" cycles the tool bar rotation only for the arc and text tools. Other
        // tools pass "r" to the shortcuts.
        if (key == 'r' && (tool == SchematicTool::Arc || tool == SchematicTool::Text)) {
            CallSetToolbarRotation(NextRotation(CallGetToolbarRotation()));
        } else {
            ViewWndShortcutKeyHandler(keyCode);
        }
    } else if (g.GestureState == GestureValue::PlaceDragging) {
        if (key == 'r') {
            TurnTemporaryItem(g.TempItemKind, g.TempRecord);
        } else if (keyCode == KeyCode::Esc) {
            // The temporary record is deleted and TempRecord zeroed before the drag is cancelled,
            // so an Esc leaves no item behind.
            DeleteItem(g.TempItemKind, g.TempRecord);
            g.TempRecord = 0;
            CancelDrag();
        } else {
            DragShortcutKeyHandler(keyCode);
        }
    } else if (g.GestureState == GestureValue::PlaceRightHeld) {
        ZoomShortcutKeyHandler(keyCode);
    }
}

}  // namespace wiremill
