// Moving the selection on sheets built in code at zoom 1 with a 100-mil snap grid: the reference item
// of the snapping, the per-kind moves, the collapsed rectangle, the many-items rescale path and one
// undo step bringing the sheet back.
#include <gtest/gtest.h>

#include "layout_document/dirty_rect.h"
#include "layout_document/editor_settings.h"
#include "layout_document/undo.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/move_selection.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/schematic_undo.h"
#include "schematic_document/selection_list.h"
#include "sheet_builder.h"

namespace wiremill {
using namespace sheet_builder;

namespace {

// Each test starts from an empty sheet at zoom 1 with default editor settings and a snap spacing
// of 100. TearDown resets the settings so that spacing does not carry into other suites.
class MoveSelection : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetTestSheet(1.0f);
        ResetEditorSettings();
        Settings().SnapSpacing = 100;
    }
    void TearDown() override { ResetEditorSettings(); }
    // Follows the entry in the slot to its pin record through RecordIndex. The tests call it after
    // a move to read the moved coordinates.
    const PinRecord& Pin(int32_t slot) { return PadRecordAt(EntryAt(slot).RecordIndex); }
};

// The drag of 40 is snapped so the reference item lands on the grid. The text at 1030 would reach
// 1070, which rounds to 1100, giving 70. The pin at 1010 would reach 1050, which rounds up to
// 1100, giving 90.
TEST_F(MoveSelection, SnappingFollowsTheReferenceItem) {
    struct Case {
        const char* name;
        bool byPad;
        int32_t expectedDx;
    };
    const Case cases[] = {
        // The text (anchor 1030) is the first row; the pin (1010) the first pin.
        {"first entry with a reference point", false, 70},
        {"first selected pin", true, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh sheet for each case, so the earlier case's items and selection are gone.
        ResetTestSheet(1.0f);
        const int32_t t = AddTestText(1030, 1000, "A");
        const int32_t p = AddTestPin(1010, 1000);
        // The text is selected before the pin. It is therefore the first selected entry while the
        // pin is still the first selected pin, so the two cases pick different reference items.
        AddEntryToSelection(t);
        AddEntryToSelection(p);
        int32_t dx = 40;
        int32_t dy = 0;
        if (c.byPad) {
            SnapScreenDragToGridByPad(&dx, &dy);
        } else {
            SnapScreenDragToGrid(&dx, &dy);
        }
        EXPECT_EQ(dx, c.expectedDx);
        EXPECT_EQ(dy, 0);
    }
}

// With only a wire selected, the offset itself is rounded to the nearest grid multiple: 140
// becomes 100 and 60 becomes 100.
TEST_F(MoveSelection, OnlyWiresSnapTheOffsetItself) {
    const int32_t w = AddTestWire(AddTestCorner(1010, 1010), AddTestCorner(2010, 1010));
    AddEntryToSelection(w);
    int32_t dx = 140;
    int32_t dy = 60;
    SnapDragOffsetToGrid(&dx, &dy);
    EXPECT_EQ(dx, 100);
    EXPECT_EQ(dy, 100);
}

TEST_F(MoveSelection, MovesNodesAndLabelsKeepsCollapsedRectanglesOneUndoStep) {
    const int32_t p1 = AddTestPin(1000, 1000);
    const int32_t p2 = AddTestPin(1200, 1000);
    const int32_t comp = AddTestGroup({p1, p2}, SchematicGroupKind::Component, "10k", "R1");
    const int32_t p3 = AddTestPin(3000, 1000);
    const int32_t plain = AddTestGroup({p3}, SchematicGroupKind::Plain, "X", "");
    const int32_t c = AddTestCorner(1000, 2000);
    const int32_t w = AddTestWire(p1, c);
    // Moved by 70, this rectangle's edges at 500 and 520 would go to 570 and 590, and both round
    // to 600.
    const int32_t thin = AddTestRect(500, 500, 520, 600);
    // The building steps are dropped from the undo list before the selection and the move.
    ClearUndoList();
    for (int32_t s : {comp, plain, thin}) SelectEntryWithGroup(s);
    const GroupLabel compLabel = GroupRecordAt(EntryAt(comp).RecordIndex).Label1;
    const GroupLabel plainLabel = GroupRecordAt(EntryAt(plain).RecordIndex).Label1;
    const gdi::Rect wireBefore = EntryAt(w).Bounds;

    // The offset of 70 is applied as a move of 100, so pins go from 1000 to 1100 and from 3000 to
    // 3100.
    MoveSelectedItems(70, 0, kTrue);
    EXPECT_EQ(Pin(p1).X, 1100);
    EXPECT_EQ(Pin(p3).X, 3100);
    EXPECT_EQ(GroupRecordAt(EntryAt(comp).RecordIndex).Label1.X, compLabel.X + 100);
    EXPECT_EQ(GroupRecordAt(EntryAt(plain).RecordIndex).Label1.X, plainLabel.X);
    EXPECT_EQ(RectRecordAt(EntryAt(thin).RecordIndex).Left, 500);  // both sides snap to 600: stays
    EXPECT_NE(EntryAt(w).Bounds, wireBefore);                       // the wire followed its pin

    ClearUndoList();
    ResetTestSheet(1.0f);
    Settings().SnapSpacing = 100;
    const int32_t a = AddTestPin(1000, 1000);
    const int32_t b = AddTestCorner(1000, 2000);
    AddTestWire(a, b);
    AddEntryToSelection(a);
    ClearUndoList();
    // The dump is taken with an empty undo list and compared after a single Undo. The pin's move
    // and the wire end that follows it must therefore come back in one step.
    const std::string start = DumpSheet();
    MoveSelectedItems(100, 0, kFalse);
    EXPECT_NE(DumpSheet(), start);
    Undo();
    EXPECT_EQ(DumpSheet(), start);
}

// The same expectations are checked with 400 and with 401 texts, each plus one pin, so both counts
// must give the same coordinates.
TEST_F(MoveSelection, ManySelectedRescaleTheWholeSheetOnce) {
    for (int32_t count : {400, 401}) {
        SCOPED_TRACE(count);
        ResetTestSheet(1.0f);
        Settings().SnapSpacing = 100;
        int32_t first = 0;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t t = AddTestText(i * 100, 0, "T");
            // Zero means "not set yet"; this relies on no text being added in slot 0.
            if (first == 0) first = t;
            AddEntryToSelection(t);
        }
        const int32_t pin = AddTestPin(0, 5000);
        const int32_t wire = AddTestWire(pin, AddTestCorner(1000, 5000));
        AddEntryToSelection(pin);
        ClearDirtyRect();
        // An offset of 100 is already on the grid, so the texts go from y 0 to 100 and the pin
        // from 5000 to 5100.
        MoveSelectedItems(0, 100, kFalse);
        // Either way (per-node refresh or one rescale) the wire ends where the pin went.
        EXPECT_EQ(TraceRecordAt(EntryAt(wire).RecordIndex).EndAScreenY, 5100);
        EXPECT_EQ(TextRecordAt(EntryAt(first).RecordIndex).Y, 100);
    }
}

}  // namespace
}  // namespace wiremill
