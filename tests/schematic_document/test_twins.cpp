// This binary links both programs' item libraries: the twins (same name, other work) stay apart, the
// layout program's in the global namespace and the schematic program's in namespace wiremill.
#include <gtest/gtest.h>

#include "layout_document/item_corner.h"
#include "layout_document/item_text.h"
#include "layout_document/program_roles.h"
#include "layout_document/transform_selection.h"
#include "layout_document/view_transform.h"
#include "schematic_document/item_corner.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/item_text.h"
#include "schematic_document/schematic_roles.h"
#include "sheet_builder.h"

namespace {

TEST(Twins, StrokeMinimumIsEightHereAndSixInTheLayout) {
    struct Case {
        int32_t height;
        int32_t schematic;
        int32_t layout;
    } cases[] = {{20, 8, 6}, {40, 8, 6}, {45, 8, 7}, {60, 9, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        EXPECT_EQ(wiremill::GetAbsTextLineWidth(c.height, 1), c.schematic);
        EXPECT_EQ(::GetAbsTextLineWidth(c.height, 1), c.layout);
    }
}

TEST(Twins, CornerMarkerIsFifteenHalvesHereAndTwelveHalvesInTheLayout) {
    struct Case {
        float zoom;
        int32_t schematic;  // nearest(zoom x 15 / 2)
        int32_t layout;     // nearest(zoom x 12 / 2)
    } cases[] = {{1.0f, 8, 6}, {2.0f, 15, 12}, {0.4f, 3, 2}};
    ResetViewTransform();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        View().Zoom = c.zoom;
        wiremill::UpdateCornerMarkerSize();
        ::UpdateCornerMarkerSize();
        EXPECT_EQ(wiremill::CornerMarkerSize(), c.schematic);
        EXPECT_EQ(::CornerMarkerSize(), c.layout);
    }
    ResetViewTransform();
}

TEST(Twins, SharedLabelPlacementMeasuresWithTheInstalledProgramsText) {
    // "AB" at height 60: the schematic's ink width is 100 mils; the shared rotation helper asks the
    // program's GetTextSize through the roles.
    sheet_builder::ResetTestSheet();
    int32_t w = 0;
    int32_t h = 0;
    CallGetTextSize("AB", 60, 1, &w, &h);
    int32_t sw = 0;
    int32_t sh = 0;
    wiremill::GetTextSize("AB", 60, 1, &sw, &sh);
    EXPECT_EQ(w, sw);
    EXPECT_EQ(h, sh);
    EXPECT_EQ(GetLabelPosAfterFlip("AB", 1000, 1500, 1, 60, 1), 2 * 1500 - 1000 - sw);
    EXPECT_EQ(Roles().DeleteItem, &wiremill::DeleteItem);
}

TEST(Twins, TheSchematicProgramSuppliesEveryRoleOfItsDocument) {
    SetProgramRoles(ProgramRoles{});
    wiremill::InstallSchematicProgramRoles();
    const ProgramRoles& r = Roles();
    EXPECT_NE(r.DeleteItem, nullptr);
    EXPECT_NE(r.CopyItem, nullptr);
    EXPECT_NE(r.GetTextSize, nullptr);
    EXPECT_NE(r.AddTraceToLayout, nullptr);
    EXPECT_NE(r.DeleteTrace, nullptr);
    EXPECT_NE(r.DeleteCorner, nullptr);
    EXPECT_NE(r.DeleteLine, nullptr);
    EXPECT_NE(r.DeleteCornerIfUnused, nullptr);
    SetProgramRoles(ProgramRoles{});
}

}  // namespace
