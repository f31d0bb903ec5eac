// Copy and paste through the internal clipboard on sheets built in code: made-up corners for wire ends
// left behind, links re-pointed at the pasted slots, the snapped offset, pasting twice and on another
// sheet, and one undo step removing a paste.
#include <gtest/gtest.h>

#include <set>

#include "layout_document/editor_settings.h"
#include "layout_document/internal_clipboard.h"
#include "layout_document/undo.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/internal_clipboard.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/schematic_undo.h"
#include "schematic_document/selection_commands.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_file_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"
#include "sheet_builder.h"

namespace wiremill {
using namespace sheet_builder;

namespace {

// Snap spacing 100 drives the paste offset tests. The clipboard is emptied on both sides of each
// test so no rows leak between tests, and TearDown also puts the save seed back to 0.
class Clipboard : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetTestSheet(1.0f);
        ResetEditorSettings();
        Settings().SnapSpacing = 100;
        ClearClipboard();
    }
    void TearDown() override {
        ClearClipboard();
        ResetEditorSettings();
        SetFixedSaveSeed(0);
    }
    // The file is written into the test's temporary folder, and its path is returned so its bytes
    // can be compared.
    std::string Save(const std::string& name) {
        const std::string path = folder_.File(name);
        EXPECT_EQ(SaveSchematicFile(path), 0);
        return path;
    }
    // The slots are gathered in the order ForEachSelectedEntry visits them. Later tests index this
    // list: corners first, then the wire.
    static std::vector<int32_t> SelectedSlots() {
        std::vector<int32_t> slots;
        ForEachSelectedEntry([&](int32_t slot, const SchematicEntry&) { slots.push_back(slot); });
        return slots;
    }
    TempFolder folder_;
    static const WireRecord& Wire(int32_t slot) { return TraceRecordAt(EntryAt(slot).RecordIndex); }
};

TEST_F(Clipboard, AWireAloneGetsMadeUpCornersThatNoSlotCanTake) {
    const int32_t a = AddTestPin(1000, 1000);
    const int32_t b = AddTestCorner(2000, 1000);
    const int32_t w = AddTestWire(a, b);
    AddEntryToSelection(w);
    CopySelectionToClipboard();
    const InternalClipboard& clip = TheInternalClipboard();
    // Clipboard rows are numbered from 1, so NextSlot - 1 is the row count: two corners plus the
    // wire.
    ASSERT_EQ(clip.NextSlot - 1, 3);
    EXPECT_EQ(clip.Rows[1].Kind, SchematicItemKind::WireCorner);
    EXPECT_EQ(clip.Rows[2].Kind, SchematicItemKind::WireCorner);
    // Neither end of the wire was selected, so both end rows are made up. Their source entries are
    // negative and fall with each new one, so they cannot equal a real slot.
    EXPECT_LT(clip.Rows[1].SourceEntry, 0);
    EXPECT_LT(clip.Rows[2].SourceEntry, clip.Rows[1].SourceEntry);
    EXPECT_EQ(clip.Rows[3].SourceEntry, w);

    // Pasting creates two new corners for the made-up rows. The new wire's ends point at them and
    // keep the source's 1000-mil spacing.
    const int32_t entriesBefore = CountEntriesOfKind(SchematicItemKind::WireCorner);
    PasteClipboardIntoLayout(5000, 5000);
    EXPECT_EQ(CountEntriesOfKind(SchematicItemKind::WireCorner), entriesBefore + 2);
    const std::vector<int32_t> pasted = SelectedSlots();
    ASSERT_EQ(pasted.size(), 3u);
    const WireRecord& nw = Wire(pasted[2]);
    EXPECT_EQ(nw.EndA, pasted[0]);
    EXPECT_EQ(nw.EndB, pasted[1]);
    EXPECT_EQ(GetItemAPos(nw.EndB).x - GetItemAPos(nw.EndA).x, 1000);
    EXPECT_EQ(Wire(w).EndA, a);  // the source is untouched
}

TEST_F(Clipboard, AMadeUpCornerIsNeverTakenForASlotOfALargeSheet) {
    // A selected pin in slot 1000000 and a wire from it to an unselected corner: the corner made up
    // for the wire's far end must not be mistaken for the pin.
    PinRecord pin;
    pin.X = 1000;
    pin.Y = 1000;
    constexpr int32_t kFarSlot = 1000000;
    // The pin is placed straight into slot 1000000 instead of the next free slot, and its bounds
    // are computed by hand afterwards.
    InsertPadAt(pin, kFarSlot, 0, 0, kFalse);
    RefreshEntryBounds(kFarSlot);
    const int32_t corner = AddTestCorner(2000, 1000);
    const int32_t w = AddTestWire(corner, kFarSlot);
    AddEntryToSelection(kFarSlot);
    AddEntryToSelection(w);
    CopySelectionToClipboard();
    PasteClipboardIntoLayout(5000, 5000);
    // GetPastedEntryIndex maps a source slot to the slot its copy received in the most recent
    // paste.
    const WireRecord& nw = Wire(GetPastedEntryIndex(w));
    EXPECT_EQ(nw.EndB, GetPastedEntryIndex(kFarSlot));
    ASSERT_NE(nw.EndA, nw.EndB);
    EXPECT_EQ(EntryAt(nw.EndA).Kind, SchematicItemKind::WireCorner);
    // The corner was 1000 mils right of the pin in the source, and the copy keeps that spacing.
    EXPECT_EQ(GetItemAPos(nw.EndA).x - GetItemAPos(nw.EndB).x, 1000);
}

TEST_F(Clipboard, WireWithItsPinsAndAComponentKeepTheirLinks) {
    const int32_t p1 = AddTestPin(1000, 1000, 1, "A", 1);
    const int32_t p2 = AddTestPin(1000, 1200, 1, "B", 2);
    const int32_t comp = AddTestGroup({p1, p2}, SchematicGroupKind::Component, "10k", "R1");
    const int32_t p3 = AddTestPin(2000, 1000);
    const int32_t w = AddTestWire(p1, p3);
    // The component, p3 and the wire are all selected, so every wire end already has a clipboard
    // row and none has to be made up.
    SelectEntryWithGroup(comp);
    AddEntryToSelection(p3);
    AddEntryToSelection(w);
    CopySelectionToClipboard();
    for (int32_t i = 1; i < TheInternalClipboard().NextSlot; ++i) {
        EXPECT_GT(TheInternalClipboard().Rows[i].SourceEntry, 0) << "no corner is made up";
    }
    PasteClipboardIntoLayout(3000, 3000);
    const int32_t newComp = GetPastedEntryIndex(comp);
    const int32_t n1 = GetPastedEntryIndex(p1);
    const int32_t n2 = GetPastedEntryIndex(p2);
    ASSERT_NE(newComp, 0);
    // In the copy, the group's member chain, each member's parent and the wire's ends all name
    // pasted slots, never the source ones.
    EXPECT_EQ(GroupRecordAt(EntryAt(newComp).RecordIndex).FirstMember, n1);
    EXPECT_EQ(EntryAt(n1).Parent, newComp);
    EXPECT_EQ(EntryAt(n1).NextMember, n2);
    EXPECT_EQ(EntryAt(n2).Parent, newComp);
    EXPECT_EQ(EntryAt(n2).NextMember, 0);
    const WireRecord& nw = Wire(GetPastedEntryIndex(w));
    EXPECT_EQ(nw.EndA, n1);
    EXPECT_EQ(nw.EndB, GetPastedEntryIndex(p3));
    EXPECT_EQ(GroupRecordAt(EntryAt(newComp).RecordIndex).Label2.Text, "R1");
}

// The pin sits at 1037, 37 mils off the 100-mil grid. Clicking at (5049, 4951) must put its copy
// at (5037, 4937), and (4321, 8765) gives (4337, 8737). Each copy keeps the 37 remainder and stays
// within 50 of the click.
TEST_F(Clipboard, OffsetSnapsSoItemsKeepTheirPlaceOnTheGrid) {
    const int32_t a = AddTestPin(1037, 1037);
    AddEntryToSelection(a);
    CopySelectionToClipboard();
    for (gdi::Point at : {gdi::Point{5000, 5000}, gdi::Point{5049, 4951}, gdi::Point{4321, 8765}}) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        PasteClipboardIntoLayout(at.x, at.y);
        const gdi::Point p = GetItemAPos(GetPastedEntryIndex(a));
        EXPECT_EQ((p.x - 37) % 100, 0);
        EXPECT_EQ((p.y - 37) % 100, 0);
        EXPECT_LE(std::abs(p.x - at.x), 50);
        EXPECT_LE(std::abs(p.y - at.y), 50);
    }
}

TEST_F(Clipboard, PastingTwiceMakesIndependentCopies) {
    const int32_t a = AddTestCorner(0, 0);
    const int32_t b = AddTestCorner(500, 0);
    const int32_t w = AddTestWire(a, b);
    for (int32_t s : {a, b, w}) AddEntryToSelection(s);
    CopySelectionToClipboard();
    PasteClipboardIntoLayout(2000, 2000);
    const int32_t first = GetPastedEntryIndex(w);
    PasteClipboardIntoLayout(4000, 4000);
    const int32_t second = GetPastedEntryIndex(w);
    // Three wires means the source plus one per paste. Four distinct end slots show the two copies
    // share no corners.
    EXPECT_NE(first, second);
    EXPECT_EQ(CountEntriesOfKind(SchematicItemKind::Wire), 3);
    std::set<int32_t> ends{Wire(first).EndA, Wire(first).EndB, Wire(second).EndA, Wire(second).EndB};
    EXPECT_EQ(ends.size(), 4u);
    EXPECT_EQ(SelectedSlots().size(), 3u);  // only the second paste is selected
}

// Sheet2 is made after the copy, so the paste lands on a sheet other than its source. The file
// saved before the paste becomes the reference for the one undo step.
TEST_F(Clipboard, PasteOnAnotherSheetIsOneUndoStep) {
    schematic_fixture::StartSchematic();
    std::vector<int32_t> pins;
    const int32_t comp = schematic_fixture::AddComponent("U1", "7400", {{1, "A"}, {2, "B"}}, 1000, &pins);
    AddTestWire(pins[0], AddTestCorner(3000, 1000));
    SelectEntryWithGroup(comp);
    CopySelectionToClipboard();
    AddNewSheet("Sheet2");
    AddTestText(100, 100, "here");
    ClearUndoList();
    const std::string before = ReadFileBytes(Save("before.sch"));
    ASSERT_EQ(LiveSheetName(), "Sheet2");  // saving comes back to the live sheet

    ClearUndoList();
    PasteClipboardIntoLayout(5000, 5000);
    // Sheet2 held only a text, and the source sheet's component is not counted. So one group and
    // two pins here are exactly the pasted ones.
    EXPECT_EQ(CountEntriesOfKind(SchematicItemKind::Group), 1);
    EXPECT_EQ(CountEntriesOfKind(SchematicItemKind::Pin), 2);
    Undo();
    ClearSelection();
    EXPECT_EQ(ReadFileBytes(Save("after.sch")), before);
}

}  // namespace
}  // namespace wiremill
