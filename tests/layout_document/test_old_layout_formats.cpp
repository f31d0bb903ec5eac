// Layout files of the older formats: one board per format family opening into the expected items,
// legacy components expanded into pads, outline items and a component group, the traces that ended on
// component pins re-pointed at the new pads, every catalogue footprint expanding into a board that the
// current format stores unchanged, and damaged old files refused with a new layout left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/board_builder.h"
#include "layout_document/board_settings.h"
#include "layout_document/edit_operations.h"
#include "layout_document/file_errors.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_table.h"
#include "layout_document/legacy_footprint_catalogue.h"
#include "layout_document/legacy_footprints.h"
#include "layout_document/legacy_pad_types.h"
#include "layout_document/old_layout_formats.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "layout_document/trace_widths.h"
#include "layout_document/undo.h"
#include "platform/random.h"
#include "platform/settings_store.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/old_layout_writer.h"
#include "tests/support/temp_folder.h"

namespace {

// Old-format layout files are built with OldLayoutWriter in a temporary folder, opened with
// ReadLayoutFile, and checked against the global layout table, board settings and document state
// the read leaves behind. Small lookups turn an entry number into its row and typed record, walk a
// group's member chain, and recompute where a legacy footprint point, orientation or outline count
// should land. The fixture empties the layout and document before each test, points the settings
// store at the temporary folder and fixes the random source. Each case inside a loop calls Reset
// before it writes and reads its file. Several tests read a board, save it in the current format,
// read it again and compare dumps taken after ScaleItemsInLayout.
const LayoutEntry& Row(int32_t entry) {
    return LayoutEntryAt(entry);
}
// Each of these reads the row first and then the record its RecordIndex names in the store of one
// kind, so the caller must already know that the row holds that kind.
const PadRecord& PadOf(int32_t entry) {
    return PadRecordAt(Row(entry).RecordIndex);
}
const GroupRecord& GroupOf(int32_t entry) {
    return GroupRecordAt(Row(entry).RecordIndex);
}
const TraceRecord& TraceOf(int32_t entry) {
    return TraceRecordAt(Row(entry).RecordIndex);
}
const LineRecord& LineOf(int32_t entry) {
    return LineRecordAt(Row(entry).RecordIndex);
}
const ArcRecord& ArcOf(int32_t entry) {
    return ArcRecordAt(Row(entry).RecordIndex);
}

// Follows FirstMember and then each row's NextMember until a 0 ends the chain; the cap of 10000
// members ends the walk even on a chain that loops back on itself.
std::vector<int32_t> Members(int32_t group) {
    std::vector<int32_t> members;
    for (int32_t m = GroupOf(group).FirstMember; m != 0 && members.size() < 10000; m = Row(m).NextMember)
        members.push_back(m);
    return members;
}

// Keeps chain order, so the first Pad member of an expanded component is its pin 1 and the second
// is its pin 2.
std::vector<int32_t> MembersOfKind(int32_t group, int16_t kind) {
    std::vector<int32_t> result;
    for (int32_t m : Members(group))
        if (Row(m).Kind == kind) result.push_back(m);
    return result;
}

// Reads the whole file as raw bytes; a path that cannot be opened gives an empty string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// The file is truncated before writing, so a shorter byte string replaces the file instead of
// overwriting only its start; the truncated-file test relies on this for each cut.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The width row that every trace made by TraceBetween carries.
int16_t Width10() {
    return GetTraceWidthRow(10);
}

// Gives every component the same label fields: orientation 1, height 60 and offset (0, -80). An
// empty partId makes the expansion use the footprint's own label place and orientation instead.
// For example, at orientation 2 and (1000, 1000) the own offset lands the label at (920, 1000).
LegacyComponentRecord Component(int16_t type, int16_t orientation, int32_t x, int32_t y,
                                const std::string& partId = "") {
    LegacyComponentRecord c;
    c.PrototypeType = type;
    c.Orientation = orientation;
    c.X = x;
    c.Y = y;
    c.PartId = partId;
    c.LabelOrientation = 1;
    c.LabelHeight = 60;
    c.LabelOffsetX = 0;
    c.LabelOffsetY = -80;
    return c;
}

// A closed outline of four markers at entries first to first + 3; the first is the origin marker.
void WriteOutline(OldLayoutWriter& w, int32_t first) {
    // The corners go round the rectangle, and the Previous and Next formulas close them into a
    // ring: with first 1, entry 1 has Previous 4 and Next 2, and entry 4 has Previous 3 and Next
    // 1.
    const Point corners[4] = {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}};
    for (int32_t i = 0; i < 4; ++i) {
        BoardEdgeRecord m;
        m.Kind = 1;
        m.X = corners[i].x;
        m.Y = corners[i].y;
        // Only the first marker carries the origin flag.
        m.OriginFlag = i == 0 ? kTrue : kFalse;
        m.Previous = first + (i + 3) % 4;
        m.Next = first + (i + 1) % 4;
        WriteOldBoardEdge(w, {first + i}, m);
    }
}

CornerRecord CornerAt(int32_t x, int32_t y, int16_t layer = Layer::TopCopper) {
    CornerRecord c;
    c.X = x;
    c.Y = y;
    c.Layer = layer;
    return c;
}

OldPad PadOfType(int16_t padType, int32_t x, int32_t y, const std::string& pinText = "1") {
    OldPad p;
    p.PadType = padType;
    p.X = x;
    p.Y = y;
    p.PinText = pinText;
    return p;
}

OldTrace TraceBetween(int32_t end1, int16_t pin1, int32_t end2, int16_t pin2) {
    OldTrace t;
    t.WidthRow = Width10();
    t.Layer = Layer::TopCopper;
    t.End1 = end1;
    t.Pin1 = pin1;
    t.End2 = end2;
    t.Pin2 = pin2;
    return t;
}

// The place of a footprint point on the board, by the component's orientation.
Point Placed(const LegacyComponentRecord& c, int32_t u, int32_t v) {
    // Orientations 2 to 4 each turn by one more quarter; 1 and any other value leave the point
    // unturned. Pin (0, 100) of a component at (1000, 1000) goes to (1000, 1100), (1100, 1000),
    // (1000, 900) and (900, 1000) for orientations 1 to 4.
    switch (c.Orientation) {
        case 2:
            return {c.X + v, c.Y - u};
        case 3:
            return {c.X - u, c.Y - v};
        case 4:
            return {c.X - v, c.Y + u};
        default:
            return {c.X + u, c.Y + v};
    }
}

int16_t Turned(int32_t o, int32_t b) {
    // Adds two orientations of 1 to 4 modulo four, with 1 meaning no turn: Turned(1, b) is b,
    // Turned(2, 2) is 3, and Turned(4, 3) is (4 + 3 - 2) % 4 + 1 = 2.
    return static_cast<int16_t>((o + b - 2) % 4 + 1);
}

// Lines and arcs that a footprint's outline makes.
void CountOutline(int16_t type, int32_t* lines, int32_t* arcs) {
    *lines = *arcs = 0;
    const LegacyPrototype& p = *FindLegacyPrototype(type);
    // Graphics are numbered from 1 to GraphicCount; a rectangle counts as four lines, a circle or
    // round body as one arc, and any other mode adds nothing.
    for (int32_t i = 1; i <= p.GraphicCount; ++i) {
        const int16_t mode = FindLegacyPrototypeGraphic(type, i)->Mode;
        *lines += mode == LegacyGraphicMode::Line ? 1 : mode == LegacyGraphicMode::Rectangle ? 4 : 0;
        *arcs += mode == LegacyGraphicMode::Circle || mode == LegacyGraphicMode::RoundBody ? 1 : 0;
    }
}

// The component group at the entry as the expansion must leave it: pads in pin order at the placed
// pin positions with the pin's pad type, then the outline (when made), then the label.
void ExpectExpandedComponent(int32_t entry, const LegacyComponentRecord& c) {
    // Names the footprint type in each failure, since the catalogue test calls this once per type.
    SCOPED_TRACE("component type " + std::to_string(c.PrototypeType));
    ASSERT_EQ(Row(entry).Kind, ItemKind::Group);
    const LegacyPrototype& p = *FindLegacyPrototype(c.PrototypeType);
    const GroupRecord& g = GroupOf(entry);
    EXPECT_EQ(g.Kind, GroupKind::Component);
    EXPECT_EQ(g.ComponentName, GetLegacyComponentName(p));
    EXPECT_EQ(g.Label, c.PartId);
    EXPECT_EQ(g.LabelHeight, c.LabelHeight);
    EXPECT_EQ(g.LabelShown, c.LabelShown);
    EXPECT_EQ(g.ExtraText, "");
    // A non-empty Part ID switches the label to the component's own offset and orientation;
    // without one the footprint's LabelX, LabelY and LabelOrientation are used. Either choice is
    // then turned by the component's orientation.
    const bool own = !c.PartId.empty();
    const Point label = own ? Placed(c, c.LabelOffsetX, c.LabelOffsetY) : Placed(c, p.LabelX, p.LabelY);
    EXPECT_EQ(g.LabelOrientation, Turned(c.Orientation, own ? c.LabelOrientation : p.LabelOrientation));
    EXPECT_EQ(g.LabelX, label.x);
    EXPECT_EQ(g.LabelY, label.y);

    // The first PinCount members must be pads in pin order. An ASSERT failing here returns only
    // from this helper, so a calling loop goes on to the next component.
    const std::vector<int32_t> members = Members(entry);
    ASSERT_GE(members.size(), static_cast<size_t>(p.PinCount));
    for (int32_t i = 1; i <= p.PinCount; ++i) {
        const int32_t m = members[static_cast<size_t>(i - 1)];
        ASSERT_EQ(Row(m).Kind, ItemKind::Pad);
        EXPECT_EQ(Row(m).Parent, entry);
        const LegacyPrototypePin& pin = *FindLegacyPrototypePin(c.PrototypeType, i);
        const LegacyPadType& type = *FindLegacyPadType(pin.PadType);
        const PadRecord& pad = PadOf(m);
        const Point at = Placed(c, pin.X, pin.Y);
        EXPECT_EQ(pad.X, at.x);
        EXPECT_EQ(pad.Y, at.y);
        EXPECT_EQ(pad.Pin, i);
        EXPECT_EQ(pad.Shape, type.Shape);
        EXPECT_EQ(pad.Size1, type.Size1);
        EXPECT_EQ(pad.Size2, type.Size2);
        EXPECT_EQ(pad.Hole, type.Drill);
        EXPECT_EQ(pad.Layer, type.Layer);
        // A pad's orientation is the pin's own orientation turned by the component's, by the same
        // rule as the label.
        EXPECT_EQ(pad.Orientation, Turned(c.Orientation, pin.Orientation));
        EXPECT_EQ(pad.PlaneConnections, 0);
    }
    int32_t lines = 0, arcs = 0;
    // With Outline 0 no lines or arcs are expected, so the totals below then demand that the group
    // hold its pads and nothing else.
    if (c.Outline != 0) CountOutline(c.PrototypeType, &lines, &arcs);
    EXPECT_EQ(static_cast<int32_t>(MembersOfKind(entry, ItemKind::Line).size()), lines);
    EXPECT_EQ(static_cast<int32_t>(MembersOfKind(entry, ItemKind::Arc).size()), arcs);
    // The label lives in the group record and not as a member, so the chain must hold exactly the
    // pads, lines and arcs.
    EXPECT_EQ(static_cast<int32_t>(members.size()), p.PinCount + lines + arcs);
    for (int32_t m : MembersOfKind(entry, ItemKind::Line)) {
        // Outline lines and arcs made by the expansion are checked for width 12 on the silkscreen.
        EXPECT_EQ(LineOf(m).Width, 12);
        EXPECT_EQ(LineOf(m).Layer, Layer::Silkscreen);
    }
    for (int32_t m : MembersOfKind(entry, ItemKind::Arc)) {
        EXPECT_EQ(ArcOf(m).Width, 12);
        EXPECT_EQ(ArcOf(m).Layer, Layer::Silkscreen);
    }
}

class OldLayoutFormatsTest : public ::testing::Test {
   protected:
    void SetUp() override {
        // Settings saved by a test go into this test's temporary folder, and the random source is
        // fixed at one seed, so each test starts from the same state.
        ResetTestLayout();
        Document() = LayoutDocumentState{};
        platform::SetSettingsFolder(folder_.Path());
        platform::SetFixedRandomForTests(2468);
    }
    void TearDown() override {
        platform::SetFixedRandomForTests(-1);
        platform::SetSettingsFolder("");
    }

    // Empties the layout and the footprint store; the next old file builds the store again.
    static void Reset() { ResetTestLayout(); }

    // Writes the header, lets body add entries, then closes the file. Failures are EXPECTs, so the
    // path comes back even when writing failed, and the read that follows shows the fault.
    std::string WriteOld(const std::string& name, const OldLayoutHeader& header,
                         const std::function<void(OldLayoutWriter&)>& body) {
        const std::string path = folder_.File(name);
        OldLayoutWriter w;
        EXPECT_TRUE(BeginOldLayoutFile(&w, path, header));
        body(w);
        EXPECT_EQ(EndOldLayoutFile(&w), 0);
        return path;
    }

    // The layout left by a refused read: the new layout's outline and not one record besides.
    static void ExpectNewLayout() {
        // Highest used 4 together with four records in use mean nothing from the refused file
        // stayed behind, either in the table or in the record store.
        EXPECT_EQ(LayoutHighestUsed(), 4);
        for (int32_t i = 1; i <= 4; ++i) EXPECT_EQ(Row(i).Kind, ItemKind::BoardEdge);
        EXPECT_EQ(CountRecordsInUse(), 4);
        EXPECT_EQ(Document().FilePath, "");
    }

    // After a successful read: nothing selected, no undo step, not modified, and the table passes the
    // links check the read ran.
    static void ExpectCleanRead() {
        EXPECT_EQ(IsAnythingSelected(), kFalse);
        EXPECT_EQ(TheUndoList().NextSlot, 1);
        EXPECT_EQ(Document().Modified, kFalse);
        EXPECT_EQ(CheckLayoutFileLinks(), FileError::Ok);
    }

    // Records the message boxes shown during the test; the tests check that it stays empty or
    // holds exactly the one expected text.
    MessageBoxRecorder boxes_;
    // Each test gets its own folder. The files written by WriteOld and the settings store both
    // live there.
    TempFolder folder_;
};

// ---- One board per format family ----

// Formats 1 to 7: outline 1-4, a legacy component (5) inside a plain group (9) with a pad (6), a trace
// from the component's pin 2 to a corner, a trace to a pin the component lacks, and one item of each
// other kind.
void WriteLegacyBoard(OldLayoutWriter& w) {
    WriteOutline(w, 1);
    // Braces give the entry, then its group and the next member of that group, with 0 closing the
    // chain. Here component 5 sits in group 9 and is followed by pad 6, which ends the chain.
    WriteOldLegacyComponent(w, {5, 9, 6}, Component(2, 2, 1000, 1000, "C1"));
    OldPad pad = PadOfType(LegacyPad::Square65Drill420, 2000, 500, "12");
    WriteOldPad(w, {6, 9, 0}, pad);
    WriteOldCorner(w, {7}, CornerAt(1500, 500));
    // Trace 8 runs from pin 2 of component 5 to corner 7, whose pin is 0 since a corner has no
    // pins.
    WriteOldTrace(w, {8}, TraceBetween(5, 2, 7, 0));
    GroupRecord group;
    group.FirstMember = 5;
    WriteOldGroup(w, {9}, group);
    TextRecord text;
    text.Text = "REV A";
    text.Layer = Layer::Silkscreen;
    text.Orientation = 2;
    text.Height = 80;
    text.Style = 2;
    text.X = 100;
    text.Y = -100;
    WriteOldText(w, {10}, text);
    RectRecord rect;
    rect.Kind = 1;
    rect.Layer = Layer::TopMask;
    rect.X1 = 10;
    rect.Y1 = 20;
    rect.X2 = 300;
    rect.Y2 = 400;
    WriteOldRect(w, {11}, rect);
    LineRecord line;
    line.Layer = Layer::Silkscreen;
    line.X2 = 300;
    line.Y2 = -20;
    line.Width = 10;
    WriteOldLine(w, {12}, line);
    ArcRecord arc;
    arc.Type = ArcType::Arc180;
    arc.X = 500;
    arc.Y = 600;
    arc.Radius = 50;
    arc.Width = 8;
    arc.Layer = Layer::BottomCopper;
    arc.Orientation = 2;
    WriteOldArc(w, {13}, arc);
    // Footprint type 2 has two pins, so pin 7 does not exist and the read drops this trace.
    WriteOldTrace(w, {14}, TraceBetween(5, 7, 7, 0));
}

void CheckLegacyBoard() {
    const BoardSettings& board = Board();
    // The header's origin (100, -50) becomes the board's user origin.
    EXPECT_EQ(board.UserOrigin.x, 100);
    EXPECT_EQ(board.UserOrigin.y, -50);
    EXPECT_EQ(board.CopperLayers, 2);   // stored as 0
    EXPECT_EQ(board.ViaDiameter, 100);  // pad type 14
    EXPECT_EQ(board.ViaHole, 520);
    EXPECT_EQ(board.TraceClearance, 12);
    EXPECT_EQ(board.PadClearance, 12);
    EXPECT_EQ(board.PlanesLocked, kFalse);
    EXPECT_EQ(board.LinkPath, "");
    EXPECT_EQ(board.LinkType, 0);

    for (int32_t i = 1; i <= 4; ++i) EXPECT_EQ(Row(i).Kind, ItemKind::BoardEdge);
    EXPECT_EQ(BoardEdgeRecordAt(Row(1).RecordIndex).OriginFlag, kTrue);

    LegacyComponentRecord c = Component(2, 2, 1000, 1000, "C1");
    ExpectExpandedComponent(5, c);
    // The expanded group keeps the legacy row's place in group 9's chain: parent 9, next member 6.
    EXPECT_EQ(Row(5).Parent, 9);
    EXPECT_EQ(Row(5).NextMember, 6);
    // Pin 2 lies at (0, 100) of the footprint; a quarter turn puts it at (1100, 1000).
    const std::vector<int32_t> pads = MembersOfKind(5, ItemKind::Pad);
    ASSERT_EQ(pads.size(), 2u);
    EXPECT_EQ(PadOf(pads[1]).X, 1100);
    EXPECT_EQ(PadOf(pads[1]).Y, 1000);
    // Part ID C1 makes the label use the component's own offset (0, -80), which orientation 2 at
    // (1000, 1000) places at (1000 - 80, 1000) = (920, 1000).
    EXPECT_EQ(GroupOf(5).LabelX, 920);
    EXPECT_EQ(GroupOf(5).LabelY, 1000);

    const PadRecord& pad = PadOf(6);
    EXPECT_EQ(pad.Shape, PadShape::Square);
    EXPECT_EQ(pad.Size1, 65);
    EXPECT_EQ(pad.Size2, 65);
    EXPECT_EQ(pad.Hole, 420);
    EXPECT_EQ(pad.Layer, Layer::AllCopper);
    EXPECT_EQ(pad.Pin, 12);
    EXPECT_EQ(pad.X, 2000);
    EXPECT_EQ(Row(6).Parent, 9);

    // The trace from pin 2 now ends on that pad; the one from a pin the footprint lacks is gone.
    ASSERT_EQ(Row(8).Kind, ItemKind::Trace);
    // End1 now names the new pad entry and not the component row 5.
    EXPECT_EQ(TraceOf(8).End1, pads[1]);
    EXPECT_EQ(TraceOf(8).End2, 7);
    // In both the legacy and the framed boards a trace comes out of the read with PlaneClearance
    // -1.
    EXPECT_EQ(TraceOf(8).PlaneClearance, -1);
    EXPECT_FALSE(IsLayoutEntryInUse(14));

    const GroupRecord& group = GroupOf(9);
    EXPECT_EQ(group.Kind, GroupKind::Plain);
    EXPECT_EQ(group.FirstMember, 5);
    // The plain group comes out with label height 50 and its label shown.
    EXPECT_EQ(group.LabelHeight, 50);
    EXPECT_EQ(group.LabelShown, kTrue);

    const TextRecord& text = TextRecordAt(Row(10).RecordIndex);
    EXPECT_EQ(text.Text, "REV A");
    EXPECT_EQ(text.Orientation, 2);
    EXPECT_EQ(text.Height, 80);
    EXPECT_EQ(text.Style, 2);
    EXPECT_EQ(text.Y, -100);
    EXPECT_EQ(RectRecordAt(Row(11).RecordIndex).Y2, 400);
    EXPECT_EQ(LineOf(12).Y2, -20);
    EXPECT_EQ(LineOf(12).Width, 10);
    EXPECT_EQ(ArcOf(13).Type, ArcType::Arc180);
    EXPECT_EQ(ArcOf(13).Orientation, 2);
    EXPECT_EQ(ArcOf(13).Layer, Layer::BottomCopper);
}

// Formats 8 to 10: the link path in the header, pads by legacy pad type with pin and plane words,
// traces without pins, and the other records in the current form.
void WriteFramedOldBoard(OldLayoutWriter& w) {
    WriteOutline(w, 1);
    // The SMT pad carries its own orientation, pin 17 and plane word 0x15, which the read must
    // keep exactly.
    OldPad smt = PadOfType(LegacyPad::SmtBottom14x80, 300, 400);
    smt.Orientation = 2;
    smt.Pin = 17;
    smt.PlaneConnections = 0x15;
    WriteOldPad(w, {5, 8, 6}, smt);
    // Pad type 1 at (600, 400) ends group 8's chain; it reads back as a via 48 across with a 260
    // hole.
    WriteOldPad(w, {6, 8, 0}, PadOfType(1, 600, 400));
    // Both pins are 0, so the trace joins the two pads by entry only; the lambda runs at once to
    // hand WriteOldTrace a bottom-copper trace.
    WriteOldTrace(w, {7}, [] {
        OldTrace t = TraceBetween(5, 0, 6, 0);
        t.Layer = Layer::BottomCopper;
        return t;
    }());
    GroupRecord group;
    group.Kind = GroupKind::Component;
    group.FirstMember = 5;
    group.ComponentName = "SOT";
    group.Label = "Q1";
    group.LabelHeight = 70;
    group.LabelOrientation = 3;
    group.LabelShown = kTrue;
    group.LabelX = 250;
    group.LabelY = 300;
    WriteOldGroup(w, {8}, group);
    PlaneRecord plane;
    plane.Kind = 1;
    plane.Layer = Layer::TopCopper;
    // Three vertices, which come back as VertexCount 3.
    plane.PlaneVertices = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};
    WriteOldPlane(w, {9}, plane);
    TextRecord text;
    text.Text = "X";
    text.Layer = Layer::TopCopper;
    text.Height = 40;
    text.Orientation = 3;
    WriteOldText(w, {10}, text);
}

void CheckFramedOldBoard(const std::string& folder) {
    // The header stored only board.sch; the read gives it back joined to the folder the file was
    // read from.
    EXPECT_EQ(Board().LinkPath, folder + "/board.sch");
    EXPECT_EQ(Board().LinkType, 0);
    EXPECT_EQ(Board().CopperLayers, 4);
    // The header's via type is 0, so the via comes from the DefaultVia setting 5 saved at the
    // start of the test.
    EXPECT_EQ(Board().ViaDiameter, 115);  // the "DefaultVia" setting 5
    EXPECT_EQ(Board().ViaHole, 595);
    const PadRecord& smt = PadOf(5);
    EXPECT_EQ(smt.Shape, PadShape::SmtRect);
    EXPECT_EQ(smt.Size1, 14);
    EXPECT_EQ(smt.Size2, 80);
    EXPECT_EQ(smt.Hole, 0);
    EXPECT_EQ(smt.Layer, Layer::BottomCopper);
    EXPECT_EQ(smt.Orientation, 2);
    EXPECT_EQ(smt.Pin, 17);
    EXPECT_EQ(smt.PlaneConnections, 0x15);
    EXPECT_EQ(PadOf(6).Shape, PadShape::Via);
    EXPECT_EQ(PadOf(6).Size1, 48);
    EXPECT_EQ(PadOf(6).Hole, 260);
    EXPECT_EQ(TraceOf(7).End1, 5);
    EXPECT_EQ(TraceOf(7).End2, 6);
    EXPECT_EQ(TraceOf(7).Layer, Layer::BottomCopper);
    EXPECT_EQ(TraceOf(7).PlaneClearance, -1);
    const GroupRecord& g = GroupOf(8);
    EXPECT_EQ(g.Kind, GroupKind::Component);
    EXPECT_EQ(g.Label, "Q1");
    EXPECT_EQ(g.LabelHeight, 70);
    EXPECT_EQ(g.LabelOrientation, 3);
    // The chain stays as written: pad 5, then pad 6.
    EXPECT_EQ(Members(8), (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(PlaneRecordAt(Row(9).RecordIndex).VertexCount, 3);
    EXPECT_EQ(TextRecordAt(Row(10).RecordIndex).Orientation, 3);
    EXPECT_EQ(TextRecordAt(Row(10).RecordIndex).Height, 40);
}

// Formats 11 to 13 are the current form: a board saved now and marked with the older number.
void WriteCurrentBoardAs(const std::string& path, int16_t format) {
    // The added items take entries in order: outline 1 to 4, pad 5, corner 6, trace 7 and group 8.
    // CheckCurrentBoard reads exactly this numbering.
    AddTestOutline({{0, 0}, {3000, 0}, {3000, 2000}, {0, 2000}});
    const int32_t pad = AddTestPad(500, 500);
    const int32_t corner = AddTestCorner(700, 800);
    AddTestTrace(pad, corner);
    AddTestGroup({pad}, GroupKind::Component, "U3");
    ASSERT_EQ(WriteLayoutFileToPath(path), FileError::Ok);
    std::string bytes = ReadBytes(path);
    // Bytes 10 and 11 hold the file's format number, low byte first. The formats written here are
    // below 256, so the high byte is 0.
    bytes[10] = static_cast<char>(format);
    bytes[11] = 0;
    WriteBytes(path, bytes);
}

void CheckCurrentBoard() {
    EXPECT_EQ(PadOf(5).X, 500);
    EXPECT_EQ(TraceOf(7).End1, 5);
    EXPECT_EQ(TraceOf(7).End2, 6);
    EXPECT_EQ(GroupOf(8).Label, "U3");
    // The value is 56 although the test saved DefaultVia 5, so this board's via comes from the
    // saved file and not from the setting.
    EXPECT_EQ(Board().ViaDiameter, 56);
}

TEST_F(OldLayoutFormatsTest, EachFormatFamilyOpensIntoItsItems) {
    // Saved before any file is read, so the framed formats, whose headers store via type 0, take
    // setting 5.
    platform::SaveSetting("Tracemill", "Startup", "DefaultVia", "5");
    struct Fixture {
        const char* name;
        int16_t format;
        std::function<std::string()> write;
        std::function<void()> check;
    };
    // Each factory captures a format number and returns the writer the loop calls. Legacy headers
    // store 0 copper layers and via type 14, which CheckLegacyBoard expects back as 2 layers and a
    // via 100 across.
    const auto legacy = [this](int16_t format) {
        return [this, format] {
            OldLayoutHeader h;
            h.Format = format;
            h.Origin = {100, -50};
            h.CopperLayers = 0;
            h.ViaType = 14;
            return WriteOld("legacy.pcb", h, WriteLegacyBoard);
        };
    };
    const auto framed = [this](int16_t format) {
        return [this, format] {
            OldLayoutHeader h;
            h.Format = format;
            h.CopperLayers = 4;
            h.ViaType = 0;
            h.LinkPath = "board.sch";
            return WriteOld("framed.pcb", h, WriteFramedOldBoard);
        };
    };
    const auto current = [this](int16_t format) {
        return [this, format] {
            const std::string path = folder_.File("current.pcb");
            WriteCurrentBoardAs(path, format);
            return path;
        };
    };
    // The check lambdas capture this path by value to build the expected link path.
    const std::string folder = folder_.Path();
    // Two formats per family, the lowest and the highest of each range named in the writers'
    // comments.
    const std::vector<Fixture> fixtures = {
        {"format 1", 1, legacy(1), CheckLegacyBoard},
        {"format 7", 7, legacy(7), CheckLegacyBoard},
        {"format 8", 8, framed(8), [folder] { CheckFramedOldBoard(folder); }},
        {"format 10", 10, framed(10), [folder] { CheckFramedOldBoard(folder); }},
        {"format 11", 11, current(11), CheckCurrentBoard},
        {"format 13", 13, current(13), CheckCurrentBoard},
    };
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        // Reset empties the layout and the footprint store, so each format starts from nothing
        // even when two fixtures write the same file name.
        Reset();
        const std::string path = f.write();
        ASSERT_EQ(ReadLayoutFile(path), FileError::Ok);
        // ReadFormat records the number found in the file, not the current format.
        EXPECT_EQ(Document().ReadFormat, f.format);
        EXPECT_EQ(Document().FilePath, path);
        f.check();
        ExpectCleanRead();
    }
    // None of the six reads may show a box.
    EXPECT_TRUE(boxes_.Calls().empty());
}

// ---- Legacy components ----

TEST_F(OldLayoutFormatsTest, OrientationTurnsPinsOutlineAndLabel) {
    struct Case {
        int16_t orientation;
        Point pin2;  // pin 2 of type 2 lies at (0, 100) of the footprint
    };
    for (const Case& c :
         {Case{1, {1000, 1100}}, Case{2, {1100, 1000}}, Case{3, {1000, 900}}, Case{4, {900, 1000}}}) {
        SCOPED_TRACE(c.orientation);
        Reset();
        // Without a Part ID the label takes the footprint's place and orientation; the LED's round
        // body (code -50) is an arc of radius 100 in orientation 3 before the turn.
        const LegacyComponentRecord cap = Component(2, c.orientation, 1000, 1000);
        // The LED has a Part ID, so its label takes the record's own offset and orientation,
        // unlike the capacitor's.
        const LegacyComponentRecord led = Component(115, c.orientation, 2000, 1000, "D1");
        const std::string path = WriteOld("o.pcb", {}, [&](OldLayoutWriter& w) {
            WriteOldLegacyComponent(w, {1}, cap);
            WriteOldLegacyComponent(w, {2}, led);
        });
        ASSERT_EQ(ReadLayoutFile(path), FileError::Ok);
        ExpectExpandedComponent(1, cap);
        ExpectExpandedComponent(2, led);
        const std::vector<int32_t> pads = MembersOfKind(1, ItemKind::Pad);
        ASSERT_EQ(pads.size(), 2u);
        EXPECT_EQ(PadOf(pads[1]).X, c.pin2.x);
        EXPECT_EQ(PadOf(pads[1]).Y, c.pin2.y);
        // The capacitor has no Part ID, so this pins the footprint's own label orientation at 2
        // before the turn.
        EXPECT_EQ(GroupOf(1).LabelOrientation, Turned(c.orientation, 2));
        const std::vector<int32_t> arcs = MembersOfKind(2, ItemKind::Arc);
        ASSERT_EQ(arcs.size(), 1u);
        // After the turn the round body is still an Arc300 of radius 100; only its orientation
        // changes, by the same rule as the pins.
        EXPECT_EQ(ArcOf(arcs[0]).Type, ArcType::Arc300);
        EXPECT_EQ(ArcOf(arcs[0]).Radius, 100);
        EXPECT_EQ(ArcOf(arcs[0]).Orientation, Turned(c.orientation, 3));
    }
}

TEST_F(OldLayoutFormatsTest, FlagsLeaveOutTheOutlineAndHideTheLabel) {
    // Three copies of type 20, 1000 apart, differing in one field each: outline off, label hidden,
    // label height 0.
    LegacyComponentRecord bare = Component(20, 1, 500, 500, "C2");
    bare.Outline = kFalse;
    LegacyComponentRecord hidden = Component(20, 1, 1500, 500, "C3");
    hidden.LabelShown = kFalse;
    LegacyComponentRecord defaultHeight = Component(20, 1, 2500, 500, "C4");
    defaultHeight.LabelHeight = 0;
    const std::string path = WriteOld("f.pcb", {}, [&](OldLayoutWriter& w) {
        WriteOldLegacyComponent(w, {1}, bare);
        WriteOldLegacyComponent(w, {2}, hidden);
        WriteOldLegacyComponent(w, {3}, defaultHeight);
    });
    ASSERT_EQ(ReadLayoutFile(path), FileError::Ok);
    ExpectExpandedComponent(1, bare);
    // With the outline off only the two pads remain, which ExpectExpandedComponent also demands
    // through its totals.
    EXPECT_EQ(Members(1).size(), 2u);  // the two pads only
    ExpectExpandedComponent(2, hidden);
    EXPECT_EQ(GroupOf(2).LabelShown, kFalse);
    EXPECT_EQ(MembersOfKind(2, ItemKind::Arc).size(), 1u);  // the radial capacitor's circle
    EXPECT_EQ(ArcOf(MembersOfKind(2, ItemKind::Arc)[0]).Type, ArcType::Circle);
    // A stored height of 0 comes back as 50; component 3 is not passed to ExpectExpandedComponent,
    // which would compare against the record's 0.
    EXPECT_EQ(GroupOf(3).LabelHeight, 50);
    ExpectCleanRead();
}

// One file placing every footprint of the catalogue, in every orientation by turns: each expands
// without a box, and the board it gives is stored by the current format without a changed value.
TEST_F(OldLayoutFormatsTest, EveryCatalogueFootprintExpandsAndSavesUnchanged) {
    std::vector<LegacyComponentRecord> components;
    // Orientation and label orientation both cycle 1 to 4, 16 footprints go in a row 3000 apart,
    // and every third type has no Part ID, so both label paths are used. Type 17 goes to (3000,
    // 3000) with orientation 2 and Part ID P17.
    for (int16_t type = 1; type <= kLegacyFootprintCount; ++type) {
        LegacyComponentRecord c =
            Component(type, static_cast<int16_t>(type % 4 + 1), (type % 16) * 3000, (type / 16) * 3000,
                      type % 3 == 0 ? "" : "P" + std::to_string(type));
        c.LabelOrientation = static_cast<int16_t>(type % 4 + 1);
        components.push_back(c);
    }
    const std::string path = WriteOld("all.pcb", {}, [&](OldLayoutWriter& w) {
        // Component i becomes entry i + 1, which the checks below assume.
        for (size_t i = 0; i < components.size(); ++i)
            WriteOldLegacyComponent(w, {static_cast<int32_t>(i + 1)}, components[i]);
    });
    ASSERT_EQ(ReadLayoutFile(path), FileError::Ok);
    EXPECT_TRUE(boxes_.Calls().empty());
    for (size_t i = 0; i < components.size(); ++i)
        ExpectExpandedComponent(static_cast<int32_t>(i + 1), components[i]);
    ExpectCleanRead();

    // ScaleItemsInLayout runs before both dumps, so the two boards are compared after the same
    // step; the .pct copy in between goes through the current format's writer and reader.
    ScaleItemsInLayout();
    const std::string before = DumpLayout();
    const std::string saved = folder_.File("all.pct");
    ASSERT_EQ(SaveLayoutFile(saved), FileError::Ok);
    ASSERT_EQ(ReadLayoutFile(saved), FileError::Ok);
    ScaleItemsInLayout();
    EXPECT_EQ(DumpLayout(), before);
}

TEST_F(OldLayoutFormatsTest, CatalogueIsBuiltOnceForSeveralFiles) {
    const std::string path = WriteOld("a.pcb", {}, [](OldLayoutWriter& w) {
        // Type 106 with Part ID U1; the same record is rebuilt for the check at the end.
        WriteOldLegacyComponent(w, {1}, Component(106, 1, 0, 0, "U1"));
    });
    ASSERT_EQ(ReadLayoutFile(path), FileError::Ok);
    EXPECT_EQ(LegacyPrototypesBuilt(), kTrue);
    // The pin count after the first read is the baseline. A second read of the same path, without
    // Reset, must leave it unchanged, so the catalogue was not built again.
    const int32_t pins = LegacyPrototypePinCount();
    ASSERT_EQ(ReadLayoutFile(path), FileError::Ok);
    EXPECT_EQ(LegacyPrototypePinCount(), pins);
    EXPECT_TRUE(boxes_.Calls().empty());  // no "multiply defined" box
    ExpectExpandedComponent(1, Component(106, 1, 0, 0, "U1"));
}

// ---- Pins, traces and groups ----

TEST(LegacyPinNumberTest, OnlyIntegerTextsFrom0To999AreNumbers) {
    struct Case {
        const char* text;
        int16_t pin;
    };
    // Only plain decimal digits from 0 to 999 give a number. A sign, even on 0, a space, letters,
    // an empty text, a lone minus and an overflowing run of digits all give 0, the same value the
    // text 0 gives.
    for (const Case& c : {Case{"12", 12}, Case{"999", 999}, Case{"0", 0}, Case{"A1", 0}, Case{"1000", 0},
                          Case{"-3", 0}, Case{"-0", 0}, Case{"", 0}, Case{"-", 0}, Case{"1 2", 0},
                          Case{"123456789012345678901234567890", 0}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GetLegacyPinNumber(c.text), c.pin);
    }
}

TEST_F(OldLayoutFormatsTest, TracesLeftWithoutTwoEndsAreRemovedFromTheirGroup) {
    // A group of three traces and a corner: the first trace names a pin the component lacks, the
    // second has both ends on the corner, the third joins two distinct nodes.
    const std::string path = WriteOld("t.pcb", {}, [](OldLayoutWriter& w) {
        WriteOldLegacyComponent(w, {1}, Component(2, 1, 0, 0, "C1"));
        WriteOldCorner(w, {2, 6, 0}, CornerAt(500, 0));
        // Group 6's chain is 3, 4, 5, then corner 2 closing it. Trace 3 names pin 3 of a two-pin
        // footprint, and trace 4 has corner 2 at both ends.
        WriteOldTrace(w, {3, 6, 4}, TraceBetween(1, 3, 2, 0));
        WriteOldTrace(w, {4, 6, 5}, TraceBetween(2, 0, 2, 0));
        WriteOldTrace(w, {5, 6, 2}, TraceBetween(1, 1, 2, 0));
        GroupRecord group;
        group.FirstMember = 3;
        WriteOldGroup(w, {6}, group);
    });
    ASSERT_EQ(ReadLayoutFile(path), FileError::Ok);
    EXPECT_FALSE(IsLayoutEntryInUse(3));
    EXPECT_FALSE(IsLayoutEntryInUse(4));
    // Removing traces 3 and 4 relinks the group, leaving trace 5 and then corner 2.
    EXPECT_EQ(Members(6), (std::vector<int32_t>{5, 2}));
    // The surviving trace's pin-1 end now points at the component's first pad.
    EXPECT_EQ(TraceOf(5).End1, MembersOfKind(1, ItemKind::Pad)[0]);
    ExpectCleanRead();
}

// ---- Headers ----

TEST_F(OldLayoutFormatsTest, DefaultViaComesFromTheSettingOrPadType2) {
    struct Case {
        const char* name;
        const char* setting;  // nullptr: missing
        int16_t headerVia;
        int32_t diameter;
        int32_t hole;
    };
    for (const Case& c :
         {Case{"missing", nullptr, 0, 56, 350}, Case{"setting 144", "144", 0, 26, 135},
          Case{"blank and plus", " +5 ", 0, 115, 595}, Case{"outside the table", "162", 0, 56, 350},
          Case{"no number", "via", 0, 56, 350}, Case{"stored in the file", "5", 3, 65, 420}}) {
        SCOPED_TRACE(c.name);
        if (c.setting != nullptr) platform::SaveSetting("Tracemill", "Startup", "DefaultVia", c.setting);
        OldLayoutHeader h;
        h.Format = 10;
        h.ViaType = c.headerVia;
        // The file has no entries, and the read adds no outline, so the highest used entry stays
        // 0.
        const std::string path = WriteOld("v.pcb", h, [](OldLayoutWriter&) {});
        ASSERT_EQ(ReadLayoutFile(path), FileError::Ok);
        EXPECT_EQ(Board().ViaDiameter, c.diameter);
        EXPECT_EQ(Board().ViaHole, c.hole);
        EXPECT_EQ(Board().LinkPath, "");
        EXPECT_EQ(Board().LinkType, 0);
        EXPECT_EQ(LayoutHighestUsed(), 0);
    }
}

// The largest coordinates the current format stores come through a save unchanged.
TEST_F(OldLayoutFormatsTest, ExtremeStoredValuesSurviveASave) {
    const std::string path = WriteOld("x.pcb", {}, [](OldLayoutWriter& w) {
        // One corner at both stored extremes, then a text at the largest height and the smallest
        // x.
        WriteOldCorner(w, {1}, CornerAt(kLargestStoredCoordinate, kSmallestStoredCoordinate));
        TextRecord text;
        text.Text = "T";
        text.Layer = Layer::Silkscreen;
        text.Height = kLargestStoredHeight;
        text.X = kSmallestStoredCoordinate;
        WriteOldText(w, {2}, text);
        // The capacitor's outline reaches 150 below its pin 1.
        WriteOldLegacyComponent(w, {3}, Component(2, 1, 0, kLargestStoredCoordinate - 150, "C1"));
    });
    ASSERT_EQ(ReadLayoutFile(path), FileError::Ok);
    ScaleItemsInLayout();
    const std::string before = DumpLayout();
    const std::string saved = folder_.File("x.pct");
    ASSERT_EQ(SaveLayoutFile(saved), FileError::Ok);
    ASSERT_EQ(ReadLayoutFile(saved), FileError::Ok);
    ScaleItemsInLayout();
    EXPECT_EQ(DumpLayout(), before);
    EXPECT_EQ(TextRecordAt(Row(2).RecordIndex).Height, kLargestStoredHeight);
}

// ---- Damaged files ----

TEST_F(OldLayoutFormatsTest, DamagedOldFilesAreRefused) {
    using Body = std::function<void(OldLayoutWriter&)>;
    struct Case {
        const char* name;
        int16_t format;
        int16_t viaType;
        Body body;
        const char* box;  // the internal-error box the case shows, or nullptr
    };
    const auto component = [](LegacyComponentRecord c) {
        // Each factory writes one item at entry 1; the loop sets the header from the case.
        return [c](OldLayoutWriter& w) { WriteOldLegacyComponent(w, {1}, c); };
    };
    const auto pad = [](int16_t type) {
        return [type](OldLayoutWriter& w) { WriteOldPad(w, {1}, PadOfType(type, 0, 0)); };
    };
    // Each of these components is valid except for the one field changed below.
    LegacyComponentRecord badLabel = Component(2, 1, 0, 0, "C1");
    badLabel.LabelHeight = kLargestStoredHeight + 1;
    LegacyComponentRecord badLabelOrientation = Component(2, 1, 0, 0, "C1");
    badLabelOrientation.LabelOrientation = 0;
    // Cases use format 7 and via type 2 unless they test those fields. A component at y = largest
    // - 50 puts pin 2, 100 further, at largest + 50. Label orientation 0 matters only with a Part
    // ID, since without one the footprint's own is used. Only the two kind cases, a plane in
    // format 7 and kind 0, expect a box; every other fault is refused without one.
    const std::vector<Case> cases = {
        {"pad type 0", 7, 2, pad(0), nullptr},
        {"pad type 162", 7, 2, pad(162), nullptr},
        {"pad type 162, format 9", 9, 2, pad(162), nullptr},
        {"via type 162 in the header", 7, 162, [](OldLayoutWriter&) {}, nullptr},
        {"footprint type 0", 7, 2, component(Component(0, 1, 0, 0)), nullptr},
        {"footprint type 265", 7, 2, component(Component(265, 1, 0, 0)), nullptr},
        {"component orientation 5", 7, 2, component(Component(2, 5, 0, 0)), nullptr},
        {"label height beyond the format", 7, 2, component(badLabel), nullptr},
        {"label orientation 0 with a Part ID", 7, 2, component(badLabelOrientation), nullptr},
        {"pin placed beyond the format", 7, 2, component(Component(2, 1, 0, kLargestStoredCoordinate - 50)),
         nullptr},
        {"corner beyond the format", 7, 2,
         [](OldLayoutWriter& w) { WriteOldCorner(w, {1}, CornerAt(kLargestStoredCoordinate + 1, 0)); },
         nullptr},
        {"text height beyond the format", 7, 2,
         [](OldLayoutWriter& w) {
             TextRecord t;
             t.Text = "T";
             t.Layer = Layer::Silkscreen;
             // One more than the largest stored height.
             t.Height = kLargestStoredHeight + 1;
             WriteOldText(w, {1}, t);
         },
         nullptr},
        {"line width beyond the format", 7, 2,
         [](OldLayoutWriter& w) {
             LineRecord l;
             l.Layer = Layer::Silkscreen;
             // A width of 2 to the 24th.
             l.Width = 1 << 24;
             WriteOldLine(w, {1}, l);
         },
         nullptr},
        {"plane in format 7", 7, 2, [](OldLayoutWriter& w) { WriteOldFrame(w, {1}, ItemKind::Plane); },
         "Invalid case in ReadLayoutEntryFromFile()"},
        {"kind 0", 7, 2, [](OldLayoutWriter& w) { WriteOldFrame(w, {1}, 0); },
         "Invalid case in ReadLayoutEntryFromFile()"},
        {"index 0", 7, 2, [](OldLayoutWriter& w) { WriteOldCorner(w, {0}, CornerAt(0, 0)); }, nullptr},
        {"negative index", 7, 2, [](OldLayoutWriter& w) { WriteOldCorner(w, {-2}, CornerAt(0, 0)); },
         nullptr},
        {"index twice", 7, 2,
         [](OldLayoutWriter& w) {
             // Entry 1 is written twice, first as a component and then as a corner.
             WriteOldLegacyComponent(w, {1}, Component(2, 1, 0, 0));
             WriteOldCorner(w, {1}, CornerAt(0, 0));
         },
         nullptr},
        {"cut inside an entry", 7, 2,
         [](OldLayoutWriter& w) {
             WriteOldCorner(w, {1}, CornerAt(0, 0));
             // A corner frame for entry 2 followed by a single int32, so the file ends inside that
             // entry.
             WriteOldFrame(w, {2}, ItemKind::Corner);
             WriteOldInt32(w, 5);
         },
         nullptr},
        {"trace to a free row", 7, 2,
         [](OldLayoutWriter& w) {
             WriteOldCorner(w, {1}, CornerAt(0, 0));
             // End2 names entry 7, which no record fills.
             WriteOldTrace(w, {2}, TraceBetween(1, 0, 7, 0));
         },
         nullptr},
        {"outline ring open", 7, 2,
         [](OldLayoutWriter& w) {
             BoardEdgeRecord m;
             m.Kind = 1;
             // A single edge names neighbours 1 and 2, but entry 2 never appears, so the ring
             // cannot close.
             m.Previous = 1;
             m.Next = 2;
             WriteOldBoardEdge(w, {1}, m);
         },
         nullptr},
        {"trace width row outside the table", 9, 2,
         [](OldLayoutWriter& w) {
             WriteOldCorner(w, {1}, CornerAt(0, 0));
             WriteOldCorner(w, {2}, CornerAt(9, 0));
             OldTrace t = TraceBetween(1, 0, 2, 0);
             // Row 250 lies outside the width table; the two corners before it keep the trace's
             // ends valid, so the row is the only fault.
             t.WidthRow = 250;
             WriteOldTrace(w, {3}, t);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is cleared and the layout reset for each case, so each case sees only its
        // own box and the new layout its own refusal left.
        boxes_.Clear();
        Reset();
        OldLayoutHeader h;
        h.Format = c.format;
        h.ViaType = c.viaType;
        const std::string path = WriteOld("bad.pcb", h, c.body);
        EXPECT_EQ(ReadLayoutFile(path), FileError::NotValid);
        ExpectNewLayout();
        if (c.box == nullptr) {
            EXPECT_TRUE(boxes_.Calls().empty());
        } else {
            ASSERT_EQ(boxes_.Calls().size(), 1u);
            EXPECT_EQ(boxes_.Calls()[0].text, c.box);
        }
    }
    // A file whose only fault is a group's chain opens with that group undone, as a current one does.
    Reset();
    OldLayoutHeader h;
    h.Format = 7;
    h.ViaType = 2;
    const std::string path = WriteOld("groups.pcb", h, [](OldLayoutWriter& w) {
        WriteOldCorner(w, {1}, CornerAt(0, 0));
        GroupRecord g;
        // Member 9 does not exist, so the chain is broken; the read undoes group 2 and keeps
        // corner 1.
        g.FirstMember = 9;
        WriteOldGroup(w, {2}, g);
    });
    EXPECT_EQ(ReadLayoutFile(path), FileError::Ok);
    EXPECT_TRUE(LastLayoutReadUndidGroups());
    EXPECT_TRUE(IsLayoutEntryInUse(1));
    EXPECT_FALSE(IsLayoutEntryInUse(2));
}

// Every cut of a valid old file is refused (100 inside the old header, 102 inside an entry), or read
// when it falls between entries; nothing leaks.
TEST_F(OldLayoutFormatsTest, TruncatedOldFilesAreRefusedCleanly) {
    for (int16_t format : {7, 10}) {
        SCOPED_TRACE(format);
        OldLayoutHeader h;
        h.Format = format;
        const std::string path = WriteOld("cut.pcb", h, [format](OldLayoutWriter& w) {
            // Format 7 gets a legacy component before the corner; format 10 gets the corner only.
            if (format <= 7) WriteOldLegacyComponent(w, {1}, Component(2, 1, 0, 0, "C1"));
            WriteOldCorner(w, {2}, CornerAt(10, 20));
        });
        const std::string bytes = ReadBytes(path);
        // A header-only file gives the header's size, the boundary between EndOfData and NotValid
        // below.
        const std::string header = WriteOld("head.pcb", h, [](OldLayoutWriter&) {});
        const size_t headerSize = ReadBytes(header).size();
        int32_t read = 0;
        // Every prefix from empty to one byte short is tried, so the full file is never read here.
        // Each read starts from Reset, and a refused one must leave the new layout.
        for (size_t size = 0; size < bytes.size(); ++size) {
            WriteBytes(path, bytes.substr(0, size));
            Reset();
            const int16_t code = ReadLayoutFile(path);
            if (code == FileError::Ok) {
                ++read;
                EXPECT_GE(size, headerSize);
            } else {
                // Inside the header the read's own code, inside an entry "not valid".
                EXPECT_EQ(code, size < headerSize ? FileError::EndOfData : FileError::NotValid) << size;
                ExpectNewLayout();
            }
        }
        // The header alone and the header with the first entry, each also with less than an index
        // field after it (one byte of an int16 index, one or two of a uint24 one): the data ends there.
        EXPECT_EQ(read, format <= 7 ? 4 : 3);
    }
}

// The fuzz target has a seed of each older format, and each opens, so that fuzzing starts inside each
// format's reader.
TEST_F(OldLayoutFormatsTest, FuzzSeedsOfOlderFormatsOpen) {
    // Formats 1 up to one below kLayoutFileFormat, each read from the source tree's corpus under
    // the name formatN.pct.
    for (int16_t format = 1; format < kLayoutFileFormat; ++format) {
        const std::string name = "format" + std::to_string(format) + ".pct";
        SCOPED_TRACE(name);
        Reset();
        ASSERT_EQ(ReadLayoutFile(std::string(TEST_SOURCE_DIR) + "/fuzz/corpus/layout_file/" + name),
                  FileError::Ok);
        EXPECT_EQ(Document().ReadFormat, format);
        // Each seed must hold at least one entry, not just a header.
        EXPECT_GT(LayoutHighestUsed(), 0);
        ExpectCleanRead();
    }
    EXPECT_TRUE(boxes_.Calls().empty());
}

}  // namespace
