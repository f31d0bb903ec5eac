// Drawing the whole sheet with the callers' flags, by pixel checks: junction dots by wire count and
// their size, selected items on top, no corner markers, pin ends or vertex handles on paper; the
// rescale of every entry after a zoom change; showing found items.
#include <gtest/gtest.h>

#include "layout_document/editor_settings.h"
#include "layout_document/program_roles.h"
#include "layout_document/view_transform.h"
#include "schematic_document/delete_operations.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_commands.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/sheet_drawing.h"
#include "sheet_builder.h"

namespace wiremill {
using namespace sheet_builder;

namespace {

// The offscreen bitmap's size in pixels. Draw clips to this many pixels from the scroll position,
// and CountPixels scans every one of them.
constexpr int kWidth = 400;
constexpr int kHeight = 300;
// The settings draw the background in this colour and the paper pass fills with it, so a pixel
// that is still white means nothing was drawn there.
constexpr gdi::Colour kWhite = gdi::Rgb(255, 255, 255);

class SheetDrawing : public ::testing::Test {
   protected:
    // Each test starts on a fresh sheet at zoom 0.5 with a white background, and draws into a DC
    // that holds a 400 x 300 bitmap.
    void SetUp() override {
        ResetTestSheet(0.5f);
        ResetEditorSettings();
        Settings().RgbBackground = kWhite;
        dc_ = gdi::CreateCompatibleDC({});
        bitmap_ = gdi::CreateCompatibleBitmap({}, kWidth, kHeight);
        old_ = gdi::SelectObject(dc_, bitmap_);
    }
    // This undoes SetUp in reverse order. The old bitmap goes back into the DC before the test
    // bitmap and the DC are freed.
    void TearDown() override {
        gdi::SelectObject(dc_, old_);
        gdi::DeleteObject(bitmap_);
        gdi::DeleteDC(dc_);
        ResetEditorSettings();
        ResetTestSheet();  // puts the roles back
    }

    enum class Target { Screen, Paper, Image };
    // The three targets differ only in which DrawLayout flags they set. Screen sets the first four
    // and clears the last. Paper clears the first four and sets the last. Image sets only the
    // first and the last. Only the paper pass fills the bitmap white first.
    void Draw(Target target) {
        const ViewTransform& v = View();
        // The clip's right and bottom edges are inclusive, so it spans exactly 400 x 300 pixels
        // starting at the scroll position.
        const gdi::Rect clip{v.ScrollX, v.ScrollY, v.ScrollX + kWidth - 1, v.ScrollY + kHeight - 1};
        if (target == Target::Paper) {
            gdi::HBRUSH white = gdi::CreateSolidBrush(kWhite);
            gdi::FillRect(dc_, {0, 0, kWidth, kHeight}, white);
            gdi::DeleteObject(white);
        }
        switch (target) {
            case Target::Screen:
                DrawLayout(dc_, clip, kTrue, kTrue, kTrue, kTrue, kFalse);
                break;
            case Target::Paper:
                DrawLayout(dc_, clip, kFalse, kFalse, kFalse, kFalse, kTrue);
                break;
            case Target::Image:
                DrawLayout(dc_, clip, kTrue, kFalse, kFalse, kFalse, kTrue);
                break;
        }
    }
    // Mils become pixels by multiplying by the zoom and truncating, then dx and dy shift the
    // result in pixels. For example, 300 mils at zoom 0.5 with (5, -5) gives pixel (155, 145). The
    // scroll is not subtracted, so this only matches the drawing while the scroll is at zero.
    gdi::Colour Pixel(int32_t milsX, int32_t milsY, int dx = 0, int dy = 0) {
        const double z = View().Zoom;
        return gdi::GetPixel(dc_, static_cast<int>(milsX * z) + dx, static_cast<int>(milsY * z) + dy);
    }
    int CountPixels(gdi::Colour colour) {
        int n = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) n += gdi::GetPixel(dc_, x, y) == colour ? 1 : 0;
        }
        return n;
    }

    gdi::HDC dc_;
    gdi::HBITMAP bitmap_;
    gdi::HBITMAP old_;
};

TEST_F(SheetDrawing, JunctionDotsByWireCount) {
    const gdi::Colour dot = TheDrawingColors().Corner;
    // Wires run left, right and down from the nodes; the pixel checked lies above and to the right.
    struct Case {
        const char* name;
        bool pin;
        int wires;
        bool dotted;
    };
    const Case cases[] = {{"corner, two wires", false, 2, false},
                          {"corner, three wires", false, 3, true},
                          {"pin, one wire", true, 1, false},
                          {"pin, two wires", true, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTestSheet(0.5f);
        const int32_t node = c.pin ? AddTestPin(300, 300) : AddTestCorner(300, 300);
        const gdi::Point ends[] = {{100, 300}, {500, 300}, {300, 500}};
        for (int i = 0; i < c.wires; ++i) AddTestWire(node, AddTestCorner(ends[i].x, ends[i].y));
        Draw(Target::Image);
        // At zoom 0.5 the node sits at pixel (150, 150). The checked pixel lies up and to the
        // right of it, off the left, right and down wires, so only a junction dot can colour it
        // Corner.
        EXPECT_EQ(Pixel(300, 300, 5, -5) == dot, c.dotted);
    }
}

TEST_F(SheetDrawing, DotRadiusFollowsTheZoomAndIsAtLeastTwo) {
    const gdi::Colour dot = TheDrawingColors().Corner;
    for (float zoom : {0.05f, 0.5f}) {
        SCOPED_TRACE(zoom);
        ResetTestSheet(zoom);
        const int32_t node = AddTestCorner(2000, 2000);
        for (gdi::Point end : {gdi::Point{0, 2000}, gdi::Point{4000, 2000}, gdi::Point{2000, 4000}}) {
            AddTestWire(node, AddTestCorner(end.x, end.y));
        }
        // The scroll puts the node at pixel (100, 100). At zoom 0.05 the node is at pixel 100, so
        // the scroll is 0. At zoom 0.5 it is at pixel 1000, so the scroll is 900.
        View().ScrollX = static_cast<int32_t>(2000 * zoom) - 100;
        View().ScrollY = static_cast<int32_t>(2000 * zoom) - 100;
        Draw(Target::Image);
        // The dot's radius is 2 pixels at zoom 0.05 and 10 at zoom 0.5. The pixel exactly one
        // radius above the centre must be dot-coloured, and the next one up must be white.
        const int radius = zoom < 0.1f ? 2 : 10;
        EXPECT_EQ(gdi::GetPixel(dc_, 100, 100 - radius), dot);
        EXPECT_EQ(gdi::GetPixel(dc_, 100, 100 - radius - 1), kWhite);
    }
}

TEST_F(SheetDrawing, NoMarkersPinEndsOrHandlesOnPaper) {
    const gdi::Colour corner = TheDrawingColors().Corner;
    const gdi::Colour edge = TheDrawingColors().Edge;
    AddTestBorder({{40, 40}, {700, 40}, {700, 500}, {40, 500}});
    const int32_t pin = AddTestPin(200, 200);
    AddTestWire(AddTestCorner(300, 300), AddTestCorner(500, 300));
    (void)pin;
    Draw(Target::Screen);
    EXPECT_GT(CountPixels(corner), 0);
    EXPECT_NE(Pixel(200, 200), kWhite);  // the pin's end mark
    const int edgeOnScreen = CountPixels(edge);

    // The same sheet is drawn again with the paper flags. Corner markers and the pin's end mark
    // vanish, while fewer Edge pixels remain than on screen.
    Draw(Target::Paper);
    EXPECT_EQ(CountPixels(corner), 0);
    EXPECT_EQ(Pixel(200, 200), kWhite);
    EXPECT_GT(CountPixels(edge), 0);  // the border's outline stays
    EXPECT_LT(CountPixels(edge), edgeOnScreen);
}

TEST_F(SheetDrawing, SelectedItemsLieOnTop) {
    const int32_t first = AddTestLine(100, 200, 600, 200);
    // Both lines cover the same pixels, and the unselected copy comes later in the table. The
    // selected colour can therefore only show if selected items are drawn last.
    AddTestLine(100, 200, 600, 200);  // a later, unselected copy over it
    AddEntryToSelection(first);
    Draw(Target::Screen);
    EXPECT_EQ(Pixel(300, 200), TheDrawingColors().Selected);
    ClearSelection();
    Draw(Target::Screen);
    EXPECT_EQ(Pixel(300, 200), TheDrawingColors().WiresAndParts);
}

TEST_F(SheetDrawing, RescaleUsesTheFreshNodePositionsForLowerWires) {
    ResetTestSheet(0.1f);
    // The text takes a slot and is then deleted, so the wire can reuse a slot below its pins. The
    // ASSERT confirms it did. The rescale from zoom 0.1 to 0.2 must then give the wire ends at
    // 1000 and 3000 mils screen positions of 200 and 600.
    const int32_t spare = AddTestText(0, 0, "x");
    const int32_t a = AddTestPin(1000, 1000);
    const int32_t b = AddTestPin(3000, 1000);
    DeleteText(spare);
    const int32_t w = AddTestWire(a, b);
    ASSERT_LT(w, a);
    View().Zoom = 0.2f;
    ScaleItemsInLayout();
    const WireRecord& wire = TraceRecordAt(EntryAt(w).RecordIndex);
    EXPECT_EQ(wire.EndAScreenX, 200);
    EXPECT_EQ(wire.EndBScreenX, 600);
    EXPECT_LE(EntryAt(w).Bounds.left, 200);
    EXPECT_GE(EntryAt(w).Bounds.right, 600);
}

// A captureless lambda stands in for ZoomToPoint, so it can only report what it receives by
// writing to these globals.
float g_zoom = 0;
gdi::Point g_centre;

TEST_F(SheetDrawing, SelectAndShowItemsZoomsOntoTheItems) {
    ProgramRoles roles = Roles();
    roles.ZoomToPoint = [](float zoom, gdi::Point mils, int16_t) {
        g_zoom = zoom;
        g_centre = mils;
    };
    SetProgramRoles(roles);
    const int32_t pin = AddTestPin(1000, 1000);
    SelectAndShowItems(pin, 0);
    EXPECT_FLOAT_EQ(g_zoom, 0.5f);
    EXPECT_NE(EntryAt(pin).Selected, 0);

    const int32_t a = AddTestCorner(2000, 0);
    const int32_t b = AddTestCorner(2000, 10000);
    const int32_t w = AddTestWire(a, b);
    // Showing the wire selects both of its end corners and drops the pin's earlier selection. It
    // centres on the wire's middle, y = 5000. The zoom is 600 / (10000 × 1.15) = 600 / 11500 ≈
    // 0.0522.
    SelectAndShowItems(w, 0);
    EXPECT_EQ(EntryAt(pin).Selected, 0);
    EXPECT_NE(EntryAt(a).Selected, 0);
    EXPECT_NE(EntryAt(b).Selected, 0);
    EXPECT_EQ(g_centre.y, 5000);
    EXPECT_NEAR(g_zoom, 600 / (10000 * 1.15), 0.002);
}

}  // namespace
}  // namespace wiremill
