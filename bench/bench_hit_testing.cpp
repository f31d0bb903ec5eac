// Hit testing on a generated board of 100,000 layout entries: 3,999 components of eight through-hole
// pads with their label, corners and traces, a silkscreen text, rectangle, line and arc each, plus
// filled planes and the board outline. Every query is one walk over the whole table, so the figures
// are the cost of a mouse press on a large board.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "layout_document/hit_testing.h"
#include "layout_document/item_arc.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_corner.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/item_group.h"
#include "layout_document/item_line.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_plane.h"
#include "layout_document/item_rect.h"
#include "layout_document/item_text.h"
#include "layout_document/item_trace.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "layout_document/trace_widths.h"
#include "layout_document/view_transform.h"

namespace {

constexpr int32_t kComponents = 3999;  // 25 entries each
constexpr int32_t kColumns = 64;
constexpr int32_t kPitch = 280;  // mils between components
constexpr int32_t kPlanes = 21;
constexpr int32_t kPoints = 4096;

int32_t Place(int16_t kind, int32_t record) {
    LayoutEntry row;
    row.Kind = kind;
    row.RecordIndex = record;
    const int32_t entry = AddLayoutEntry(row);
    Rect item, repaint;
    GetItemScreenRects(entry, &item, &repaint);
    MutableLayoutEntry(entry).ItemRect = item;
    MutableLayoutEntry(entry).RepaintRect = repaint;
    return entry;
}

int32_t PlacePad(int32_t x, int32_t y, int16_t pin) {
    PadRecord p;
    p.X = x;
    p.Y = y;
    p.Size1 = 60;
    p.Size2 = 60;
    p.Shape = PadShape::Round;
    p.Hole = 320;
    p.Layer = Layer::AllCopper;
    p.Pin = pin;
    return Place(ItemKind::Pad, AddPad(p));
}

int32_t PlaceCorner(int32_t x, int32_t y, int16_t layer) {
    CornerRecord c;
    c.X = x;
    c.Y = y;
    c.Layer = layer;
    return Place(ItemKind::Corner, AddCorner(c));
}

int32_t PlaceTrace(int32_t end1, int32_t end2, int16_t layer, int16_t row) {
    TraceRecord t;
    t.WidthRow = row;
    t.Layer = layer;
    t.End1 = end1;
    t.End2 = end2;
    return Place(ItemKind::Trace, AddTrace(t));
}

// One component at (x, y): two rows of four pads, a trace pair from each top pad through a corner to
// the pad below, its label, and a silkscreen text, rectangle, line and arc beside it.
void PlaceComponent(int32_t x, int32_t y, int32_t number, int16_t traceRow) {
    std::vector<int32_t> members;
    for (int16_t i = 0; i < 8; ++i) members.push_back(PlacePad(x + (i % 4) * 50, y + (i / 4) * 150, i + 1));
    for (int32_t i = 0; i < 4; ++i) {
        const int16_t layer = i % 2 == 0 ? Layer::TopCopper : Layer::BottomCopper;
        const int32_t corner = PlaceCorner(x + i * 50 + 25, y + 75, layer);
        PlaceTrace(members[static_cast<size_t>(i)], corner, layer, traceRow);
        PlaceTrace(corner, members[static_cast<size_t>(i) + 4], layer, traceRow);
    }

    TextRecord text;
    text.Text = "T" + std::to_string(number);
    text.Layer = Layer::Silkscreen;
    text.Height = 30;
    text.X = x;
    text.Y = y + 190;
    Place(ItemKind::Text, AddText(text));
    RectRecord rect;
    rect.Kind = 1;
    rect.Layer = Layer::Silkscreen;
    rect.X1 = x - 40;
    rect.Y1 = y - 40;
    rect.X2 = x - 20;
    rect.Y2 = y - 20;
    Place(ItemKind::Rectangle, AddRect(rect));
    LineRecord line;
    line.X1 = x - 30;
    line.Y1 = y + 170;
    line.X2 = x + 180;
    line.Y2 = y + 230;
    line.Width = 8;
    line.Layer = Layer::Silkscreen;
    Place(ItemKind::Line, AddLine(line));
    ArcRecord arc;
    arc.Type = ArcType::Arc180;
    arc.X = x + 75;
    arc.Y = y - 10;
    arc.Radius = 40;
    arc.Width = 8;
    arc.Layer = Layer::Silkscreen;
    Place(ItemKind::Arc, AddArc(arc));

    GroupRecord group;
    group.Kind = GroupKind::Component;
    group.FirstMember = members.front();
    group.Label = "U" + std::to_string(number);
    group.LabelHeight = 40;
    group.LabelX = x + 200;
    group.LabelY = y;
    group.LabelShown = kTrue;
    const int32_t groupEntry = Place(ItemKind::Group, AddGroup(group));
    for (size_t i = 0; i < members.size(); ++i) {
        MutableLayoutEntry(members[i]).Parent = groupEntry;
        MutableLayoutEntry(members[i]).NextMember = i + 1 < members.size() ? members[i + 1] : 0;
    }
}

void PlacePlane(int16_t kind, int16_t layer, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    PlaneRecord plane;
    plane.Kind = kind;
    plane.Layer = layer;
    plane.VertexCount = 4;
    plane.PlaneVertices = {{x1, y1, 0}, {x2, y1, 0}, {x2, y2, 0}, {x1, y2, 0}};
    Place(ItemKind::Plane, AddPlane(plane));
}

// Builds the board once per program run; every benchmark reads it.
void BuildBoard() {
    static bool built = false;
    if (built) return;
    built = true;
    ResetViewTransform();
    View().Zoom = 0.15f;
    InitLayoutTable();
    InitPads();
    InitCorners();
    InitTraces();
    InitTexts();
    InitRects();
    InitLines();
    InitArcs();
    InitPlanes();
    InitGroups();
    InitBoardEdges();
    UpdateEdgeHandleSize();
    UpdateCornerMarkerSize();
    CreateTracePens();
    ClearSelection();

    const int16_t traceRow = GetTraceWidthRow(10);
    for (int32_t n = 0; n < kComponents; ++n) {
        PlaceComponent(200 + (n % kColumns) * kPitch, 200 + (n / kColumns) * kPitch, n + 1, traceRow);
    }
    const int32_t size = kColumns * kPitch + 200;
    // Planes in strips: filled top and bottom planes with keep-out areas, and inner keep-out areas.
    for (int32_t i = 0; i < kPlanes; ++i) {
        const int32_t y = 200 + i * (size / kPlanes);
        const int16_t kind =
            i % 3 == 2 ? PlaneKind::InnerKeepOut : (i % 3 == 1 ? PlaneKind::KeepOut : PlaneKind::Filled);
        const int16_t layer = kind == PlaneKind::InnerKeepOut
                                  ? Layer::InnerGround
                                  : (i % 2 == 0 ? Layer::TopCopper : Layer::BottomCopper);
        PlacePlane(kind, layer, 100, y, size, y + size / kPlanes - 50);
    }
    const Point outline[] = {{0, 0}, {size + 100, 0}, {size + 100, size + 100}, {0, size + 100}};
    for (const Point& p : outline) {
        BoardEdgeRecord edge;
        edge.Kind = 1;
        edge.X = p.x;
        edge.Y = p.y;
        Place(ItemKind::BoardEdge, AddBoardEdge(edge));
    }
}

// Random canvas points over the board, the same in every run.
const std::vector<Point>& Points() {
    static std::vector<Point> points;
    if (points.empty()) {
        std::mt19937 random(12345);
        const int32_t extent = MilsToPixels(kColumns * kPitch + 300);
        std::uniform_int_distribution<int32_t> coordinate(0, extent);
        for (int32_t i = 0; i < kPoints; ++i) points.push_back({coordinate(random), coordinate(random)});
    }
    return points;
}

constexpr ShownLayers kShown{kTrue, kTrue, kTrue, kFalse, kFalse, kFalse, kTrue};

void BM_FindLayoutItemAtPoint(benchmark::State& state) {
    BuildBoard();
    const auto& points = Points();
    size_t i = 0;
    int64_t found = 0;
    for (auto _ : state) {
        int32_t entry = 0;
        found += FindLayoutItemAtPoint(points[i++ % points.size()], kShown,
                                       static_cast<int16_t>(state.range(0)), &entry) != 0;
        benchmark::DoNotOptimize(entry);
    }
    state.counters["entries"] = LayoutHighestUsed();
    state.counters["hit_ratio"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FindLayoutItemAtPoint)
    ->Arg(HitPlaneMode::Normal)
    ->Arg(HitPlaneMode::Hidden)
    ->Unit(benchmark::kMicrosecond);

void BM_FindTraceAtPoint(benchmark::State& state) {
    BuildBoard();
    const auto& points = Points();
    size_t i = 0;
    for (auto _ : state) {
        int32_t entry = 0;
        FindTraceAtPoint(points[i++ % points.size()], kTrue, kTrue, &entry);
        benchmark::DoNotOptimize(entry);
    }
}
BENCHMARK(BM_FindTraceAtPoint)->Unit(benchmark::kMicrosecond);

void BM_FindNearestPad(benchmark::State& state) {
    BuildBoard();
    const auto& points = Points();
    const double zoom = View().Zoom;
    size_t i = 0;
    for (auto _ : state) {
        const Point p = points[i++ % points.size()];
        int32_t entry = 0;
        FindNearestPad({static_cast<int32_t>(p.x / zoom), static_cast<int32_t>(p.y / zoom)}, Layer::TopCopper,
                       &entry);
        benchmark::DoNotOptimize(entry);
    }
}
BENCHMARK(BM_FindNearestPad)->Unit(benchmark::kMicrosecond);

// A rubber band of 60 by 60 pixels (about three components at zoom 0.15); the selection is cleared
// outside the timing.
void BM_SelectLayoutItemsInRect(benchmark::State& state) {
    BuildBoard();
    const auto& points = Points();
    size_t i = 0;
    int64_t selected = 0;
    for (auto _ : state) {
        const Point p = points[i++ % points.size()];
        SelectLayoutItemsInRect({p.x, p.y, p.x + 60, p.y + 60}, kShown, kFalse);
        state.PauseTiming();
        selected += Selection().LiveCount;
        ClearSelection();
        state.ResumeTiming();
    }
    state.counters["selected_per_band"] =
        static_cast<double>(selected) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SelectLayoutItemsInRect)->Unit(benchmark::kMicrosecond);

}  // namespace
