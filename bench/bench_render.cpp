// A full repaint of a generated 100,000-entry layout at fit zoom (RedrawView: the renderer's passes, the
// grid and the copy to the window), side by side with a bare QPainter loop that draws the same
// primitives (pad disks and holes, corner squares, trace lines, the strokes of the texts and labels,
// rectangles, lines, arcs, plane polygons and the outline) into a QImage of the same size. The ratio is
// the price of the device-context layer and of the passes' table walks.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <string>
#include <vector>

#include "drawing_window/layer_colors.h"
#include "drawing_window/repaint.h"
#include "drawing_window/view.h"
#include "layout_document/editor_settings.h"
#include "layout_document/geometry.h"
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
#include "layout_document/layout_roles.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "layout_document/trace_widths.h"
#include "layout_document/view_transform.h"

namespace {

constexpr int32_t kComponents = 3999;  // 25 entries each
constexpr int32_t kColumns = 64;
constexpr int32_t kPitch = 280;  // mils between components
constexpr int32_t kPlanes = 21;
constexpr int32_t kWindowWidth = 1200;
constexpr int32_t kWindowHeight = 800;

int32_t Place(int16_t kind, int32_t record) {
    LayoutEntry row;
    row.Kind = kind;
    row.RecordIndex = record;
    return AddLayoutEntry(row);
}

int32_t PlacePad(int32_t x, int32_t y, int16_t pin) {
    PadRecord p;
    p.X = x;
    p.Y = y;
    p.Size1 = p.Size2 = 60;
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

void PlaceTrace(int32_t end1, int32_t end2, int16_t layer, int16_t row) {
    TraceRecord t;
    t.WidthRow = row;
    t.Layer = layer;
    t.PlaneClearance = -1;
    t.End1 = end1;
    t.End2 = end2;
    Place(ItemKind::Trace, AddTrace(t));
}

// Two rows of four pads joined through four corners, a silkscreen text, rectangle, line and arc, and
// the component's label.
void PlaceComponent(int32_t x, int32_t y, int32_t number, int16_t traceRow) {
    std::vector<int32_t> members;
    for (int16_t i = 0; i < 8; ++i) members.push_back(PlacePad(x + (i % 4) * 50, y + (i / 4) * 150, i + 1));
    for (size_t i = 0; i < 4; ++i) {
        const int16_t layer = i % 2 == 0 ? Layer::TopCopper : Layer::BottomCopper;
        const int32_t corner = PlaceCorner(x + static_cast<int32_t>(i) * 50 + 25, y + 75, layer);
        PlaceTrace(members[i], corner, layer, traceRow);
        PlaceTrace(corner, members[i + 4], layer, traceRow);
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

void BuildBoard() {
    static bool built = false;
    if (built) return;
    built = true;
    ResetViewTransform();
    ResetEditorSettings();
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
    ClearSelection();
    InstallLayoutProgramRoles();
    InstallDrawingWindowRoles();
    InitView(Settings().RgbBackground);
    ArrangeViewWindows(0, 0, kWindowWidth + 21, kWindowHeight + 21);
    ApplyLayerColors();

    const int16_t traceRow = GetTraceWidthRow(10);
    for (int32_t n = 0; n < kComponents; ++n) {
        PlaceComponent(200 + (n % kColumns) * kPitch, 200 + (n / kColumns) * kPitch, n + 1, traceRow);
    }
    const int32_t size = kColumns * kPitch + 200;
    // Filled planes in strips on both copper sides, every third one a keep-out.
    for (int32_t i = 0; i < kPlanes; ++i) {
        const int32_t y = 200 + i * (size / kPlanes);
        PlaneRecord plane;
        plane.Kind = i % 3 == 2 ? PlaneKind::KeepOut : PlaneKind::Filled;
        plane.Layer = i % 2 == 0 ? Layer::TopCopper : Layer::BottomCopper;
        plane.VertexCount = 4;
        plane.PlaneVertices = {{100, y, 0}, {size, y, 0}, {size, y + 400, 0}, {100, y + 400, 0}};
        Place(ItemKind::Plane, AddPlane(plane));
    }
    const int32_t outline[4][2] = {{0, 0}, {size + 100, 0}, {size + 100, size}, {0, size}};
    std::vector<int32_t> markers;
    for (int i = 0; i < 4; ++i) {
        BoardEdgeRecord marker;
        marker.Kind = 1;
        marker.X = outline[i][0];
        marker.Y = outline[i][1];
        marker.OriginFlag = i == 0 ? kTrue : kFalse;
        markers.push_back(Place(ItemKind::BoardEdge, AddBoardEdge(marker)));
    }
    for (size_t i = 0; i < 4; ++i) {
        BoardEdgeRecord& r = BoardEdgeRecordAt(LayoutEntryAt(markers[i]).RecordIndex);
        r.Next = markers[(i + 1) % 4];
        r.Previous = markers[(i + 3) % 4];
    }
    // Fitting rescales every entry for the fitted zoom.
    View().PaintingSuppressed = kTrue;
    ZoomToFitLayout(kFalse);
    View().PaintingSuppressed = kFalse;
}

void BM_RedrawViewAtFitZoom(benchmark::State& state) {
    BuildBoard();
    for (auto _ : state) RedrawView();
    state.counters["entries"] = LayoutHighestUsed();
    state.counters["zoom"] = View().Zoom;
}
BENCHMARK(BM_RedrawViewAtFitZoom)->Unit(benchmark::kMillisecond);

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

void BM_BareQPainterSamePrimitives(benchmark::State& state) {
    BuildBoard();
    QImage image(kWindowWidth, kWindowHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        DrawSamePrimitives(painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["entries"] = LayoutHighestUsed();
}
BENCHMARK(BM_BareQPainterSamePrimitives)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
