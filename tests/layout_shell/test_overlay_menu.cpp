// Overlays: traces given end corners of their own, the stored position restored after a move, merging
// back, and what may be grouped into an overlay.
#include "layout_document/item_corner.h"
#include "layout_document/item_group.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_trace.h"
#include "layout_document/layout_table.h"
#include "layout_document/move_selection.h"
#include "layout_document/selection_list.h"
#include "shell_common/overlay_menu.h"
#include "tests/layout_shell/properties_fixture.h"
#include "tests/support/board_builder.h"

namespace {

using OverlayTest = PropertiesTest;

const TraceRecord& TraceOf(int32_t entry) {
    return TraceRecordAt(LayoutEntryAt(entry).RecordIndex);
}

Point CornerPoint(int32_t entry) {
    const CornerRecord& c = CornerRecordAt(LayoutEntryAt(entry).RecordIndex);
    return {c.X, c.Y};
}

TEST_F(OverlayTest, SelectedTracesGetEndCornersNothingOutsideUses) {
    const int32_t pad = AddTestPad(100, 100);
    const int32_t far = AddTestCorner(400, 100);
    const int32_t lone = AddTestCorner(100, 400);
    const int32_t shared = AddTestCorner(400, 400);
    const int32_t toPad = AddTestTrace(far, pad);
    const int32_t toLone = AddTestTrace(far, lone);
    const int32_t toShared = AddTestTrace(far, shared);
    const int32_t outsidePad = AddTestTrace(pad, AddTestCorner(0, 100));
    const int32_t outsideShared = AddTestTrace(shared, AddTestCorner(500, 500));
    for (int32_t e : {far, toPad, toLone, toShared}) AddEntryToSelection(e);

    GiveSelectedTracesOwnCorners();
    // The pad stays with its other trace; the selected trace ends on a new selected corner on it.
    const int32_t padCorner = TraceOf(toPad).End2;
    ASSERT_NE(padCorner, pad);
    EXPECT_EQ(LayoutEntryAt(padCorner).Kind, ItemKind::Corner);
    EXPECT_EQ(CornerPoint(padCorner), (Point{100, 100}));
    EXPECT_EQ(LayoutEntryAt(padCorner).Selected, kTrue);
    EXPECT_EQ(LayoutEntryAt(pad).Selected, kFalse);
    EXPECT_EQ(TracesAtNode(pad), std::vector<int32_t>{outsidePad});
    // A corner no other trace uses is taken along.
    EXPECT_EQ(TraceOf(toLone).End2, lone);
    EXPECT_EQ(LayoutEntryAt(lone).Selected, kTrue);
    // A shared corner stays with the other trace; the selected one gets a copy.
    EXPECT_NE(TraceOf(toShared).End2, shared);
    EXPECT_EQ(CornerPoint(TraceOf(toShared).End2), (Point{400, 400}));
    EXPECT_EQ(TraceOf(outsideShared).End1, shared);
    EXPECT_EQ(LayoutEntryAt(shared).Selected, kFalse);
}

TEST_F(OverlayTest, RestoreAndMergeBackUseTheStoredPosition) {
    const int32_t pad = AddTestPad(100, 100);
    const int32_t corner = AddTestCorner(300, 100);
    const int32_t trace = AddTestTrace(pad, corner);
    const int32_t text = AddTestText(300, 300, "OV");
    for (int32_t e : {trace, corner, text}) AddEntryToSelection(e);
    OnNextForm([](QDialog* form) {
        Type(form, "GroupPartIDTextTB", "Shield");
        PressOk(form);
    });
    GroupSelectionAsOverlay();
    int16_t kind = 0;
    int32_t overlay = 0;
    ASSERT_NE(IsSingleGroupSelected(&kind, &overlay), kFalse);
    ASSERT_EQ(kind, GroupKind::Overlay);
    const GroupRecord& group = GroupRecordAt(LayoutEntryAt(overlay).RecordIndex);
    EXPECT_EQ(group.Label, "Shield");
    EXPECT_EQ(LayoutEntryAt(pad).Parent, 0);
    const std::string made = DumpLayout();

    MoveSelectedItems(200, -100, kFalse);
    EXPECT_EQ(CornerPoint(corner), (Point{500, 0}));
    RestoreOverlayPosition();
    EXPECT_EQ(CornerPoint(corner), (Point{300, 100}));
    EXPECT_EQ(DumpLayout(), made);
    RestoreOverlayPosition();  // not moved: nothing moves
    EXPECT_EQ(DumpLayout(), made);

    MoveSelectedItems(200, -100, kFalse);
    boxes_.QueueAnswer(platform::Answer::Ok);
    MergeBackOverlay();
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "Ungroup the overlay and merge it back to its original position?");
    EXPECT_FALSE(IsLayoutEntryInUse(overlay) && LayoutEntryAt(overlay).Kind == ItemKind::Group);
    // The trace's own end corner is joined with the pad it lies on again.
    EXPECT_EQ(TraceOf(trace).End1, pad);
    EXPECT_EQ(IsAnythingSelected(), kFalse);
}

TEST_F(OverlayTest, AnOverlayInsideRefusesAComponentDoesNot) {
    SelectEntryTree(AddTestGroup({AddTestText(0, 0, "A")}, GroupKind::Component, "U1"));
    AddEntryToSelection(AddTestText(0, 100, "B"));
    EXPECT_TRUE(CheckItemsCanBeGroupedAsOverlay());
    SelectEntryTree(AddTestGroup({AddTestText(0, 200, "C")}, GroupKind::Overlay, "Old"));
    EXPECT_FALSE(CheckItemsCanBeGroupedAsOverlay());
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text.rfind("An overlay can not be built if it includes another overlay.", 0), 0u);
}

}  // namespace
