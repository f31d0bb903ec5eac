#include "view_fixture.h"

#include "drawing_window/layer_colors.h"
#include "drawing_window/repaint.h"
#include "drawing_window/view.h"
#include "drawing_window/view_window.h"
#include "layout_document/board_settings.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/edit_operations.h"
#include "layout_document/editor_settings.h"
#include "layout_document/geometry.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_roles.h"
#include "layout_document/layout_table.h"
#include "layout_document/linked_netlist.h"
#include "layout_document/net_highlight.h"
#include "layout_document/selection_list.h"
#include "layout_document/view_transform.h"

int32_t AddTestRow(int16_t kind, int32_t record) {
    LayoutEntry e;
    e.Kind = kind;
    e.RecordIndex = record;
    const int32_t entry = AddLayoutEntry(e);
    LayoutEntry& row = MutableLayoutEntry(entry);
    GetItemScreenRects(entry, &row.ItemRect, &row.RepaintRect);
    return entry;
}

void ResetTestView() {
    ResetViewTransform();
    ResetEditorSettings();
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
    s.ShowGrid = kFalse;
    s.SnapToGrid = kFalse;
    Board() = BoardSettings{};
    InitLayoutTable();
    InitGroups();
    InitBoardEdges();
    InitPads();
    InitCorners();
    InitTraces();
    InitTexts();
    InitRects();
    InitLines();
    InitArcs();
    InitPlanes();
    ClearSelection();
    InitNetList();
    InitNetHighlight();
    InstallLayoutProgramRoles();
    InstallDrawingWindowRoles();
    SetViewWindowsChangedHandler(nullptr);
    SetCursorPositionSource(nullptr);
    SetViewUpdateHandler(nullptr);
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

int32_t PlacePad(int32_t x, int32_t y, int16_t layer, int32_t size, int32_t hole, int16_t shape) {
    PadRecord pad;
    pad.X = x;
    pad.Y = y;
    pad.Size1 = pad.Size2 = size;
    pad.Layer = layer;
    pad.Shape = shape != 0 ? shape : (layer == Layer::AllCopper ? PadShape::Round : PadShape::SmtRect);
    pad.Hole = hole;
    return AddTestRow(ItemKind::Pad, AddPad(pad));
}

int32_t PlaceCorner(int32_t x, int32_t y, int16_t layer) {
    CornerRecord corner;
    corner.X = x;
    corner.Y = y;
    corner.Layer = layer;
    return AddTestRow(ItemKind::Corner, AddCorner(corner));
}

int32_t PlaceTrace(int32_t end1, int32_t end2, int16_t layer, int32_t width) {
    TraceRecord trace;
    trace.WidthRow = GetTraceWidthRow(width);
    trace.Layer = layer;
    trace.PlaneClearance = -1;
    trace.End1 = end1;
    trace.End2 = end2;
    return AddTestRow(ItemKind::Trace, AddTrace(trace));
}

int32_t PlaceRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t layer) {
    RectRecord rect;
    rect.Kind = 1;
    rect.Layer = layer;
    rect.X1 = x1;
    rect.Y1 = y1;
    rect.X2 = x2;
    rect.Y2 = y2;
    return AddTestRow(ItemKind::Rectangle, AddRect(rect));
}

int32_t PlacePlane(const std::vector<Point>& vertices, int16_t layer, int16_t kind) {
    PlaneRecord plane;
    plane.Kind = kind;
    plane.Layer = layer;
    for (const Point& p : vertices) plane.PlaneVertices.push_back({p.x, p.y, 0});
    plane.VertexCount = static_cast<int16_t>(vertices.size());
    return AddTestRow(ItemKind::Plane, AddPlane(plane));
}

std::vector<int32_t> PlaceOutline(const std::vector<Point>& points) {
    std::vector<int32_t> entries;
    for (size_t i = 0; i < points.size(); ++i) {
        BoardEdgeRecord marker;
        marker.Kind = 1;
        marker.X = points[i].x;
        marker.Y = points[i].y;
        marker.OriginFlag = i == 0 ? kTrue : kFalse;
        entries.push_back(AddTestRow(ItemKind::BoardEdge, AddBoardEdge(marker)));
    }
    const size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) {
        BoardEdgeRecord& r = BoardEdgeRecordAt(LayoutEntryAt(entries[i]).RecordIndex);
        r.Next = entries[(i + 1) % n];
        r.Previous = entries[(i + n - 1) % n];
    }
    RescaleTestLayout();
    return entries;
}

int32_t PlaceComponent(const std::vector<int32_t>& members, const std::string& partId) {
    GroupRecord group;
    group.Kind = GroupKind::Component;
    group.FirstMember = members.empty() ? 0 : members.front();
    group.Label = partId;
    group.LabelHeight = 50;
    group.LabelShown = kFalse;
    const int32_t entry = AddTestRow(ItemKind::Group, AddGroup(group));
    for (size_t i = 0; i < members.size(); ++i) {
        LayoutEntry& m = MutableLayoutEntry(members[i]);
        m.Parent = entry;
        m.NextMember = i + 1 < members.size() ? members[i + 1] : 0;
    }
    return entry;
}

void RescaleTestLayout() {
    ScaleItemsInLayout();
}

gdi::Colour WindowPixel(int32_t x, int32_t y) {
    return gdi::GetPixel(ViewWindowDC(), x, y);
}

void FillWindow(gdi::Colour colour) {
    gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
    gdi::FillRect(ViewWindowDC(), {0, 0, View().ViewWidth, View().ViewHeight}, brush);
    gdi::DeleteObject(brush);
}

std::vector<gdi::Colour> WindowPixels() {
    std::vector<gdi::Colour> pixels;
    for (int32_t y = 0; y < View().ViewHeight; ++y) {
        for (int32_t x = 0; x < View().ViewWidth; ++x) pixels.push_back(WindowPixel(x, y));
    }
    return pixels;
}
