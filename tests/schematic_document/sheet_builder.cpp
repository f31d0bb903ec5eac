/*
 * Builds test sheets directly in the live layout tables, without going through editing commands.
 * ResetTestSheet must run first. It sets an 800 by 600 view at the given zoom, empties every item
 * table, the selection and the undo list, and installs the schematic roles with the repaint hook
 * swapped for a counter. Each Add helper fills one record, hands it to the matching AddToLayout
 * call and returns the new slot. Groups and page borders then link slots that already exist.
 * DumpSheet, FindWire and CountEntriesOfKind read a sheet back by scanning slots 1 through
 * LayoutHighestUsed.
 */
#include "sheet_builder.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "layout_document/dirty_rect.h"
#include "layout_document/geometry.h"
#include "layout_document/program_roles.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/item_page_border.h"
#include "schematic_document/schematic_roles.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/sheet_drawing.h"

namespace sheet_builder {

using namespace wiremill;

namespace {

// Repaints since the last ResetTestSheet, which RepaintCount returns.
int32_t g_repaints = 0;

void CountRepaint() {
    ++g_repaints;
    // Each counted repaint clears the dirty rect, so the next repaint covers only areas dirtied
    // after it.
    ClearDirtyRect();
}

}  // namespace

void ResetTestSheet(float zoom) {
    ResetViewTransform();
    View().Zoom = zoom;
    View().ViewWidth = 800;
    View().ViewHeight = 600;
    wiremill::InitLayoutTable();
    wiremill::InitGroups();
    wiremill::InitBoardEdges();
    wiremill::InitPads();
    wiremill::InitCorners();
    wiremill::InitTraces();
    wiremill::InitTexts();
    wiremill::InitRects();
    wiremill::InitLines();
    wiremill::InitArcs();
    wiremill::InitSelection();
    InitUndoList();
    wiremill::UpdateCornerMarkerSize();
    UpdateEdgeHandleSize();
    UpdateCenterMarkSize();
    // Colors and roles go back to their defaults before the schematic roles are installed, so
    // nothing set by an earlier test carries over.
    TheDrawingColors() = DrawingColors{};
    SetProgramRoles(ProgramRoles{});
    InstallSchematicProgramRoles();
    // Only the repaint hook is replaced; every other schematic role stays as installed.
    ProgramRoles roles = Roles();
    roles.RepaintDirtyRect = &CountRepaint;
    SetProgramRoles(roles);
    // The counter and dirty rect are zeroed after setup, so the reset itself counts no repaint.
    g_repaints = 0;
    ClearDirtyRect();
    SchematicDocument() = SchematicDocumentState{};
}

int32_t RepaintCount() {
    return g_repaints;
}

int32_t AddTestPin(int32_t x, int32_t y, int16_t orientation, const std::string& name, int16_t number) {
    PinRecord p;
    p.X = x;
    p.Y = y;
    p.Orientation = orientation;
    p.PinName = name;
    // The name label is shown only for a non-empty name, and the number label (below) only for a
    // nonzero number.
    p.Name = {1, 50, 60, -90, 0, 0, name.empty() ? kFalse : kTrue};
    p.PinNumber = number;
    p.Number = {1, 40, -120, -50, 0, 0, number == 0 ? kFalse : kTrue};
    return AddPadToLayout(p);
}

int32_t AddTestCorner(int32_t x, int32_t y) {
    WireCornerRecord c;
    c.X = x;
    c.Y = y;
    return AddCornerToLayout(c);
}

int32_t AddTestWire(int32_t endA, int32_t endB) {
    WireRecord w;
    w.EndA = endA;
    w.EndB = endB;
    return AddTraceToLayout(w);
}

int32_t AddTestText(int32_t x, int32_t y, const std::string& text, int32_t height, int16_t orientation,
                    int16_t weight) {
    SchematicTextRecord t;
    t.X = x;
    t.Y = y;
    t.Text = text;
    t.Height = height;
    t.Orientation = orientation;
    t.Weight = weight;
    return AddTextToLayout(t);
}

int32_t AddTestRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    SchematicRectRecord r;
    r.Left = left;
    r.Top = top;
    r.Right = right;
    r.Bottom = bottom;
    return AddRectToLayout(r);
}

int32_t AddTestLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    SchematicLineRecord l;
    l.X1 = x1;
    l.Y1 = y1;
    l.X2 = x2;
    l.Y2 = y2;
    return AddLineToLayout(l);
}

int32_t AddTestArc(int32_t x, int32_t y, int32_t radius, int16_t type, int16_t orientation) {
    SchematicArcRecord a;
    a.Type = type;
    a.CenterX = x;
    a.CenterY = y;
    a.Radius = radius;
    a.Orientation = orientation;
    return AddArcToLayout(a);
}

std::vector<int32_t> AddTestBorder(const std::vector<gdi::Point>& points) {
    std::vector<int32_t> slots;
    for (size_t i = 0; i < points.size(); ++i) {
        BoardEdgeRecord v;
        v.Kind = 1;
        v.X = points[i].x;
        v.Y = points[i].y;
        // Only the first vertex carries the origin flag.
        v.OriginFlag = i == 0 ? kTrue : kFalse;
        slots.push_back(AddBoardEdgeToLayout(v));
    }
    // Link the ring once every vertex has its slot, then refresh every side.
    const size_t n = slots.size();
    for (size_t i = 0; i < n; ++i) {
        BoardEdgeRecord& v = BoardEdgeRecordAt(EntryAt(slots[i]).RecordIndex);
        // Neighbors wrap around: with three vertices, vertex 0 gets previous slots[2] because (0 +
        // 3 - 1) % 3 is 2, and vertex 2 gets next slots[0]. A single vertex links to itself.
        v.Previous = slots[(i + n - 1) % n];
        v.Next = slots[(i + 1) % n];
    }
    // Bounds are refreshed only after all links are set, and each side's area is added to the
    // dirty rect.
    for (int32_t s : slots) AddDirtyRect(RefreshEntryBounds(s));
    return slots;
}

int32_t AddTestGroup(const std::vector<int32_t>& members, int16_t groupKind, const std::string& label1,
                     const std::string& label2) {
    SchematicGroupRecord g;
    g.Kind = groupKind;
    // A group with no members gets FirstMember 0.
    g.FirstMember = members.empty() ? 0 : members.front();
    g.Label1 = {label1, 1, 60, 0, 0, 0, 0, label1.empty() ? kFalse : kTrue};
    g.Label2 = {label2, 1, 60, 0, 0, 0, 0, label2.empty() ? kFalse : kTrue};
    // A group has no position of its own: a group whose first member is one keeps its labels at 0.
    if (!members.empty() && EntryAt(members.front()).Kind != SchematicItemKind::Group) {
        const gdi::Point p = GetItemAPos(members.front());
        g.Label1.X = p.x + 100;
        g.Label1.Y = p.y - 200;
        g.Label2.X = p.x + 100;
        g.Label2.Y = p.y - 120;
    }
    // The group is added before its members are linked, because each member must store the group's
    // slot.
    const int32_t group = AddGroupToLayout(g, kFalse);
    for (size_t i = 0; i < members.size(); ++i) {
        // Members form a chain in the given order: for {a, b, c}, a points to b, b to c, and c to
        // 0, and each points to the group as parent.
        SetItemGroupLinks(members[i], group, i + 1 < members.size() ? members[i + 1] : 0);
    }
    return group;
}

// Three corners 1000 apart on y 1000, joined by two wires, with two texts placed 1000 below the
// outer corners.
CornerRow AddTestCornerRow() {
    CornerRow row;
    row.Left = AddTestCorner(1000, 1000);
    row.Middle = AddTestCorner(2000, 1000);
    row.Right = AddTestCorner(3000, 1000);
    AddTestWire(row.Left, row.Middle);
    AddTestWire(row.Middle, row.Right);
    row.Text1 = AddTestText(1000, 2000, "AAAA");
    row.Text2 = AddTestText(3000, 2000, "BBBB");
    return row;
}

// Lays out a resistor-like and a capacitor-like component. The resistor's second pin is wired
// through corner c1 to corner c2, which feeds the capacitor's first pin and, through c3, its
// second pin. A loose pin is wired to the resistor's first pin, and a text label sits below.
void AddTestBlock(int32_t x, int32_t y) {
    const int32_t pin1 = AddTestPin(x, y, 1, "A", 1);
    const int32_t pin2 = AddTestPin(x + 300, y, 3, "B", 2);
    const int32_t body = AddTestRect(x + 50, y - 50, x + 250, y + 50);
    const int32_t mark = AddTestLine(x + 100, y, x + 200, y);
    AddTestGroup({pin1, pin2, body, mark}, SchematicGroupKind::Component, "10k", "R1");
    const int32_t pin3 = AddTestPin(x + 600, y + 300, 2, "", 1);
    const int32_t pin4 = AddTestPin(x + 600, y + 600, 4, "", 2);
    const int32_t ring = AddTestArc(x + 650, y + 450, 50, 1);
    AddTestGroup({pin3, pin4, ring}, SchematicGroupKind::Component, "1uF", "C1");
    const int32_t c1 = AddTestCorner(x + 450, y);
    const int32_t c2 = AddTestCorner(x + 450, y + 300);
    const int32_t c3 = AddTestCorner(x + 450, y + 600);
    AddTestWire(pin2, c1);
    AddTestWire(c1, c2);
    AddTestWire(c2, pin3);
    AddTestWire(c2, c3);
    AddTestWire(pin4, c3);
    // This pin belongs to no group, and it sets the block's leftmost x at x - 200.
    const int32_t loose = AddTestPin(x - 200, y);
    AddTestWire(loose, pin1);
    AddTestText(x, y + 700, "N1");
}

namespace {

constexpr int32_t kBlockPitch = 1000;

int32_t BlockColumns(int32_t count) {
    // The column count is the square root of count, rounded down, with a minimum of 1; a count of
    // 10 gives 3 columns.
    return std::max(1, static_cast<int32_t>(std::sqrt(static_cast<double>(count))));
}

}  // namespace

void AddTestBlocks(int32_t count) {
    const int32_t columns = BlockColumns(count);
    for (int32_t b = 0; b < count; ++b) {
        // Block b goes to column b % columns and row b / columns, shifted down by 100. With 3
        // columns, block 4 starts at (1000, 1100).
        AddTestBlock((b % columns) * kBlockPitch, (b / columns) * kBlockPitch + 100);
    }
}

gdi::Rect TestBlocksExtent(int32_t count) {
    const int32_t columns = BlockColumns(count);
    // The left edge of -200 covers the loose pins of the first column. Rows are rounded up: a
    // count of 10 in 3 columns gives 4 rows, so the extent is -200, 0, 3000, 4000.
    return {-200, 0, columns * kBlockPitch, (count + columns - 1) / columns * kBlockPitch};
}

void RescaleTestSheet() {
    wiremill::ScaleItemsInLayout();
}

std::string DumpSheet() {
    std::ostringstream s;
    // One line per used slot in slot order, so two dumps can be compared line by line; free slots
    // are skipped.
    for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) {
        const SchematicEntry& e = EntryAt(slot);
        if (e.Kind == SchematicItemKind::Free) continue;
        s << slot << ": kind " << e.Kind << " sel " << e.Selected << " parent " << e.Parent << " next "
          << e.NextMember << " bounds " << e.Bounds.left << "," << e.Bounds.top << "," << e.Bounds.right << ","
          << e.Bounds.bottom << " |";
        const int32_t r = e.RecordIndex;
        // The kind-specific fields follow the '|'. A kind not handled here prints only the common
        // entry fields.
        switch (e.Kind) {
            case SchematicItemKind::Group: {
                const SchematicGroupRecord& g = GroupRecordAt(r);
                s << g.Kind << " " << g.FirstMember << " " << g.Label1.Text << " " << g.Label1.X << " "
                  << g.Label1.Y << " " << g.Label1.Shown << " " << g.Label2.Text << " " << g.Label2.X << " "
                  << g.Label2.Y << " " << g.Label2.Shown << " " << g.OrderNumber;
                break;
            }
            case SchematicItemKind::PageEdge: {
                const BoardEdgeRecord& v = BoardEdgeRecordAt(r);
                s << v.Kind << " " << v.X << " " << v.Y << " " << v.OriginFlag << " " << v.Previous << " " << v.Next;
                break;
            }
            case SchematicItemKind::Pin: {
                const PinRecord& p = PadRecordAt(r);
                s << p.Orientation << " " << p.X << " " << p.Y << " " << p.PinName << " " << p.Name.OffsetX << " "
                  << p.Name.Shown << " " << p.PinNumber << " " << p.Number.OffsetX << " " << p.Number.Shown << " "
                  << p.SymbolNetName;
                break;
            }
            case SchematicItemKind::WireCorner: {
                const WireCornerRecord& c = CornerRecordAt(r);
                s << c.X << " " << c.Y;
                break;
            }
            case SchematicItemKind::Wire: {
                const WireRecord& w = TraceRecordAt(r);
                s << w.EndA << " " << w.EndB << " " << w.EndAScreenX << " " << w.EndAScreenY << " "
                  << w.EndBScreenX << " " << w.EndBScreenY;
                break;
            }
            case SchematicItemKind::Text: {
                const SchematicTextRecord& t = TextRecordAt(r);
                s << t.Text << " " << t.Orientation << " " << t.Height << " " << t.Weight << " " << t.X << " " << t.Y;
                break;
            }
            case SchematicItemKind::Rectangle: {
                const SchematicRectRecord& b = RectRecordAt(r);
                s << b.Left << " " << b.Top << " " << b.Right << " " << b.Bottom;
                break;
            }
            case SchematicItemKind::Line: {
                const SchematicLineRecord& l = LineRecordAt(r);
                s << l.X1 << " " << l.Y1 << " " << l.X2 << " " << l.Y2;
                break;
            }
            case SchematicItemKind::Arc: {
                const SchematicArcRecord& a = ArcRecordAt(r);
                s << a.Type << " " << a.CenterX << " " << a.CenterY << " " << a.Radius << " " << a.Orientation;
                break;
            }
        }
        s << "\n";
    }
    return s.str();
}

int32_t FindWire(int32_t a, int32_t b) {
    for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) {
        if (EntryAt(slot).Kind != SchematicItemKind::Wire) continue;
        const WireRecord& w = TraceRecordAt(EntryAt(slot).RecordIndex);
        // A wire matches with its ends in either order. The first match in slot order is returned,
        // or 0 if there is none.
        if ((w.EndA == a && w.EndB == b) || (w.EndA == b && w.EndB == a)) return slot;
    }
    return 0;
}

int32_t CountEntriesOfKind(int16_t kind) {
    int32_t n = 0;
    // Every slot up to the highest used one is counted, so asking for the free kind counts the
    // gaps.
    for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) n += EntryAt(slot).Kind == kind ? 1 : 0;
    return n;
}

}  // namespace sheet_builder
