// The placing and line tools in a loaded Wiremill window: their side buttons are enabled, and a text
// and an arc take what the real text and arc bars hold (text box, height list, style, rotation, arc
// type and radius box).
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include "drawing_window/editor_state.h"
#include "drawing_window/view_events.h"
#include "shell_common/context_toolbars.h"
#include "shell_common/toolbar_choices.h"
#include "schematic_document/item_arc.h"
#include "schematic_document/item_text.h"
#include "schematic_document/schematic_table.h"
#include "schematic_editor/side_toolbar.h"
#include "schematic_editor/view_dispatch.h"
#include "wiremill_window.h"

namespace {

using namespace wiremill;

// Each test opens a window through WiremillWindowTest with an empty argument to Open, so the tools
// act on the sheet it starts with.
class PlaceItemsWindow : public WiremillWindowTest {
   protected:
    void SetUp() override {
        WiremillWindowTest::SetUp();
        Open("");
    }
    // A left press followed by a release at the same window point, which is what makes the chosen
    // placing tool put its item there.
    static void ClickView(Point window) {
        wiremill::ViewWndMouseDownHandler(MouseButton::Left, 0, window);
        wiremill::ViewWndMouseUpHandler(MouseButton::Left, 0, window);
    }
    // Walks slots 1 through LayoutHighestUsed inclusive and keeps overwriting the result, so the
    // highest slot of that kind wins; 0 means no entry of that kind, because slots start at 1.
    static int32_t LastEntryOfKind(int16_t kind) {
        int32_t found = 0;
        for (int32_t s = 1; s <= LayoutHighestUsed(); ++s)
            if (EntryAt(s).Kind == kind) found = s;
        return found;
    }
};

TEST_F(PlaceItemsWindow, TheButtonsAreEnabledAndTheItemsTakeTheBarsChoices) {
    // The tool id is streamed into the failure message, so a disabled button names its tool.
    for (int16_t tool : {SchematicTool::WireCorner, SchematicTool::Rectangle, SchematicTool::Line, SchematicTool::Arc,
                         SchematicTool::Pin, SchematicTool::Text}) {
        EXPECT_TRUE(SideToolbarRB(tool)->isEnabled()) << tool;
    }

    SideToolbarRB(SchematicTool::Text)->click();
    ASSERT_EQ(Editor().CurrentTool, SchematicTool::Text);
    // The spaces around VCC are there on purpose: the placed text is expected to hold "VCC" with
    // them trimmed.
    ToolbarControls().TextTB->setText("  VCC  ");
    QComboBox* heights = ToolbarControls().TextHeightLB;
    // findData looks up the entry whose item data is the height 100; a missing height would give
    // index -1 and leave no choice.
    heights->setCurrentIndex(heights->findData(100));
    // The second argument is the value the placed text is expected to take: weight 2 here and
    // orientation 3 below.
    SetToolbarTextStyle(6, 2);
    SetToolbarRotation(6, 3);
    ClickView({300, 300});
    const int32_t text = LastEntryOfKind(SchematicItemKind::Text);
    ASSERT_NE(text, 0);
    const SchematicTextRecord& t = TextRecordAt(EntryAt(text).RecordIndex);
    EXPECT_EQ(t.Text, "VCC");
    EXPECT_EQ(t.Height, 100);
    EXPECT_EQ(t.Weight, 2);
    EXPECT_EQ(t.Orientation, 3);

    SideToolbarRB(SchematicTool::Arc)->click();
    SetToolbarArcType(8, 4);
    // The typed 0.3 is expected to be stored as a radius of 300, so the box's value is scaled by
    // 1000 on the way into the record.
    ToolbarControls().RadiusTB->setText("0.3");
    ClickView({400, 300});
    const int32_t arc = LastEntryOfKind(SchematicItemKind::Arc);
    ASSERT_NE(arc, 0);
    EXPECT_EQ(ArcRecordAt(EntryAt(arc).RecordIndex).Type, 4);
    EXPECT_EQ(ArcRecordAt(EntryAt(arc).RecordIndex).Radius, 300);
}

}  // namespace
