/*
 * Test helpers for the drawing window. ResetTestView clears the layout, gives each layer its fixed
 * test colour, turns off the grid and snapping, then reinitialises the netlist, net highlight,
 * roles, view and size tables. This lets pixel checks compare directly with test_colours.
 * ReleaseTestView releases the view window, brushes and pens. The pixel helpers read and fill the
 * backing DC, not a Qt widget.
 */
#include "view_fixture.h"

#include "drawing_window/layer_colors.h"
#include "drawing_window/repaint.h"
#include "drawing_window/view.h"
#include "drawing_window/view_window.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/editor_settings.h"
#include "layout_document/geometry.h"
#include "layout_document/item_corner.h"
#include "layout_document/item_pad.h"
#include "layout_document/linked_netlist.h"
#include "layout_document/net_highlight.h"
#include "layout_document/trace_widths.h"
#include "layout_document/view_transform.h"
#include "tests/support/test_roles.h"

void ResetTestView() {
    ResetTestLayout();
    EditorSettings& s = Settings();
    s.RgbBackground = test_colours::kBackground;
    s.RgbTopLayer = test_colours::kTop;
    s.RgbBottomLayer = test_colours::kBottom;
    s.RgbSilkScrnLayer = test_colours::kSilk;
    s.RgbEdge = test_colours::kEdge;
    s.RgbSelected = test_colours::kSelected;
    s.RgbTopCorner = test_colours::kTopCorner;
    s.RgbBottomCorner = test_colours::kBottomCorner;
    s.RgbGrid = test_colours::kGrid;
    s.RgbHighlightedNetlist = test_colours::kHighlight;
    // With the grid and snapping off, empty window pixels are plain background colour, and points
    // land exactly where they are placed.
    s.ShowGrid = kFalse;
    s.SnapToGrid = kFalse;
    InitNetList();
    InitNetHighlight();
    InstallTestProgramRoles();
    // The view is initialised only after the colours and roles are set, followed by the tables and
    // layer colours derived from them.
    InitView(test_colours::kBackground);
    RecomputePixelSizeTables();
    UpdateCenterMarkSize();
    ApplyLayerColors();
    ClearDirtyRect();
}

void ReleaseTestView() {
    ReleaseViewWindow();
    DeletePadBrushes();
    DeleteCornerBrushes();
    DeleteTracePens();
}

gdi::Colour WindowPixel(int32_t x, int32_t y) {
    return gdi::GetPixel(ViewWindowDC(), x, y);
}

void FillWindow(gdi::Colour colour) {
    gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
    gdi::FillRect(ViewWindowDC(), {0, 0, View().ViewWidth, View().ViewHeight}, brush);
    gdi::DeleteObject(brush);
}

// Row-major order of width × height pixels (120000 for a 400 by 300 window), so two captures
// compare pixel by pixel.
std::vector<gdi::Colour> WindowPixels() {
    std::vector<gdi::Colour> pixels;
    for (int32_t y = 0; y < View().ViewHeight; ++y) {
        for (int32_t x = 0; x < View().ViewWidth; ++x) pixels.push_back(WindowPixel(x, y));
    }
    return pixels;
}
