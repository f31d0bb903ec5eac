// Saving and reading a generated layout of 100,000 entries: pads in two-pad components, corners,
// traces, texts, lines, arcs, rectangles and filled planes. Reports the time per entry and the
// peak resident memory of the process (getrusage).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "layout_document/item_dispatch.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_roles.h"
#include "layout_document/layout_table.h"
#include "layout_document/layout_file_records.h"
#include "layout_document/trace_widths.h"
#include "layout_document/undo.h"
#include "platform/message_box.h"

namespace {

constexpr int32_t kEntries = 100000;
constexpr int32_t kPatternSize = 10;

void InitDocument() {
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
    InitUndoList();
    InstallLayoutProgramRoles();
}

int32_t AddRow(int16_t kind, int32_t record) {
    LayoutEntry entry;
    entry.Kind = kind;
    entry.RecordIndex = record;
    return AddLayoutEntry(entry);
}

// Ten entries per step: two pads grouped as a component, a corner with a trace to each pad, a text, a
// line, an arc and a rectangle (every tenth step a filled plane instead).
void BuildLargeLayout() {
    ClearLayout();
    const int16_t row = GetTraceWidthRow(12);
    for (int32_t step = 0; step < kEntries / kPatternSize; ++step) {
        const int32_t x = (step % 100) * 400;
        const int32_t y = (step / 100) * 400;
        PadRecord pad;
        pad.Shape = PadShape::Round;
        pad.Layer = Layer::AllCopper;
        pad.Size1 = pad.Size2 = 60;
        pad.Hole = 350;
        pad.X = x;
        pad.Y = y;
        pad.Pin = 1;
        const int32_t pad1 = AddRow(ItemKind::Pad, AddPad(pad));
        pad.X += 100;
        pad.Pin = 2;
        const int32_t pad2 = AddRow(ItemKind::Pad, AddPad(pad));
        CornerRecord corner;
        corner.X = x + 50;
        corner.Y = y + 200;
        corner.Layer = Layer::TopCopper;
        const int32_t node = AddRow(ItemKind::Corner, AddCorner(corner));
        TraceRecord trace;
        trace.WidthRow = row;
        trace.Layer = Layer::TopCopper;
        trace.PlaneClearance = -1;
        trace.End1 = pad1;
        trace.End2 = node;
        AddRow(ItemKind::Trace, AddTrace(trace));
        trace.End1 = pad2;
        AddRow(ItemKind::Trace, AddTrace(trace));
        TextRecord text;
        text.Text = "R" + std::to_string(step);
        text.Layer = Layer::Silkscreen;
        text.Height = 50;
        text.X = x;
        text.Y = y + 300;
        AddRow(ItemKind::Text, AddText(text));
        LineRecord line;
        line.X1 = x;
        line.Y1 = y - 50;
        line.X2 = x + 150;
        line.Y2 = y - 50;
        line.Width = 8;
        line.Layer = Layer::Silkscreen;
        AddRow(ItemKind::Line, AddLine(line));
        ArcRecord arc;
        arc.Type = ArcType::Circle;
        arc.X = x + 300;
        arc.Y = y;
        arc.Radius = 40;
        arc.Width = 6;
        arc.Layer = Layer::Silkscreen;
        AddRow(ItemKind::Arc, AddArc(arc));
        if (step % 10 == 0) {
            PlaneRecord plane;
            plane.Kind = PlaneKind::Filled;
            plane.Layer = Layer::BottomCopper;
            plane.VertexCount = 4;
            plane.PlaneVertices = {{x, y, 0}, {x + 300, y, 0}, {x + 300, y + 300, 0}, {x, y + 300, 0}};
            AddRow(ItemKind::Plane, AddPlane(plane));
        } else {
            RectRecord rect;
            rect.Kind = 1;
            rect.Layer = Layer::TopMask;
            rect.X1 = x + 200;
            rect.Y1 = y + 200;
            rect.X2 = x + 260;
            rect.Y2 = y + 260;
            AddRow(ItemKind::Rectangle, AddRect(rect));
        }
        GroupRecord group;
        group.Kind = GroupKind::Component;
        group.FirstMember = pad1;
        group.Label = "U" + std::to_string(step);
        group.LabelHeight = 50;
        group.LabelShown = kTrue;
        const int32_t component = AddRow(ItemKind::Group, AddGroup(group));
        MutableLayoutEntry(pad1).Parent = component;
        MutableLayoutEntry(pad1).NextMember = pad2;
        MutableLayoutEntry(pad2).Parent = component;
    }
}

std::string BenchPath() {
    return "/tmp/bench_layout_file_" + std::to_string(::getpid()) + ".pct";
}

void ReportMemory(benchmark::State& state) {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["time_per_entry"] = benchmark::Counter(
        kEntries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SaveLayoutFile(benchmark::State& state) {
    BuildLargeLayout();
    const std::string path = BenchPath();
    for (auto _ : state) {
        if (SaveLayoutFile(path) != 0) state.SkipWithError("save failed");
    }
    state.counters["file_KiB"] = 0;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        state.counters["file_KiB"] = static_cast<double>(std::ftell(f)) / 1024.0;
        std::fclose(f);
    }
    ReportMemory(state);
}

void BM_ReadLayoutFile(benchmark::State& state) {
    BuildLargeLayout();
    const std::string path = BenchPath();
    if (SaveLayoutFile(path) != 0) state.SkipWithError("save failed");
    for (auto _ : state) {
        if (ReadLayoutFile(path) != 0) state.SkipWithError("read failed");
    }
    if (LayoutHighestUsed() != kEntries) state.SkipWithError("wrong entry count");
    ReportMemory(state);
    std::remove(path.c_str());
}

}  // namespace

BENCHMARK(BM_SaveLayoutFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLayoutFile)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    platform::SetMessageBoxSink([](const platform::MessageBoxCall&) { return platform::Answer::Ok; });
    InitDocument();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
