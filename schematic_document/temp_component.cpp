/*
 * Edits the temporary component list in place while a component is being placed. It moves, turns
 * and flips every row's record about a reference point, measures and draws the rows, and finally
 * copies them into the live table. The reference point is the first pin's position or, with no
 * pin, the anchor of the last drawable row. Each move, turn or flip ends by recomputing every
 * row's screen rectangle and handing back their union. Rows hold only a kind and a record index,
 * so every edit changes the shared records directly.
 */
#include "schematic_document/temp_component.h"

#include <algorithm>

#include "components/component_files.h"
#include "components/temp_component.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/program_roles.h"
#include "layout_document/transform_selection.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/transform_selection.h"

namespace wiremill {

namespace {

// Orientations cycle through 1 to 4: 4 wraps to 1, and so does any value above 4.
int16_t NextOrientation(int16_t o) {
    return o >= 4 ? 1 : static_cast<int16_t>(o + 1);
}

// 1 wraps to 4, and so does any value below 1.
int16_t PreviousOrientation(int16_t o) {
    return o <= 1 ? 4 : static_cast<int16_t>(o - 1);
}

// Every row's screen rectangle refreshed at the current zoom, united.
gdi::Rect RefreshTempScreenRects() {
    gdi::Rect all{};
    for (int32_t r = 1; r <= TempComponentCount(); ++r) {
        const TempComponentEntry& row = TempComponentRow(r);
        all = UnionRects(all, GetItemScreenRect(row.Kind, row.RecordIndex));
    }
    return all;
}

// Quarter turn to the left about the reference point.
struct Turn {
    gdi::Point r;
    void operator()(int32_t* x, int32_t* y) const {
        // Maps x to rx + (y - ry) and y to ry - (x - rx). With r at (0,0), (10,0) goes to (0,-10)
        // and (0,10) goes to (10,0).
        const int32_t nx = r.x + (*y - r.y);
        const int32_t ny = r.y - (*x - r.x);
        *x = nx;
        *y = ny;
    }
};

// Each new edge comes from a different old edge, so Left stays below Right and Top below Bottom.
// With r at (0,0), L0 T0 R20 B10 becomes L0 T-20 R10 B0.
void TurnRect(const Turn& turn, SchematicRectRecord* q) {
    const gdi::Point r = turn.r;
    const SchematicRectRecord o = *q;
    q->Left = r.x + (o.Top - r.y);
    q->Top = r.y - (o.Right - r.x);
    q->Right = r.x + (o.Bottom - r.y);
    q->Bottom = r.y - (o.Left - r.x);
}

void ReanchorGroupLabel(GroupLabel* label) {
    // The label's own orientation is kept; only its point is moved to where the rotation routine
    // puts it, with a weight of 1.
    const gdi::Point p = GetLabelPosAfterRotation(label->Text, {label->X, label->Y}, label->Orientation, label->Height, 1);
    label->X = p.x;
    label->Y = p.y;
}

void ReanchorPinLabel(const std::string& text, PinLabel* label) {
    // The label's orientation steps back one, the opposite way from the pin's NextOrientation,
    // before its offset is re-anchored.
    label->Orientation = PreviousOrientation(label->Orientation);
    const gdi::Point p = GetLabelPosAfterRotation(text, {label->OffsetX, label->OffsetY}, label->Orientation, label->Height, 1);
    label->OffsetX = p.x;
    label->OffsetY = p.y;
}

int32_t FlipGroupLabelX(const GroupLabel& label, int32_t rx) {
    return GetLabelPosAfterFlip(label.Text, label.X, rx, label.Orientation, label.Height, 1);
}

void FlipPinLabel(const std::string& text, int16_t pinOrientation, PinLabel* label) {
    // For pins of orientation 1 or 3 the label's X offset is mirrored, for the others its Y
    // offset. Both are mirrored about 0, not about the reference point.
    if (pinOrientation == 1 || pinOrientation == 3) {
        label->OffsetX = GetLabelPosAfterFlip(text, label->OffsetX, 0, label->Orientation, label->Height, 1);
    } else {
        label->OffsetY = GetLabelPosAfterVerticalFlip(text, label->OffsetY, 0, label->Orientation, label->Height, 1);
    }
}

// One quarter turn to the left about the reference point. With the text, labels, texts, pins and arcs
// advance their orientation and pin labels turn with their pin; without it, texts and labels keep
// their reading direction and are re-anchored where the turned box lies.
void TurnTempComponent(bool withText, gdi::Rect* rect) {
    // Read once before the loop: with no pin the point is the last row's anchor, and that anchor
    // moves as the rows turn.
    const Turn turn{GetTempComponentRefPoint()};
    for (int32_t i = 1; i <= TempComponentCount(); ++i) {
        const TempComponentEntry& row = TempComponentRow(i);
        switch (row.Kind) {
            case SchematicItemKind::Group: {
                SchematicGroupRecord& g = GroupRecordAt(row.RecordIndex);
                // Only a group's two labels move here; its members are rows of their own in the
                // list.
                for (GroupLabel* l : {&g.Label2, &g.Label1}) {
                    turn(&l->X, &l->Y);
                    if (withText) {
                        l->Orientation = NextOrientation(l->Orientation);
                    } else {
                        ReanchorGroupLabel(l);
                    }
                }
                break;
            }
            case SchematicItemKind::Pin: {
                PinRecord& p = PadRecordAt(row.RecordIndex);
                turn(&p.X, &p.Y);
                // A pin's orientation advances with or without text; only the handling of its
                // labels depends on the flag.
                p.Orientation = NextOrientation(p.Orientation);
                if (!withText) {
                    ReanchorPinLabel(p.PinName, &p.Name);
                    ReanchorPinLabel(std::to_string(p.PinNumber), &p.Number);
                }
                break;
            }
            case SchematicItemKind::Text: {
                SchematicTextRecord& t = TextRecordAt(row.RecordIndex);
                turn(&t.X, &t.Y);
                if (withText) {
                    t.Orientation = NextOrientation(t.Orientation);
                } else {
                    // Without the text, the text's orientation is kept and its point is
                    // re-anchored using the text's own weight.
                    const gdi::Point a = GetLabelPosAfterRotation(t.Text, {t.X, t.Y}, t.Orientation, t.Height, t.Weight);
                    t.X = a.x;
                    t.Y = a.y;
                }
                break;
            }
            case SchematicItemKind::Rectangle:
                TurnRect(turn, &RectRecordAt(row.RecordIndex));
                break;
            case SchematicItemKind::Line: {
                SchematicLineRecord& l = LineRecordAt(row.RecordIndex);
                turn(&l.X1, &l.Y1);
                turn(&l.X2, &l.Y2);
                break;
            }
            case SchematicItemKind::Arc: {
                SchematicArcRecord& a = ArcRecordAt(row.RecordIndex);
                turn(&a.CenterX, &a.CenterY);
                // An arc moves only its centre and steps its orientation; nothing else in the
                // record changes here.
                a.Orientation = NextOrientation(a.Orientation);
                break;
            }
            default:
                break;
        }
    }
    *rect = RefreshTempScreenRects();
}

}  // namespace

// The first pin wins at once. Otherwise the anchor of the last text, rectangle, line or arc row is
// used, and (0,0) when there is none; groups and wires add no anchor.
gdi::Point GetTempComponentRefPoint() {
    gdi::Point last{0, 0};
    for (int32_t r = 1; r <= TempComponentCount(); ++r) {
        const TempComponentEntry& row = TempComponentRow(r);
        switch (row.Kind) {
            case SchematicItemKind::Pin: {
                const PinRecord& p = PadRecordAt(row.RecordIndex);
                return {p.X, p.Y};
            }
            case SchematicItemKind::Text:
                last = {TextRecordAt(row.RecordIndex).X, TextRecordAt(row.RecordIndex).Y};
                break;
            case SchematicItemKind::Rectangle:
                last = {RectRecordAt(row.RecordIndex).Left, RectRecordAt(row.RecordIndex).Top};
                break;
            case SchematicItemKind::Line:
                last = {LineRecordAt(row.RecordIndex).X1, LineRecordAt(row.RecordIndex).Y1};
                break;
            case SchematicItemKind::Arc:
                last = {ArcRecordAt(row.RecordIndex).CenterX, ArcRecordAt(row.RecordIndex).CenterY};
                break;
            default:
                break;
        }
    }
    return last;
}

void MoveTempComponentTo(gdi::Point point, gdi::Rect* rect) {
    const gdi::Point r = GetTempComponentRefPoint();
    // The offset is taken once from the old reference point, so every row moves by the same amount
    // and the reference lands on the point. Reference (100,200) and point (150,180) give dx 50 and
    // dy -20.
    const int32_t dx = point.x - r.x;
    const int32_t dy = point.y - r.y;
    for (int32_t i = 1; i <= TempComponentCount(); ++i) {
        const TempComponentEntry& row = TempComponentRow(i);
        switch (row.Kind) {
            case SchematicItemKind::Group: {
                SchematicGroupRecord& g = GroupRecordAt(row.RecordIndex);
                for (GroupLabel* l : {&g.Label2, &g.Label1}) {
                    l->X += dx;
                    l->Y += dy;
                }
                break;
            }
            case SchematicItemKind::Pin:
                PadRecordAt(row.RecordIndex).X += dx;
                PadRecordAt(row.RecordIndex).Y += dy;
                break;
            case SchematicItemKind::Text:
                TextRecordAt(row.RecordIndex).X += dx;
                TextRecordAt(row.RecordIndex).Y += dy;
                break;
            case SchematicItemKind::Rectangle: {
                SchematicRectRecord& q = RectRecordAt(row.RecordIndex);
                q.Left += dx;
                q.Right += dx;
                q.Top += dy;
                q.Bottom += dy;
                break;
            }
            case SchematicItemKind::Line: {
                SchematicLineRecord& l = LineRecordAt(row.RecordIndex);
                l.X1 += dx;
                l.X2 += dx;
                l.Y1 += dy;
                l.Y2 += dy;
                break;
            }
            case SchematicItemKind::Arc:
                ArcRecordAt(row.RecordIndex).CenterX += dx;
                ArcRecordAt(row.RecordIndex).CenterY += dy;
                break;
            default:
                break;
        }
    }
    *rect = RefreshTempScreenRects();
}

void RotateTempComponent90(gdi::Rect* rect) {
    TurnTempComponent(false, rect);
}

void RotateTempComponentBodyAndText(gdi::Rect* rect) {
    TurnTempComponent(true, rect);
}

void FlipTempComponent(gdi::Rect* rect) {
    // Mirrors about the vertical line through the reference X, mapping x to 2*rx - x: with rx 100,
    // 130 becomes 70.
    const int32_t rx = GetTempComponentRefPoint().x;
    for (int32_t i = 1; i <= TempComponentCount(); ++i) {
        const TempComponentEntry& row = TempComponentRow(i);
        switch (row.Kind) {
            case SchematicItemKind::Group: {
                SchematicGroupRecord& g = GroupRecordAt(row.RecordIndex);
                g.Label2.X = FlipGroupLabelX(g.Label2, rx);
                g.Label1.X = FlipGroupLabelX(g.Label1, rx);
                break;
            }
            case SchematicItemKind::Pin: {
                PinRecord& p = PadRecordAt(row.RecordIndex);
                p.X = 2 * rx - p.X;
                FlipPinLabel(p.PinName, p.Orientation, &p.Name);
                FlipPinLabel(std::to_string(p.PinNumber), p.Orientation, &p.Number);
                break;
            }
            case SchematicItemKind::Text: {
                SchematicTextRecord& t = TextRecordAt(row.RecordIndex);
                t.X = GetLabelPosAfterFlip(t.Text, t.X, rx, t.Orientation, t.Height, t.Weight);
                break;
            }
            case SchematicItemKind::Rectangle: {
                SchematicRectRecord& q = RectRecordAt(row.RecordIndex);
                const int32_t left = q.Left;
                // Left and Right trade places while mirroring so that Left stays the smaller. With
                // rx 100, the span 110..150 becomes 50..90.
                q.Left = 2 * rx - q.Right;
                q.Right = 2 * rx - left;
                break;
            }
            case SchematicItemKind::Line: {
                SchematicLineRecord& l = LineRecordAt(row.RecordIndex);
                l.X1 = 2 * rx - l.X1;
                l.X2 = 2 * rx - l.X2;
                break;
            }
            case SchematicItemKind::Arc: {
                SchematicArcRecord& a = ArcRecordAt(row.RecordIndex);
                a.CenterX = 2 * rx - a.CenterX;
                if (a.Type == SchematicArcType::CornerArc) {
                    a.Orientation = static_cast<int16_t>(5 - a.Orientation);  // 1 <-> 4, 2 <-> 3
                } else if (a.Orientation == 2 || a.Orientation == 4) {
                    a.Orientation = static_cast<int16_t>(6 - a.Orientation);
                }
                break;
            }
            default:
                break;
        }
    }
    *rect = RefreshTempScreenRects();
}

// The united rectangles these steps hand back are dropped here.
void RotateTempComponent(int16_t code) {
    gdi::Rect ignored;
    switch (code) {
        case ComponentOrientation::BodyLeft:
            RotateTempComponent90(&ignored);
            break;
        case ComponentOrientation::BodyDownTextUp:
        case ComponentOrientation::BodyRightTextUp:
            // The number of turns depends on the codes' numeric values, since k runs from 3 up to
            // the code itself.
            for (int16_t k = 3; k <= code; ++k) RotateTempComponent90(&ignored);  // 2 or 3 turns
            break;
        case ComponentOrientation::BodyAndTextLeft:
            RotateTempComponentBodyAndText(&ignored);
            break;
        case ComponentOrientation::BodyAndTextRight:
            // Three left turns of body and text, which give one turn to the right.
            for (int k = 0; k < 3; ++k) RotateTempComponentBodyAndText(&ignored);
            break;
        case ComponentOrientation::FlipRightToLeft:
            FlipTempComponent(&ignored);
            break;
        default:
            break;
    }
}

gdi::Rect GetTempComponentRect() {
    // Starts inverted, so the first rectangle united replaces it; with no measured rows it comes
    // back unchanged, with left above right.
    gdi::Rect box{100000000, 100000000, -100000000, -100000000};
    const auto unite = [&](const gdi::Rect& b) {
        box = {std::min(box.left, b.left), std::min(box.top, b.top), std::max(box.right, b.right),
               std::max(box.bottom, b.bottom)};
    };
    for (int32_t i = 1; i <= TempComponentCount(); ++i) {
        const TempComponentEntry& row = TempComponentRow(i);
        // Wires add nothing to the box.
        if (row.Kind == SchematicItemKind::Wire) continue;
        if (row.Kind != SchematicItemKind::Group) {
            // b is seeded with the current box, so if GetItemAbsRect leaves it unchanged, the
            // union does not grow.
            gdi::Rect b = box;
            GetItemAbsRect(row.Kind, row.RecordIndex, &b);
            unite(b);
            continue;
        }
        const SchematicGroupRecord& g = GroupRecordAt(row.RecordIndex);
        // Only component and symbol groups count, and only labels that have text and are shown.
        if (g.Kind != SchematicGroupKind::Component && g.Kind != SchematicGroupKind::Symbol) continue;
        for (const GroupLabel* l : {&g.Label1, &g.Label2}) {
            if (l->Text.empty() || l->Shown == 0) continue;
            gdi::Point tl;
            gdi::Point br;
            GetTextRect(l->Text, {l->X, l->Y}, l->Height, 1, l->Orientation, &tl, &br);
            unite({tl.x, tl.y, br.x, br.y});
        }
    }
    return box;
}

void DrawItemsInTempComponentList(gdi::HDC dc, int16_t showLabels) {
    for (int32_t i = 1; i <= TempComponentCount(); ++i) {
        const TempComponentEntry& row = TempComponentRow(i);
        switch (row.Kind) {
            case SchematicItemKind::Group:
                // A group draws only its label, and only when showLabels is non-zero; a pin's
                // labels follow the same flag, while the pad itself is always drawn.
                if (showLabels != 0) DrawGroupLabel(dc, row.RecordIndex, 0);
                break;
            case SchematicItemKind::Pin:
                DrawPad(dc, row.RecordIndex, 0);
                if (showLabels != 0) DrawPinLabels(dc, row.RecordIndex, 0);
                break;
            case SchematicItemKind::Text:
                DrawTextItem(dc, row.RecordIndex, 0);
                break;
            case SchematicItemKind::Rectangle:
                DrawRect(dc, row.RecordIndex, 0, 0);
                break;
            case SchematicItemKind::Line:
                DrawLineItem(dc, row.RecordIndex, 0);
                break;
            case SchematicItemKind::Arc:
                DrawArcItem(dc, row.RecordIndex, 0);
                break;
            default:
                break;
        }
    }
}

// The links are set in a second pass, after every row has been added, so that a group's first
// member or a next member lying later in the list already has a new entry when it is looked up.
void CopyComponentListToLayout() {
    const int32_t n = TempComponentCount();
    for (int32_t i = 1; i <= n; ++i) {
        TempComponentEntry& row = TempComponentRow(i);
        switch (row.Kind) {
            case SchematicItemKind::Group:
                row.NewEntry = AddGroupToLayout(GroupRecordAt(row.RecordIndex), 0);
                break;
            case SchematicItemKind::Pin:
                row.NewEntry = AddPadToLayout(PadRecordAt(row.RecordIndex));
                break;
            case SchematicItemKind::Text:
                row.NewEntry = AddTextToLayout(TextRecordAt(row.RecordIndex));
                break;
            case SchematicItemKind::Rectangle:
                row.NewEntry = AddRectToLayout(RectRecordAt(row.RecordIndex));
                break;
            case SchematicItemKind::Line:
                row.NewEntry = AddLineToLayout(LineRecordAt(row.RecordIndex));
                break;
            case SchematicItemKind::Arc:
                row.NewEntry = AddArcToLayout(ArcRecordAt(row.RecordIndex));
                break;
            default:
                break;
        }
    }
    for (int32_t i = 1; i <= n; ++i) {
        const TempComponentEntry& row = TempComponentRow(i);
        // A NewEntry of 0 makes the row skip both later passes.
        if (row.NewEntry == 0) continue;
        if (row.Kind == SchematicItemKind::Group) {
            // The copied group record still names its first member by the temporary ID, so that ID
            // is replaced with the new one.
            GroupRecordAt(EntryAt(row.NewEntry).RecordIndex).FirstMember =
                LookupNewIDOfTempItem(GroupRecordAt(row.RecordIndex).FirstMember);
        }
        if (row.OldParent != 0) {
            // A row that had a parent gets its parent and its next member translated to the new
            // IDs.
            SetItemGroupLinks(row.NewEntry, LookupNewIDOfTempItem(row.OldParent), LookupNewIDOfTempItem(row.OldNextMember));
        }
    }
    // Every new entry joins the selection, which leaves the placed component selected once the
    // links are in place.
    for (int32_t i = 1; i <= n; ++i)
        if (TempComponentRow(i).NewEntry != 0) AddEntryToSelection(TempComponentRow(i).NewEntry);
}

}  // namespace wiremill
