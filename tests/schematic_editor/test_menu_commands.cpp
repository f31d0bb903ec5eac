// The schematic program's own commands reached through the main window's menus: Page size on the live
// sheet, the Edit and Component menus enabling by the selection, and the popup's captions.
#include <QAction>
#include <QMenu>

#include "drawing_window/view_events.h"
#include "schematic_document/item_group.h"
#include "schematic_document/page_sizes.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"
#include "schematic_editor/sheet_dialogs.h"
#include "modal_answer.h"
#include "schematic_file_fixture.h"
#include "sheet_builder.h"
#include "wiremill_window.h"

namespace wiremill {
namespace {

// Checks the Page size command, the Edit and Component menus enabling by the selection, and the
// popup captions for a component and for nothing.
TEST_F(WiremillWindowTest, MenusRunTheSchematicCommandsAndEnableByTheSelection) {
    Open("");
    // The page size is a setting shared beyond this test, so it is saved here and written back
    // after the check.
    const int16_t pageSize = DefaultPageSize();
    // The answer is registered before the menu item is triggered, so it handles the Page size
    // dialog the command opens. The answer picks size 3 and presses OK.
    AnswerModal<PageSizeFrm>([](PageSizeFrm* d) {
        d->PageSizeRB(3)->setChecked(true);
        d->OKBtn()->click();
    });
    frame_->MenuItem("FilePageSizeMnu")->trigger();
    EXPECT_EQ(DefaultPageSize(), 3);
    // After the change, the border of the live sheet has four corner points, and the third
    // corner's x of 16000 follows from size 3.
    ASSERT_EQ(schematic_fixture::PageBorderPoints().size(), 4u);
    EXPECT_EQ(schematic_fixture::PageBorderPoints()[2].x, 16000);
    DefaultPageSize() = pageSize;

    // The pin at (20000, 20000) is grouped into a component, and a separate text is added beside
    // it.
    const int32_t pin = sheet_builder::AddTestPin(20000, 20000, 1, "", 1);
    const int32_t part = sheet_builder::AddTestGroup({pin}, SchematicGroupKind::Component, "10k", "R1");
    const int32_t text = sheet_builder::AddTestText(21000, 20000, "T");
    ClearSelection();
    // Enabling is worked out when aboutToShow fires, so it is emitted by hand after each selection
    // change. Without it, the items would keep their earlier state.
    Q_EMIT frame_->Menu("EditMnu")->aboutToShow();
    EXPECT_FALSE(frame_->MenuItem("EditDeleteMnu")->isEnabled());
    EXPECT_FALSE(frame_->MenuItem("EditGroupMnu")->isEnabled());
    SelectEntryWithGroup(part);
    SelectEntryWithGroup(text);
    Q_EMIT frame_->Menu("EditMnu")->aboutToShow();
    EXPECT_TRUE(frame_->MenuItem("EditDeleteMnu")->isEnabled());
    EXPECT_TRUE(frame_->MenuItem("EditGroupMnu")->isEnabled());

    ClearSelection();
    // The pin alone is selected. Component properties are offered, but grouping a symbol is not.
    SelectEntryWithGroup(pin);
    Q_EMIT frame_->Menu("ComponentMnu")->aboutToShow();
    EXPECT_TRUE(frame_->MenuItem("ComponentSetComponentPropertiesMnu")->isEnabled());
    EXPECT_FALSE(frame_->MenuItem("ComponentGroupSymbolMnu")->isEnabled());

    // With the pin as the popup entry, the captions name a component. With no entry (-1) and no
    // selection, the generic Properties caption shows disabled.
    Gesture().PopupEntry = pin;
    Q_EMIT frame_->Menu("PopupMnu")->aboutToShow();
    EXPECT_EQ(frame_->MenuItem("PopupPropertiesMnu")->text(), "Set component properties...");
    EXPECT_EQ(frame_->MenuItem("PopupRotateMnu")->text(), "Rotate component");
    EXPECT_TRUE(frame_->MenuItem("PopupFlipMnu")->isEnabled());
    Gesture().PopupEntry = -1;
    ClearSelection();
    Q_EMIT frame_->Menu("PopupMnu")->aboutToShow();
    EXPECT_EQ(frame_->MenuItem("PopupPropertiesMnu")->text(), "Set properties...");
    EXPECT_FALSE(frame_->MenuItem("PopupPropertiesMnu")->isEnabled());
}

}  // namespace
}  // namespace wiremill
