// A small board that holds every item kind, built in code record by record (each item with its row
// and its rectangles for the current zoom, as the file reader leaves a layout): every pad shape with
// surface-mount pads in four orientations, vias with holes, a selected pad, thermal, solid and no plane
// connections in a filled plane with a keep-out, traces of several widths on both sides, texts normal
// and bold in four orientations on the silkscreen and mirrored on the bottom, every arc type in four
// orientations, rectangles, a line, a component label and the 3800 by 2500 mil outline. The item-kind
// render test and the drawing window's render test draw the same board.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
#include "layout_document/layout_table.h"
#include "layout_document/trace_widths.h"
#include "tests/support/board_builder.h"

namespace every_kind_board {

struct EveryKindBoard {
    int32_t plane = 0;
    int32_t keepOut = 0;
    int32_t selectedPad = 0;
};

inline int32_t Pad(int32_t x, int32_t y, int16_t shape, int16_t layer, int32_t s1, int32_t s2, int32_t hole,
                   int16_t orientation = 1, uint8_t planes = 0) {
    PadRecord p;
    p.X = x;
    p.Y = y;
    p.Shape = shape;
    p.Layer = layer;
    p.Size1 = s1;
    p.Size2 = s2;
    p.Hole = hole;
    p.Orientation = orientation;
    p.PlaneConnections = planes;
    return AddTestRow(ItemKind::Pad, AddPad(p));
}

inline int32_t Corner(int32_t x, int32_t y, int16_t layer) {
    return PlaceCorner(x, y, layer);
}

inline int32_t Trace(int32_t a, int32_t b, int16_t layer, int32_t width) {
    return PlaceTrace(a, b, layer, width);
}

inline int32_t Text(int32_t x, int32_t y, const std::string& s, int16_t layer, int16_t orientation,
                    int16_t style) {
    TextRecord t;
    t.Text = s;
    t.X = x;
    t.Y = y;
    t.Layer = layer;
    t.Orientation = orientation;
    t.Height = 60;
    t.Style = style;
    return AddTestRow(ItemKind::Text, AddText(t));
}

inline int32_t Arc(int32_t x, int32_t y, int16_t type, int16_t orientation) {
    ArcRecord a;
    a.Type = type;
    a.X = x;
    a.Y = y;
    a.Radius = 70;
    a.Width = 10;
    a.Layer = Layer::Silkscreen;
    a.Orientation = orientation;
    return AddTestRow(ItemKind::Arc, AddArc(a));
}

inline int32_t Plane(const std::vector<Point>& points, int16_t kind) {
    return PlacePlane(points, Layer::TopCopper, kind);
}

// Builds the board; the entries the tests look at again are returned.
inline EveryKindBoard BuildEveryKindBoard() {
    EveryKindBoard board;
    PlaceOutline({{0, 0}, {3800, 0}, {3800, 2500}, {0, 2500}});
    // A filled plane on top copper with a keep-out, pads joined thermally, solidly and not at all,
    // and a trace crossing it.
    board.plane = Plane({{100, 1500}, {1900, 1500}, {1900, 2400}, {100, 2400}}, PlaneKind::Filled);
    board.keepOut = Plane({{1500, 1900}, {1800, 1900}, {1800, 2300}, {1500, 2300}}, PlaneKind::KeepOut);
    Pad(300, 1700, PadShape::Round, Layer::AllCopper, 80, 80, 350, 1, PlaneConnection::TopThermal);
    Pad(600, 1700, PadShape::Square, Layer::AllCopper, 80, 80, 350, 1, PlaneConnection::TopSolid);
    Pad(900, 1700, PadShape::Round, Layer::AllCopper, 80, 80, 350, 1, PlaneConnection::None);
    Pad(1200, 1700, PadShape::SmtRect, Layer::TopCopper, 100, 50, 0, 1, PlaneConnection::TopThermal);
    Trace(Corner(300, 2100, Layer::TopCopper), Corner(1300, 2100, Layer::TopCopper), Layer::TopCopper, 25);

    // Every pad shape, surface-mount rectangles in four orientations, one on the bottom.
    Pad(200, 300, PadShape::Round, Layer::AllCopper, 80, 80, 350);
    Pad(400, 300, PadShape::Square, Layer::AllCopper, 80, 80, 350);
    Pad(600, 300, PadShape::Via, Layer::AllCopper, 56, 56, 350);
    for (int16_t o = 1; o <= 4; ++o)
        Pad(650 + 150 * o, 300, PadShape::SmtRect, Layer::TopCopper, 100, 40, 0, o);
    Pad(1500, 300, PadShape::SmtRound, Layer::TopCopper, 50, 50, 0);
    Pad(1700, 300, PadShape::SmtRect, Layer::BottomCopper, 100, 40, 0);
    board.selectedPad = Pad(1900, 300, PadShape::Round, Layer::AllCopper, 80, 80, 400);
    MutableLayoutEntry(board.selectedPad).Selected = kTrue;

    // Traces of several widths on both sides, ending on pads and corners.
    int32_t a = Pad(200, 700, PadShape::Round, Layer::AllCopper, 70, 70, 300);
    Trace(a, Corner(800, 700, Layer::TopCopper), Layer::TopCopper, 10);
    Trace(Corner(200, 850, Layer::BottomCopper), Corner(800, 850, Layer::BottomCopper), Layer::BottomCopper,
          25);
    int32_t b = Corner(200, 1000, Layer::TopCopper);
    int32_t c = Corner(600, 1000, Layer::TopCopper);
    Trace(b, c, Layer::TopCopper, 50);
    Trace(c, Corner(800, 1200, Layer::TopCopper), Layer::TopCopper, 100);

    // Texts, normal and bold, in four orientations on the silkscreen; mirrored on the bottom.
    for (int16_t o = 1; o <= 4; ++o) {
        Text(2100 + 300 * (o - 1), 250, "Ab1", Layer::Silkscreen, o, 1);
        Text(2100 + 300 * (o - 1), 600, "Ab1", Layer::Silkscreen, o, 2);
        Text(2100 + 300 * (o - 1), 950, "Ab1", Layer::BottomCopper, o, 1);
    }

    // Every arc type in four orientations.
    for (int16_t type = ArcType::Circle; type <= ArcType::Corner; ++type)
        for (int16_t o = 1; o <= 4; ++o) Arc(2100 + 200 * (type - 1), 1300 + 200 * (o - 1), type, o);

    // A rectangle and a line on the silkscreen, a copper rectangle, and a component label.
    int32_t r =
        AddTestRow(ItemKind::Rectangle, AddRect(RectRecord{1, Layer::Silkscreen, 1000, 650, 1300, 800}));
    int32_t l = AddTestRow(ItemKind::Line, AddLine(LineRecord{1000, 900, 1700, 1250, 12, Layer::Silkscreen}));
    AddTestRow(ItemKind::Rectangle, AddRect(RectRecord{1, Layer::TopCopper, 1400, 650, 1700, 800}));
    GroupRecord g;
    g.Kind = GroupKind::Component;
    g.FirstMember = r;
    g.Label = "U1";
    g.LabelHeight = 60;
    g.LabelX = 1000;
    g.LabelY = 560;
    g.LabelShown = kTrue;
    MutableLayoutEntry(r).NextMember = l;
    int32_t group = AddTestRow(ItemKind::Group, AddGroup(g));
    MutableLayoutEntry(r).Parent = group;
    MutableLayoutEntry(l).Parent = group;
    return board;
}

}  // namespace every_kind_board
