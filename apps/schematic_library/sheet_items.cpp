/*
 * Builds schematic items on a freshly reset sheet through the shared layout-table calls, joins
 * them into a group and saves that group as a component file. The functions can also read a saved
 * file back, place it and connect pins with wires. StartEmptySheet must run before each part is
 * drawn, because every live entry becomes a member of the next group. Pins are added with their
 * lead line and labels; lines, rectangles, arcs and text go straight into their tables, and
 * AddGroup chains all of them under one group record.
 */
#include "apps/schematic_library/sheet_items.h"

#include <cstdio>
#include <cstdlib>

#include "components/component_files.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/geometry.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/program_roles.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"
#include "schematic_document/component_files.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/schematic_roles.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/temp_component.h"

namespace schematic_library {

using namespace wiremill;

namespace {

constexpr int32_t kNameGap = 50;  // between a lead's inner end and the pin name
// Between a lead running up or down and its number, clear of the lead and of the pin end's dot.
constexpr int32_t kNumberGap = 30;

// The x and y that AddPin passes are offsets from the pin's end; only the shown flag varies
// between labels.
PinLabel Label(int32_t x, int32_t y, bool shown) {
    return PinLabel{1, kPinLabelHeight, x, y, 0, 0, shown ? kTrue : kFalse};
}

GroupLabel PartLabel(const std::string& text, gdi::Point at, bool shown) {
    GroupLabel label;
    label.Text = text;
    label.Orientation = 1;
    label.Height = kPartLabelHeight;
    label.X = at.x;
    label.Y = at.y;
    // An empty text is never shown, even when asked: a symbol's empty Part ID stays hidden
    // although AddGroup always requests it shown.
    label.Shown = shown && !text.empty() ? kTrue : kFalse;
    return label;
}

}  // namespace

// Exits with status 1, so the first failure stops the whole run and leaves no later files written.
void Fail(const std::string& message) {
    std::fprintf(stderr, "schematic library: %s\n", message.c_str());
    std::exit(1);
}

// Every table, the view, the selection, undo and the dirty rectangle are reset, and the program
// roles go back to their defaults before the schematic ones are installed. This leaves no entries
// or roles from the previous part on the sheet.
void StartEmptySheet() {
    ResetViewTransform();
    View().Zoom = 0.1f;
    View().ViewWidth = 800;
    View().ViewHeight = 600;
    InitLayoutTable();
    InitGroups();
    InitBoardEdges();
    InitPads();
    InitCorners();
    InitTraces();
    InitTexts();
    InitRects();
    InitLines();
    InitArcs();
    wiremill::InitSelection();
    InitUndoList();
    UpdateCornerMarkerSize();
    UpdateEdgeHandleSize();
    UpdateCenterMarkSize();
    SetProgramRoles(ProgramRoles{});
    InstallSchematicProgramRoles();
    ClearDirtyRect();
    SchematicDocument() = SchematicDocumentState{};
}

// Only the width is wanted; the height GetTextSize reports is discarded.
int32_t TextWidth(const std::string& text, int32_t height) {
    int32_t width = 0;
    int32_t unused = 0;
    GetTextSize(text, height, 1, &width, &unused);
    return width;
}

// Places the labels for the lead's direction. For example, a Right lead 200 long with no
// NumberAlong puts the name at x 250 (200 + kNameGap) and centres the number at x 100, above the
// lead. Up and Down leads put the number kNumberGap to the right of the lead and centre the name
// past the lead's inner end. The returned slot is the pad's, not the lead line's.
int32_t AddPin(const PinPlan& pin) {
    PinRecord p;
    p.X = pin.End.x;
    p.Y = pin.End.y;
    p.Orientation = 1;
    p.PinName = pin.Name;
    p.PinNumber = pin.Number;
    const std::string number = std::to_string(pin.Number);
    const int32_t nameWidth = TextWidth(pin.Name, kPinLabelHeight);
    const int32_t numberWidth = TextWidth(number, kPinLabelHeight);
    const int32_t half = kPinLabelHeight / 2;
    const int32_t length = pin.LeadLength;
    const int32_t inner = length + kNameGap;
    // A negative NumberAlong means the middle of the lead.
    const int32_t along = pin.NumberAlong >= 0 ? pin.NumberAlong : length / 2;
    gdi::Point name{};
    gdi::Point num{};
    switch (pin.Direction) {
        case Lead::Right:
            name = {inner, -half};
            num = {along - numberWidth / 2, -half - kPinLabelHeight};
            break;
        case Lead::Left:
            name = {-inner - nameWidth, -half};
            num = {-along - numberWidth / 2, -half - kPinLabelHeight};
            break;
        case Lead::Up:
            name = {-nameWidth / 2, -inner - kPinLabelHeight};
            num = {kNumberGap, -along - half};
            break;
        case Lead::Down:
            name = {-nameWidth / 2, inner};
            num = {kNumberGap, along - half};
            break;
    }
    // The name shows only for NameAndNumber and a non-empty name. The number shows for any
    // labelled pin except number 0, so a symbol's pin never shows its number.
    p.Name = Label(name.x, name.y, pin.Labels == PinLabels::NameAndNumber && !pin.Name.empty());
    p.Number = Label(num.x, num.y, pin.Labels != PinLabels::None && pin.Number != 0);
    const int32_t slot = AddPadToLayout(p);
    // The lead from the pin's end to the body.
    if (length == 0) return slot;
    switch (pin.Direction) {
        case Lead::Right:
            AddLine(p.X, p.Y, p.X + length, p.Y);
            break;
        case Lead::Left:
            AddLine(p.X, p.Y, p.X - length, p.Y);
            break;
        case Lead::Up:
            AddLine(p.X, p.Y, p.X, p.Y - length);
            break;
        case Lead::Down:
            AddLine(p.X, p.Y, p.X, p.Y + length);
            break;
    }
    return slot;
}

int32_t AddLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    SchematicLineRecord l;
    l.X1 = x1;
    l.Y1 = y1;
    l.X2 = x2;
    l.Y2 = y2;
    return AddLineToLayout(l);
}

// Each pair of neighbouring points becomes one line; fewer than two points add nothing. A closed
// shape must repeat its first point at the end.
std::vector<int32_t> AddPolyline(const std::vector<gdi::Point>& points) {
    std::vector<int32_t> lines;
    for (size_t i = 1; i < points.size(); ++i)
        lines.push_back(AddLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y));
    return lines;
}

int32_t AddRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    SchematicRectRecord r;
    r.Left = left;
    r.Top = top;
    r.Right = right;
    r.Bottom = bottom;
    return AddRectToLayout(r);
}

int32_t AddArc(int32_t cx, int32_t cy, int32_t radius, int16_t arcType, int16_t orientation) {
    SchematicArcRecord a;
    a.Type = arcType;
    a.CenterX = cx;
    a.CenterY = cy;
    a.Radius = radius;
    a.Orientation = orientation;
    return AddArcToLayout(a);
}

int32_t AddText(int32_t x, int32_t y, const std::string& text, int32_t height, int16_t weight) {
    SchematicTextRecord t;
    t.X = x;
    t.Y = y;
    t.Text = text;
    t.Height = height;
    t.Orientation = 1;
    t.Weight = weight;
    return AddTextToLayout(t);
}

// FirstMember is the first entry in members, and each member is linked to the one after it, the
// last to 0. The order of members therefore sets the reference point. Label1 carries the value and
// Label2 the Part ID.
int32_t AddGroup(int16_t groupKind, const std::vector<int32_t>& members, const PartLabels& labels) {
    SchematicGroupRecord g;
    g.Kind = groupKind;
    g.FirstMember = members.empty() ? 0 : members.front();
    g.Label1 = PartLabel(labels.Value, labels.ValueAt, labels.ValueShown);
    g.Label2 = PartLabel(labels.PartID, labels.PartIDAt, true);
    const int32_t group = AddGroupToLayout(g, kFalse);
    for (size_t i = 0; i < members.size(); ++i)
        SetItemGroupLinks(members[i], group, i + 1 < members.size() ? members[i + 1] : 0);
    return group;
}

// The selection is cleared before and after, so only this group's entry tree is written and
// nothing stays selected. A non-zero result is reported with its code.
void WriteGroupToFile(int32_t group, const std::string& path) {
    wiremill::ClearSelection();
    wiremill::SelectEntryTree(group);
    const int16_t code = wiremill::WriteSelectionToComponentFile(path);
    wiremill::ClearSelection();
    if (code != 0) Fail("cannot write \"" + path + "\" (" + std::to_string(code) + ")");
}

// Maps the rows copied to the layout back to their new entries: the group without a parent becomes
// Group, and each pin is stored under its pin number, so a later pin with the same number replaces
// an earlier one. A non-empty Part ID or value then overrides the labels in the file.
PlacedPart PlacePart(const std::string& path, int16_t orientation, gdi::Point at, const std::string& partID,
                     const std::string& value) {
    if (wiremill::ReadComponentFileIntoTempList(path) != 0) Fail("cannot read \"" + path + "\"");
    RotateTempComponent(orientation);
    gdi::Rect screen{};
    MoveTempComponentTo(at, &screen);
    CopyComponentListToLayout();
    wiremill::ClearSelection();
    PlacedPart part;
    for (int32_t row = 1; row <= TempComponentCount(); ++row) {
        const TempComponentEntry& item = TempComponentRow(row);
        if (item.Kind == SchematicItemKind::Group && item.OldParent == 0) part.Group = item.NewEntry;
        if (item.Kind == SchematicItemKind::Pin)
            part.Pins[PadRecordAt(EntryAt(item.NewEntry).RecordIndex).PinNumber] = item.NewEntry;
    }
    ClearTempComponentList();
    if (part.Group == 0) Fail("\"" + path + "\" holds no group");
    SchematicGroupRecord group = GroupRecordAt(EntryAt(part.Group).RecordIndex);
    if (!partID.empty()) group.Label2.Text = partID;
    if (!value.empty()) {
        // A symbol's NetName keeps its centre where the old text had it.
        if (group.Kind == SchematicGroupKind::Symbol) {
            // Shifts X by half the change in width. For example, old text 40 wide and new text 60
            // wide moves X by -10.
            group.Label1.X +=
                (TextWidth(group.Label1.Text, group.Label1.Height) - TextWidth(value, group.Label1.Height)) / 2;
        }
        group.Label1.Text = value;
        // A symbol's NetName is kept on its pin too: the net extraction reads it there.
        if (group.Kind == SchematicGroupKind::Symbol && part.Pins.count(0) != 0) {
            PinRecord pin = PadRecordAt(EntryAt(part.Pins[0]).RecordIndex);
            pin.SymbolNetName = value;
            ReplacePad(part.Pins[0], pin);
        }
    }
    ReplaceGroup(part.Group, group);
    return part;
}

// Stops the run, naming the part's Part ID, when no pin has that number.
int32_t PinOf(const PlacedPart& part, int16_t number) {
    const auto found = part.Pins.find(number);
    if (found == part.Pins.end()) {
        Fail("part " + GroupRecordAt(EntryAt(part.Group).RecordIndex).Label2.Text + " has no pin " +
             std::to_string(number));
    }
    return found->second;
}

gdi::Point PositionOf(int32_t entry) {
    return GetItemAPos(entry);
}

int32_t AddCorner(gdi::Point at) {
    WireCornerRecord c;
    c.X = at.x;
    c.Y = at.y;
    return AddCornerToLayout(c);
}

// Adds one corner per bend and a wire for each step from, then each corner, then to. With no
// bends, a single wire joins the two ends directly. The returned corners let the caller reach the
// bends.
std::vector<int32_t> Wire(int32_t from, const std::vector<gdi::Point>& bends, int32_t to) {
    std::vector<int32_t> corners;
    int32_t node = from;
    for (const gdi::Point& bend : bends) {
        const int32_t next = AddCorner(bend);
        corners.push_back(next);
        WireRecord w;
        w.EndA = node;
        w.EndB = next;
        AddTraceToLayout(w);
        node = next;
    }
    WireRecord w;
    w.EndA = node;
    w.EndB = to;
    AddTraceToLayout(w);
    return corners;
}

}  // namespace schematic_library
