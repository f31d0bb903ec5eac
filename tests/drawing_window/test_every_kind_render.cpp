// The board that holds every item kind (the same one the item-kind render test draws piece by piece),
// repainted through the drawing window at fit zoom: all layers, then each solder-mask view, then the
// inner power and ground views of the board made four-layer. Each picture is compared pixel for pixel
// with a committed one. After an intended change of the drawing, regenerate them with
//     UPDATE_EXPECTED_PNG=1 build/tests/drawing_window_tests --gtest_filter='EveryKindRender.*'
// look at them, and commit them with the change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "drawing_window/repaint.h"
#include "drawing_window/view.h"
#include "drawing_window/view_window.h"
#include "layout_document/board_settings.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_pad_planes.h"
#include "layout_document/item_plane.h"
#include "layout_document/layout_table.h"
#include "layout_document/view_transform.h"
#include "tests/support/every_kind_board.h"
#include "view_fixture.h"

namespace {

using namespace every_kind_board;

constexpr int kWidth = 800;
constexpr int kHeight = 520;

class EveryKindRender : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetTestView();
        ArrangeViewWindows(0, 0, kWidth + 21, kHeight + 21);
        board_ = BuildEveryKindBoard();
        ZoomToFitLayout(kTrue);
    }
    void TearDown() override { ReleaseTestView(); }

    // Redraws the window after a change of the layer views, as the toggles do.
    void Redraw() {
        RescaleLayout();
        RedrawView();
    }

    void Compare(const std::string& name) {
        const std::string path = std::string(TEST_DATA_DIR) + "/" + name;
        const gdi::HBITMAP actual = ViewWindowBitmap();
        ASSERT_EQ(gdi::BitmapWidth(actual), kWidth);
        ASSERT_EQ(gdi::BitmapHeight(actual), kHeight);
        if (std::getenv("UPDATE_EXPECTED_PNG") != nullptr) {
            ASSERT_TRUE(gdi::SaveBitmapToPng(actual, path.c_str()));
            return;
        }
        const gdi::HBITMAP expected = gdi::LoadBitmapFromPng(path.c_str());
        ASSERT_TRUE(expected) << "missing " << path << "; see the top of this file";
        gdi::HDC dc = gdi::CreateCompatibleDC({});
        gdi::HBITMAP old = gdi::SelectObject(dc, expected);
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (gdi::GetPixel(dc, x, y) != WindowPixel(x, y)) ++differing;
        gdi::SelectObject(dc, old);
        gdi::DeleteDC(dc);
        gdi::DeleteObject(expected);
        if (differing != 0) {
            const std::string drawn = ::testing::TempDir() + "actual_" + name;
            gdi::SaveBitmapToPng(actual, drawn.c_str());
            ADD_FAILURE() << differing << " pixels differ from " << path << "; the picture drawn is " << drawn;
        }
    }

    EveryKindBoard board_;
};

TEST_F(EveryKindRender, AllLayersAtFitZoom) { Compare("every_kind_all_layers.png"); }

TEST_F(EveryKindRender, SolderMaskViews) {
    LayerDisplay().TopMask = kTrue;
    Redraw();
    Compare("every_kind_top_mask.png");
    LayerDisplay().TopMask = kFalse;
    LayerDisplay().BottomMask = kTrue;
    Redraw();
    Compare("every_kind_bottom_mask.png");
}

TEST_F(EveryKindRender, InnerPlanesOfAFourLayerBoard) {
    Board().CopperLayers = 4;
    // Through-hole pads joined to the inner planes in each way: thermal and solid to the power plane,
    // thermal and solid to the ground plane, and one pad with no connection (an anti-pad).
    const uint8_t connections[] = {PlaneConnection::PowerThermal, PlaneConnection::PowerSolid,
                                   PlaneConnection::GroundThermal, PlaneConnection::GroundSolid,
                                   PlaneConnection::None};
    size_t next = 0;
    for (int32_t i = 1; i <= LayoutHighestUsed() && next < std::size(connections); ++i) {
        const LayoutEntry& e = LayoutEntryAt(i);
        if (e.Kind != ItemKind::Pad || PadRecordAt(e.RecordIndex).Layer != Layer::AllCopper) continue;
        PadRecordAt(e.RecordIndex).PlaneConnections |= connections[next++];
    }
    LayerDisplay().InnerPower = kTrue;
    Redraw();
    Compare("every_kind_inner_power.png");
    LayerDisplay().InnerPower = kFalse;
    LayerDisplay().InnerGround = kTrue;
    Redraw();
    Compare("every_kind_inner_ground.png");
}

}  // namespace
