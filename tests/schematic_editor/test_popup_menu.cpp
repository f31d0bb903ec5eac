// The popup menu's captions and enabling for a component, one of its pins, a loose pin, a text, a wire
// and empty space, and the Properties item opening the top-level item's dialog.
#include <gtest/gtest.h>

#include "schematic_document/item_group.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"
#include "schematic_editor/popup_menu.h"
#include "schematic_editor/properties_forms.h"
#include "modal_answer.h"
#include "sheet_builder.h"

namespace wiremill {
namespace {

using namespace sheet_builder;

// One sheet serves every case: a component of two numbered pins, a pin outside any group, a text
// and a wire between two corners.
TEST(PopupMenu, CaptionsAndEnablingByTheItemUnderTheClick) {
    ResetTestSheet();
    const int32_t p1 = AddTestPin(0, 0, 1, "", 1);
    const int32_t p2 = AddTestPin(0, 100, 1, "", 2);
    const int32_t part = AddTestGroup({p1, p2}, SchematicGroupKind::Component, "10k", "R1");
    const int32_t loose = AddTestPin(500, 0);
    const int32_t text = AddTestText(0, 500, "T");
    const int32_t wire = AddTestWire(AddTestCorner(900, 0), AddTestCorner(900, 300));
    struct Case {
        const char* name;
        // Selecting with the group tree makes a click on a pin behave like a click on its
        // component, as the "its pin" row shows.
        int32_t clicked;  // what the right click hit and selected (with its group tree); -1 nothing
        bool rotate, rotateBody, flip, cut;
        const char *rotateCaption, *flipCaption, *propertiesCaption;
    };
    // The component and its pin expect the same row, and only the text enables Rotate while
    // keeping RotateBody off; empty space is the only case with Cut, Copy and Deselect disabled.
    const Case cases[] = {
        {"component", part, true, true, true, true, "Rotate component", "Flip component",
         "Set component properties..."},
        {"its pin", p1, true, true, true, true, "Rotate component", "Flip component", "Set component properties..."},
        {"loose pin", loose, false, false, false, true, "Rotate", "Flip", "Set pad properties..."},
        {"text", text, true, false, false, true, "Rotate text", "Flip", "Set text properties..."},
        {"wire", wire, false, false, false, true, "Rotate", "Flip", "Set properties..."},
        {"empty space", -1, false, false, false, false, "Rotate", "Flip", "Set properties..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The selection is cleared for every case, so no case sees what the one before it
        // selected; the -1 case leaves it empty.
        ClearSelection();
        if (c.clicked > 0) SelectEntryWithGroup(c.clicked);
        const PopupMenuStates s = GetPopupMenuStates(c.clicked);
        EXPECT_EQ(s.Rotate, c.rotate);
        EXPECT_EQ(s.RotateBody, c.rotateBody);
        EXPECT_EQ(s.Flip, c.flip);
        EXPECT_EQ(s.CutCopyDeselect, c.cut);
        EXPECT_EQ(s.RotateCaption, c.rotateCaption);
        EXPECT_EQ(s.FlipCaption, c.flipCaption);
        EXPECT_EQ(s.PropertiesCaption, c.propertiesCaption);
        // Properties is enabled exactly when the caption names a kind of item, so the wire and
        // empty space, which get the generic caption, have it disabled.
        EXPECT_EQ(s.Properties, std::string(c.propertiesCaption) != "Set properties...");
    }
}

// A pin inside a component is expected to open the component's dialog, not the pad dialog.
TEST(PopupMenu, PropertiesOfAComponentsPinOpensTheComponentDialog) {
    ResetTestSheet();
    const int32_t pin = AddTestPin(0, 0, 1, "", 1);
    const int32_t part = AddTestGroup({pin}, SchematicGroupKind::Component, "10k", "R1");
    SelectEntryWithGroup(pin);
    bool opened = false;
    // The answer is registered before the call because the dialog runs modally inside
    // ShowPropertiesOfPopupItem; rejecting it leaves the sheet unchanged, and the flag shows the
    // dialog was reached at all.
    AnswerModal<PropertiesGroupAsComponentFrm>([&](PropertiesGroupAsComponentFrm* d) {
        opened = true;
        d->reject();
    });
    ShowPropertiesOfPopupItem(pin);
    EXPECT_TRUE(opened);
    // The pin maps to its group, which is the entry whose dialog was opened.
    EXPECT_EQ(PopupTopLevelEntry(pin), part);
}

}  // namespace
}  // namespace wiremill
