/*
 * Turns and mirrors the selected schematic entries about the centre of the selection's bounds.
 * Each entry's record is read, a local copy is changed, and the copy is written back through the
 * replace operation for its kind. RotateSelection and FlipSelectionRightToLeft take the centre
 * once, then walk the selection with TurnEntry or FlipEntry, which dispatch on the entry kind.
 * Pins and wire corners then have the wires at them rebuilt. Texts that stay upright are moved by
 * the centre of their box, using the same half-cell shift that GetTextCenter and
 * GetTextAnchorFromCenter use, and the top-to-bottom flip is built only from turns and the
 * right-to-left flip.
 */
#include "schematic_document/transform_selection.h"

#include "layout_document/transform_selection.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/hit_testing.h"
#include "schematic_document/move_selection.h"
#include "schematic_document/selection_commands.h"

namespace wiremill {

namespace {

// Turning turns a text's or label's anchor and advances its orientation; Upright moves it to the
// turned place while its orientation stays the same.
enum class TextMode { Turning, Upright };

// Next orientation code in the cycle 1, 2, 3, 4, 1: 4 % 4 + 1 gives 1, and 2 gives 3; 0 also gives
// 1.
int16_t Advance(int16_t orientation) {
    return static_cast<int16_t>(orientation % 4 + 1);
}

// Previous orientation code, the inverse of Advance on 1 to 4: 1 gives 4 and 3 gives 2; 0 and
// negative codes also give 4.
int16_t GoBack(int16_t orientation) {
    return static_cast<int16_t>(orientation <= 1 ? 4 : orientation - 1);
}

// Example with centre (100, 100): the point (150, 100) goes to (100, 50), and four turns bring any
// point back to where it started.
gdi::Point Turned(gdi::Point p, gdi::Point c) {
    return {c.x + p.y - c.y, c.y + c.x - p.x};
}

void TurnPoint(int32_t* x, int32_t* y, gdi::Point c) {
    const gdi::Point p = Turned({*x, *y}, c);
    *x = p.x;
    *y = p.y;
}

void TurnGroupLabel(GroupLabel* label, gdi::Point c, TextMode mode) {
    TurnPoint(&label->X, &label->Y, c);
    if (mode == TextMode::Turning) {
        label->Orientation = Advance(label->Orientation);
    } else {
        // Upright mode: starting from the already turned anchor, GetLabelPosAfterRotation finds
        // where the label must start with its orientation unchanged; text weight 1 is passed for
        // every group label.
        const gdi::Point anchor =
            GetLabelPosAfterRotation(label->Text, {label->X, label->Y}, label->Orientation, label->Height, 1);
        label->X = anchor.x;
        label->Y = anchor.y;
    }
}

// A pin label keeps its reading direction while its pin turns: its relative orientation goes back and
// its offset moves to where the turned label box lies.
void KeepPinLabelUpright(PinLabel* label, const std::string& text) {
    // Runs after the caller has advanced the pin's orientation, so stepping the label back by one
    // undoes that step; for example, a relative orientation of 1 becomes 4.
    label->Orientation = GoBack(label->Orientation);
    const gdi::Point offset =
        GetLabelPosAfterRotation(text, {label->OffsetX, label->OffsetY}, label->Orientation, label->Height, 1);
    label->OffsetX = offset.x;
    label->OffsetY = offset.y;
}

// Only component, symbol and overlay groups have their two labels turned; TurnEntry leaves the
// record of any other group kind as it is.
bool HasTurningLabels(const SchematicGroupRecord& g) {
    return g.Kind == SchematicGroupKind::Component || g.Kind == SchematicGroupKind::Symbol ||
           g.Kind == SchematicGroupKind::Overlay;
}

// slot names the entry and RecordIndex names its record; the record is read, changed as a local
// copy and written back with the replace call for its kind.
void TurnEntry(int32_t slot, const SchematicEntry& row, gdi::Point c, TextMode mode) {
    const int32_t index = row.RecordIndex;
    switch (row.Kind) {
        case SchematicItemKind::Group: {
            SchematicGroupRecord g = GroupRecordAt(index);
            if (!HasTurningLabels(g)) return;
            TurnGroupLabel(&g.Label2, c, mode);
            TurnGroupLabel(&g.Label1, c, mode);
            ReplaceGroup(slot, g);
            return;
        }
        case SchematicItemKind::Pin: {
            PinRecord p = PadRecordAt(index);
            TurnPoint(&p.X, &p.Y, c);
            p.Orientation = Advance(p.Orientation);
            if (mode == TextMode::Upright) {
                // A pin always advances its orientation; only in Upright mode are both its name
                // label and its number label, the number taken as decimal text, moved back to
                // their reading direction.
                KeepPinLabelUpright(&p.Name, p.PinName);
                KeepPinLabelUpright(&p.Number, std::to_string(p.PinNumber));
            }
            ReplacePad(slot, p);
            // Called after ReplacePad so the wires ending at this pin are rebuilt from its new
            // position; wire corners do the same below.
            UpdateTracesAtNode(slot);
            return;
        }
        case SchematicItemKind::WireCorner: {
            WireCornerRecord corner = CornerRecordAt(index);
            TurnPoint(&corner.X, &corner.Y, c);
            ReplaceCorner(slot, corner);
            UpdateTracesAtNode(slot);
            return;
        }
        case SchematicItemKind::Text: {
            SchematicTextRecord t = TextRecordAt(index);
            if (mode == TextMode::Turning) {
                TurnPoint(&t.X, &t.Y, c);
                t.Orientation = Advance(t.Orientation);
            } else {
                // An upright text turns about its box centre, not its anchor: the centre is
                // turned, then the anchor for the unchanged orientation is found back from it, so
                // a long text does not swing out to one side.
                const gdi::Point centre =
                    Turned(GetTextCenter(t.Text, {t.X, t.Y}, t.Orientation, t.Height, t.Weight), c);
                const gdi::Point anchor = GetTextAnchorFromCenter(t.Text, centre, t.Orientation, t.Height, t.Weight);
                t.X = anchor.x;
                t.Y = anchor.y;
            }
            ReplaceText(slot, t);
            return;
        }
        case SchematicItemKind::Rectangle: {
            SchematicRectRecord r = RectRecordAt(index);
            const SchematicRectRecord old = r;
            // Each edge is taken from the turned opposite coordinate, so Left stays at most Right
            // and Top at most Bottom. Example with centre (0, 0): left 0, top 0, right 20, bottom
            // 10 becomes left 0, top -20, right 10, bottom 0.
            r.Left = old.Top + c.x - c.y;
            r.Top = c.x + c.y - old.Right;
            r.Right = old.Bottom + c.x - c.y;
            r.Bottom = c.x + c.y - old.Left;
            ReplaceRect(slot, r);
            return;
        }
        case SchematicItemKind::Line: {
            SchematicLineRecord l = LineRecordAt(index);
            TurnPoint(&l.X1, &l.Y1, c);
            TurnPoint(&l.X2, &l.Y2, c);
            ReplaceLine(slot, l);
            return;
        }
        case SchematicItemKind::Arc: {
            SchematicArcRecord a = ArcRecordAt(index);
            TurnPoint(&a.CenterX, &a.CenterY, c);
            // The arc's orientation advances in both modes, and its centre is the only point that
            // is turned.
            a.Orientation = Advance(a.Orientation);
            ReplaceArc(slot, a);
            return;
        }
        default:
            return;  // page-border vertices stay; wires follow their end nodes
    }
}

void RotateSelection(TextMode mode) {
    // With nothing selected, no centre is taken and nothing changes.
    if (!IsAnythingSelected()) return;
    gdi::Rect bounds;
    // The centre is taken once, before any entry changes, so every entry turns about the same
    // point even as the selection's bounds move.
    const gdi::Point c = GetSelectionCenter(&bounds);
    ForEachSelectedEntry([&](int32_t slot, const SchematicEntry& row) {
        // The row is copied before TurnEntry so the kind and record index it dispatches on stay
        // fixed while the replace calls change the entry at that slot.
        const SchematicEntry copy = row;
        TurnEntry(slot, copy, c, mode);
    });
}

// Mirror of x about the vertical line at cx: with cx 100, 130 becomes 70 and 70 becomes 130.
int32_t Mirrored(int32_t x, int32_t cx) {
    return 2 * cx - x;
}

// Pin label offsets are mirrored about 0, the pin's own position. For pin orientations 1 and 3 the
// X offset is flipped; for any other orientation the Y offset goes through
// GetLabelPosAfterVerticalFlip.
void FlipPinLabel(PinLabel* label, const std::string& text, int16_t pinOrientation) {
    if (pinOrientation == 1 || pinOrientation == 3) {
        label->OffsetX = GetLabelPosAfterFlip(text, label->OffsetX, 0, label->Orientation, label->Height, 1);
    } else {
        label->OffsetY = GetLabelPosAfterVerticalFlip(text, label->OffsetY, 0, label->Orientation, label->Height, 1);
    }
}

// For a corner arc, codes 1 to 4 map 1 to 4, 2 to 3, 3 to 2 and 4 to 1; for other arc types 2 and
// 4 swap, while 1, 3 and any other code stay.
int16_t MirroredArcOrientation(int16_t type, int16_t o) {
    if (type == SchematicArcType::CornerArc) return o >= 1 && o <= 4 ? static_cast<int16_t>(5 - o) : o;
    if (o == 2) return 4;
    if (o == 4) return 2;
    return o;
}

void FlipEntry(int32_t slot, const SchematicEntry& row, int32_t cx) {
    const int32_t index = row.RecordIndex;
    switch (row.Kind) {
        case SchematicItemKind::Group: {
            SchematicGroupRecord g = GroupRecordAt(index);
            // Unlike turning, mirroring handles the labels of every group kind; only their X
            // moves, with weight 1.
            for (GroupLabel* label : {&g.Label2, &g.Label1}) {
                label->X = GetLabelPosAfterFlip(label->Text, label->X, cx, label->Orientation, label->Height, 1);
            }
            ReplaceGroup(slot, g);
            return;
        }
        case SchematicItemKind::Pin: {
            PinRecord p = PadRecordAt(index);
            // Only the pin's X and the offsets of its two labels change; the pin's orientation
            // stays.
            p.X = Mirrored(p.X, cx);
            FlipPinLabel(&p.Name, p.PinName, p.Orientation);
            FlipPinLabel(&p.Number, std::to_string(p.PinNumber), p.Orientation);
            ReplacePad(slot, p);
            UpdateTracesAtNode(slot);
            return;
        }
        case SchematicItemKind::WireCorner: {
            WireCornerRecord corner = CornerRecordAt(index);
            corner.X = Mirrored(corner.X, cx);
            ReplaceCorner(slot, corner);
            UpdateTracesAtNode(slot);
            return;
        }
        case SchematicItemKind::Text: {
            SchematicTextRecord t = TextRecordAt(index);
            // The text's own orientation, height and weight go to GetLabelPosAfterFlip, so the new
            // X comes from the text's extent and not from the anchor alone.
            t.X = GetLabelPosAfterFlip(t.Text, t.X, cx, t.Orientation, t.Height, t.Weight);
            ReplaceText(slot, t);
            return;
        }
        case SchematicItemKind::Rectangle: {
            SchematicRectRecord r = RectRecordAt(index);
            const int32_t left = r.Left;
            // Left and right swap as they are mirrored, so Left stays the smaller: with cx 100,
            // left 110 and right 150 become left 50 and right 90.
            r.Left = Mirrored(r.Right, cx);
            r.Right = Mirrored(left, cx);
            ReplaceRect(slot, r);
            return;
        }
        case SchematicItemKind::Line: {
            SchematicLineRecord l = LineRecordAt(index);
            l.X1 = Mirrored(l.X1, cx);
            l.X2 = Mirrored(l.X2, cx);
            ReplaceLine(slot, l);
            return;
        }
        case SchematicItemKind::Arc: {
            SchematicArcRecord a = ArcRecordAt(index);
            a.CenterX = Mirrored(a.CenterX, cx);
            a.Orientation = MirroredArcOrientation(a.Type, a.Orientation);
            ReplaceArc(slot, a);
            return;
        }
        default:
            return;
    }
}

// From a text's anchor to the centre of its full cell box (sign 1), or back (sign -1).
gdi::Point ShiftByHalfCell(const std::string& text, gdi::Point p, int16_t orientation, int32_t height,
                           int16_t weight, int sign) {
    // Half the cell width and height, swapped and signed according to orientation, are added (sign
    // 1) or subtracted (sign -1). Example: a 60 by 20 cell at orientation 2 with anchor (0, 0)
    // gives the centre (10, -30).
    int32_t w = 0;
    int32_t h = 0;
    GetTextCellSize(text, height, weight, &w, &h);
    double dx = w / 2.0;
    double dy = h / 2.0;
    switch (orientation) {
        case 1:
            break;
        case 2:
            dx = h / 2.0;
            dy = -w / 2.0;
            break;
        case 3:
            dx = -w / 2.0;
            dy = -h / 2.0;
            break;
        case 4:
            dx = -h / 2.0;
            dy = w / 2.0;
            break;
        default:
            // An orientation outside 1 to 4 returns the point unshifted.
            return p;
    }
    // Results are rounded with NearestWhole, so with an odd cell size, going from anchor to centre
    // and back may not land exactly on the starting point.
    return {NearestWhole(p.x + sign * dx), NearestWhole(p.y + sign * dy)};
}

}  // namespace

void RotateSelectionIncludingText() {
    RotateSelection(TextMode::Turning);
}

void RotateSelectionExcludingText() {
    RotateSelection(TextMode::Upright);
}

void FlipSelectionRightToLeft() {
    if (!IsAnythingSelected()) return;
    gdi::Rect bounds;
    // Only the centre's X is used, because the mirror line is vertical.
    const int32_t cx = GetSelectionCenter(&bounds).x;
    ForEachSelectedEntry([&](int32_t slot, const SchematicEntry& row) {
        const SchematicEntry copy = row;
        FlipEntry(slot, copy, cx);
    });
}

void FlipSelectionTopToBottom() {
    // Four turns in all bring every orientation cycled by Advance back to where it started, so the
    // net change is the mirror taken from a quarter turn; each call takes the selection's centre
    // again.
    RotateSelectionIncludingText();
    FlipSelectionRightToLeft();
    for (int i = 0; i < 3; ++i) RotateSelectionIncludingText();
}

gdi::Point GetTextCenter(const std::string& text, gdi::Point anchor, int16_t orientation, int32_t height,
                         int16_t weight) {
    return ShiftByHalfCell(text, anchor, orientation, height, weight, 1);
}

gdi::Point GetTextAnchorFromCenter(const std::string& text, gdi::Point centre, int16_t orientation,
                                   int32_t height, int16_t weight) {
    return ShiftByHalfCell(text, centre, orientation, height, weight, -1);
}

int32_t GetLabelPosAfterVerticalFlip(const std::string& text, int32_t value, int32_t c, int16_t orientation,
                                     int32_t height, int16_t weight) {
    int32_t w = 0;
    int32_t h = 0;
    // Uses the text size, not the cell size that ShiftByHalfCell uses. Example with c 0, value 10
    // and height 20 at orientation 1: the span 10 to 30 mirrors to -30 to -10, and -30 is
    // returned.
    GetTextSize(text, height, weight, &w, &h);
    switch (orientation) {
        case 1:
            return 2 * c - value - h;
        case 2:
            return 2 * c + w - value;
        case 3:
            return 2 * c + h - value;
        case 4:
            return 2 * c - value - w;
        default:
            return 0;
    }
}

}  // namespace wiremill
