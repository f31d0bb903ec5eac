// Rotating and flipping the selection (texts and labels turned with it or kept upright, in all four
// orientations), the layer change with its via repair, grouping and ungrouping, and one undo step per
// command that gives the board back exactly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/board_builder.h"
#include "layout_document/delete_operations.h"
#include "layout_document/edit_operations.h"
#include "layout_document/grouping.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "layout_document/transform_selection.h"
#include "layout_document/undo.h"
#include "tests/support/message_box_recorder.h"

namespace {

// Each test starts from a freshly reset test layout made in SetUp, with a MessageBoxRecorder
// member alive for the whole test.
class TransformSelectionTest : public ::testing::Test {
   protected:
    void SetUp() override { ResetTestLayout(); }
    MessageBoxRecorder boxes;
};

// Looked up again at each use, since a command can give an entry another kind and so another
// record, as the layer change does when a corner becomes a via.
int32_t RecordOf(int32_t entry) {
    return LayoutEntryAt(entry).RecordIndex;
}

// Copies the stored corners as they are, so the comparisons also check the order a command leaves
// them in: after a turn or a flip the smaller x must still be in X1.
Rect RectOf(int32_t entry) {
    const RectRecord& r = RectRecordAt(RecordOf(entry));
    return {r.X1, r.Y1, r.X2, r.Y2};
}

// A quarter turn about c: with c = (50, 20) the corner (0, 0) goes to (30, 70) and (100, 40) goes
// to (70, -30), which is why the 100 by 40 rectangle below ends as {30, -30, 70, 70}.
Point Turned(Point p, Point c) {
    return {c.x + (p.y - c.y), c.y - (p.x - c.x)};
}

// Centre of the text's box as the layout computes it from anchor, orientation, layer, height and
// style, so turns are checked on the visible box and not on the stored anchor.
Point TextCentre(int32_t entry) {
    const TextRecord& t = TextRecordAt(RecordOf(entry));
    return GetTextCenter(t.Text, {t.X, t.Y}, t.Orientation, t.Layer, t.Height, t.Style);
}

// The same for a group's label, measured as silkscreen text of style 1, the layer and style the
// label position test also uses.
Point LabelCentre(int32_t group) {
    const GroupRecord& g = GroupRecordAt(RecordOf(group));
    return GetTextCenter(g.Label, {g.LabelX, g.LabelY}, g.LabelOrientation, Layer::Silkscreen, g.LabelHeight,
                         1);
}

// The board without the selection flags: an undo brings deleted items back unselected.
std::string BoardDump() {
    // Each " sel=-1" (7 characters) becomes " sel=0"; the search resumes at the replaced spot,
    // where the shorter text cannot match again.
    std::string dump = DumpLayout();
    for (size_t at = dump.find(" sel=-1"); at != std::string::npos; at = dump.find(" sel=-1", at))
        dump.replace(at, 7, " sel=0");
    return dump;
}

// Checks x and y separately against the same tolerance; a tolerance of 1 allows for the rounding
// of a box centre.
void ExpectNear(Point actual, Point expected, int32_t tolerance) {
    EXPECT_LE(std::abs(actual.x - expected.x), tolerance) << actual.x << " vs " << expected.x;
    EXPECT_LE(std::abs(actual.y - expected.y), tolerance) << actual.y << " vs " << expected.y;
}

// The rectangle's centre (50, 20) is the selection centre, and four quarter turns must give its
// corners back exactly, with no drift from rounding.
TEST_F(TransformSelectionTest, RectangleTurnsAboutItsCentre) {
    const int32_t rect = AddTestRect(0, 0, 100, 40);
    SelectEntryWithGroup(rect);
    Point c{};
    Rect bounds{};
    // kFalse leaves board edge markers out of the centre and the bounds, as the next test shows.
    GetSelectionCenter(&c, &bounds, kFalse);
    EXPECT_EQ(c, (Point{50, 20}));

    RotateSelectionIncludingText();
    EXPECT_EQ(RectOf(rect), (Rect{30, -30, 70, 70}));
    for (int k = 0; k < 3; ++k) RotateSelectionIncludingText();
    EXPECT_EQ(RectOf(rect), (Rect{0, 0, 100, 40}));
}

// Two corners span {0, 10, 5, 20}, so the centre x is 2.5 and must come out as 2. The marker at
// (3000, -3000) widens the bounds only with kTrue, and selecting the trace brings in its two far
// end corners.
TEST_F(TransformSelectionTest, SelectionCentreAndBounds) {
    const int32_t a = AddTestCorner(0, 10);
    const int32_t b = AddTestCorner(5, 20);
    const int32_t farA = AddTestCorner(-500, 7);
    const int32_t farB = AddTestCorner(900, 30);
    const int32_t trace = AddTestTrace(farA, farB);
    // One entry per given vertex, so outline[1] is the marker at (3000, -3000).
    const std::vector<int32_t> outline = AddTestOutline({{-3000, -3000}, {3000, -3000}, {3000, 3000}});
    SelectEntryWithGroup(a);
    SelectEntryWithGroup(b);
    SelectEntryWithGroup(outline[1]);
    Point c{};
    Rect bounds{};
    GetSelectionCenter(&c, &bounds, kFalse);
    EXPECT_EQ(bounds, (Rect{0, 10, 5, 20}));
    EXPECT_EQ(c.x, 2) << "2.5 rounds to the even neighbour";
    GetSelectionCenter(&c, &bounds, kTrue);
    EXPECT_EQ(bounds, (Rect{0, -3000, 3000, 20})) << "markers count only when asked";
    SelectEntryWithGroup(trace);
    GetSelectionCenter(&c, &bounds, kFalse);
    EXPECT_EQ(bounds, (Rect{-500, 7, 900, 30})) << "a trace adds its end nodes";
}

TEST_F(TransformSelectionTest, RotationIncludingTextTurnsEveryOrientation) {
    // Texts and surface-mount pads in all four orientations, arcs, and a component label.
    std::vector<int32_t> texts;
    // Four texts at x 100 to 400, each given one of the orientations 1 to 4 through ReplaceText.
    for (int16_t o = 1; o <= 4; ++o) {
        const int32_t t = AddTestText(100 * o, 50, "AB");
        TextRecord r = TextRecordAt(RecordOf(t));
        r.Orientation = o;
        ReplaceText(t, r);
        texts.push_back(t);
    }
    // The pad given a copper layer is the surface-mount one; the round pad is set to orientation 2
    // to show that a turn leaves it alone.
    const int32_t smd = AddTestPad(500, 500, Layer::TopCopper);
    const int32_t round = AddTestPad(700, 500);
    PadRecord p = PadRecordAt(RecordOf(round));
    p.Orientation = 2;
    ReplacePad(round, p);
    const int32_t arc = AddTestArc(300, 300, 40);
    const int32_t component = AddTestGroup({round}, GroupKind::Component, "U7");
    const int32_t a = AddTestCorner(0, 0);
    // The trace runs from the surface-mount pad to a corner, so its stored end must follow the pad
    // through the turn.
    const int32_t trace = AddTestTrace(smd, a);
    // Every entry is selected, so c is the centre of the whole board built here.
    for (int32_t e = 1; e <= LayoutHighestUsed(); ++e) SelectEntryWithGroup(e);
    const std::string start = BoardDump();

    Point c{};
    Rect bounds{};
    GetSelectionCenter(&c, &bounds, kFalse);
    // Taken before the turn, since Turned needs the old position together with the centre c
    // measured before it.
    const Point smdBefore{PadRecordAt(RecordOf(smd)).X, PadRecordAt(RecordOf(smd)).Y};
    // Orientations advance by one per quarter turn and wrap from 4 to 1: the texts' 1, 2, 3, 4
    // must become 2, 3, 4, 1.
    RotateSelectionIncludingText();
    for (size_t k = 0; k < texts.size(); ++k)
        EXPECT_EQ(TextRecordAt(RecordOf(texts[k])).Orientation, k == 3 ? 1 : static_cast<int16_t>(k + 2));
    const PadRecord& turned = PadRecordAt(RecordOf(smd));
    EXPECT_EQ((Point{turned.X, turned.Y}), Turned(smdBefore, c));
    // The surface-mount pad's orientation ends at 2 after the turn, while the round pad keeps its
    // 2.
    EXPECT_EQ(turned.Orientation, 2);
    EXPECT_EQ(PadRecordAt(RecordOf(round)).Orientation, 2) << "only surface-mount rectangles turn";
    EXPECT_EQ(ArcRecordAt(RecordOf(arc)).Orientation, 2);
    EXPECT_EQ(GroupRecordAt(RecordOf(component)).LabelOrientation, 2);
    const TraceRecord& t = TraceRecordAt(RecordOf(trace));
    // The trace end holds the pad's canvas position itself, so it must be rewritten together with
    // the pad.
    EXPECT_EQ(t.End1CanvasX, turned.CanvasX) << "traces follow their nodes";

    // Three more turns make four; with the selection flags evened out, the dump must match the
    // start in every field.
    for (int k = 0; k < 3; ++k) RotateSelectionIncludingText();
    EXPECT_EQ(BoardDump(), start) << "four quarter turns give everything back";
}

// Each pass adds a new text, pad and component; anchor and far are selected in every pass and so
// turn each time, which is why c is measured again before each turn.
TEST_F(TransformSelectionTest, RotationExcludingTextKeepsOrientationsAndTurnsCentres) {
    const int32_t anchor = AddTestPad(0, 0);
    const int32_t far = AddTestPad(1000, 600);
    for (int16_t o = 1; o <= 4; ++o) {
        SCOPED_TRACE(o);
        ClearSelection();
        const int32_t text = AddTestText(300, 200, "LABEL");
        TextRecord r = TextRecordAt(RecordOf(text));
        r.Orientation = o;
        ReplaceText(text, r);
        const int32_t member = AddTestPad(200, 400);
        const int32_t component = AddTestGroup({member}, GroupKind::Component, "IC12");
        GroupRecord g = GroupRecordAt(RecordOf(component));
        g.LabelX = 250;
        g.LabelY = 150;
        g.LabelOrientation = o;
        ReplaceGroup(component, g);
        // Selecting the member brings its component into the selection, and with it the label
        // checked below.
        for (int32_t e : {anchor, far, text, member}) SelectEntryWithGroup(e);
        Point c{};
        Rect bounds{};
        GetSelectionCenter(&c, &bounds, kFalse);
        const Point textCentre = TextCentre(text);
        const Point labelCentre = LabelCentre(component);

        // Orientations must stay as they were, while the box centres, not the anchors, must land
        // where a quarter turn about c takes them, within 1 unit.
        RotateSelectionExcludingText();

        EXPECT_EQ(TextRecordAt(RecordOf(text)).Orientation, o);
        EXPECT_EQ(GroupRecordAt(RecordOf(component)).LabelOrientation, o);
        ExpectNear(TextCentre(text), Turned(textCentre, c), 1);
        ExpectNear(LabelCentre(component), Turned(labelCentre, c), 1);
    }
}

// For each orientation the anchor returned for the turned anchor must put the box centre at the
// turned centre, and the x returned for a flip must put the centre at 2 * 500 - centre.x.
TEST_F(TransformSelectionTest, LabelPositionsForEveryOrientation) {
    // The label's box centre follows the turned anchor's turn; after a flip it is mirrored.
    const std::string label = "R101";
    const Point c{500, 400};
    const Point anchor{620, 330};
    for (int16_t o = 1; o <= 4; ++o) {
        SCOPED_TRACE(o);
        const Point centre = GetTextCenter(label, anchor, o, Layer::Silkscreen, 50, 1);
        const Point turned = GetLabelPosAfterRotation(label, Turned(anchor, c), o, 50, 1);
        ExpectNear(GetTextCenter(label, turned, o, Layer::Silkscreen, 50, 1), Turned(centre, c), 1);
        const int32_t x = GetLabelPosAfterFlip(label, anchor.x, c.x, o, 50, 1);
        const Point flipped = GetTextCenter(label, {x, anchor.y}, o, Layer::Silkscreen, 50, 1);
        ExpectNear(flipped, {2 * c.x - centre.x, centre.y}, 1);
    }
    // Orientations outside 1 to 4 are treated differently by the two calls: the turn gives the
    // anchor back unchanged, while the flip returns 0.
    EXPECT_EQ(GetLabelPosAfterRotation(label, anchor, 5, 50, 1), anchor);
    EXPECT_EQ(GetLabelPosAfterFlip(label, anchor.x, c.x, 0, 50, 1), 0);
}

// The markers are selected by the loop along with everything else, yet their x values must come
// through both a turn and a flip unchanged.
TEST_F(TransformSelectionTest, OutlineMarkersStayWhenTheBoardTurnsOrFlips) {
    const std::vector<int32_t> outline = AddTestOutline({{0, 0}, {1000, 0}, {1000, 700}, {0, 700}});
    AddTestPad(100, 100);
    AddTestRect(300, 300, 600, 500);
    // The x of each marker in outline order, joined with commas, so the whole list is compared at
    // once.
    const std::string markers = [&] {
        std::string s;
        for (int32_t m : outline) s += std::to_string(BoardEdgeRecordAt(RecordOf(m)).X) + ",";
        return s;
    }();
    for (int32_t e = 1; e <= LayoutHighestUsed(); ++e) SelectEntryWithGroup(e);
    RotateSelectionIncludingText();
    FlipSelectionRightToLeft();
    std::string after;
    for (int32_t m : outline) after += std::to_string(BoardEdgeRecordAt(RecordOf(m)).X) + ",";
    EXPECT_EQ(after, markers);
}

// A flip mirrors x about the selection centre, x becoming 2 * c.x - x. Rectangles swap their x
// ends so X1 stays the smaller, lines mirror each end in place so X1 and X2 trade order, and the
// surface-mount pad's orientation ends at 3.
TEST_F(TransformSelectionTest, FlipMirrorsEveryKind) {
    const int32_t smd = AddTestPad(100, 0, Layer::TopCopper);
    const int32_t rect = AddTestRect(150, 10, 190, 30);
    const int32_t line = AddTestLine(120, 0, 200, 50);
    struct ArcCase {
        int16_t type, orientation, expected;
    };
    // Orientation after a flip for each arc type: a corner arc maps o to 5 - o, while a quarter
    // arc keeps 1 and 3 and swaps 2 with 4.
    const std::vector<ArcCase> arcs = {
        {ArcType::Corner, 1, 4}, {ArcType::Corner, 2, 3}, {ArcType::Corner, 3, 2}, {ArcType::Corner, 4, 1},
        {ArcType::Arc90, 1, 1},  {ArcType::Arc90, 2, 4},  {ArcType::Arc90, 3, 3},  {ArcType::Arc90, 4, 2},
    };
    std::vector<int32_t> arcEntries;
    for (const ArcCase& a : arcs) {
        // All arcs share one centre, so each must also end at x = 2 * c.x - 140.
        const int32_t e = AddTestArc(140, 20, 10);
        ArcRecord r = ArcRecordAt(RecordOf(e));
        r.Type = a.type;
        r.Orientation = a.orientation;
        ReplaceArc(e, r);
        arcEntries.push_back(e);
    }
    const int32_t plane = AddTestPlane({{130, 0}, {180, 0}, {180, 40}});
    for (int32_t e = 1; e <= LayoutHighestUsed(); ++e) SelectEntryWithGroup(e);
    Point c{};
    Rect bounds{};
    GetSelectionCenter(&c, &bounds, kFalse);

    FlipSelectionRightToLeft();

    EXPECT_EQ(PadRecordAt(RecordOf(smd)).X, 2 * c.x - 100);
    EXPECT_EQ(PadRecordAt(RecordOf(smd)).Orientation, 3);
    EXPECT_EQ(RectOf(rect), (Rect{2 * c.x - 190, 10, 2 * c.x - 150, 30}));
    EXPECT_EQ(LineRecordAt(RecordOf(line)).X1, 2 * c.x - 120);
    EXPECT_EQ(LineRecordAt(RecordOf(line)).X2, 2 * c.x - 200);
    EXPECT_EQ(PlaneRecordAt(RecordOf(plane)).PlaneVertices[1].X, 2 * c.x - 180);
    for (size_t k = 0; k < arcs.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(ArcRecordAt(RecordOf(arcEntries[k])).Orientation, arcs[k].expected);
        EXPECT_EQ(ArcRecordAt(RecordOf(arcEntries[k])).X, 2 * c.x - 140);
    }
}

// Corner b joins the moved trace and one that stays on top, so after the move it must become a via
// under the same entry number; corner a touches only the moved trace and just follows it to the
// bottom.
TEST_F(TransformSelectionTest, LayerChangeMovesCopperItemsAndMakesVias) {
    const int32_t a = AddTestCorner(0, 0);
    const int32_t b = AddTestCorner(500, 0);
    const int32_t d = AddTestCorner(500, 500);
    const int32_t moved = AddTestTrace(a, b);
    AddTestTrace(b, d);  // stays on top: b ends up between the layers
    const int32_t text = AddTestText(0, 100, "CU", Layer::TopCopper);
    const int32_t rect = AddTestRect(0, 200, 50, 250, Layer::TopCopper);
    const int32_t arc = AddTestArc(100, 300, 20, Layer::TopCopper);
    const int32_t plane = AddTestPlane({{0, 400}, {100, 400}, {100, 500}});
    // A copper line is selected but must stay on its layer, and the silkscreen text is not on
    // copper at all.
    const int32_t line = AddTestLine(0, 600, 100, 600, Layer::TopCopper);
    const int32_t silk = AddTestText(0, 700, "SILK");
    for (int32_t e : {moved, text, rect, arc, plane, line, silk}) SelectEntryWithGroup(e);

    MoveSelectedItemsToLayer(Layer::BottomCopper);

    EXPECT_EQ(TraceRecordAt(RecordOf(moved)).Layer, Layer::BottomCopper);
    EXPECT_EQ(TextRecordAt(RecordOf(text)).Layer, Layer::BottomCopper);
    EXPECT_EQ(RectRecordAt(RecordOf(rect)).Layer, Layer::BottomCopper);
    EXPECT_EQ(ArcRecordAt(RecordOf(arc)).Layer, Layer::BottomCopper);
    EXPECT_EQ(PlaneRecordAt(RecordOf(plane)).Layer, Layer::BottomCopper);
    EXPECT_EQ(LineRecordAt(RecordOf(line)).Layer, Layer::TopCopper) << "lines are not moved";
    EXPECT_EQ(TextRecordAt(RecordOf(silk)).Layer, Layer::Silkscreen);
    ASSERT_EQ(LayoutEntryAt(b).Kind, ItemKind::Pad) << "the corner between the layers became a via";
    EXPECT_EQ(PadRecordAt(RecordOf(b)).Shape, PadShape::Via);
    EXPECT_EQ(LayoutEntryAt(a).Kind, ItemKind::Corner);
    EXPECT_EQ(CornerRecordAt(RecordOf(a)).Layer, Layer::BottomCopper) << "a lone end follows its trace";

    // Back to the top: the via is no longer needed.
    MoveSelectedItemsToLayer(Layer::TopCopper);
    // Moving the same selection back puts both traces at b on top again, so the via becomes a
    // top-layer corner again under the same entry.
    ASSERT_EQ(LayoutEntryAt(b).Kind, ItemKind::Corner);
    EXPECT_EQ(CornerRecordAt(RecordOf(b)).Layer, Layer::TopCopper);
}

// Items are selected in the order rect, marker, pin, text; selecting the pin brings in its
// component, and the marker is kept out of the group but stays selected.
TEST_F(TransformSelectionTest, GroupingTakesTopLevelItemsInSelectionOrder) {
    const std::vector<int32_t> outline = AddTestOutline({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
    const int32_t pin = AddTestPad(100, 100);
    const int32_t component = AddTestGroup({pin}, GroupKind::Component, "U1");
    const int32_t text = AddTestText(300, 200, "T");
    const int32_t rect = AddTestRect(400, 300, 500, 340);
    SelectEntryWithGroup(rect);
    SelectEntryWithGroup(outline[2]);
    SelectEntryWithGroup(pin);
    SelectEntryWithGroup(text);
    Point c{};
    Rect bounds{};
    GetSelectionCenter(&c, &bounds, kFalse);

    // 0 asks for a new entry; a given entry is used only when free or only reserved, as the next
    // test shows.
    const int32_t group = GroupSelectedItems(GroupKind::Plain, 0);

    ASSERT_NE(group, 0);
    EXPECT_NE(LayoutEntryAt(group).Selected, 0) << "a new group entry is selected";
    const GroupRecord& g = GroupRecordAt(RecordOf(group));
    EXPECT_EQ(g.Kind, GroupKind::Plain);
    EXPECT_EQ(g.FirstMember, rect);
    // The label goes at the right edge of the bounds, 50 above the centre, with height 50 and
    // shown.
    EXPECT_EQ((Point{g.LabelX, g.LabelY}), (Point{bounds.right, c.y - 50}));
    EXPECT_EQ(g.LabelHeight, 50);
    EXPECT_EQ(g.LabelShown, kTrue);
    EXPECT_EQ(LayoutEntryAt(rect).NextMember, component) << "chain follows the slot order";
    EXPECT_EQ(LayoutEntryAt(component).NextMember, text);
    EXPECT_EQ(LayoutEntryAt(text).NextMember, 0);
    EXPECT_EQ(LayoutEntryAt(component).Parent, group);
    EXPECT_EQ(LayoutEntryAt(pin).Parent, component) << "the component stays whole inside";
    EXPECT_EQ(LayoutEntryAt(outline[2]).Parent, 0) << "edge markers are left out";
    EXPECT_EQ(LayoutEntryAt(group).Parent, 0) << "the new group is not its own member";

    // Ungrouping the new group leaves the component whole and everything selected. The marker, a
    // second top-level entry, would make it refuse.
    UngroupSelectedGroup();
    // The entry is still a group: with the marker still selected there are two top-level entries,
    // and the ungroup does nothing.
    EXPECT_EQ(LayoutEntryAt(group).Kind, ItemKind::Group);
    RemoveEntryFromSelection(outline[2]);
    // With only the group left at top level, the ungroup frees its entry, clears the members'
    // parent, keeps the pin inside its component and leaves the members selected.
    UngroupSelectedGroup();
    EXPECT_EQ(LayoutEntryAt(group).Kind, ItemKind::Free);
    EXPECT_EQ(LayoutEntryAt(component).Parent, 0);
    EXPECT_EQ(LayoutEntryAt(text).Parent, 0);
    EXPECT_EQ(LayoutEntryAt(pin).Parent, component);
    EXPECT_EQ(GroupRecordAt(RecordOf(component)).FirstMember, pin);
    EXPECT_NE(LayoutEntryAt(component).Selected, 0);
    EXPECT_NE(LayoutEntryAt(text).Selected, 0);
}

TEST_F(TransformSelectionTest, GroupingEdgeCases) {
    // Nothing to group.
    const std::vector<int32_t> outline = AddTestOutline({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
    // A selection holding only an edge marker has nothing to group, so the call returns 0.
    SelectEntryWithGroup(outline[1]);
    EXPECT_EQ(GroupSelectedItems(GroupKind::Plain, 0), 0);
    ClearSelection();

    // A group stored at a given free entry is not selected; an entry in use is never overwritten.
    const int32_t plane = AddTestPlane({{0, 0}, {100, 0}, {100, 100}});
    const int32_t spare = AddTestText(0, 0, "gone");
    // Deleting the text frees its entry, which gives a free entry number to offer as the place for
    // a group.
    DeleteText(spare);
    SelectEntryWithGroup(plane);
    // The plane's own entry is in use, so the call refuses with 0 and leaves the plane as it was.
    EXPECT_EQ(GroupSelectedItems(GroupKind::Overlay, plane), 0);
    EXPECT_EQ(LayoutEntryAt(plane).Kind, ItemKind::Plane);
    EXPECT_EQ(LayoutEntryAt(plane).Parent, 0);
    // The freed entry takes the group, which, unlike a new group entry, is left unselected, and
    // the plane becomes its member.
    EXPECT_EQ(GroupSelectedItems(GroupKind::Overlay, spare), spare);
    EXPECT_EQ(LayoutEntryAt(spare).Kind, ItemKind::Group);
    EXPECT_EQ(LayoutEntryAt(spare).Selected, 0);
    EXPECT_EQ(LayoutEntryAt(plane).Parent, spare);

    // A row that only reserves its index (no record) takes the group.
    ClearSelection();
    const int32_t text = AddTestText(500, 500, "R");
    // An entry marked as a group with no record behind it, written just past the highest used
    // entry.
    LayoutEntry reserved;
    reserved.Kind = ItemKind::Group;
    const int32_t placeholder = LayoutHighestUsed() + 1;
    SetLayoutEntryAt(reserved, placeholder);
    SelectEntryWithGroup(text);
    // The group takes that entry and gets a record whose first member is the text.
    EXPECT_EQ(GroupSelectedItems(GroupKind::Component, placeholder), placeholder);
    EXPECT_EQ(GroupRecordAt(RecordOf(placeholder)).FirstMember, text);
    EXPECT_EQ(LayoutEntryAt(text).Parent, placeholder);

    // A group of one plane ungrouped leaves the plane alone in the selection.
    ClearSelection();
    // Selecting the plane brings in its group at spare; the ungroup must leave exactly one live
    // selection slot, recognised as a single selected plane.
    SelectEntryWithGroup(plane);
    UngroupSelectedGroup();
    EXPECT_EQ(Selection().LiveCount, 1);
    int32_t single = 0;
    int16_t vertices = 0;
    EXPECT_EQ(IsSinglePlaneSelected(&single, &vertices), kTrue);
    EXPECT_EQ(single, plane);
    EXPECT_EQ(LayoutEntryAt(plane).Parent, 0);
}

TEST_F(TransformSelectionTest, UngroupUnlinksMembersThatAreNotSelected) {
    // After an undo only part of a group can be selected: no member may keep naming the freed entry.
    const int32_t a = AddTestText(0, 0, "A");
    const int32_t b = AddTestText(0, 100, "B");
    const int32_t group = AddTestGroup({a, b});
    // AddEntryToSelection puts only the group and a into the selection, leaving b out; the ungroup
    // must still clear b's parent and a's link to a next member.
    AddEntryToSelection(group);
    AddEntryToSelection(a);
    UngroupSelectedGroup();
    EXPECT_EQ(LayoutEntryAt(group).Kind, ItemKind::Free);
    EXPECT_EQ(LayoutEntryAt(a).Parent, 0);
    EXPECT_EQ(LayoutEntryAt(b).Parent, 0);
    EXPECT_EQ(LayoutEntryAt(a).NextMember, 0);
}

// Each command runs on a freshly built board and must change it; one Undo must give the dump back
// exactly, and after clearing the undo list the records in use must equal the count before the
// command.
TEST_F(TransformSelectionTest, EachCommandIsOneUndoStep) {
    // Resets and builds a board with every kind of item, a component with a shown label and a
    // plain group; every entry but far is selected, so the trace from c to far crosses the edge of
    // the selection.
    const auto build = [] {
        ResetTestLayout();
        AddTestOutline({{0, 0}, {3000, 0}, {3000, 2000}, {0, 2000}});
        const int32_t p1 = AddTestPad(300, 300);
        const int32_t p2 = AddTestPad(400, 300, Layer::TopCopper);
        const int32_t component = AddTestGroup({p1, p2}, GroupKind::Component, "R1");
        GroupRecord g = GroupRecordAt(RecordOf(component));
        g.LabelX = 310;
        g.LabelY = 220;
        g.LabelShown = kTrue;
        ReplaceGroup(component, g);
        const int32_t c = AddTestCorner(800, 300);
        const int32_t far = AddTestCorner(900, 900);
        AddTestTrace(p2, c);
        AddTestTrace(c, far, Layer::TopCopper);
        AddTestText(600, 611, "XY", Layer::TopCopper);
        AddTestRect(711, 713, 800, 790, Layer::TopCopper);
        AddTestLine(811, 100, 900, 177);
        AddTestArc(1001, 1003, 50, Layer::TopCopper);
        AddTestPlane({{1111, 1111}, {1500, 1111}, {1500, 1500}});
        const int32_t t = AddTestText(50, 1700, "G");
        AddTestGroup({t}, GroupKind::Plain);
        for (int32_t e = 1; e <= LayoutHighestUsed(); ++e)
            if (e != far) SelectEntryWithGroup(e);
    };
    // Scans from the highest entry down and selects the first plain group found; the component R1
    // has another kind and is passed over.
    const auto selectPlainGroup = [] {
        ClearSelection();
        for (int32_t e = LayoutHighestUsed(); e >= 1; --e) {
            if (LayoutEntryAt(e).Kind != ItemKind::Group) continue;
            if (GroupRecordAt(RecordOf(e)).Kind != GroupKind::Plain) continue;
            SelectEntryWithGroup(e);
            return;
        }
    };
    struct Case {
        const char* name;
        std::function<void()> prepare;  // before the undo step opens
        std::function<void()> command;
    };
    const std::vector<Case> cases = {
        {"rotate including text", nullptr, [] { RotateSelectionIncludingText(); }},
        {"rotate excluding text", nullptr, [] { RotateSelectionExcludingText(); }},
        {"flip", nullptr, [] { FlipSelectionRightToLeft(); }},
        {"to bottom layer", nullptr, [] { MoveSelectedItemsToLayer(Layer::BottomCopper); }},
        {"group", nullptr, [] { GroupSelectedItems(GroupKind::Plain, 0); }},
        {"ungroup", selectPlainGroup, [] { UngroupSelectedGroup(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        build();
        // prepare runs before ClearUndoList, so its change of selection is not part of the step
        // that Undo reverses.
        if (k.prepare) k.prepare();
        ClearUndoList();
        // Counted before the command, so the check after the undo and the cleared list shows that
        // every record the command took is given back.
        const int32_t records = CountRecordsInUse();
        const std::string before = BoardDump();

        k.command();

        // A command that left the board unchanged would make the undo check prove nothing, so a
        // change is required first.
        ASSERT_NE(BoardDump(), before);
        EXPECT_EQ(Undo(), kTrue);
        EXPECT_EQ(BoardDump(), before);
        ClearUndoList();
        EXPECT_EQ(CountRecordsInUse(), records);
    }
}

}  // namespace
