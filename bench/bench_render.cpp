// A full repaint of the generated layouts of 10,000, 100,000 and 1,000,000 entries (large_board.h) at
// fit zoom (RedrawView: the renderer's passes, the grid and the copy to the window), beside the honest
// baseline: the same picture drawn by the simplest loops over the table with the same painters and
// device-context primitives. The baseline first draws once and compares the window's pixels with the
// renderer's; it reports the share that match and gives no timing (so no ratio) unless all match.
// BM_RendererToBaselineRatio times the two in turn and prints the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/large_board.h"
#include "drawing_window/grid.h"
#include "drawing_window/layer_colors.h"
#include "drawing_window/render.h"
#include "drawing_window/drawing_window_roles.h"
#include "drawing_window/repaint.h"
#include "drawing_window/view.h"
#include "drawing_window/view_window.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/document_tables.h"
#include "layout_document/editor_settings.h"
#include "layout_document/geometry.h"
#include "layout_document/item_arc.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_corner.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/item_group.h"
#include "layout_document/item_line.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_pad_planes.h"
#include "layout_document/item_plane.h"
#include "layout_document/item_rect.h"
#include "layout_document/item_text.h"
#include "layout_document/item_trace.h"
#include "layout_document/layout_roles.h"
#include "layout_document/layout_table.h"
#include "layout_document/board_settings.h"
#include "layout_document/net_highlight.h"
#include "layout_document/plane_drawing.h"
#include "layout_document/selection_list.h"
#include "layout_document/view_transform.h"

namespace {

constexpr int32_t kWindowWidth = 1200;
constexpr int32_t kWindowHeight = 800;

void BuildBoard(int64_t entries) {
    static int64_t built = 0;
    if (built == entries) return;
    built = entries;
    ResetViewTransform();
    ResetEditorSettings();
    InitLayoutDocumentTables();
    InstallLayoutProgramRoles();
    InstallDrawingWindowRoles();
    InitView(Settings().RgbBackground);
    ArrangeViewWindows(0, 0, kWindowWidth + 21, kWindowHeight + 21);
    ApplyLayerColors();
    BuildLargeBoard(static_cast<int32_t>(entries));
    // Fitting rescales every entry for the fitted zoom.
    View().PaintingSuppressed = kTrue;
    ZoomToFitLayout(kFalse);
    View().PaintingSuppressed = kFalse;
}

void BoardSizes(benchmark::internal::Benchmark* b) {
    for (int32_t entries : {kSmallBoardEntries, kLargeBoardEntries, kHugeBoardEntries}) b->Arg(entries);
    b->Unit(benchmark::kMillisecond);
}

// A hash of the window's pixels, so that two builds of the renderer can be seen to draw the same.
double WindowPictureHash() {
    uint32_t hash = 2166136261u;
    for (int32_t y = 0; y < View().ViewHeight; ++y) {
        for (int32_t x = 0; x < View().ViewWidth; ++x)
            hash = (hash ^ gdi::GetPixel(ViewWindowDC(), x, y)) * 16777619u;
    }
    return static_cast<double>(hash);
}

void BM_RedrawViewAtFitZoom(benchmark::State& state) {
    BuildBoard(state.range(0));
    for (auto _ : state) RedrawView();
    state.counters["picture_hash"] = WindowPictureHash();
    state.counters["entries"] = LayoutHighestUsed();
    state.counters["zoom"] = View().Zoom;
}
BENCHMARK(BM_RedrawViewAtFitZoom)->Apply(BoardSizes);

// The same repaint zoomed in on the first components (pads, thermal rings and arcs many pixels wide) and
// zoomed out to a third of the fit zoom, for the picture hash at other sizes; the board is fitted again
// afterwards for the benchmarks that follow.
void BM_RedrawViewAtOtherZoom(benchmark::State& state) {
    BuildBoard(state.range(0));
    const float fitZoom = View().Zoom;
    View().PaintingSuppressed = kTrue;
    if (state.range(1) == 0) {
        ZoomToPoint(1.0f, Point{600, 600}, kFalse);
    } else {
        SetZoom(fitZoom / 3, kFalse);
    }
    View().PaintingSuppressed = kFalse;
    for (auto _ : state) RedrawView();
    state.counters["picture_hash"] = WindowPictureHash();
    state.counters["zoom"] = View().Zoom;
    View().PaintingSuppressed = kTrue;
    ZoomToFitLayout(kFalse);
    View().PaintingSuppressed = kFalse;
}
BENCHMARK(BM_RedrawViewAtOtherZoom)
    ->ArgsProduct({{kSmallBoardEntries, kLargeBoardEntries, kHugeBoardEntries}, {0, 1}})
    ->ArgNames({"entries", "zoomed_out"})
    ->Unit(benchmark::kMillisecond);

// The honest baseline: the renderer's picture for the screen as the benchmark shows it (top and bottom
// copper with their filled planes, nothing selected, no net highlighted, no mask or inner views), drawn
// by the simplest loops over the table: one walk per layer pass in the renderer's order, each reading
// the record's layer straight from its table and calling the item's painter, the device context set up
// once per pass, the off-screen bitmaps made once. It draws into the window like the renderer.
struct BaselineSurfaces {
    gdi::HDC offScreen;
    gdi::HBITMAP offScreenBitmap;
    gdi::HDC planes;
    gdi::HBITMAP planesBitmap;
    gdi::HDC mask;
    gdi::HBITMAP maskBitmap;
};

BaselineSurfaces& Surfaces() {
    static BaselineSurfaces s = [] {
        BaselineSurfaces made;
        CreateMemoryDC(ViewWindowDC(), kWindowWidth, kWindowHeight, &made.offScreen, &made.offScreenBitmap);
        CreateMemoryDC(ViewWindowDC(), kWindowWidth, kWindowHeight, &made.planes, &made.planesBitmap);
        CreateMonoMemoryDC(ViewWindowDC(), kWindowWidth, kWindowHeight, &made.mask, &made.maskBitmap);
        return made;
    }();
    return s;
}

// What the baseline draws is the renderer's picture only in this state of the view.
bool BaselineApplies() {
    const DrawLayoutFlags f = ScreenDrawLayoutFlags();
    return f.DrawTopCopper != kFalse && f.DrawBottomCopper != kFalse && f.DrawTopMaskView == kFalse &&
           f.DrawBottomMaskView == kFalse && f.DrawInnerPower == kFalse && f.DrawInnerGround == kFalse &&
           f.DrawSilkscreen != kFalse && f.DrawCorners != kFalse && f.DrawPlanes != kFalse &&
           Selection().LiveCount == 0 && NetHighlight().HighlightedNet == 0 &&
           (f.DrawPlaneConnectionMarks == kFalse || Board().CopperLayers <= 2) &&
           View().ViewWidth == kWindowWidth && View().ViewHeight == kWindowHeight;
}

bool MeetsArea(const LayoutEntry& e, const Rect& area) {
    const Rect& r = e.RepaintRect;
    return std::max(r.left, area.left) < std::min(r.right, area.right) &&
           std::max(r.top, area.top) < std::min(r.bottom, area.bottom);
}

void ReleaseObjects(gdi::HDC dc) {
    gdi::SelectObject(dc, gdi::GetStockPen(gdi::StockPen::Null));
    gdi::SelectObject(dc, gdi::GetStockBrush(gdi::StockBrush::Null));
}

// A filled plane of the layer.
bool IsFilledPlane(const LayoutEntry& e, int16_t layer) {
    if (e.Kind != ItemKind::Plane) return false;
    const PlaneRecord& p = PlaneRecordAt(e.RecordIndex);
    return p.Kind == PlaneKind::Filled && p.Layer == layer;
}

// The filled planes of a layer in the area common to the clip and their rectangles, with every
// clearance of the layer cut into them in the cut colour.
void DrawPlanesWithCuts(gdi::HDC target, const Rect& area, int16_t layer, bool offScreen) {
    const int32_t last = LayoutHighestUsed();
    for (int32_t i = 1; i <= last; ++i) {
        const LayoutEntry& e = LayoutEntryAt(i);
        if (IsFilledPlane(e, layer) && MeetsArea(e, area))
            DrawPlaneFill(target, e.RecordIndex, false, offScreen);
    }
    CreateTraceClearancePens();
    PrepareDCForPads(target);
    const int16_t otherSide = layer == Layer::TopCopper ? Layer::BottomCopper : Layer::TopCopper;
    for (int32_t i = 1; i <= last; ++i) {
        const LayoutEntry& e = LayoutEntryAt(i);
        if (!MeetsArea(e, area)) continue;
        switch (e.Kind) {
            case ItemKind::Pad:
                if (PadRecordAt(e.RecordIndex).Layer != otherSide)
                    DrawPadPourConnection(target, e.RecordIndex, layer);
                break;
            case ItemKind::Trace:
                if (TraceRecordAt(e.RecordIndex).Layer == layer)
                    DrawTracePourClearance(target, e.RecordIndex);
                break;
            case ItemKind::Text:
                if (TextRecordAt(e.RecordIndex).Layer == layer) DrawTextPourClearance(target, e.RecordIndex);
                break;
            case ItemKind::Rectangle:
                if (RectRecordAt(e.RecordIndex).Layer == layer) DrawRectPourClearance(target, e.RecordIndex);
                break;
            case ItemKind::Arc:
                if (ArcRecordAt(e.RecordIndex).Layer == layer) DrawArcPourClearance(target, e.RecordIndex);
                break;
            case ItemKind::Plane: {
                const PlaneRecord& p = PlaneRecordAt(e.RecordIndex);
                if (p.Layer == layer && p.Kind == PlaneKind::KeepOut) DrawPlaneShadow(target, e.RecordIndex);
                break;
            }
            default:
                break;
        }
    }
    ReleaseObjects(target);
    CreateTracePens();
}

// The traces, texts, rectangles and arcs of a copper layer and the dotted outlines of its keep-outs.
void DrawCopperItemsOf(gdi::HDC dc, const Rect& clip, int16_t layer) {
    const int32_t last = LayoutHighestUsed();
    for (int32_t i = 1; i <= last; ++i) {
        const LayoutEntry& e = LayoutEntryAt(i);
        if (!MeetsArea(e, clip)) continue;
        switch (e.Kind) {
            case ItemKind::Trace:
                if (TraceRecordAt(e.RecordIndex).Layer == layer) DrawTrace(dc, e.RecordIndex, kFalse, kFalse);
                break;
            case ItemKind::Text:
                if (TextRecordAt(e.RecordIndex).Layer == layer)
                    DrawTextItem(dc, e.RecordIndex, kFalse, kFalse);
                break;
            case ItemKind::Rectangle:
                if (RectRecordAt(e.RecordIndex).Layer == layer)
                    DrawRect(dc, e.RecordIndex, kFalse, kFalse, e.Parent);
                break;
            case ItemKind::Arc:
                if (ArcRecordAt(e.RecordIndex).Layer == layer) DrawArcItem(dc, e.RecordIndex, kFalse, kFalse);
                break;
            case ItemKind::Plane: {
                const PlaneRecord& p = PlaneRecordAt(e.RecordIndex);
                if (p.Layer == layer && p.Kind == PlaneKind::KeepOut)
                    DrawPlaneOutlineDotted(dc, e.RecordIndex, false);
                break;
            }
            default:
                break;
        }
    }
}

template <typename Qualifies>
void DrawPadsOf(gdi::HDC dc, const Rect& clip, Qualifies qualifies) {
    PrepareDCForPads(dc);
    const int32_t last = LayoutHighestUsed();
    for (int32_t i = 1; i <= last; ++i) {
        const LayoutEntry& e = LayoutEntryAt(i);
        if (e.Kind == ItemKind::Pad && MeetsArea(e, clip) && qualifies(PadRecordAt(e.RecordIndex).Layer)) {
            DrawPad(dc, e.RecordIndex, kFalse, kFalse);
        }
    }
}

void DrawBaselinePicture() {
    const ViewTransform& v = View();
    const EditorSettings& s = Settings();
    const BaselineSurfaces& surfaces = Surfaces();
    const gdi::HDC dc = surfaces.offScreen;
    const Rect clip{v.ScrollX, v.ScrollY, v.ScrollX + v.ViewWidth + 1, v.ScrollY + v.ViewHeight + 1};
    const int32_t last = LayoutHighestUsed();
    const bool seeThrough = s.SeeThroughTopCopper != kFalse;

    gdi::HBRUSH background = gdi::CreateSolidBrush(s.RgbBackground);
    gdi::FillRect(dc, {0, 0, v.ViewWidth + 2, v.ViewHeight + 2}, background);
    gdi::DeleteObject(background);

    // The filled planes' rectangles of each copper side.
    Rect bottomPlanes;
    Rect topPlanes;
    bool anyBottom = false;
    bool anyTop = false;
    for (int32_t i = 1; i <= last; ++i) {
        const LayoutEntry& e = LayoutEntryAt(i);
        if (e.Kind != ItemKind::Plane || !MeetsArea(e, clip)) continue;
        if (IsFilledPlane(e, Layer::BottomCopper)) {
            bottomPlanes = UnionRects(bottomPlanes, e.RepaintRect);
            anyBottom = true;
        } else if (IsFilledPlane(e, Layer::TopCopper)) {
            topPlanes = UnionRects(topPlanes, e.RepaintRect);
            anyTop = true;
        }
    }

    // Bottom copper: planes cut straight onto the picture, items, bottom pads.
    const Rect bottomArea = IntersectRects(clip, bottomPlanes);
    if (anyBottom && !IsRectEmpty(bottomArea)) {
        ReleaseObjects(dc);
        SetPlaneCutColor(s.RgbBackground);
        DrawPlanesWithCuts(dc, bottomArea, Layer::BottomCopper, false);
    }
    PrepareDCForTraces(dc);
    DrawCopperItemsOf(dc, clip, Layer::BottomCopper);
    DrawPadsOf(dc, clip, [](int16_t layer) { return layer == Layer::BottomCopper; });

    // Top copper: items, the planes composed off-screen and laid over them, the other pads.
    PrepareDCForTraces(dc);
    if (seeThrough) gdi::SetROP2(dc, gdi::Rop2::MergePen);
    DrawCopperItemsOf(dc, clip, Layer::TopCopper);
    if (seeThrough) gdi::SetROP2(dc, gdi::Rop2::CopyPen);
    const Rect topArea = IntersectRects(clip, topPlanes);
    if (anyTop && !IsRectEmpty(topArea)) {
        const int32_t x = topArea.left - v.ScrollX;
        const int32_t y = topArea.top - v.ScrollY;
        const int32_t width = topArea.right - topArea.left + 1;
        const int32_t height = topArea.bottom - topArea.top + 1;
        ReleaseObjects(dc);
        gdi::PatBlt(surfaces.planes, x, y, width, height, gdi::Rop3::Blackness);
        SetPlaneCutColor(0);
        DrawPlanesWithCuts(surfaces.planes, topArea, Layer::TopCopper, true);
        if (!seeThrough) {
            gdi::SetBkColor(surfaces.planes, 0);
            gdi::BitBlt(surfaces.mask, x, y, width, height, surfaces.planes, x, y, gdi::Rop3::SrcCopy);
            gdi::SetTextColor(dc, 0);
            gdi::SetBkColor(dc, gdi::Rgb(255, 255, 255));
            gdi::BitBlt(dc, x, y, width, height, surfaces.mask, x, y, gdi::Rop3::SrcAnd);
        }
        gdi::BitBlt(dc, x, y, width, height, surfaces.planes, x, y, gdi::Rop3::SrcPaint);
    }
    if (seeThrough) gdi::SetROP2(dc, gdi::Rop2::MergePen);
    DrawPadsOf(dc, clip, [](int16_t layer) { return layer != Layer::BottomCopper; });
    if (seeThrough) gdi::SetROP2(dc, gdi::Rop2::CopyPen);

    // Silkscreen: component labels and the silkscreen items in entry order.
    gdi::SelectObject(dc, gdi::GetStockBrush(gdi::StockBrush::Null));
    for (int32_t i = 1; i <= last; ++i) {
        const LayoutEntry& e = LayoutEntryAt(i);
        if (!MeetsArea(e, clip)) continue;
        switch (e.Kind) {
            case ItemKind::Group:
                if (GroupRecordAt(e.RecordIndex).Kind == GroupKind::Component)
                    DrawGroupLabel(dc, e.RecordIndex, kFalse);
                break;
            case ItemKind::Text:
                if (TextRecordAt(e.RecordIndex).Layer == Layer::Silkscreen)
                    DrawTextItem(dc, e.RecordIndex, kFalse, kFalse);
                break;
            case ItemKind::Rectangle:
                if (RectRecordAt(e.RecordIndex).Layer == Layer::Silkscreen)
                    DrawRect(dc, e.RecordIndex, kFalse, kFalse, e.Parent);
                break;
            case ItemKind::Line:
                if (LineRecordAt(e.RecordIndex).Layer == Layer::Silkscreen)
                    DrawLineItem(dc, e.RecordIndex, kFalse);
                break;
            case ItemKind::Arc:
                if (ArcRecordAt(e.RecordIndex).Layer == Layer::Silkscreen)
                    DrawArcItem(dc, e.RecordIndex, kFalse, kFalse);
                break;
            default:
                break;
        }
    }

    // Holes, then the corners of the bottom side, the board outline and the top corners.
    if (s.ShowHoles != kFalse) {
        for (int32_t i = 1; i <= last; ++i) {
            const LayoutEntry& e = LayoutEntryAt(i);
            if (e.Kind == ItemKind::Pad && MeetsArea(e, clip)) DrawPadHole(dc, e.RecordIndex);
        }
    }
    PrepareDCForPads(dc);
    for (int32_t i = 1; i <= last; ++i) {
        const LayoutEntry& e = LayoutEntryAt(i);
        if (e.Kind == ItemKind::Corner && MeetsArea(e, clip) &&
            CornerRecordAt(e.RecordIndex).Layer == Layer::BottomCopper)
            DrawCorner(dc, e.RecordIndex, kFalse);
    }
    for (int32_t i = 1; i <= last; ++i) {
        const LayoutEntry& e = LayoutEntryAt(i);
        if (!MeetsArea(e, clip)) continue;
        if (e.Kind == ItemKind::BoardEdge) {
            DrawBoardEdge(dc, e.RecordIndex, kFalse, kTrue);
        } else if (e.Kind == ItemKind::Corner && CornerRecordAt(e.RecordIndex).Layer == Layer::TopCopper) {
            DrawCorner(dc, e.RecordIndex, kFalse);
        }
    }
    ReleaseObjects(dc);

    DrawGrid(dc, clip);
    gdi::BitBlt(ViewWindowDC(), 0, 0, v.ViewWidth, v.ViewHeight, dc, 0, 0, gdi::Rop3::SrcCopy);
}

std::vector<gdi::Colour> WindowPixels() {
    std::vector<gdi::Colour> pixels;
    pixels.reserve(static_cast<size_t>(View().ViewWidth) * static_cast<size_t>(View().ViewHeight));
    for (int32_t y = 0; y < View().ViewHeight; ++y) {
        for (int32_t x = 0; x < View().ViewWidth; ++x) pixels.push_back(gdi::GetPixel(ViewWindowDC(), x, y));
    }
    return pixels;
}

// The share of the window's pixels that the baseline leaves as the renderer left them.
double ShareOfMatchingPixels() {
    RedrawView();
    const std::vector<gdi::Colour> rendered = WindowPixels();
    // Clears the window first, so that a baseline drawing nothing cannot match.
    gdi::PatBlt(ViewWindowDC(), 0, 0, View().ViewWidth, View().ViewHeight, gdi::Rop3::Whiteness);
    DrawBaselinePicture();
    const std::vector<gdi::Colour> drawn = WindowPixels();
    int64_t same = 0;
    for (size_t i = 0; i < rendered.size(); ++i) same += rendered[i] == drawn[i];
    return rendered.empty() ? 0.0 : static_cast<double>(same) / static_cast<double>(rendered.size());
}

void BM_HonestBaseline(benchmark::State& state) {
    BuildBoard(state.range(0));
    if (!BaselineApplies()) {
        state.SkipWithError("the view is not in the state the baseline draws");
        for (auto _ : state) {
        }
        return;
    }
    const double matching = ShareOfMatchingPixels();
    state.counters["pixels_matching"] = matching;
    if (matching < 1.0) {
        state.SkipWithError(("not the renderer's picture: " + std::to_string(100.0 * (1.0 - matching)) +
                             "% of the pixels differ, so no ratio")
                                .c_str());
        for (auto _ : state) {
        }
        return;
    }
    for (auto _ : state) DrawBaselinePicture();
    state.counters["picture_hash"] = WindowPictureHash();
    state.counters["entries"] = LayoutHighestUsed();
}
BENCHMARK(BM_HonestBaseline)->Apply(BoardSizes);

// The renderer and the baseline timed in turn in every iteration, so the ratio of the two totals is
// taken side by side under the same load of the machine (only when the pictures match).
void BM_RendererToBaselineRatio(benchmark::State& state) {
    BuildBoard(state.range(0));
    if (!BaselineApplies() || ShareOfMatchingPixels() < 1.0) {
        state.SkipWithError("the baseline does not draw the renderer's picture, so no ratio");
        for (auto _ : state) {
        }
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration renderer{};
    Clock::duration baseline{};
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        RedrawView();
        const Clock::time_point t1 = Clock::now();
        DrawBaselinePicture();
        const Clock::time_point t2 = Clock::now();
        renderer += t1 - t0;
        baseline += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    const double r = std::chrono::duration<double, std::milli>(renderer).count();
    const double b = std::chrono::duration<double, std::milli>(baseline).count();
    state.counters["renderer_ms"] = r / n;
    state.counters["baseline_ms"] = b / n;
    state.counters["ratio"] = b > 0 ? r / b : 0.0;
    state.counters["pixels_matching"] = 1.0;
}
BENCHMARK(BM_RendererToBaselineRatio)->Apply(BoardSizes);

// The window's picture in other states of the view than the fit zoom with both copper sides (closer
// zooms, one side alone, see-through top copper, the inner layers, the mask views, hidden planes, a
// repaint of a small area), each as its own hash, so that two builds of the renderer can be compared
// beyond the timed picture. Puts the view back as BuildBoard leaves it.
void BM_PictureHashesOfOtherViews(benchmark::State& state) {
    BuildBoard(state.range(0));
    for (auto _ : state) {
    }
    Rect extents;
    GetLayoutExtents(&extents);
    const float fit = View().Zoom;
    const Point centre{(extents.left + extents.right) / 2, (extents.top + extents.bottom) / 2};
    const Point offCentre{extents.left + (extents.right - extents.left) / 5,
                          extents.top + (extents.bottom - extents.top) / 3};
    uint32_t all = 2166136261u;
    auto record = [&](const char* name) {
        RedrawView();
        const double hash = WindowPictureHash();
        state.counters[name] = hash;
        all = (all ^ static_cast<uint32_t>(hash)) * 16777619u;
    };
    LayerDisplayFlags& d = LayerDisplay();
    EditorSettings& s = Settings();
    const LayerDisplayFlags shown = d;
    const EditorSettings settings = s;
    ZoomToPoint(fit * 2, centre, kFalse);
    record("zoom2");
    ZoomToPoint(fit * 9, offCentre, kFalse);
    record("zoom9");
    ZoomToPoint(fit * 3, offCentre, kFalse);
    record("zoom3");
    s.SeeThroughTopCopper = kTrue;
    record("see_through");
    s = settings;
    d.Bottom = kFalse;
    record("top_only");
    d = shown;
    d.Top = kFalse;
    record("bottom_only");
    d = shown;
    d.InnerPower = kTrue;
    record("inner_power");
    d = shown;
    d.InnerGround = kTrue;
    record("inner_ground");
    d = shown;
    d.TopMask = kTrue;
    record("top_mask");
    d = shown;
    d.BottomMask = kTrue;
    record("bottom_mask");
    d = shown;
    d.HidePlanes = kTrue;
    record("planes_hidden");
    d = shown;
    // A small repaint over the last picture, across plane edges.
    RedrawView();
    const ViewTransform& v = View();
    AddDirtyRect({v.ScrollX + 97, v.ScrollY + 61, v.ScrollX + 331, v.ScrollY + 409});
    RepaintDirtyRect();
    state.counters["dirty_repaint"] = WindowPictureHash();
    all = (all ^ static_cast<uint32_t>(state.counters["dirty_repaint"])) * 16777619u;
    state.counters["all_views"] = static_cast<double>(all);
    View().PaintingSuppressed = kTrue;
    ZoomToFitLayout(kFalse);
    View().PaintingSuppressed = kFalse;
}
BENCHMARK(BM_PictureHashesOfOtherViews)->Apply(BoardSizes)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
