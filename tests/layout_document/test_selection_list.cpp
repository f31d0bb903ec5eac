// The selection list: whole group trees, the flags and slots kept in step, the queries the menus ask,
// and deleting the selection with its repairs as one undo step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/board_builder.h"
#include "layout_document/delete_operations.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/edit_operations.h"
#include "layout_document/hit_testing.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "tests/support/message_box_recorder.h"

namespace {

// The slots 1..NextSlot - 1 as they stand, removed slots included.
std::vector<int32_t> Slots() {
    const SelectionList& s = Selection();
    return std::vector<int32_t>(s.Slots.begin() + 1, s.Slots.begin() + s.NextSlot);
}

std::vector<int32_t> LiveSlots() {
    std::vector<int32_t> live;
    for (int32_t e : Slots()) {
        if (e != kRemovedSelectionSlot) live.push_back(e);
    }
    return live;
}

// Every row whose Selected flag is set, in entry order.
std::vector<int32_t> FlaggedEntries() {
    std::vector<int32_t> flagged;
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
        if (IsLayoutEntryInUse(i) && LayoutEntryAt(i).Selected != 0) flagged.push_back(i);
    }
    return flagged;
}

void StartCommand() {
    ClearUndoList();
    ClearDirtyRect();
}

PlaneVertex& VertexOf(int32_t planeEntry, int32_t n) {
    return PlaneRecordAt(LayoutEntryAt(planeEntry).RecordIndex).PlaneVertices[n - 1];
}

class SelectionListTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetTestLayout();
        InitSelection();
    }
    void TearDown() override { ResetTestLayout(); }
    MessageBoxRecorder boxes_;
};

// A component of two pads and a text, as placing one leaves it.
struct Component {
    int32_t pad1, pad2, text, group;
};
Component AddTestComponent(int32_t x) {
    Component c;
    c.pad1 = AddTestPad(x, 1000);
    c.pad2 = AddTestPad(x + 100, 1000);
    c.text = AddTestText(x, 900, "U1");
    c.group = AddTestGroup({c.pad1, c.pad2, c.text}, GroupKind::Component, "U1");
    GroupRecordAt(LayoutEntryAt(c.group).RecordIndex).ComponentName = "DIP8";
    return c;
}

TEST_F(SelectionListTest, SelectingAMemberSelectsTheComponentTreeWithTheGroupLast) {
    const Component c = AddTestComponent(1000);
    const int32_t loose = AddTestText(0, 0, "loose");

    SelectEntryWithGroup(c.pad2);
    EXPECT_EQ(Slots(), (std::vector<int32_t>{c.pad1, c.pad2, c.text, c.group}));
    EXPECT_EQ(FlaggedEntries(), (std::vector<int32_t>{c.pad1, c.pad2, c.text, c.group}));
    EXPECT_EQ(Selection().LiveCount, 4);
    EXPECT_FALSE(IsRectEmpty(DirtyRect()));

    // A member of a selected tree changes nothing.
    SelectEntryWithGroup(c.text);
    SelectEntryWithGroup(c.group);
    EXPECT_EQ(Slots(), (std::vector<int32_t>{c.pad1, c.pad2, c.text, c.group}));

    // An entry without a parent is selected alone.
    SelectEntryWithGroup(loose);
    EXPECT_EQ(LiveSlots().back(), loose);
    EXPECT_EQ(Selection().LiveCount, 5);
}

TEST_F(SelectionListTest, RubberBandOverOnePadSelectsItsWholeComponent) {
    const Component c = AddTestComponent(1000);
    const int32_t far = AddTestText(5000, 5000, "far");
    const Rect band = LayoutEntryAt(c.pad1).ItemRect;

    SelectLayoutItemsInRect(band, ShownLayers{}, kFalse);  // every layer hidden
    EXPECT_EQ(IsAnythingSelected(), kFalse);

    ShownLayers shown;
    shown.Top = shown.Bottom = shown.Silkscreen = kTrue;
    SelectLayoutItemsInRect(band, shown, kFalse);
    EXPECT_EQ(Slots(), (std::vector<int32_t>{c.pad1, c.pad2, c.text, c.group}));
    EXPECT_EQ(LayoutEntryAt(far).Selected, 0);
    // A second band over the same items adds nothing.
    SelectLayoutItemsInRect(band, shown, kFalse);
    EXPECT_EQ(Selection().NextSlot, 5);
}

TEST_F(SelectionListTest, NestedGroupsAreSelectedDepthFirstAndToggledAsAWhole) {
    const int32_t a = AddTestText(0, 0, "a");
    const int32_t x = AddTestPad(100, 100);
    const int32_t y = AddTestPad(200, 100);
    const int32_t b = AddTestLine(0, 0, 300, 0);
    const int32_t inner = AddTestGroup({x, y});
    const int32_t outer = AddTestGroup({a, inner, b});

    ToggleEntrySelection(y);
    EXPECT_EQ(Slots(), (std::vector<int32_t>{a, x, y, inner, b, outer}));
    EXPECT_EQ(Selection().LiveCount, 6);

    // Toggling any member deselects the whole outermost tree; removed slots stay in place.
    ToggleEntrySelection(x);
    EXPECT_EQ(Selection().LiveCount, 0);
    EXPECT_TRUE(FlaggedEntries().empty());
    EXPECT_TRUE(LiveSlots().empty());
    EXPECT_EQ(Selection().NextSlot, 7);
    EXPECT_EQ(IsAnythingSelected(), kFalse);

    // Selecting again appends after the removed slots; the list is dense again only after a clear.
    ToggleEntrySelection(a);
    EXPECT_EQ(Selection().NextSlot, 13);
    EXPECT_EQ(LiveSlots(), (std::vector<int32_t>{a, x, y, inner, b, outer}));
    ClearSelection();
    EXPECT_EQ(Selection().NextSlot, 1);
    EXPECT_EQ(Selection().LiveCount, 0);
    EXPECT_TRUE(FlaggedEntries().empty());
    EXPECT_EQ(Selection().Capacity, 100);

    // Deselecting with group where the climb meets an unselected entry changes nothing.
    SelectEntryTree(inner);  // the inner group alone, its parent not selected
    DeselectEntryWithGroup(x);
    EXPECT_EQ(LiveSlots(), (std::vector<int32_t>{x, y, inner}));
    DeselectEntryTree(inner);
    EXPECT_TRUE(FlaggedEntries().empty());
}

TEST_F(SelectionListTest, OriginMarkerIsNeverSelectedAndTheListGrowsByHundreds) {
    const std::vector<int32_t> outline = AddTestOutline({{0, 0}, {2000, 0}, {2000, 1000}, {0, 1000}});
    AddEntryToSelection(outline[0]);
    SelectEntryWithGroup(outline[0]);
    EXPECT_EQ(Selection().LiveCount, 0);
    EXPECT_EQ(LayoutEntryAt(outline[0]).Selected, 0);
    AddEntryToSelection(outline[1]);
    AddEntryToSelection(outline[1]);  // not twice
    EXPECT_EQ(Slots(), (std::vector<int32_t>{outline[1]}));

    std::vector<int32_t> expected{outline[1]};
    for (int32_t k = 0; k < 150; ++k) {
        const int32_t corner = AddTestCorner(10 * k, 500);
        AddEntryToSelection(corner);
        expected.push_back(corner);
    }
    EXPECT_EQ(Selection().Capacity, 200);
    EXPECT_EQ(Slots(), expected);
    EXPECT_EQ(Selection().LiveCount, 151);
}

TEST_F(SelectionListTest, PlaneVertexFlagsStartClearWheneverThePlaneEntersOrLeaves) {
    const int32_t plane = AddTestPlane({{0, 0}, {500, 0}, {500, 500}, {0, 500}});
    auto markVertices = [&] {
        VertexOf(plane, 1).Selected = kTrue;
        VertexOf(plane, 3).Selected = kTrue;
    };
    int32_t entry = -5;
    int16_t vertices = -5;

    markVertices();
    AddEntryToSelection(plane);
    EXPECT_EQ(VertexOf(plane, 1).Selected, 0);
    EXPECT_EQ(IsSinglePlaneSelected(&entry, &vertices), kTrue);
    EXPECT_EQ(entry, plane);
    EXPECT_EQ(vertices, 0);

    markVertices();
    EXPECT_EQ(IsSinglePlaneSelected(&entry, &vertices), kTrue);
    EXPECT_EQ(vertices, 2);

    // Any other live entry gives false.
    const int32_t text = AddTestText(0, 0, "T");
    AddEntryToSelection(text);
    EXPECT_EQ(IsSinglePlaneSelected(&entry, &vertices), kFalse);
    EXPECT_EQ(entry, 0);
    RemoveEntryFromSelection(text);
    EXPECT_EQ(IsSinglePlaneSelected(&entry, &vertices), kTrue);

    RemoveEntryFromSelection(plane);
    EXPECT_EQ(VertexOf(plane, 3).Selected, 0);
    EXPECT_EQ(IsSinglePlaneSelected(&entry, &vertices), kFalse);

    AddEntryToSelection(plane);
    markVertices();
    ClearSelection();
    EXPECT_EQ(VertexOf(plane, 1).Selected, 0);
    EXPECT_EQ(VertexOf(plane, 3).Selected, 0);
}

TEST_F(SelectionListTest, QueriesCountTheKindsTheMenusAskFor) {
    const Component c = AddTestComponent(1000);
    const int32_t pad = AddTestPad(0, 0);
    const int32_t k1 = AddTestCorner(300, 0);
    const int32_t k2 = AddTestCorner(300, 300);
    const int32_t t1 = AddTestTrace(pad, k1);
    const int32_t t2 = AddTestTrace(k1, k2);
    const int32_t text = AddTestText(0, 500, "T");
    const std::vector<int32_t> outline = AddTestOutline({{0, 0}, {2000, 0}, {2000, 1000}, {0, 1000}});

    struct Case {
        const char* name;
        std::vector<int32_t> select;  // added one by one, no group logic
        int16_t singleItem, singleEditable;
        int32_t topLevel, topLevelPads;
        int16_t singleGroup;
        int32_t groupEntry;
        std::string componentName;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, kFalse, kFalse, 0, 0, kFalse, 0, ""},
        {"one pad", {pad}, kTrue, kTrue, 1, 1, kFalse, 0, ""},
        {"pad and traces", {pad, t1, t2}, kTrue, kFalse, 3, 1, kFalse, 0, ""},
        {"one corner", {k1}, kTrue, kFalse, 0, 0, kFalse, 0, ""},
        {"one marker", {outline[2]}, kTrue, kFalse, 0, 0, kFalse, 0, ""},
        {"pad and text", {pad, text}, kFalse, kFalse, 2, 1, kFalse, 0, ""},
        {"group entry alone", {c.group}, kFalse, kFalse, 1, 0, kFalse, c.group, "DIP8"},
        {"component tree", {c.pad1, c.pad2, c.text, c.group}, kFalse, kFalse, 1, 0, kTrue, c.group, "DIP8"},
        {"component and pad",
         {c.pad1, c.pad2, c.text, c.group, pad},
         kFalse,
         kFalse,
         2,
         1,
         kFalse,
         c.group,
         "DIP8"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        ClearSelection();
        for (int32_t e : tc.select) AddEntryToSelection(e);
        EXPECT_EQ(IsAnythingSelected(), tc.select.empty() ? kFalse : kTrue);
        EXPECT_EQ(IsSingleItemSelected(), tc.singleItem);
        EXPECT_EQ(IsSingleEditableItemSelected(), tc.singleEditable);
        int32_t count = -1;
        int32_t pads = -1;
        CountSelectedTopLevelItems(&count, &pads);
        EXPECT_EQ(count, tc.topLevel);
        EXPECT_EQ(pads, tc.topLevelPads);
        EXPECT_EQ(AreSeveralItemsSelected(&pads), tc.topLevel >= 2 ? kTrue : kFalse);
        int16_t groupKind = -1;
        int32_t groupEntry = -1;
        EXPECT_EQ(IsSingleGroupSelected(&groupKind, &groupEntry), tc.singleGroup);
        EXPECT_EQ(groupEntry, tc.groupEntry);
        EXPECT_EQ(groupKind, tc.groupEntry != 0 ? GroupKind::Component : 0);
        EXPECT_EQ(GetSelectedComponentName(), tc.componentName);
    }
    ClearSelection();
    for (int32_t e : {pad, t1, t2, c.pad1}) AddEntryToSelection(e);
    EXPECT_EQ(CountSelectedItemsOfKind(ItemKind::Pad), 2);
    EXPECT_EQ(CountSelectedItemsOfKind(ItemKind::Trace), 2);
    EXPECT_EQ(CountSelectedItemsOfKind(ItemKind::Text), 0);
}

TEST_F(SelectionListTest, RebuildSelectsAGroupWhoseFirstMemberIsSelectedWithItsTreeInEntryOrder) {
    const Component c = AddTestComponent(1000);
    const int32_t text = AddTestText(0, 0, "T");
    // Flags as a replay might leave them, the list knowing nothing of them. The group comes back
    // selected with every member, not only the first.
    MutableLayoutEntry(text).Selected = kTrue;
    MutableLayoutEntry(c.pad1).Selected = kTrue;
    RebuildSelectionList();
    EXPECT_EQ(Slots(), (std::vector<int32_t>{c.pad1, c.pad2, c.text, c.group, text}));
    EXPECT_EQ(Selection().LiveCount, 5);
    // A group whose first member is not selected stays unselected.
    ClearSelection();
    MutableLayoutEntry(c.pad2).Selected = kTrue;
    RebuildSelectionList();
    EXPECT_EQ(Slots(), (std::vector<int32_t>{c.pad2}));
}

TEST_F(SelectionListTest, DeletingTheSelectionRepairsAndUndoesInOneStep) {
    // A trace between two corners nobody else uses; a component whose pads carry traces to the
    // outside; a plane; a loose text.
    const int32_t k1 = AddTestCorner(0, 0);
    const int32_t k2 = AddTestCorner(300, 0);
    const int32_t lone = AddTestTrace(k1, k2);
    const Component c = AddTestComponent(1000);
    const int32_t outside = AddTestCorner(1000, 1500);
    const int32_t top = AddTestTrace(c.pad1, outside);
    const int32_t bottom = AddTestTrace(outside, c.pad2, Layer::BottomCopper);
    const int32_t plane = AddTestPlane({{0, 2000}, {500, 2000}, {500, 2500}});
    const int32_t text = AddTestText(0, 3000, "gone");
    const std::string before = DumpLayout();
    const int32_t recordsBefore = CountRecordsInUse();

    for (int32_t e : {lone, k1, k2, c.pad1, plane, text}) SelectEntryWithGroup(e);
    StartCommand();
    DeleteSelectedItems();

    for (int32_t e : {lone, c.pad1, c.pad2, c.text, c.group, plane, text}) {
        EXPECT_FALSE(IsLayoutEntryInUse(e)) << e;
    }
    EXPECT_EQ(Selection().LiveCount, 0);
    EXPECT_TRUE(LiveSlots().empty());
    EXPECT_TRUE(FlaggedEntries().empty());
    // The outside traces now end on corners at the pads' places, one per pad, which took the rows the
    // selected corners left (those went in the second pass, once their trace was gone).
    ASSERT_TRUE(IsLayoutEntryInUse(top));
    ASSERT_TRUE(IsLayoutEntryInUse(bottom));
    const TraceRecord& topTrace = TraceRecordAt(LayoutEntryAt(top).RecordIndex);
    const TraceRecord& bottomTrace = TraceRecordAt(LayoutEntryAt(bottom).RecordIndex);
    EXPECT_EQ(topTrace.End1, k1);
    EXPECT_EQ(topTrace.End2, outside);
    EXPECT_EQ(bottomTrace.End2, k2);
    EXPECT_EQ(LayoutEntryAt(k1).Kind, ItemKind::Corner);
    EXPECT_EQ(CornerRecordAt(LayoutEntryAt(k1).RecordIndex).X, 1000);
    EXPECT_EQ(CornerRecordAt(LayoutEntryAt(k2).RecordIndex).X, 1100);
    EXPECT_EQ(CornerRecordAt(LayoutEntryAt(k2).RecordIndex).Layer, Layer::BottomCopper);
    int32_t rows = 0;
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) rows += IsLayoutEntryInUse(i) ? 1 : 0;
    EXPECT_EQ(rows, 5);  // three corners, two traces
    EXPECT_FALSE(IsRectEmpty(DirtyRect()));

    // One undo brings everything back where it was, unselected, and the list rebuilt empty.
    EXPECT_EQ(Undo(), kTrue);
    EXPECT_EQ(DumpLayout(), before);
    EXPECT_EQ(Selection().LiveCount, 0);
    EXPECT_EQ(IsAnythingSelected(), kFalse);
    // The replayed steps were the inverse ones: undo again deletes again.
    EXPECT_EQ(Undo(), kTrue);
    EXPECT_FALSE(IsLayoutEntryInUse(c.group));
    EXPECT_EQ(Undo(), kTrue);
    EXPECT_EQ(DumpLayout(), before);
    ClearUndoList();
    EXPECT_EQ(CountRecordsInUse(), recordsBefore);
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(SelectionListTest, RefusedMarkerAndCornerStaySelectedAndCounted) {
    const std::vector<int32_t> outline = AddTestOutline({{0, 0}, {2000, 0}, {2000, 1000}, {0, 1000}});
    const int32_t pad = AddTestPad(500, 500);
    const int32_t free_end = AddTestCorner(800, 500);
    AddTestTrace(pad, free_end);
    const int32_t text = AddTestText(0, 0, "T");
    // The corner at the free end is a member of a group that goes.
    const int32_t group = AddTestGroup({text, free_end});

    SelectEntryWithGroup(outline[2]);
    SelectEntryWithGroup(free_end);
    StartCommand();
    DeleteSelectedItems();

    EXPECT_FALSE(IsLayoutEntryInUse(group));
    EXPECT_FALSE(IsLayoutEntryInUse(text));
    EXPECT_EQ(LiveSlots(), (std::vector<int32_t>{outline[2], free_end}));
    EXPECT_EQ(FlaggedEntries(), (std::vector<int32_t>{outline[2], free_end}));
    EXPECT_EQ(Selection().LiveCount, 2);
    // The refused corner no longer names the freed group row.
    EXPECT_EQ(LayoutEntryAt(free_end).Parent, 0);
    EXPECT_EQ(LayoutEntryAt(free_end).NextMember, 0);
    // So a new item in that row does not come into its selection.
    ClearSelection();
    AddTestText(0, 0, "new");  // the text's row
    const int32_t reused = AddTestText(0, 0, "new");
    EXPECT_EQ(reused, group);
    SelectEntryWithGroup(free_end);
    EXPECT_EQ(LiveSlots(), (std::vector<int32_t>{free_end}));
}

TEST_F(SelectionListTest, UndoOfADeleteWithARefusedMemberRestoresTheGroup) {
    const std::vector<int32_t> outline = AddTestOutline({{0, 0}, {2000, 0}, {2000, 1000}, {0, 1000}});
    const int32_t pad = AddTestPad(500, 500);
    const int32_t free_end = AddTestCorner(800, 500);
    AddTestTrace(pad, free_end);
    const int32_t text = AddTestText(0, 0, "T");
    const int32_t group = AddTestGroup({text, free_end});
    const std::string before = DumpLayout();

    SelectEntryWithGroup(outline[2]);
    SelectEntryWithGroup(free_end);
    StartCommand();
    DeleteSelectedItems();
    ASSERT_FALSE(IsLayoutEntryInUse(group));

    EXPECT_EQ(Undo(), kTrue);
    // The dump shows flags: the marker and the corner were never deselected, so they differ from the
    // unselected start only there.
    EXPECT_EQ(FlaggedEntries(), (std::vector<int32_t>{outline[2], free_end}));
    EXPECT_EQ(LiveSlots(), (std::vector<int32_t>{outline[2], free_end}));
    MutableLayoutEntry(outline[2]).Selected = kFalse;
    MutableLayoutEntry(free_end).Selected = kFalse;
    EXPECT_EQ(DumpLayout(), before);
    EXPECT_EQ(LayoutEntryAt(free_end).Parent, group);
}

TEST_F(SelectionListTest, SlotsOfEntriesDeletedElsewhereNeverReachARowThatReusesTheIndex) {
    // A merge during a move deletes a selected corner; a new corner takes its row.
    const int32_t merged = AddTestCorner(0, 0);
    const int32_t text = AddTestText(0, 300, "T");
    AddEntryToSelection(merged);
    AddEntryToSelection(text);
    StartCommand();
    DeleteCorner(merged);
    EXPECT_EQ(Slots(), (std::vector<int32_t>{kRemovedSelectionSlot, text}));
    EXPECT_EQ(Selection().LiveCount, 1);
    const int32_t k1 = AddTestCorner(500, 500);
    const int32_t k2 = AddTestCorner(900, 500);
    AddTestTrace(k1, k2);
    ASSERT_EQ(k1, merged);
    DeleteSelectedItems();
    EXPECT_FALSE(IsLayoutEntryInUse(text));
    EXPECT_TRUE(IsLayoutEntryInUse(k1));
    EXPECT_EQ(LayoutEntryAt(k1).Selected, 0);

    // Within one delete: a text freed in the first pass hands its row to the corner that replaces a
    // later-selected pad; its slot must not then join that corner's two traces.
    ResetTestLayout();
    const int32_t early = AddTestText(0, 0, "early");
    const int32_t pad = AddTestPad(500, 500);
    const int32_t a = AddTestCorner(100, 500);
    const int32_t b = AddTestCorner(900, 500);
    const int32_t ta = AddTestTrace(a, pad);
    const int32_t tb = AddTestTrace(pad, b);
    AddEntryToSelection(pad);
    AddEntryToSelection(early);
    StartCommand();
    DeleteSelectedItems();
    ASSERT_EQ(LayoutEntryAt(early).Kind, ItemKind::Corner);
    EXPECT_EQ(TraceRecordAt(LayoutEntryAt(ta).RecordIndex).End2, early);
    EXPECT_EQ(TraceRecordAt(LayoutEntryAt(tb).RecordIndex).End1, early);
    EXPECT_EQ(LayoutEntryAt(early).Selected, 0);
    EXPECT_EQ(IsAnythingSelected(), kFalse);
}

}  // namespace
