/*
 * Composes the board into a device context. DrawLayout opens a layer cache, then runs the passes
 * in a fixed order, bottom side first, so later passes paint over earlier ones. The cache
 * (EntryLayersScope with EntryLayer) holds the record layer of each entry in the clip for the
 * whole call, which spares every pass its own record lookups. The mask views recolour the item
 * modules for one pass, then restore the settings' colours with ApplyLayerColors before the mask
 * itself is drawn.
 */
#include "drawing_window/render.h"

#include <cstdint>
#include <vector>

#include "drawing_window/layer_colors.h"
#include "drawing_window/render_walk.h"
#include "layout_document/board_settings.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_arc.h"
#include "layout_document/item_corner.h"
#include "layout_document/item_line.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_plane.h"
#include "layout_document/item_rect.h"
#include "layout_document/item_text.h"
#include "layout_document/item_trace.h"
#include "layout_document/plane_colors.h"
#include "layout_document/trace_widths.h"
#include "layout_document/view_transform.h"

namespace render_walk {

namespace {

// The layers of entries 0..highest taken by the outermost EntryLayersScope (kNotTaken for rows outside
// its clip); depth counts the open scopes.
constexpr int16_t kNotTaken = INT16_MIN;
// Indexed by entry number and sized to the highest used entry plus one; only rows visited in the
// clip are filled.
std::vector<int16_t> g_entryLayers;
int32_t g_layersScopeDepth = 0;

// Gives 0 when the record has no layer to report.
int16_t RecordLayer(const LayoutEntry& e) {
    int16_t layer = 0;
    return TryGetRecordLayer(e.Kind, e.RecordIndex, &layer) ? layer : 0;
}

}  // namespace

// The cached value is used only while a scope is open, the index is in range and the row was
// taken; an entry outside the clip falls back to reading its record.
int16_t EntryLayer(int32_t i, const LayoutEntry& e) {
    if (g_layersScopeDepth > 0 && i >= 0 && static_cast<size_t>(i) < g_entryLayers.size() &&
        g_entryLayers[i] != kNotTaken) {
        return g_entryLayers[i];
    }
    return RecordLayer(e);
}

EntryLayersScope::EntryLayersScope(const Rect& clip) {
    // The post-increment sees the old depth: the outermost scope sees 0 and fills the cache, while
    // nested scopes only count themselves and reuse it.
    if (g_layersScopeDepth++ > 0) return;
    const int32_t last = LayoutHighestUsed();
    // The assignment replaces the last repaint's contents and marks every row as not taken.
    g_entryLayers.assign(static_cast<size_t>(last) + 1, kNotTaken);
    // Only the rows the passes draw: a small repaint of a large layout reads no other record.
    ForEachEntry(clip, [](int32_t i, const LayoutEntry& e) { g_entryLayers[i] = RecordLayer(e); });
}

// The vector stays filled, but at depth 0 EntryLayer ignores it, and the next outermost scope
// overwrites it.
EntryLayersScope::~EntryLayersScope() {
    --g_layersScopeDepth;
}

}  // namespace render_walk

namespace {

// The item modules leave their cached pens and brushes selected in the device context; a cached
// object still selected could not be deleted when its module remakes it for new colours, so the
// context lets go of them before every colour change and when the drawing ends.
void ReleaseCachedObjects(gdi::HDC dc) {
    gdi::SelectObject(dc, gdi::GetStockPen(gdi::StockPen::Null));
    gdi::SelectObject(dc, gdi::GetStockBrush(gdi::StockBrush::Null));
}

// The inner power view fills with the top copper colour and the inner ground view with the bottom
// one; power wins when both are set.
void FillBackground(gdi::HDC dc, const Rect& clip, const DrawLayoutFlags& f) {
    const EditorSettings& s = Settings();
    gdi::Colour colour = s.RgbBackground;
    if (f.DrawInnerPower != kFalse) {
        colour = s.RgbTopLayer;
    } else if (f.DrawInnerGround != kFalse) {
        colour = s.RgbBottomLayer;
    }
    const ViewTransform& v = View();
    gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
    // The clip is shifted into window pixels: a clip.left of 500 with ScrollX 300 fills from x
    // 200.
    gdi::FillRect(dc,
                  {clip.left - v.ScrollX, clip.top - v.ScrollY, clip.right - v.ScrollX + 1,
                   clip.bottom - v.ScrollY + 1},
                  brush);
    gdi::DeleteObject(brush);
}

// Draws the bottom copper in the dimmed plane colour, with through-hole pads in the top colour.
// The cached objects are released before the colours are restored, and ApplyLayerColors runs
// before the mask pass so that the openings use the normal colours.
void DrawBottomMaskView(gdi::HDC dc, const Rect& clip, const DrawLayoutFlags& f) {
    const EditorSettings& s = Settings();
    const gdi::Colour d = GetBottomCopperPlaneColor();
    ReleaseCachedObjects(dc);
    SetTraceColors(s.RgbTopLayer, d, s.RgbSelected);
    SetTextColors(s.RgbTopLayer, d, s.RgbSilkScrnLayer, s.RgbSelected);
    SetRectColors(s.RgbTopLayer, d, s.RgbSilkScrnLayer, s.RgbSelected);
    SetPadColors(s.RgbTopLayer, d, s.RgbTopLayer, s.RgbSelected, s.RgbBackground);
    // A topDrawn of kFalse makes this pass draw the unselected through-hole pads itself.
    DrawBottomCopperLayer(dc, clip, kFalse, f.DrawPlanes, f.DrawKeepOutOutlines);
    ReleaseCachedObjects(dc);
    ApplyLayerColors();
    DrawSolderMaskLayer(dc, clip, Layer::BottomMask);
}

void DrawTopMaskView(gdi::HDC dc, const Rect& clip, const DrawLayoutFlags& f) {
    const EditorSettings& s = Settings();
    const gdi::Colour d = GetTopCopperPlaneColor();
    ReleaseCachedObjects(dc);
    SetTraceColors(d, s.RgbBottomLayer, s.RgbSelected);
    SetTextColors(d, s.RgbBottomLayer, s.RgbSilkScrnLayer, s.RgbSelected);
    SetRectColors(d, s.RgbBottomLayer, s.RgbSilkScrnLayer, s.RgbSelected);
    SetPadColors(d, s.RgbBottomLayer, d, s.RgbSelected, s.RgbBackground);
    // Called with see-through off, planes drawn in place and clipToPlanes set.
    DrawTopCopperLayer(dc, clip, kFalse, f.DrawPlanes, f.DrawKeepOutOutlines, kFalse, kTrue);
    ReleaseCachedObjects(dc);
    ApplyLayerColors();
    DrawSolderMaskLayer(dc, clip, Layer::TopMask);
}

}  // namespace

// For the screen, the background, edge handles, net highlight and keep-out outlines are always on,
// silkscreen-with-pads is always off, and planes are drawn unless hidden.
DrawLayoutFlags ScreenDrawLayoutFlags() {
    const LayerDisplayFlags& d = LayerDisplay();
    const EditorSettings& s = Settings();
    DrawLayoutFlags f;
    f.DrawTopCopper = d.Top;
    f.DrawBottomCopper = d.Bottom;
    f.DrawTopMaskView = d.TopMask;
    f.DrawBottomMaskView = d.BottomMask;
    f.DrawInnerPower = d.InnerPower;
    f.DrawInnerGround = d.InnerGround;
    f.DrawCorners = d.Corners;
    f.DrawSilkscreen = d.Silkscreen;
    f.DrawSilkscreenWithPads = kFalse;
    f.DrawHoles = s.ShowHoles;
    f.DrawBackground = kTrue;
    f.DrawEdgeHandles = kTrue;
    f.DrawNetHighlight = kTrue;
    f.SeeThroughTop = s.SeeThroughTopCopper;
    f.DrawPlaneConnectionMarks = s.ShowPowerPlaneConnections;
    f.DrawPlanes = d.HidePlanes != kFalse ? kFalse : kTrue;
    f.DrawKeepOutOutlines = kTrue;
    return f;
}

void DrawLayout(gdi::HDC Dc, int16_t PrintMode, const Rect& ClipRect, const DrawLayoutFlags& f) {
    // Opened first so that every pass of this call shares one layer cache.
    const render_walk::EntryLayersScope layers(ClipRect);
    const bool top = f.DrawTopCopper != kFalse;
    const bool bottom = f.DrawBottomCopper != kFalse;
    const bool printing = PrintMode != kFalse;
    if (f.DrawBackground != kFalse) FillBackground(Dc, ClipRect, f);
    if (f.DrawBottomMaskView != kFalse) DrawBottomMaskView(Dc, ClipRect, f);
    // Passing DrawTopCopper as topDrawn means the unselected through-hole pads are drawn once, by
    // the top pass whenever it runs.
    if (bottom) DrawBottomCopperLayer(Dc, ClipRect, f.DrawTopCopper, f.DrawPlanes, f.DrawKeepOutOutlines);
    if (f.DrawInnerPower != kFalse) DrawInnerLayer(Dc, ClipRect, Layer::InnerPower);
    if (f.DrawInnerGround != kFalse) DrawInnerLayer(Dc, ClipRect, Layer::InnerGround);
    if (top) {
        // On screen with both sides shown the planes go last (kTrue, kFalse); when printing both
        // sides it is the reverse (kFalse, kTrue); with the bottom hidden both are kFalse.
        DrawTopCopperLayer(Dc, ClipRect, f.SeeThroughTop, f.DrawPlanes, f.DrawKeepOutOutlines,
                           bottom && !printing ? kTrue : kFalse, bottom && printing ? kTrue : kFalse);
    }
    if (f.DrawTopMaskView != kFalse) DrawTopMaskView(Dc, ClipRect, f);
    if (f.DrawSilkscreen != kFalse) DrawSilkscreenLayer(Dc, ClipRect);
    if (f.DrawSilkscreenWithPads != kFalse) {
        // The pads and texts go first so that the silkscreen drawn after them lies on top.
        DrawSilkscreenPadsAndText(Dc, ClipRect);
        DrawSilkscreenLayer(Dc, ClipRect);
    }
    // Holes need at least one copper view, so a silkscreen-only drawing gets none.
    const bool anyCopper = top || bottom || f.DrawInnerPower != kFalse || f.DrawInnerGround != kFalse;
    if (f.DrawHoles != kFalse && anyCopper) DrawPadHoles(Dc, ClipRect);
    if (f.DrawNetHighlight != kFalse)
        HighlightPadsOfSelectedNet(Dc, ClipRect, f.DrawTopCopper, f.DrawBottomCopper);
    // Marks appear only on boards with more than two copper layers and with an outer side shown.
    if (f.DrawPlaneConnectionMarks != kFalse && Board().CopperLayers > 2 && (top || bottom)) {
        DrawInnerLayerPadConnections(Dc, ClipRect);
    }
    DrawEdgesAndCorners(Dc, ClipRect, f.DrawTopCopper, f.DrawBottomCopper, f.DrawCorners, f.DrawEdgeHandles);
    if (f.DrawPlanes != kFalse) DrawSelectedPlaneOutline(Dc, ClipRect, f.DrawTopCopper, f.DrawBottomCopper);
    // Released at the end so that no cached pen or brush is left selected in the caller's device
    // context.
    ReleaseCachedObjects(Dc);
}
