// Traces and the trace width table: row order, width lists, cached pens, slots, rectangles, bounds
// and the drawing of a trace and of its cut into a filled plane.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_trace.h"
#include "layout_document/layout_table.h"
#include "layout_document/trace_widths.h"
#include "layout_document/units.h"
#include "layout_document/view_transform.h"
#include "platform/gdi.h"

namespace {

// Four distinct colours, so a pixel read back shows which pen drew it: top layer, bottom layer,
// selection, and the cut into a plane.
constexpr gdi::Colour kTop = gdi::Rgb(200, 0, 0);
constexpr gdi::Colour kBottom = gdi::Rgb(0, 200, 0);
constexpr gdi::Colour kSelected = gdi::Rgb(0, 0, 200);
constexpr gdi::Colour kCut = gdi::Rgb(90, 90, 90);

// Each test starts from a reset view, editor settings and board settings, empty layout, pad and
// trace tables, and the three trace colours. TearDown frees the trace pens, and frees the bitmap
// and DC only when Canvas was called.
class TraceTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetViewTransform();
        ResetEditorSettings();
        Board() = BoardSettings{};
        InitLayoutTable();
        InitPads();
        InitTraces();
        SetTraceColors(kTop, kBottom, kSelected);
    }
    void TearDown() override {
        DeleteTracePens();
        if (dc_) {
            // The DC's original bitmap is selected back first, because GDI does not delete a
            // bitmap that is still selected into a DC.
            gdi::SelectObject(dc_, oldBitmap_);
            gdi::DeleteObject(bitmap_);
            gdi::DeleteDC(dc_);
        }
    }

    // A pad entry at a position in mils with its cached canvas position current, as a trace end.
    int32_t PadNode(int32_t x, int32_t y) {
        PadRecord pad;
        pad.X = x;
        pad.Y = y;
        pad.Shape = PadShape::Round;
        pad.Size1 = pad.Size2 = 60;
        pad.Hole = 300;
        pad.Layer = Layer::AllCopper;
        LayoutEntry entry;
        entry.Kind = ItemKind::Pad;
        entry.RecordIndex = AddPad(pad);
        const int32_t e = AddLayoutEntry(entry);
        // The rectangles are written through MutableLayoutEntry into the stored entry at index e,
        // not into the local entry that was passed to AddLayoutEntry.
        GetPadScreenRect(entry.RecordIndex, &MutableLayoutEntry(e).ItemRect,
                         &MutableLayoutEntry(e).RepaintRect);
        return e;
    }

    // Ends are layout-table entry indices, such as those PadNode returns. The width is stored as
    // its row in the width table, and a width that is not in the table gives row 0. For clearance,
    // the tests use -1 for the board's TraceClearance, 0 for none, and a positive value for the
    // trace's own.
    int32_t Trace(int32_t end1, int32_t end2, int32_t width, int16_t clearance,
                  int16_t layer = Layer::TopCopper) {
        TraceRecord t;
        t.WidthRow = GetTraceWidthRow(width);
        t.Layer = layer;
        t.PlaneClearance = clearance;
        t.End1 = end1;
        t.End2 = end2;
        return AddTrace(t);
    }

    // A trace whose cached window positions are set directly, for the drawing tests (scroll 0).
    int32_t DrawnTrace(Point a, Point b, int32_t width, int16_t clearance, int16_t layer = Layer::TopCopper) {
        // Ends 0 and 0 name no pad entry, so only the canvas positions written below place the
        // trace.
        const int32_t i = Trace(0, 0, width, clearance, layer);
        TraceRecord& t = TraceRecordAt(i);
        t.End1CanvasX = a.x;
        t.End1CanvasY = a.y;
        t.End2CanvasX = b.x;
        t.End2CanvasY = b.y;
        return i;
    }

    // Pixels that nothing draws on read back as 0 in the checks below.
    gdi::HDC Canvas() {
        dc_ = gdi::CreateCompatibleDC({});
        bitmap_ = gdi::CreateCompatibleBitmap({}, 200, 200);
        oldBitmap_ = gdi::SelectObject(dc_, bitmap_);
        return dc_;
    }

    gdi::HDC dc_;
    gdi::HBITMAP bitmap_;
    gdi::HBITMAP oldBitmap_;
};

TEST_F(TraceTest, WidthTableKeepsTheFileRowOrder) {
    const std::vector<int32_t> widths = {10, 12,  15,  20,  25, 30, 40,  50,  60,
                                         80, 100, 120, 150, 8,  7,  200, 250, 6};
    // Rows 1 to 18 are in use, so the next free row is 19.
    ASSERT_EQ(TraceWidthNextRow(), 19);
    EXPECT_EQ(TraceWidthCapacity(), 100);
    for (size_t i = 0; i < widths.size(); ++i) {
        EXPECT_EQ(TraceWidthAt(static_cast<int32_t>(i + 1)).Width, widths[i]) << "row " << i + 1;
    }
    // 6 mils is the last width in the list, so it is in row 18. A width missing from the table,
    // such as 11, gives row 0.
    EXPECT_EQ(GetTraceWidthRow(6), 18);
    EXPECT_EQ(GetTraceWidthRow(8), 14);
    EXPECT_EQ(GetTraceWidthRow(11), 0);
    // Rows outside the table read as empty rows instead of running off the array.
    EXPECT_EQ(TraceWidthAt(0).Width, 0);
    EXPECT_EQ(TraceWidthAt(19).Width, 0);
    EXPECT_FALSE(TraceWidthAt(40).TopPen);
}

// The second argument is passed on as the units of FormatLengthWithUnits, and the third is the row
// to select.
TEST_F(TraceTest, WidthListIsInAscendingWidthWithRowsAsItemData) {
    TraceWidthList list;
    FillTraceWidthList(&list, 0, 1);
    // Sorted by width, 6, 7 and 8 mils (rows 18, 15, 14) come before 10 mils in row 1, and 200 and
    // 250 mils (rows 16, 17) come last.
    const std::vector<int32_t> rows = {18, 15, 14, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17};
    ASSERT_EQ(list.ItemData, rows);
    ASSERT_EQ(list.Items.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(list.Items[i], " " + FormatLengthWithUnits(TraceWidthAt(rows[i]).Width, 0) + " trace");
    }
    EXPECT_EQ(list.Items[3], " 0.010\" trace");
    // Row 1 is asked for, and its 10 mils sits at list index 3.
    EXPECT_EQ(list.ListIndex, 3);

    FillTraceWidthList(&list, 1, 0);  // no item carries row 0
    // Filling the same list again replaces its items instead of appending to them.
    EXPECT_EQ(list.Items.size(), rows.size());
    EXPECT_EQ(list.ListIndex, -1);
    EXPECT_EQ(list.Items[3], " " + FormatLengthWithUnits(10, 1) + " trace");

    // The tool bar's list starts on the 10-mil row.
    EXPECT_EQ(TraceTypesLB().ItemData, rows);
    EXPECT_EQ(TraceTypesLB().ListIndex, 3);
}

TEST_F(TraceTest, PensFollowZoomAndClearanceWithoutLeaking) {
    View().Zoom = 0.05f;
    CreateTracePens();
    // At zoom 0.05 both cached widths have a floor of 1 pixel instead of rounding down to 0.
    const TraceWidthEntry& six = TraceWidthAt(GetTraceWidthRow(6));
    EXPECT_EQ(six.PixelWidth, 1);  // 0.3 pixels
    EXPECT_EQ(six.HalfPixelWidth, 1);

    View().Zoom = 0.5f;
    CreateTracePens();
    const TraceWidthEntry& ten = TraceWidthAt(GetTraceWidthRow(10));
    // Halves round to even. The 5-pixel pen gives 2, and the 25-pixel pen for 50 mils gives 12.
    EXPECT_EQ(ten.PixelWidth, 5);
    EXPECT_EQ(ten.HalfPixelWidth, 2);  // round(2.5)
    const TraceWidthEntry& fifty = TraceWidthAt(GetTraceWidthRow(50));
    EXPECT_EQ(fifty.PixelWidth, 25);
    EXPECT_EQ(fifty.HalfPixelWidth, 12);  // round(12.5)

    Board().TraceClearance = 12;
    // The clearance pens overwrite the same cached widths. For example, 10 + 2 × 12 = 34 mils at
    // zoom 0.5 is 17 pixels, and its half, 8.5, rounds to even as 8.
    CreateTraceClearancePens();
    EXPECT_EQ(ten.PixelWidth, 17);  // 34 mils
    EXPECT_EQ(ten.HalfPixelWidth, 8);

    // Rebuilding the pens or changing the colours keeps the live count, so each rebuild frees the
    // pens it replaces. Deleting frees three pens for each of the 18 rows and clears the handles,
    // which the reference ten, still pointing into the table, shows.
    const int pens = gdi::CountLiveObjects().pens;
    CreateTracePens();
    SetTraceColors(kBottom, kTop, kSelected);
    EXPECT_EQ(gdi::CountLiveObjects().pens, pens);
    DeleteTracePens();
    EXPECT_EQ(gdi::CountLiveObjects().pens, pens - 3 * 18);
    EXPECT_FALSE(ten.TopPen);
}

TEST_F(TraceTest, SlotsAreReusedAndTheArrayGrowsByHundred) {
    // Trace slots count from 1. The 101st trace doubles the capacity from 100 to 200.
    for (int32_t i = 1; i <= 100; ++i) ASSERT_EQ(Trace(1, 2, 10, -1), i);
    EXPECT_EQ(TraceRecordCapacity(), 100);
    EXPECT_EQ(Trace(1, 2, 10, -1), 101);
    EXPECT_EQ(TraceRecordCapacity(), 200);
    DeleteTraceRecord(5);
    EXPECT_FALSE(IsTraceRecordInUse(5));
    // The freed slot 5 is reused first. After it is filled, the next trace goes to 102, past the
    // highest slot in use.
    EXPECT_EQ(Trace(3, 4, 12, 0), 5);
    EXPECT_EQ(TraceRecordAt(5).End1, 3);
    EXPECT_EQ(Trace(3, 4, 12, 0), 102);
    InitTraces();
    EXPECT_EQ(TraceRecordCapacity(), 0);
}

TEST_F(TraceTest, ScreenRectsFollowEndNodesWidthAndClearance) {
    struct Case {
        const char* name;
        float zoom;
        int32_t width;
        int16_t clearance;
        // itemGrow is how far the item rectangle reaches past the box of the two ends.
        // extraRepaint is how far the repaint rectangle reaches beyond that, from the clearance.
        // For example, at zoom 0.5 the board's 12 mils is 6 pixels, and 6 + 1 gives 7.
        int32_t itemGrow;
        int32_t extraRepaint;
    };
    // Ends at (1000, 2000) and (3000, 1000) mils; board clearance 12.
    const Case cases[] = {
        {"6 mils at 0.05: pen 1, half 1", 0.05f, 6, 0, 2, 0},
        {"pen 4 made 5: half round(2.5)", 0.2f, 20, 0, 3, 0},
        {"pen 6 made 7: half round(3.5)", 0.5f, 12, 0, 5, 0},
        {"board clearance at 0.5", 0.5f, 10, -1, 3, 7},  // round(6 + 1)
        {"own clearance 20 at 0.5", 0.5f, 10, 20, 3, 11},
        {"own clearance 25 at 0.1", 0.1f, 10, 25, 2, 4},  // round(3.5) = 4
    };
    Board().TraceClearance = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View().Zoom = c.zoom;
        // The pens, and with them the cached pixel widths, are rebuilt for each zoom before any
        // rectangle is taken. The tables are cleared so each case's pads start again at fresh
        // entries.
        CreateTracePens();
        InitLayoutTable();
        InitPads();
        const int32_t a = PadNode(1000, 2000);
        const int32_t b = PadNode(3000, 1000);
        const int32_t t = Trace(a, b, c.width, c.clearance);
        Rect item, repaint;
        GetTraceScreenRect(t, &item, &repaint);
        // Canvas positions are mils times zoom, rounded to even. At zoom 0.05 the ends are (50,
        // 100) and (150, 50).
        const int32_t x1 = RoundHalfEven(1000.0 * c.zoom), y1 = RoundHalfEven(2000.0 * c.zoom);
        const int32_t x2 = RoundHalfEven(3000.0 * c.zoom), y2 = RoundHalfEven(1000.0 * c.zoom);
        EXPECT_EQ(TraceRecordAt(t).End1CanvasX, x1);
        EXPECT_EQ(TraceRecordAt(t).End1CanvasY, y1);
        EXPECT_EQ(TraceRecordAt(t).End2CanvasX, x2);
        EXPECT_EQ(TraceRecordAt(t).End2CanvasY, y2);
        // The box is put in order, so the top comes from y2 and the bottom from y1.
        EXPECT_EQ(item, (Rect{x1 - c.itemGrow, y2 - c.itemGrow, x2 + c.itemGrow, y1 + c.itemGrow}));
        const int32_t g = c.extraRepaint;
        EXPECT_EQ(repaint, (Rect{item.left - g, item.top - g, item.right + g, item.bottom + g}));
    }
}

TEST_F(TraceTest, BoundsAreTheEndBoxGrownByHalfTheWidth) {
    // Bounds are in mils and do not depend on the zoom. The end box here is (100, 50) to (500,
    // 200).
    const int32_t a = PadNode(500, 50);
    const int32_t b = PadNode(100, 200);
    Rect r;
    GetTraceBoundsRect(Trace(a, b, 25, -1), &r);  // round(12.5) = 12
    EXPECT_EQ(r, (Rect{88, 38, 512, 212}));
    GetTraceBoundsRect(Trace(a, b, 7, -1), &r);  // round(3.5) = 4
    EXPECT_EQ(r, (Rect{96, 46, 504, 204}));
}

TEST_F(TraceTest, DrawingPicksTheRowPenByLayerAndSelection) {
    View().Zoom = 1.0f;
    CreateTracePens();
    gdi::HDC dc = Canvas();
    const int32_t top = DrawnTrace({20, 30}, {180, 30}, 10, -1, Layer::TopCopper);
    const int32_t bottom = DrawnTrace({20, 100}, {180, 100}, 10, -1, Layer::BottomCopper);
    const int32_t chosen = DrawnTrace({20, 160}, {180, 160}, 10, -1, Layer::BottomCopper);
    const int before = gdi::CountLiveObjects().pens;
    // The fourth argument selects the trace, and the selection pen then overrides the layer pen.
    // The unchanged pen count shows that drawing only uses the cached row pens.
    DrawTrace(dc, top, kFalse, kFalse);
    DrawTrace(dc, bottom, kFalse, kFalse);
    DrawTrace(dc, chosen, kTrue, kFalse);
    EXPECT_EQ(gdi::CountLiveObjects().pens, before);
    EXPECT_EQ(gdi::GetPixel(dc, 100, 30), kTop);
    EXPECT_EQ(gdi::GetPixel(dc, 100, 100), kBottom);
    EXPECT_EQ(gdi::GetPixel(dc, 100, 160), kSelected);
    EXPECT_EQ(gdi::GetPixel(dc, 100, 40), 0u);  // 10 pixels wide: 5 above and below at most

    // The rubber segment draws in the darker colour with a pen made for the call.
    const int32_t rubber = DrawnTrace({20, 60}, {180, 60}, 10, -1, Layer::TopCopper);
    // With the last argument set, the unchanged count afterwards shows that the pen made for the
    // call is freed before it returns.
    DrawTrace(dc, rubber, kFalse, kTrue);
    EXPECT_EQ(gdi::CountLiveObjects().pens, before);
    EXPECT_EQ(gdi::GetPixel(dc, 100, 60), TraceColors().DarkerTop);
    EXPECT_NE(TraceColors().DarkerTop, kTop);
}

TEST_F(TraceTest, RubberSegmentBelowOnePixelStillDraws) {
    View().Zoom = 0.04f;  // a 10-mil trace is 0.4 pixels: pen width 0
    CreateTracePens();
    gdi::HDC dc = Canvas();
    DrawTrace(dc, DrawnTrace({20, 50}, {180, 50}, 10, -1, Layer::BottomCopper), kFalse, kTrue);
    // A width-0 pen still draws one pixel wide, so row 50 is inked and row 51 is not.
    EXPECT_EQ(gdi::GetPixel(dc, 100, 50), TraceColors().DarkerBottom);
    EXPECT_EQ(gdi::GetPixel(dc, 100, 51), 0u);
}

TEST_F(TraceTest, PourClearanceCutsTheBandTheClearanceAsks) {
    // Width 10 at zoom 1: clearance 20 cuts a 50-pixel band, the board's 12 cuts 34, 0 cuts nothing.
    View().Zoom = 1.0f;
    Board().TraceClearance = 12;
    SetPlaneCutColor(kCut);
    gdi::HDC dc = Canvas();
    const int32_t own = DrawnTrace({20, 50}, {180, 50}, 10, 20);
    const int32_t board = DrawnTrace({20, 130}, {180, 130}, 10, -1);
    const int32_t none = DrawnTrace({20, 185}, {180, 185}, 10, 0);
    // The clearance pens replace the row widths in the cache. CreateTracePens later puts the
    // ordinary widths back.
    CreateTraceClearancePens();
    const int before = gdi::CountLiveObjects().pens;
    DrawTracePourClearance(dc, own);
    DrawTracePourClearance(dc, board);
    DrawTracePourClearance(dc, none);
    EXPECT_EQ(gdi::CountLiveObjects().pens, before);
    CreateTracePens();
    // The 50-pixel band reaches 25 pixels on each side of y 50, so 22 away is cut and 28 away is
    // not.
    EXPECT_EQ(gdi::GetPixel(dc, 100, 50 - 22), kCut);
    EXPECT_EQ(gdi::GetPixel(dc, 100, 50 + 22), kCut);
    EXPECT_EQ(gdi::GetPixel(dc, 100, 50 - 28), 0u);
    EXPECT_EQ(gdi::GetPixel(dc, 100, 50 + 28), 0u);
    // The board's 34 pixels reach 17 on each side, so 15 away is cut and 20 away is not.
    EXPECT_EQ(gdi::GetPixel(dc, 100, 130 - 15), kCut);
    EXPECT_EQ(gdi::GetPixel(dc, 100, 130 + 15), kCut);
    EXPECT_EQ(gdi::GetPixel(dc, 100, 130 - 20), 0u);
    EXPECT_EQ(gdi::GetPixel(dc, 100, 130 + 20), 0u);
    // With clearance 0 not even the centre line is cut.
    EXPECT_EQ(gdi::GetPixel(dc, 100, 185), 0u);
}

TEST_F(TraceTest, DrawingUsesWindowPixels) {
    View().Zoom = 1.0f;
    View().ScrollX = 1000;
    View().ScrollY = 500;
    CreateTracePens();
    gdi::HDC dc = Canvas();
    // Window pixels are canvas positions minus the scroll. Here 1020 − 1000 and 550 − 500 put the
    // line from (20, 50) to (180, 50).
    DrawTrace(dc, DrawnTrace({1020, 550}, {1180, 550}, 6, 0), kFalse, kFalse);
    EXPECT_EQ(gdi::GetPixel(dc, 100, 50), kTop);
}

}  // namespace
