// Draws a small board that holds every item kind with the kinds' own drawing procedures, in the order
// a screen pass uses (planes with their clearances, traces, pads and holes, corners, texts, shapes, the
// outline, labels), and compares the picture with a committed PNG.
//
// To regenerate the expected pictures after an intended change of the drawing:
//   UPDATE_EXPECTED_PNG=1 build/tests/layout_document_tests --gtest_filter='ItemsRender.*'
// then look at tests/data/items_render*.png before committing them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_arc.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_corner.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/item_group.h"
#include "layout_document/item_legacy_component.h"
#include "layout_document/item_line.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_pad_planes.h"
#include "layout_document/item_plane.h"
#include "layout_document/item_rect.h"
#include "layout_document/item_text.h"
#include "layout_document/item_trace.h"
#include "layout_document/edit_operations.h"
#include "layout_document/view_scope.h"
#include "layout_document/layout_table.h"
#include "layout_document/plane_drawing.h"
#include "layout_document/stroke_font.h"
#include "layout_document/trace_widths.h"
#include "layout_document/view_transform.h"
#include "platform/gdi.h"
#include "tests/support/every_kind_board.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 520;

using namespace every_kind_board;

class ItemsRender : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetViewTransform();
        ResetEditorSettings();
        Board() = BoardSettings{};
        InitLayoutTable();
        InitGroups();
        InitBoardEdges();
        InitPads();
        InitTraces();
        InitCorners();
        InitTexts();
        InitRects();
        InitPlanes();
        InitLines();
        InitArcs();
        // The sizes that follow the zoom, as a zoom change recomputes them.
        View().Zoom = 0.2f;
        UpdateEdgeHandleSize();
        UpdateCornerMarkerSize();
        const EditorSettings& s = Settings();
        SetBoardEdgeColors(s.RgbEdge, s.RgbSelected);
        SetTraceColors(s.RgbTopLayer, s.RgbBottomLayer, s.RgbSelected);
        SetCornerColors(s.RgbTopCorner, s.RgbBottomCorner, s.RgbSelected);
        SetTextColors(s.RgbTopLayer, s.RgbBottomLayer, s.RgbSilkScrnLayer, s.RgbSelected);
        SetRectColors(s.RgbTopLayer, s.RgbBottomLayer, s.RgbSilkScrnLayer, s.RgbSelected);
        SetLegacyComponentColors(s.RgbSilkScrnLayer, s.RgbSelected);
        SetPadColors(s.RgbTopLayer, s.RgbBottomLayer, s.RgbTopLayer, s.RgbSelected, s.RgbBackground);
        CreateTracePens();
        EveryKindBoard board = BuildEveryKindBoard();
        plane_ = board.plane;
        keepOut_ = board.keepOut;
        selectedPad_ = board.selectedPad;
        dc_ = gdi::CreateCompatibleDC({});
        bitmap_ = gdi::CreateCompatibleBitmap({}, kWidth, kHeight);
        old_ = gdi::SelectObject(dc_, bitmap_);
    }

    void TearDown() override {
        gdi::SelectObject(dc_, old_);
        gdi::DeleteObject(bitmap_);
        gdi::DeleteDC(dc_);
        DeletePadBrushes();
        DeleteCornerBrushes();
        DeleteTracePens();
    }

    // One screen pass over the whole board, in the renderer's order of layers.
    void DrawBoard() {
        SetPlaneCutColor(Settings().RgbBackground);
        DrawPlaneFill(dc_, LayoutEntryAt(plane_).RecordIndex, false, false);
        CreateTraceClearancePens();
        PrepareDCForPads(dc_);
        ForEach(ItemKind::Pad, [&](int32_t rec) { DrawPadPourConnection(dc_, rec, Layer::TopCopper); });
        ForEach(ItemKind::Trace, [&](int32_t rec) {
            if (TraceRecordAt(rec).Layer == Layer::TopCopper) DrawTracePourClearance(dc_, rec);
        });
        DrawPlaneShadow(dc_, LayoutEntryAt(keepOut_).RecordIndex);
        CreateTracePens();
        for (int16_t layer : {Layer::BottomCopper, Layer::TopCopper}) {
            ForEachEntry(ItemKind::Rectangle, [&](int32_t e, int32_t rec) {
                if (RectRecordAt(rec).Layer == layer) DrawRect(dc_, rec, 0, 0, LayoutEntryAt(e).Parent);
            });
            ForEachEntry(ItemKind::Text, [&](int32_t, int32_t rec) {
                if (TextRecordAt(rec).Layer == layer) DrawTextItem(dc_, rec, 0, 0);
            });
            PrepareDCForTraces(dc_);
            ForEach(ItemKind::Trace, [&](int32_t rec) {
                if (TraceRecordAt(rec).Layer == layer) DrawTrace(dc_, rec, 0, 0);
            });
            PrepareDCForPads(dc_);
            ForEachEntry(ItemKind::Pad, [&](int32_t e, int32_t rec) {
                int16_t l = PadRecordAt(rec).Layer;
                if (l == layer || (l == Layer::AllCopper && layer == Layer::TopCopper))
                    DrawPad(dc_, rec, LayoutEntryAt(e).Selected, 0);
            });
        }
        ForEach(ItemKind::Pad, [&](int32_t rec) { DrawPadHole(dc_, rec); });
        ForEach(ItemKind::Corner, [&](int32_t rec) { DrawCorner(dc_, rec, 0); });
        ForEachEntry(ItemKind::Rectangle, [&](int32_t e, int32_t rec) {
            if (RectRecordAt(rec).Layer == Layer::Silkscreen)
                DrawRect(dc_, rec, 0, 0, LayoutEntryAt(e).Parent);
        });
        ForEachEntry(ItemKind::Text, [&](int32_t, int32_t rec) {
            if (TextRecordAt(rec).Layer == Layer::Silkscreen) DrawTextItem(dc_, rec, 0, 0);
        });
        ForEach(ItemKind::Line, [&](int32_t rec) { DrawLineItem(dc_, rec, 0); });
        ForEach(ItemKind::Arc, [&](int32_t rec) { DrawArcItem(dc_, rec, 0, 0); });
        ForEach(ItemKind::Group, [&](int32_t rec) { DrawGroupLabel(dc_, rec, 0); });
        ForEach(ItemKind::BoardEdge, [&](int32_t rec) { DrawBoardEdge(dc_, rec, 0, kTrue); });
    }

    template <class F>
    void ForEach(int16_t kind, F f) {
        ForEachEntry(kind, [&](int32_t, int32_t rec) { f(rec); });
    }
    template <class F>
    void ForEachEntry(int16_t kind, F f) {
        for (int32_t i = 1; i <= LayoutHighestUsed(); ++i)
            if (LayoutEntryAt(i).Kind == kind) f(i, LayoutEntryAt(i).RecordIndex);
    }

    void CompareWithExpected(const std::string& name) {
        std::string path = std::string(TEST_DATA_DIR) + "/" + name;
        if (std::getenv("UPDATE_EXPECTED_PNG") != nullptr) {
            ASSERT_TRUE(gdi::SaveBitmapToPng(bitmap_, path.c_str()));
            return;
        }
        gdi::HBITMAP expected = gdi::LoadBitmapFromPng(path.c_str());
        ASSERT_TRUE(expected) << "missing " << path;
        gdi::HDC edc = gdi::CreateCompatibleDC({});
        gdi::HBITMAP old = gdi::SelectObject(edc, expected);
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (gdi::GetPixel(dc_, x, y) != gdi::GetPixel(edc, x, y)) ++differing;
        gdi::SelectObject(edc, old);
        gdi::DeleteObject(expected);
        gdi::DeleteDC(edc);
        if (differing != 0) {
            std::string actual = ::testing::TempDir() + "actual_" + name;
            gdi::SaveBitmapToPng(bitmap_, actual.c_str());
            ADD_FAILURE() << differing << " pixels differ from " << path << "; the picture drawn is "
                          << actual;
        }
    }

    gdi::Point Window(int32_t xMils, int32_t yMils) const {
        return {MilsToPixels(xMils) - View().ScrollX, MilsToPixels(yMils) - View().ScrollY};
    }

    gdi::HDC dc_;
    gdi::HBITMAP bitmap_;
    gdi::HBITMAP old_;
    int32_t plane_ = 0;
    int32_t keepOut_ = 0;
    int32_t selectedPad_ = 0;
};

// A job that draws at its own zoom (a print, an export) through the view scope, and the screen's view
// and every cached rectangle and canvas position exactly as they were afterwards.
TEST_F(ItemsRender, AViewScopeDrawsAtItsOwnZoomAndLeavesTheScreenAsItWas) {
    View().ScrollX = 37;
    View().ScrollY = -12;
    ScaleItemsInLayout();
    const std::string before = DumpLayout(true);
    const ViewTransform screen = View();
    const int32_t marker = CornerMarkerSize();
    const PadRecord& pad = PadRecordAt(LayoutEntryAt(selectedPad_).RecordIndex);
    {
        const ScopedViewTransform job(1.0f, 0, 0, kWidth, kHeight);
        EXPECT_FLOAT_EQ(View().Zoom, 1.0f);
        EXPECT_EQ(View().ScrollX, 0);
        EXPECT_EQ(View().ViewWidth, kWidth);
        EXPECT_EQ(View().CanvasWidthPixels, View().CanvasWidthMils);
        EXPECT_EQ(View().PaintingSuppressed, kTrue);
        EXPECT_EQ(pad.CanvasX, pad.X);  // rescaled for the job
        EXPECT_NE(CornerMarkerSize(), marker);
        DrawBoard();
    }
    EXPECT_EQ(DumpLayout(true), before);
    EXPECT_EQ(CornerMarkerSize(), marker);
    const ViewTransform& after = View();
    EXPECT_FLOAT_EQ(after.Zoom, screen.Zoom);
    EXPECT_EQ(after.ScrollX, screen.ScrollX);
    EXPECT_EQ(after.ScrollY, screen.ScrollY);
    EXPECT_EQ(after.ViewWidth, screen.ViewWidth);
    EXPECT_EQ(after.ViewHeight, screen.ViewHeight);
    EXPECT_EQ(after.CanvasWidthPixels, screen.CanvasWidthPixels);
    EXPECT_EQ(after.PaintingSuppressed, screen.PaintingSuppressed);
}

TEST_F(ItemsRender, BoardOfEveryKindMatchesTheExpectedPicture) {
    DrawBoard();
    CompareWithExpected("items_render.png");
}

TEST_F(ItemsRender, MaskOpeningsMatchTheExpectedPicture) {
    // The top solder-mask view: every pad's opening, grown beyond the pad, over the copper pass.
    LayerDisplay().TopMask = kTrue;
    DrawBoard();
    PrepareDCForPads(dc_);
    ForEachEntry(ItemKind::Pad, [&](int32_t, int32_t rec) {
        if (PadRecordAt(rec).Layer != Layer::BottomCopper) DrawPadMaskOpening(dc_, rec);
    });
    CompareWithExpected("items_render_mask.png");
}

TEST_F(ItemsRender, TheRulesThatMatterHoldPixelByPixel) {
    DrawBoard();
    const EditorSettings& s = Settings();
    // Holes show the background through the pad; the pad's copper surrounds them.
    gdi::Point hole = Window(200, 300);
    EXPECT_EQ(gdi::GetPixel(dc_, hole.x, hole.y), s.RgbBackground);
    gdi::Point ring = Window(200 + 30, 300);
    EXPECT_EQ(gdi::GetPixel(dc_, ring.x, ring.y), s.RgbTopLayer);
    // A selected pad is drawn in the selection colour.
    gdi::Point sel = Window(1900 + 30, 300);
    EXPECT_EQ(gdi::GetPixel(dc_, sel.x, sel.y), s.RgbSelected);
    // Inside the plane away from everything: the plane's copper; inside the keep-out: the background.
    gdi::Point open = Window(1000, 2300);
    EXPECT_EQ(gdi::GetPixel(dc_, open.x, open.y), s.RgbTopLayer);
    gdi::Point kept = Window(1650, 2100);
    EXPECT_EQ(gdi::GetPixel(dc_, kept.x, kept.y), s.RgbBackground);
    // A pad with no plane connection is cut clear of the plane: background between pad and plane.
    gdi::Point gap = Window(900 + 40 + 8, 1700);
    EXPECT_EQ(gdi::GetPixel(dc_, gap.x, gap.y), s.RgbBackground);
    // A solid connection joins the pad to the plane: copper all the way.
    gdi::Point joined = Window(600 + 40 + 8, 1700);
    EXPECT_EQ(gdi::GetPixel(dc_, joined.x, joined.y), s.RgbTopLayer);
}

TEST_F(ItemsRender, FilledRectanglesCoverTheirRightAndBottomPixel) {
    // The fill passes one beyond the far corner to the platform, which leaves that column and row out:
    // the pixels of the corner itself are covered, the next ones are not.
    DrawBoard();
    gdi::Point tl = Window(1000, 650);
    gdi::Point br = Window(1300, 800);
    const gdi::Colour silk = Settings().RgbSilkScrnLayer;
    EXPECT_EQ(gdi::GetPixel(dc_, tl.x, tl.y), silk);
    EXPECT_EQ(gdi::GetPixel(dc_, br.x, br.y), silk);
    EXPECT_NE(gdi::GetPixel(dc_, br.x + 1, br.y), silk);
    EXPECT_NE(gdi::GetPixel(dc_, br.x, br.y + 1), silk);
    EXPECT_NE(gdi::GetPixel(dc_, tl.x - 1, tl.y), silk);
}

TEST_F(ItemsRender, BottomTextIsTheMirrorImageOfTopText) {
    // Draw the same text once on the silkscreen and once on the bottom copper, alone, and compare the
    // two ink patterns column against mirrored column.
    auto inkColumns = [&](int16_t layer) {
        gdi::HBRUSH black = gdi::GetStockBrush(gdi::StockBrush::Black);
        gdi::FillRect(dc_, {0, 0, kWidth, kHeight}, black);
        int32_t rec = AddText(TextRecord{"F", layer, 1, 200, 1, 500, 500});
        Rect item, repaint;
        GetTextScreenRect(rec, &item, &repaint);
        DrawTextItem(dc_, rec, 0, 0);
        std::vector<std::vector<bool>> ink;
        for (int x = item.left; x < item.right; ++x) {
            std::vector<bool> column;
            for (int y = item.top; y < item.bottom; ++y) column.push_back(gdi::GetPixel(dc_, x, y) != 0);
            ink.push_back(column);
        }
        DeleteTextRecord(rec);
        return ink;
    };
    auto top = inkColumns(Layer::Silkscreen);
    auto bottom = inkColumns(Layer::BottomCopper);
    ASSERT_EQ(top.size(), bottom.size());
    std::vector<std::vector<bool>> mirrored(bottom.rbegin(), bottom.rend());
    EXPECT_EQ(top, mirrored);
    EXPECT_NE(top, bottom);
}

}  // namespace
