// A full repaint of the generated layouts of 10,000, 100,000 and 1,000,000 entries (large_board.h) at
// fit zoom (RedrawView: the renderer's passes, the grid and the copy to the window), beside a bare
// QPainter loop over the same primitives (pad disks and holes, corner squares, trace lines, strokes
// standing for the texts and labels, rectangles, lines, arcs, the copper planes' polygons and the
// outline) into a QImage of the same size. The bare loop is only a baseline where it draws the
// renderer's picture: it compares its image with the window's pixels first and reports the share of
// pixels that match, and gives no timing (so no ratio can be taken) unless every pixel matches.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <string>
#include <vector>

#include "bench/large_board.h"
#include "drawing_window/layer_colors.h"
#include "drawing_window/repaint.h"
#include "drawing_window/view.h"
#include "drawing_window/view_window.h"
#include "layout_document/document_tables.h"
#include "layout_document/editor_settings.h"
#include "layout_document/geometry.h"
#include "layout_document/item_arc.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_corner.h"
#include "layout_document/item_group.h"
#include "layout_document/item_line.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_plane.h"
#include "layout_document/item_rect.h"
#include "layout_document/item_text.h"
#include "layout_document/item_trace.h"
#include "layout_document/layout_roles.h"
#include "layout_document/layout_table.h"
#include "layout_document/trace_widths.h"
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
        for (int32_t x = 0; x < View().ViewWidth; ++x) hash = (hash ^ gdi::GetPixel(ViewWindowDC(), x, y)) * 16777619u;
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

QColor ToQColor(gdi::Colour c) {
    return QColor(gdi::RedOf(c), gdi::GreenOf(c), gdi::BlueOf(c));
}

// The primitives of the same repaint, drawn straight with QPainter at the same window pixels. Texts are
// drawn as the number of strokes their glyphs have on average (five per character).
void DrawSamePrimitives(QPainter& p) {
    const ViewTransform& v = View();
    const EditorSettings& s = Settings();
    const double zoom = v.Zoom;
    auto px = [&](int32_t mils) { return RoundHalfEven(mils * zoom); };
    p.fillRect(0, 0, kWindowWidth, kWindowHeight, ToQColor(s.RgbBackground));
    const QColor top = ToQColor(s.RgbTopLayer);
    const QColor bottom = ToQColor(s.RgbBottomLayer);
    const QColor silk = ToQColor(s.RgbSilkScrnLayer);
    const QColor background = ToQColor(s.RgbBackground);
    auto strokes = [&](int32_t x, int32_t y, size_t characters, int32_t height) {
        p.setPen(QPen(silk, 1));
        const int32_t h = std::max(1, px(height));
        for (size_t c = 0; c < characters * 5; ++c) {
            const int32_t cx = px(x) - v.ScrollX + static_cast<int32_t>(c / 5) * h;
            p.drawLine(cx, px(y) - v.ScrollY, cx + h / 2, px(y) - v.ScrollY + h);
        }
    };
    const int32_t last = LayoutHighestUsed();
    for (int32_t i = 1; i <= last; ++i) {
        const LayoutEntry& e = LayoutEntryAt(i);
        switch (e.Kind) {
            case ItemKind::Pad: {
                const PadRecord& pad = PadRecordAt(e.RecordIndex);
                const int32_t r = std::max(1, px(pad.Size1) / 2);
                const int32_t x = pad.CanvasX - v.ScrollX;
                const int32_t y = pad.CanvasY - v.ScrollY;
                p.setPen(Qt::NoPen);
                p.setBrush(top);
                p.drawEllipse(x - r, y - r, 2 * r + 1, 2 * r + 1);
                const int32_t hole = RoundHalfEven(zoom * (pad.Hole / 10.0 - 4) / 2);
                if (hole >= 2) {
                    p.setBrush(background);
                    p.drawEllipse(x - hole, y - hole, 2 * hole + 1, 2 * hole + 1);
                }
                break;
            }
            case ItemKind::Corner: {
                const CornerRecord& c = CornerRecordAt(e.RecordIndex);
                p.fillRect(c.CanvasX - v.ScrollX - 1, c.CanvasY - v.ScrollY - 1, 3, 3,
                           c.Layer == Layer::TopCopper ? top : bottom);
                break;
            }
            case ItemKind::Trace: {
                const TraceRecord& t = TraceRecordAt(e.RecordIndex);
                p.setPen(QPen(t.Layer == Layer::TopCopper ? top : bottom,
                              std::max(1, px(TraceWidthAt(t.WidthRow).Width)), Qt::SolidLine, Qt::RoundCap,
                              Qt::RoundJoin));
                p.drawLine(t.End1CanvasX - v.ScrollX, t.End1CanvasY - v.ScrollY, t.End2CanvasX - v.ScrollX,
                           t.End2CanvasY - v.ScrollY);
                break;
            }
            case ItemKind::Text: {
                const TextRecord& t = TextRecordAt(e.RecordIndex);
                strokes(t.X, t.Y, t.Text.size(), t.Height);
                break;
            }
            case ItemKind::Group: {
                const GroupRecord& g = GroupRecordAt(e.RecordIndex);
                strokes(g.LabelX, g.LabelY, g.Label.size(), g.LabelHeight);
                break;
            }
            case ItemKind::Rectangle: {
                const RectRecord& r = RectRecordAt(e.RecordIndex);
                p.fillRect(QRect(QPoint(r.CanvasLeft - v.ScrollX, r.CanvasTop - v.ScrollY),
                                 QPoint(r.CanvasRight - v.ScrollX, r.CanvasBottom - v.ScrollY)),
                           silk);
                break;
            }
            case ItemKind::Line: {
                const LineRecord& l = LineRecordAt(e.RecordIndex);
                p.setPen(QPen(silk, std::max(1, px(l.Width)), Qt::SolidLine, Qt::RoundCap));
                p.drawLine(l.CanvasX1 - v.ScrollX, l.CanvasY1 - v.ScrollY, l.CanvasX2 - v.ScrollX,
                           l.CanvasY2 - v.ScrollY);
                break;
            }
            case ItemKind::Arc: {
                const ArcRecord& a = ArcRecordAt(e.RecordIndex);
                const int32_t r = px(a.Radius);
                p.setPen(QPen(silk, std::max(1, px(a.Width))));
                p.setBrush(Qt::NoBrush);
                p.drawArc(a.CanvasX - v.ScrollX - r, a.CanvasY - v.ScrollY - r, 2 * r, 2 * r, 0, 180 * 16);
                break;
            }
            case ItemKind::Plane: {
                const PlaneRecord& plane = PlaneRecordAt(e.RecordIndex);
                if (plane.Kind == PlaneKind::InnerKeepOut) break;  // inner layers are not shown
                QPolygon polygon;
                for (const PlaneVertex& vertex : plane.PlaneVertices) {
                    polygon << QPoint(px(vertex.X) - v.ScrollX, px(vertex.Y) - v.ScrollY);
                }
                p.setPen(Qt::NoPen);
                p.setBrush(plane.Kind == PlaneKind::Filled ? (plane.Layer == Layer::TopCopper ? top : bottom)
                                                           : background);
                p.drawPolygon(polygon, Qt::WindingFill);
                break;
            }
            case ItemKind::BoardEdge: {
                const BoardEdgeRecord& b = BoardEdgeRecordAt(e.RecordIndex);
                const BoardEdgeRecord& next = BoardEdgeRecordAt(LayoutEntryAt(b.Next).RecordIndex);
                p.setPen(QPen(ToQColor(s.RgbEdge), std::max(1, RoundHalfEven(3 * zoom))));
                p.drawLine(b.CanvasX - v.ScrollX, b.CanvasY - v.ScrollY, next.CanvasX - v.ScrollX,
                           next.CanvasY - v.ScrollY);
                break;
            }
            default:
                break;
        }
    }
}

// The share of the window's pixels (as the renderer left them) that the image has too.
double ShareOfMatchingPixels(const QImage& image) {
    RedrawView();
    int64_t same = 0;
    int64_t all = 0;
    for (int32_t y = 0; y < View().ViewHeight && y < image.height(); ++y) {
        for (int32_t x = 0; x < View().ViewWidth && x < image.width(); ++x) {
            const QRgb drawn = image.pixel(x, y);
            same += gdi::GetPixel(ViewWindowDC(), x, y) == gdi::Rgb(qRed(drawn), qGreen(drawn), qBlue(drawn));
            ++all;
        }
    }
    return all == 0 ? 0.0 : static_cast<double>(same) / static_cast<double>(all);
}

void BM_BareQPainterSamePrimitives(benchmark::State& state) {
    BuildBoard(state.range(0));
    QImage image(kWindowWidth, kWindowHeight, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        DrawSamePrimitives(painter);
    }
    const double matching = ShareOfMatchingPixels(image);
    state.counters["pixels_matching"] = matching;
    if (matching < 1.0) {
        state.SkipWithError(("not the renderer's picture: " + std::to_string(100.0 * (1.0 - matching)) +
                             "% of the pixels differ, so no ratio")
                                .c_str());
        for (auto _ : state) {
        }
        return;
    }
    for (auto _ : state) {
        QPainter painter(&image);
        DrawSamePrimitives(painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["entries"] = LayoutHighestUsed();
}
BENCHMARK(BM_BareQPainterSamePrimitives)->Apply(BoardSizes);

}  // namespace

BENCHMARK_MAIN();
