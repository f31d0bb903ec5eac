// Draws a small sheet that holds every item kind with the kinds' own drawing procedures and compares
// the picture with a committed PNG; then pixel checks of the rules the picture depends on.
//
// To regenerate the expected picture after an intended change of the drawing:
//   UPDATE_EXPECTED_PNG=1 build/tests/schematic_document_tests --gtest_filter='SheetItemsRender.*'
// then look at tests/data/schematic_items_render.png before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "layout_document/item_trace.h"
#include "layout_document/view_transform.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/item_page_border.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"
#include "sheet_builder.h"

namespace wiremill {
using namespace sheet_builder;

namespace {

// The bitmap is 800 by 560 pixels, and every pixel check and comparison loop below runs over
// exactly this area.
constexpr int kWidth = 800;
constexpr int kHeight = 560;
// Pixel checks treat this colour as blank, so any pixel a drawing procedure did not touch must
// still read back as it.
constexpr gdi::Colour kBackground = gdi::Rgb(255, 255, 255);

// Each test draws into its own memory bitmap that is selected into dc_ and filled white in SetUp,
// builds items on a freshly reset sheet, calls the item kinds' drawing procedures directly and
// reads the pixels back through dc_.
class SheetItemsRender : public ::testing::Test {
   protected:
    void SetUp() override {
        // The argument is the zoom: at 0.2 the 3800 by 2600 mil border is 760 by 520 pixels, which
        // fits the bitmap with the 20-pixel scroll.
        ResetTestSheet(0.2f);
        View().ScrollX = -20;
        View().ScrollY = -20;
        dc_ = gdi::CreateCompatibleDC({});
        bitmap_ = gdi::CreateCompatibleBitmap({}, kWidth, kHeight);
        // old_ keeps the DC's original bitmap so TearDown can put it back before it deletes
        // bitmap_.
        old_ = gdi::SelectObject(dc_, bitmap_);
        gdi::HBRUSH white = gdi::CreateSolidBrush(kBackground);
        // The fill makes every pixel equal kBackground before anything is drawn, and the brush is
        // deleted at once so it is not counted among the live objects.
        gdi::FillRect(dc_, {0, 0, kWidth, kHeight}, white);
        gdi::DeleteObject(white);
    }

    void TearDown() override {
        // The bitmap is deselected first, since GDI does not delete a bitmap that is still
        // selected into a DC.
        gdi::SelectObject(dc_, old_);
        gdi::DeleteObject(bitmap_);
        gdi::DeleteDC(dc_);
    }

    void BuildSheet() {
        AddTestBorder({{0, 0}, {3800, 0}, {3800, 2600}, {0, 2600}});
        // Every arc type (columns) in every orientation (rows).
        for (int16_t type = 1; type <= 6; ++type) {
            // Columns step 330 mils per arc type and rows 330 mils per orientation, all with
            // radius 120: for example, type 6 in orientation 4 is centred at (1900, 1240).
            for (int16_t o = 1; o <= 4; ++o) AddTestArc(250 + (type - 1) * 330, 250 + (o - 1) * 330, 120, type, o);
        }
        // Pins in four orientations with name and number labels, joined by wires over two corners.
        const int32_t p1 = AddTestPin(2400, 300, 1, "CLK", 1);
        const int32_t p2 = AddTestPin(3400, 300, 2, "D", 2);
        const int32_t p3 = AddTestPin(3400, 900, 3, "Q", 3);
        const int32_t p4 = AddTestPin(2400, 900, 4, "EN", 14);
        const int32_t c1 = AddTestCorner(2900, 300);
        const int32_t c2 = AddTestCorner(2900, 900);
        // The wires form a tree, p1 to c1 to p2 and c1 to c2 to p3 and p4, so each corner joins
        // three wires.
        AddTestWire(p1, c1);
        AddTestWire(c1, p2);
        AddTestWire(c1, c2);
        AddTestWire(c2, p3);
        AddTestWire(c2, p4);
        // Normal and bold texts in four orientations, and one too small for strokes.
        AddTestText(2200, 1300, "Wire 1", 80, 1, 1);
        AddTestText(2200, 1550, "Bold", 80, 1, 2);
        AddTestText(3700, 1900, "Up", 80, 2, 1);
        AddTestText(3650, 2450, "Left", 80, 3, 2);
        AddTestText(2150, 1750, "Down", 80, 4, 1);
        // Height 20 at zoom 0.2 is 4 pixels, below what SmallTextIsAHollowBoxOfItsHeight shows
        // being drawn as a box instead of letters.
        AddTestText(1250, 1500, "tiny", 20, 1, 1);
        // A selected rectangle in no group shows its handles; lines.
        const int32_t rect = AddTestRect(250, 1700, 1000, 2400);
        // Selection is set on the entry before drawing; DrawSheet passes each entry's Selected
        // flag, so this rectangle is drawn with handles.
        AddEntryToSelection(rect);
        // The two lines cross as an X over the square from (1200, 1700) to (1900, 2400).
        AddTestLine(1200, 1700, 1900, 2400);
        AddTestLine(1200, 2400, 1900, 1700);
        // A component: body rectangle and two pins, with its part name and Part ID shown.
        const int32_t body = AddTestRect(2500, 2050, 3000, 2350);
        const int32_t in = AddTestPin(2400, 2200, 1, "A", 1);
        const int32_t out = AddTestPin(3100, 2200, 3, "Y", 2);
        SchematicGroupRecord g;
        g.Kind = SchematicGroupKind::Component;
        g.FirstMember = body;
        g.Label1 = {"74LS04", 1, 70, 2500, 1920, 0, 0, kTrue};
        g.Label2 = {"U3", 1, 70, 2500, 2400, 0, 0, kTrue};
        const int32_t group = AddGroupToLayout(g, kFalse);
        // Members are chained through the third argument, body to in to out, with 0 ending the
        // chain; the chain starts at the body, which is also FirstMember.
        SetItemGroupLinks(body, group, in);
        SetItemGroupLinks(in, group, out);
        SetItemGroupLinks(out, group, 0);
    }

    // One pass in the sheet's order: graphics, texts, wires, pins, corners, labels, then the border.
    void DrawSheet() {
        ForEach(SchematicItemKind::Rectangle, [&](int32_t e, int32_t r) {
            // The Parent is passed so the grouped body rectangle and the free selected one can be
            // drawn differently.
            DrawRect(dc_, r, EntryAt(e).Selected, EntryAt(e).Parent);
        });
        ForEach(SchematicItemKind::Line, [&](int32_t e, int32_t r) { DrawLineItem(dc_, r, EntryAt(e).Selected); });
        ForEach(SchematicItemKind::Arc, [&](int32_t e, int32_t r) { DrawArcItem(dc_, r, EntryAt(e).Selected); });
        ForEach(SchematicItemKind::Text, [&](int32_t e, int32_t r) { DrawTextItem(dc_, r, EntryAt(e).Selected); });
        // The DC is prepared once, after the graphics and texts and before the wires, so the
        // settings apply only to the passes that follow.
        PrepareDCForTraces(dc_);
        ForEach(SchematicItemKind::Wire, [&](int32_t e, int32_t r) { DrawTrace(dc_, r, EntryAt(e).Selected); });
        ForEach(SchematicItemKind::Pin, [&](int32_t e, int32_t r) {
            // The pad is drawn before its labels, so the labels lie on top of it.
            DrawPad(dc_, r, EntryAt(e).Selected);
            DrawPinLabels(dc_, r, EntryAt(e).Selected);
        });
        ForEach(SchematicItemKind::WireCorner, [&](int32_t e, int32_t r) { DrawCorner(dc_, r, EntryAt(e).Selected); });
        ForEach(SchematicItemKind::Group, [&](int32_t e, int32_t r) { DrawGroupLabel(dc_, r, EntryAt(e).Selected); });
        ForEach(SchematicItemKind::PageEdge,
                [&](int32_t e, int32_t r) { wiremill::DrawBoardEdge(dc_, r, EntryAt(e).Selected, kTrue); });
    }

    template <class F>
    void ForEach(int16_t kind, F f) {
        // Slots run from 1 through LayoutHighestUsed inclusive, and slot 0 is never visited;
        // within one kind the items are drawn in slot order, and callers decide the order of the
        // kinds.
        for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) {
            if (EntryAt(slot).Kind == kind) f(slot, EntryAt(slot).RecordIndex);
        }
    }

    void CompareWithExpected(const std::string& name) {
        const std::string path = std::string(TEST_DATA_DIR) + "/" + name;
        // With the variable set, the drawing becomes the expected picture and the comparison is
        // skipped, so the test passes whatever was drawn.
        if (std::getenv("UPDATE_EXPECTED_PNG") != nullptr) {
            ASSERT_TRUE(gdi::SaveBitmapToPng(bitmap_, path.c_str()));
            return;
        }
        gdi::HBITMAP expected = gdi::LoadBitmapFromPng(path.c_str());
        // ASSERT in a void helper only returns from the helper; the test fails but its remaining
        // statements still run.
        ASSERT_TRUE(expected) << "missing " << path;
        gdi::HDC edc = gdi::CreateCompatibleDC({});
        gdi::HBITMAP old = gdi::SelectObject(edc, expected);
        int differing = 0;
        for (int y = 0; y < kHeight; ++y) {
            // Pixels must match exactly with no tolerance, and every differing pixel is counted
            // for the message.
            for (int x = 0; x < kWidth; ++x) differing += gdi::GetPixel(dc_, x, y) != gdi::GetPixel(edc, x, y) ? 1 : 0;
        }
        // The loaded bitmap is deselected before it is deleted, as in TearDown.
        gdi::SelectObject(edc, old);
        gdi::DeleteObject(expected);
        gdi::DeleteDC(edc);
        if (differing != 0) {
            // The actual picture is written to gtest's temporary folder with the prefix actual_,
            // and ADD_FAILURE lets the test continue after reporting.
            const std::string actual = ::testing::TempDir() + "actual_" + name;
            gdi::SaveBitmapToPng(bitmap_, actual.c_str());
            ADD_FAILURE() << differing << " pixels differ from " << path << "; the picture drawn is " << actual;
        }
    }

    gdi::Colour At(int x, int y) { return gdi::GetPixel(dc_, x, y); }

    gdi::HDC dc_;
    gdi::HBITMAP bitmap_;
    gdi::HBITMAP old_;
};

TEST_F(SheetItemsRender, SheetOfEveryKindMatchesTheExpectedPicture) {
    BuildSheet();
    // The counts bracket only DrawSheet, so any pen or brush a drawing procedure creates and does
    // not delete changes them.
    const gdi::ObjectCounts before = gdi::CountLiveObjects();
    DrawSheet();
    const gdi::ObjectCounts after = gdi::CountLiveObjects();
    EXPECT_EQ(after.pens, before.pens);
    EXPECT_EQ(after.brushes, before.brushes);
    CompareWithExpected("schematic_items_render.png");
}

TEST_F(SheetItemsRender, InvertingGhostsDrawnTwiceLeaveTheSheetAsItWas) {
    BuildSheet();
    DrawSheet();
    std::vector<gdi::Colour> before;
    for (int y = 0; y < kHeight; ++y) {
        // The snapshot is stored row by row, so pixel (x, y) is at index y * kWidth + x.
        for (int x = 0; x < kWidth; ++x) before.push_back(At(x, y));
    }
    auto changedPixels = [&] {
        int changed = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) changed += At(x, y) != before[static_cast<size_t>(y * kWidth + x)] ? 1 : 0;
        }
        return changed;
    };
    gdi::HPEN pen = gdi::CreatePen(gdi::PenStyle::Solid, 1, gdi::Rgb(255, 255, 255));
    gdi::HPEN oldPen = gdi::SelectObject(dc_, pen);
    gdi::HBRUSH oldBrush = gdi::SelectObject(dc_, gdi::GetStockBrush(gdi::StockBrush::Null));
    // Under the Not mode each drawn pixel inverts whatever is below it, whatever the pen colour,
    // so drawing the same shapes twice gives back the original pixels; the null brush leaves
    // closed shapes unfilled.
    const gdi::Rop2 oldMode = gdi::SetROP2(dc_, gdi::Rop2::Not);
    auto drawGhosts = [&] {
        // Both passes use the same offset, 7 and 5, so the second pass inverts exactly the pixels
        // that the first inverted.
        ForEach(SchematicItemKind::Text, [&](int32_t, int32_t r) { DrawTextGhost(dc_, r, 7, 5); });
        ForEach(SchematicItemKind::Rectangle, [&](int32_t, int32_t r) { DrawRectGhost(dc_, r, 7, 5); });
        ForEach(SchematicItemKind::Line, [&](int32_t, int32_t r) { DrawLineGhost(dc_, r, 7, 5); });
        ForEach(SchematicItemKind::Arc, [&](int32_t, int32_t r) { DrawArcGhost(dc_, r, 7, 5); });
        ForEach(SchematicItemKind::Pin, [&](int32_t, int32_t r) { DrawPinCenterMark(dc_, r, 7, 5); });
        ForEach(SchematicItemKind::WireCorner, [&](int32_t, int32_t r) { DrawCornerCenterMark(dc_, r, 7, 5); });
    };
    drawGhosts();
    // More than 1000 changed pixels shows that the ghosts really drew; a no-op would also pass the
    // next check.
    EXPECT_GT(changedPixels(), 1000);
    drawGhosts();
    EXPECT_EQ(changedPixels(), 0);
    // The DC's mode, brush and pen are restored before the pen is deleted, so DrawRubberBandLine
    // below runs in the normal copy mode.
    gdi::SetROP2(dc_, oldMode);
    gdi::SelectObject(dc_, oldBrush);
    gdi::SelectObject(dc_, oldPen);
    gdi::DeleteObject(pen);

    // The rubber-band line sets its own inverting pen.
    ForEach(SchematicItemKind::Line, [&](int32_t, int32_t r) { DrawRubberBandLine(dc_, LineRecordAt(r)); });
    EXPECT_GT(changedPixels(), 100);
    // The second call cancelling the first shows that DrawRubberBandLine inverts even though the
    // DC was set back to its normal mode.
    ForEach(SchematicItemKind::Line, [&](int32_t, int32_t r) { DrawRubberBandLine(dc_, LineRecordAt(r)); });
    EXPECT_EQ(changedPixels(), 0);
}

TEST_F(SheetItemsRender, ArcsSweepCounterClockwiseBetweenTheirEndPoints) {
    View().ScrollX = 0;
    View().ScrollY = 0;
    // With no scroll and zoom 1, a point at n mils is drawn at pixel n.
    View().Zoom = 1.0f;
    const gdi::Colour ink = TheDrawingColors().WiresAndParts;
    // The upper half: drawn over the top, not below the centre; both ends reached.
    const int32_t half = AddTestArc(150, 150, 100, SchematicArcType::Arc180, 1);
    DrawArcItem(dc_, EntryAt(half).RecordIndex, 0);
    // The top of the circle is at y = 150 - 100 = 50; this checks two pixels inside it, and the
    // same point at the bottom, y 248, must stay blank.
    EXPECT_EQ(At(150, 52), ink);
    EXPECT_EQ(At(150, 248), kBackground);
    // The end points are on the horizontal diameter, at x 52 and 248, just inside the radius.
    EXPECT_EQ(At(52, 148), ink);
    EXPECT_EQ(At(248, 148), ink);
    // The corner arc turned twice runs from the bottom to the right: only the lower right quarter.
    const int32_t corner = AddTestArc(450, 150, 100, SchematicArcType::CornerArc, 3);
    DrawArcItem(dc_, EntryAt(corner).RecordIndex, 0);
    // 70 is about 100 divided by the square root of 2, so each checked point lies on the circle at
    // the middle of one quarter; pixel y grows downward, so +70 is the lower side.
    EXPECT_EQ(At(450 + 70, 150 + 70), ink);
    EXPECT_EQ(At(450 - 70, 150 + 70), kBackground);
    EXPECT_EQ(At(450 + 70, 150 - 70), kBackground);
    EXPECT_EQ(At(450 - 70, 150 - 70), kBackground);
}

TEST_F(SheetItemsRender, FilledMarkersKeepTheirRightAndBottomEdges) {
    View().ScrollX = 0;
    View().ScrollY = 0;
    View().Zoom = 1.0f;
    wiremill::UpdateCornerMarkerSize();  // M = 8: a square of 17 pixels
    const int32_t corner = AddTestCorner(100, 100);
    DrawCorner(dc_, EntryAt(corner).RecordIndex, 0);
    const gdi::Colour c = TheDrawingColors().Corner;
    // The marker spans 100 - 8 through 100 + 8 inclusive; inked pixels at 108 show the last column
    // and row are filled, which a rectangle that leaves out its right and bottom edges would lose.
    EXPECT_EQ(At(92, 92), c);
    EXPECT_EQ(At(108, 108), c);
    EXPECT_EQ(At(109, 100), kBackground);
    EXPECT_EQ(At(100, 109), kBackground);
    EXPECT_EQ(At(91, 100), kBackground);

    // The rectangle outline: a 10-pixel pen along the stored sides, the handles 7 by 7 pixels.
    const int32_t rect = AddTestRect(200, 200, 400, 300);
    AddEntryToSelection(rect);
    DrawRect(dc_, EntryAt(rect).RecordIndex, kTrue, 0);
    const gdi::Colour sel = TheDrawingColors().Selected;
    // (250, 200) lies on the top side away from any handle, so it shows the outline's selected
    // colour.
    EXPECT_EQ(At(250, 200), sel);
    // x 300 is the midpoint of 200 and 400, where the top handle sits over the outline.
    EXPECT_EQ(At(300, 200), TheDrawingColors().WiresAndParts);  // the top handle over the outline
    // The inside stays blank: the outline is not filled.
    EXPECT_EQ(At(300, 250), kBackground);
    gdi::Rect h;
    GetRectHandleRect(3, EntryAt(rect).RecordIndex, &h);
    // The handle's own rectangle includes its right and bottom pixels.
    EXPECT_EQ(At(h.right, h.bottom), TheDrawingColors().WiresAndParts);
    EXPECT_EQ(At(h.right + 1, h.top), sel);  // the outline's pen, not the handle
}

TEST_F(SheetItemsRender, PinEndsAndJunctionDotsFollowTheZoom) {
    View().ScrollX = 0;
    View().ScrollY = 0;
    const gdi::Colour ink = TheDrawingColors().WiresAndParts;
    const gdi::Colour dot = TheDrawingColors().Corner;
    struct Case {
        float zoom;
        int32_t at;      // the pin end (500, 500) mils in pixels
        int32_t half;    // half size of the end
        bool square;     // a square (its corner pixel drawn), else a circle
        int32_t radius;  // of the junction dot
    } cases[] = {{0.1f, 50, 1, true, 2}, {0.04f, 20, 1, true, 2}, {0.15f, 75, 2, false, 3}, {0.125f, 62, 2, false, 2}, {1.0f, 500, 12, false, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        gdi::HBRUSH white = gdi::CreateSolidBrush(kBackground);
        // The bitmap is cleared for each case so ink left by an earlier zoom cannot pass this
        // case's checks.
        gdi::FillRect(dc_, {0, 0, kWidth, kHeight}, white);
        gdi::DeleteObject(white);
        View().Zoom = c.zoom;
        const int32_t index = EntryAt(AddTestPin(500, 500)).RecordIndex;
        const int32_t p = c.at;
        DrawPad(dc_, index, 0);
        // The pixel at the corner of the end's box is ink only for a square, so it is compared
        // with square instead of being required.
        EXPECT_EQ(At(p - c.half, p - c.half) == ink, c.square);
        // The end reaches exactly half pixels to the right and below its centre, and no further.
        EXPECT_EQ(At(p + c.half, p), ink);
        EXPECT_EQ(At(p + c.half + 1, p), kBackground);
        EXPECT_EQ(At(p, p + c.half), ink);
        EXPECT_EQ(At(p, p + c.half + 1), kBackground);
        // The dot is drawn over the pad, and its extent is checked to the right and upward against
        // radius.
        DrawPinJunctionDot(dc_, index);
        EXPECT_EQ(At(p + c.radius, p), dot);
        EXPECT_EQ(At(p + c.radius + 1, p), kBackground);
        EXPECT_EQ(At(p, p - c.radius), dot);
        EXPECT_EQ(At(p, p - c.radius - 1), kBackground);
    }
}

TEST_F(SheetItemsRender, SmallTextIsAHollowBoxOfItsHeight) {
    View().ScrollX = 0;
    View().ScrollY = 0;
    View().Zoom = 0.08f;  // 60 mils: 4.8 pixels
    const int32_t text = AddTestText(1000, 1000, "AB", 60, 1, 1);
    DrawTextItem(dc_, EntryAt(text).RecordIndex, 0);
    const gdi::Colour ink = TheDrawingColors().WiresAndParts;
    // The box's top left corner is at the anchor, 1000 mils times 0.08, which is 80 pixels on each
    // axis.
    EXPECT_EQ(At(80, 80), ink);
    EXPECT_EQ(At(80, 84), ink);  // round(80 + 4.8) = 85, the bottom edge left out
    EXPECT_EQ(At(80, 85), kBackground);
    EXPECT_EQ(At(81, 82), kBackground);  // hollow
}

}  // namespace
}  // namespace wiremill
