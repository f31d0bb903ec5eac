/*
 * Writes the layout as a DXF drawing in which each value goes out as a group-code line and a value
 * line, each ended by CR LF. WriteLayoutToDxfFile writes the header and tables sized to the
 * layout's extents, then walks the layout table once so that each entry writes its own outline,
 * and then closes the file's sections. Pads, board edges and silkscreen shapes become lines and
 * circles, and arcs and stroke-font text become short lines. Lengths are written in inches or
 * millimetres, and y is measured from DxfFile::yRef. Every writer returns 0 or the first failing
 * code, and nothing is written after a failure.
 */
#include "netlist_export/dxf_export.h"

#include <charconv>
#include <cmath>

#include "components/pad_library.h"
#include "layout_document/program_roles.h"
#include "layout_document/file_errors.h"
#include "layout_document/geometry.h"
#include "layout_document/item_arc.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/item_group.h"
#include "layout_document/item_line.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_rect.h"
#include "layout_document/item_text.h"
#include "layout_document/layout_table.h"
#include "layout_document/safe_file_write.h"
#include "layout_document/stroke_font.h"

namespace {

// Each arc's sweep is counted against this value, which is about two pi; cos and sin take the
// angles as radians.
constexpr double kFullTurn = 6.28318;  // the turn the arc segments are counted against
// An arc gets one segment for each 1/32 turn of sweep, plus one.
constexpr int32_t kSegmentsPerTurn = 32;

// Fixed-point text with at most `decimals` decimals and at least one, "." as the separator.
std::string FormatFixed(double value, int decimals) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    while (text.size() > 1 && text.back() == '0' && text[text.size() - 2] != '.') text.pop_back();
    if (text == "-0.0") text = "0.0";
    return text;
}

// Writes the code line and then the value line, each ended by CR LF. A missing handle or a short
// write gives FileError::WriteFailed.
int16_t WriteLines(DxfFile& f, const std::string& code, const std::string& value) {
    const std::string lines = code + "\r\n" + value + "\r\n";
    if (f.handle == nullptr || std::fwrite(lines.data(), 1, lines.size(), f.handle) != lines.size())
        return FileError::WriteFailed;
    return 0;
}

// Runs the writers in order and stops at the first failure.
template <class... Steps>
int16_t InOrder(Steps... steps) {
    // Once code is nonzero the conditional keeps it, so the steps after a failed write are never
    // called.
    int16_t code = 0;
    ((code = code != 0 ? code : steps()), ...);
    return code;
}

// Every entity begins with its type in group 0, layer "0" in group 8 and colour 7 in group 62.
int16_t WriteEntityStart(DxfFile& f, const char* kind) {
    return InOrder([&] { return WriteDxfString(f, 0, kind); }, [&] { return WriteDxfString(f, 8, "0"); },
                   [&] { return WriteDxfInteger(f, 62, 7); });
}

Point EdgePoint(int32_t entry) {
    const BoardEdgeRecord& edge = BoardEdgeRecordAt(LayoutEntryAt(entry).RecordIndex);
    return {edge.X, edge.Y};
}

// Each board-edge corner writes the side from itself to its Next corner. A corner whose Next entry
// is not a board edge writes nothing.
int16_t WriteBoardEdgeDxf(DxfFile& f, int32_t entry) {
    const BoardEdgeRecord& edge = BoardEdgeRecordAt(LayoutEntryAt(entry).RecordIndex);
    if (LayoutEntryAt(edge.Next).Kind != ItemKind::BoardEdge) return 0;
    return WriteDxfLine(f, {edge.X, edge.Y}, EdgePoint(edge.Next));
}

// A round or square pad is drawn when a chosen side holds it, and AllCopper counts for both sides.
// The surface-mount shapes need a pad on one copper side with that side chosen, so an AllCopper
// SmtRect is skipped. Orientations 2 and 4 swap the two sizes: Size1 60 and Size2 30 at
// orientation 2 give a 30 by 60 outline. A circle's radius is half of Size1 rounded half to even,
// so a Size1 of 55 gives 27.5 and then 28.
int16_t WritePadDxf(DxfFile& f, const PadRecord& pad, int16_t topPads, int16_t bottomPads, int16_t holes) {
    const bool top = (pad.Layer == Layer::TopCopper || pad.Layer == Layer::AllCopper) && topPads != 0;
    const bool bottom = (pad.Layer == Layer::BottomCopper || pad.Layer == Layer::AllCopper) && bottomPads != 0;
    const bool smt = (pad.Layer == Layer::TopCopper && topPads != 0) || (pad.Layer == Layer::BottomCopper && bottomPads != 0);
    const Point centre{pad.X, pad.Y};
    int16_t code = 0;
    switch (pad.Shape) {
        case PadShape::Round:
            if (top || bottom) code = WriteDxfCircle(f, centre, RoundHalfEven(pad.Size1 / 2.0));
            break;
        case PadShape::Square:
            if (top || bottom) code = WriteDxfRectangleOutline(f, centre, pad.Size1, pad.Size1);
            break;
        case PadShape::SmtRect:
            if (smt) {
                const bool across = pad.Orientation == 2 || pad.Orientation == 4;
                code = WriteDxfRectangleOutline(f, centre, across ? pad.Size2 : pad.Size1, across ? pad.Size1 : pad.Size2);
            }
            break;
        case PadShape::SmtRound:
            if (smt) code = WriteDxfCircle(f, centre, RoundHalfEven(pad.Size1 / 2.0));
            break;
        default:
            break;
    }
    // The hole of a drilled pad is written whether or not its copper was. The board maker reads it as
    // the finished hole (plating taken off the drill, in tenths of a mil): a drill that is not a
    // standard drill has none and gives a circle of radius 0.
    if (code == 0 && holes != 0 && (pad.Shape == PadShape::Round || pad.Shape == PadShape::Square))
        code = WriteDxfCircle(f, centre, RoundHalfEven(GetFinishedHoleSize(pad.Hole) / 10.0 / 2.0));
    return code;
}

// Writes the four sides in turn, going from (X1, Y1) round the corners and back to it; the first
// side that fails ends the outline.
int16_t WriteRectDxf(DxfFile& f, const RectRecord& r) {
    return InOrder([&] { return WriteDxfLine(f, {r.X1, r.Y1}, {r.X2, r.Y1}); },
                   [&] { return WriteDxfLine(f, {r.X2, r.Y1}, {r.X2, r.Y2}); },
                   [&] { return WriteDxfLine(f, {r.X2, r.Y2}, {r.X1, r.Y2}); },
                   [&] { return WriteDxfLine(f, {r.X1, r.Y2}, {r.X1, r.Y1}); });
}

// A full circle keeps its radius. Types outside Arc300 through Corner are skipped, because
// GetDxfArcEnds picks its table row by type minus Arc300.
int16_t WriteArcDxf(DxfFile& f, const ArcRecord& arc) {
    const Point centre{arc.X, arc.Y};
    if (arc.Type == ArcType::Circle) return WriteDxfCircle(f, centre, arc.Radius);
    if (arc.Type < ArcType::Arc300 || arc.Type > ArcType::Corner) return 0;
    Point start;
    Point end;
    GetDxfArcEnds(arc.Type, arc.Orientation, centre, arc.Radius, &start, &end);
    return WriteDxfArc(f, centre, start, end);
}

int16_t WriteEntryDxf(DxfFile& f, int32_t entry, int16_t topPads, int16_t bottomPads, int16_t topText,
                      int16_t silkscreen, int16_t holes) {
    // The item's kind decides what is written. A component group writes its label only when the
    // label is shown and not empty and silkscreen is chosen. Text is written on top copper when
    // topText is set, or on silkscreen when silkscreen is set. Rectangles, lines and arcs are
    // written only on silkscreen. Other kinds, and items on layers not chosen, return 0 without
    // writing anything.
    const LayoutEntry& row = LayoutEntryAt(entry);
    switch (row.Kind) {
        case ItemKind::Group: {
            const GroupRecord& group = GroupRecordAt(row.RecordIndex);
            if (group.Kind != GroupKind::Component || group.Label.empty() || group.LabelShown == 0 || silkscreen == 0)
                return 0;
            return WriteDxfStrokeText(f, group.Label, group.LabelHeight, {group.LabelX, group.LabelY},
                                      group.LabelOrientation);
        }
        case ItemKind::BoardEdge:
            return WriteBoardEdgeDxf(f, entry);
        case ItemKind::Pad:
            return WritePadDxf(f, PadRecordAt(row.RecordIndex), topPads, bottomPads, holes);
        case ItemKind::Text: {
            const TextRecord& text = TextRecordAt(row.RecordIndex);
            if (!((text.Layer == Layer::TopCopper && topText != 0) || (text.Layer == Layer::Silkscreen && silkscreen != 0)))
                return 0;
            return WriteDxfStrokeText(f, text.Text, text.Height, {text.X, text.Y}, text.Orientation);
        }
        case ItemKind::Rectangle: {
            const RectRecord& rect = RectRecordAt(row.RecordIndex);
            return rect.Layer == Layer::Silkscreen && silkscreen != 0 ? WriteRectDxf(f, rect) : 0;
        }
        case ItemKind::Line: {
            const LineRecord& line = LineRecordAt(row.RecordIndex);
            return line.Layer == Layer::Silkscreen && silkscreen != 0
                       ? WriteDxfLine(f, {line.X1, line.Y1}, {line.X2, line.Y2})
                       : 0;
        }
        case ItemKind::Arc: {
            const ArcRecord& arc = ArcRecordAt(row.RecordIndex);
            return arc.Layer == Layer::Silkscreen && silkscreen != 0 ? WriteArcDxf(f, arc) : 0;
        }
        default:
            return 0;
    }
}

}  // namespace

std::string FormatDxfLength(int32_t mils, int16_t units) {
    // Converts mils to inches, then to millimetres at 25.4. For example, 1234 mils is "1.234" in
    // inches and 31.3436, rounded to "31.344", in millimetres.
    const double inches = mils / 1000.0;
    return units == DxfUnits::Millimetres ? FormatFixed(inches * 25.4, 3) : FormatFixed(inches, 4);
}

std::string FormatDxfReal(double value) {
    return FormatFixed(value, 7);
}

std::string FormatDxfInteger(int32_t value) {
    // The result is a minus sign or a leading space, then the magnitude, then a trailing space: 62
    // gives " 62 " and -5 gives "-5 ". The magnitude is taken in 64 bits, so the most negative
    // int32 does not overflow.
    return (value < 0 ? "-" : " ") + std::to_string(value < 0 ? -static_cast<int64_t>(value) : value) + " ";
}

int16_t WriteDxfString(DxfFile& f, int32_t code, const std::string& text) {
    return WriteLines(f, FormatDxfInteger(code), text);
}
int16_t WriteDxfInteger(DxfFile& f, int32_t code, int32_t value) {
    return WriteLines(f, FormatDxfInteger(code), FormatDxfInteger(value));
}
int16_t WriteDxfReal(DxfFile& f, int32_t code, double value) {
    return WriteLines(f, FormatDxfInteger(code), FormatDxfReal(value));
}
int16_t WriteDxfLength(DxfFile& f, int32_t code, int32_t mils) {
    return WriteLines(f, FormatDxfInteger(code), FormatDxfLength(mils, f.units));
}
int16_t WriteDxfX(DxfFile& f, int32_t code, int32_t mils) {
    return WriteDxfLength(f, code, mils);
}
int16_t WriteDxfY(DxfFile& f, int32_t code, int32_t mils) {
    // Y is flipped against f.yRef, which WriteLayoutToDxfFile sets to the board's bottom edge.
    // With yRef 3000, an item at y 500 is written at 2500.
    return WriteDxfLength(f, code, f.yRef - mils);
}

int16_t WriteDxfLine(DxfFile& f, Point a, Point b) {
    // The start point goes in groups 10 and 20 and the end point in groups 11 and 21.
    return InOrder([&] { return WriteEntityStart(f, "LINE"); }, [&] { return WriteDxfX(f, 10, a.x); },
                   [&] { return WriteDxfY(f, 20, a.y); }, [&] { return WriteDxfX(f, 11, b.x); },
                   [&] { return WriteDxfY(f, 21, b.y); });
}

int16_t WriteDxfCircle(DxfFile& f, Point centre, int32_t radius) {
    return InOrder([&] { return WriteEntityStart(f, "CIRCLE"); }, [&] { return WriteDxfX(f, 10, centre.x); },
                   [&] { return WriteDxfY(f, 20, centre.y); }, [&] { return WriteDxfLength(f, 40, radius); });
}

int16_t WriteDxfRectangleOutline(DxfFile& f, Point centre, int32_t width, int32_t height) {
    // The near corner is rounded once and the far corner adds the whole size, so the width stays
    // exact. A centre x of 100 with width 55 gives 72.5, which rounds half to even to 72, and a
    // far side of 127.
    const int32_t x1 = RoundHalfEven(centre.x - width / 2.0);
    const int32_t y1 = RoundHalfEven(centre.y - height / 2.0);
    RectRecord r;
    r.X1 = x1;
    r.Y1 = y1;
    r.X2 = x1 + width;
    r.Y2 = y1 + height;
    return WriteRectDxf(f, r);
}

int16_t WriteDxfStrokeText(DxfFile& f, const std::string& text, int32_t height, Point anchor, int16_t orientation) {
    // Each character uses its glyph's stroke records, scaled by height / 6 and shifted right by
    // kStrokeCellUnits times the character's index. A Line record draws from the previous point;
    // any other record only moves it, and each character starts from the anchor. Orientations 2, 3
    // and 4 turn the offsets by quarter turns; any other value leaves them as they are. A
    // character with no glyph range writes nothing but still takes its cell. The first line that
    // fails ends the text.
    const float u = static_cast<float>(height) / 6.0f;
    for (size_t i = 0; i < text.size(); ++i) {
        const int32_t cell = RoundHalfEven(static_cast<float>(kStrokeCellUnits * static_cast<int32_t>(i)) * u);
        int32_t first = 0;
        int32_t last = 0;
        if (!GetGlyphRecordRange(static_cast<uint8_t>(text[i]), &first, &last)) continue;
        Point previous = anchor;
        for (int32_t n = first; n <= last; ++n) {
            const StrokeRecord record = StrokeRecordAt(n);
            const float a = static_cast<float>(record.X) * u + static_cast<float>(cell);
            const float b = static_cast<float>(record.Y) * u;
            Point offset;
            switch (orientation) {
                case 2: offset = {RoundHalfEven(b), RoundHalfEven(-a)}; break;
                case 3: offset = {RoundHalfEven(-a), RoundHalfEven(-b)}; break;
                case 4: offset = {RoundHalfEven(-b), RoundHalfEven(a)}; break;
                default: offset = {RoundHalfEven(a), RoundHalfEven(b)}; break;
            }
            const Point point{anchor.x + offset.x, anchor.y + offset.y};
            if (record.Operation == StrokeOp::Line) {
                const int16_t code = WriteDxfLine(f, previous, point);
                if (code != 0) return code;
            }
            previous = point;
        }
    }
    return 0;
}

void GetDxfArcEnds(int16_t type, int16_t orientation, Point centre, int32_t radius, Point* start, Point* end) {
    struct Ends {
        double sx, sy, ex, ey;
    };
    static const Ends kEnds[] = {
        {0.5, 0.866, -0.5, 0.866},           // 300 degrees
        {0.9659, 0.2588, -0.9659, 0.2588},   // 210 degrees
        {1, 0, -1, 0},                       // 180 degrees
        {0.7071, -0.7071, -0.7071, -0.7071}, // 90 degrees
        {0, -1, -1, 0},                      // corner arc
    };
    // Each row, chosen by type minus Arc300, holds a start and an end on a unit circle, so type
    // must lie between Arc300 and Corner. Both points are scaled by the radius, turned the same
    // way as stroke text, and added to the centre with rounding. A 180-degree arc of radius 100 at
    // orientation 1 runs from (100, 0) to (-100, 0) relative to the centre; at orientation 2 these
    // become (0, -100) and (0, 100).
    const Ends& e = kEnds[type - ArcType::Arc300];
    const double r = radius;
    const auto turn = [&](double p, double q) {
        double x = p;
        double y = q;
        switch (orientation) {
            case 2: x = q; y = -p; break;
            case 3: x = -p; y = -q; break;
            case 4: x = -q; y = p; break;
            default: break;
        }
        return Point{RoundHalfEven(centre.x + x), RoundHalfEven(centre.y + y)};
    };
    *start = turn(e.sx * r, e.sy * r);
    *end = turn(e.ex * r, e.ey * r);
}

namespace {
struct ArcSweep {
    double radius, a1, a2;
    int32_t segments;
};
ArcSweep GetArcSweep(Point centre, Point start, Point end) {
    // The radius is the start's distance from the centre, and the angles negate y. When the end's
    // angle is below the start's, a full turn is added, so the sweep is never negative. A sweep of
    // 1.0 gives floor(1.0 / 0.19635) + 1 = 6 segments, and a zero sweep still gives 1.
    ArcSweep s;
    s.radius = std::hypot(static_cast<double>(start.x - centre.x), static_cast<double>(start.y - centre.y));
    s.a1 = GetVectorAngle(start.x - centre.x, centre.y - start.y);
    s.a2 = GetVectorAngle(end.x - centre.x, centre.y - end.y);
    if (s.a1 > s.a2) s.a2 += kFullTurn;
    s.segments = static_cast<int32_t>(std::floor((s.a2 - s.a1) / (kFullTurn / kSegmentsPerTurn))) + 1;
    return s;
}
}  // namespace

int32_t DxfArcSegmentCount(Point centre, Point start, Point end) {
    return GetArcSweep(centre, start, end).segments;
}

int16_t WriteDxfArc(DxfFile& f, Point centre, Point start, Point end) {
    // Splits the sweep into even steps and writes each step as a line between rounded points on
    // the radius. The sin term is subtracted to undo the y negation in GetArcSweep. The last point
    // comes from the angle, so it can differ from end through rounding or when end is not at the
    // start's radius.
    const ArcSweep s = GetArcSweep(centre, start, end);
    const double step = (s.a2 - s.a1) / s.segments;
    const auto pointAt = [&](double t) {
        return Point{RoundHalfEven(centre.x + s.radius * std::cos(t)), RoundHalfEven(centre.y - s.radius * std::sin(t))};
    };
    for (int32_t k = 1; k <= s.segments; ++k) {
        const int16_t code = WriteDxfLine(f, pointAt(s.a1 + (k - 1) * step), pointAt(s.a1 + k * step));
        if (code != 0) return code;
    }
    return 0;
}

int16_t WriteDxfHeaderAndTables(DxfFile& f, const Rect& e) {
    const int32_t cx = RoundHalfEven((e.right - e.left) / 2.0 + e.left);
    const int32_t cy = RoundHalfEven((e.bottom - e.top) / 2.0 + e.top);
    // Each writer lambda does nothing once code is nonzero, so the first failure skips every later
    // write and is returned. The minimum uses e.bottom and the maximum uses e.top because
    // WriteDxfY flips y, and $VIEWCTR is the midpoint of the extents. The tables define one line
    // type and the layer "0" that WriteEntityStart names. An empty BLOCKS section follows, and
    // ENTITIES is left open for WriteDxfEntities and WriteDxfEnd.
    int16_t code = 0;
    const auto s = [&](int32_t c, const char* v) { code = code != 0 ? code : WriteDxfString(f, c, v); };
    const auto i = [&](int32_t c, int32_t v) { code = code != 0 ? code : WriteDxfInteger(f, c, v); };
    const auto r = [&](int32_t c, double v) { code = code != 0 ? code : WriteDxfReal(f, c, v); };
    const auto x = [&](int32_t c, int32_t v) { code = code != 0 ? code : WriteDxfX(f, c, v); };
    const auto y = [&](int32_t c, int32_t v) { code = code != 0 ? code : WriteDxfY(f, c, v); };
    const auto var = [&](const char* name) { s(9, name); };
    s(0, "SECTION"); s(2, "HEADER");
    var("$ACADVER"); s(1, "AC1004");
    var("$EXTMIN"); x(10, e.left); y(20, e.bottom);
    var("$EXTMAX"); x(10, e.right); y(20, e.top);
    var("$LIMMIN"); x(10, e.left); y(20, e.bottom);
    var("$LIMMAX"); x(10, e.right); y(20, e.top);
    var("$INSBASE"); r(10, 0); r(20, 0);
    var("$VIEWCTR"); x(10, cx); y(20, cy);
    var("$VIEWSIZE");
    code = code != 0 ? code : WriteDxfLength(f, 40, e.bottom - e.top);
    var("$ORTHOMODE"); i(70, 0);
    var("$REGENMODE"); i(70, 1);
    var("$FILLMODE"); i(70, 1);
    var("$QTEXTMODE"); i(70, 0);
    var("$DRAGMODE"); i(70, 2);
    var("$LTSCALE"); r(40, 1);
    var("$OSMODE"); i(70, 0);
    var("$ATTMODE"); i(70, 1);
    var("$TEXTSIZE"); r(40, 0.2);
    var("$TRACEWID"); r(40, 0.05);
    var("$TEXTSTYLE"); s(7, "STANDARD");
    var("$CLAYER"); s(8, "0");
    var("$CELTYPE"); s(6, "BYLAYER");
    var("$CECOLOR"); i(62, 256);
    var("$DIMSCALE"); r(40, 1);
    var("$DIMLFAC"); r(40, 1);
    var("$LUNITS"); i(70, 2);
    var("$LUPREC"); i(70, 4);
    var("$AXISMODE"); i(70, 0);
    var("$AXISUNIT"); r(10, 0); r(20, 0);
    var("$SKETCHINC"); r(40, 0.1);
    var("$MENU"); s(1, "acad");
    var("$ELEVATION"); r(40, 0);
    var("$THICKNESS"); r(40, 0);
    var("$VIEWDIR"); r(10, 0); r(20, 0); r(30, 1);
    var("$LIMCHECK"); i(70, 0);
    var("$BLIPMODE"); i(70, 1);
    var("$FASTZOOM"); i(70, 1);
    var("$SKPOLY"); i(70, 0);
    var("$ANGBASE"); r(50, 0);
    var("$ANGDIR"); i(70, 0);
    var("$PDMODE"); i(70, 0);
    var("$PDSIZE"); r(40, 0);
    var("$PLINEWID"); r(40, 0);
    var("$COORDS"); i(70, 0);
    var("$ATTDIA"); i(70, 0);
    var("$ATTREQ"); i(70, 1);
    s(0, "ENDSEC"); s(0, "SECTION");
    s(2, "TABLES"); s(0, "TABLE");
    s(2, "LTYPE"); i(70, 10);
    s(0, "LTYPE"); s(2, "CONTINUOUS");
    i(70, 64); s(3, "Solid line");
    i(72, 65); i(73, 0);
    r(40, 0); s(0, "ENDTAB");
    s(0, "TABLE"); s(2, "LAYER");
    i(70, 153); s(0, "LAYER");
    s(2, "0"); i(70, 64);
    i(62, 7); s(6, "CONTINUOUS");
    s(0, "ENDTAB"); s(0, "ENDSEC");
    s(0, "SECTION"); s(2, "BLOCKS");
    s(0, "ENDSEC"); s(0, "SECTION");
    s(2, "ENTITIES");
    return code;
}

int16_t WriteDxfEntities(DxfFile& f, int16_t topPads, int16_t bottomPads, int16_t topText, int16_t silkscreen,
                         int16_t holes) {
    // Walks entries 1 through LayoutHighestUsed in table order and returns the code of the first
    // entry that fails.
    const int32_t highest = LayoutHighestUsed();
    for (int32_t entry = 1; entry <= highest; ++entry) {
        const int16_t code = WriteEntryDxf(f, entry, topPads, bottomPads, topText, silkscreen, holes);
        if (code != 0) return code;
    }
    return 0;
}

int16_t WriteDxfEnd(DxfFile& f) {
    // Closes the ENTITIES section that the header left open, then writes the end-of-file marker.
    return InOrder([&] { return WriteDxfString(f, 0, "ENDSEC"); }, [&] { return WriteDxfString(f, 0, "EOF"); });
}

int16_t WriteLayoutToDxfFile(const std::string& path, int16_t topPads, int16_t bottomPads, int16_t topText,
                             int16_t silkscreen, int16_t holes, int16_t units) {
    // The board's bottom edge is the y reference for every point, while the header is sized by the
    // layout's extents. A header failure is returned as FileError::CannotOpen, while entity and
    // end failures keep their own codes. The busy cursor is set before the write and cleared after
    // it, whatever the result.
    SetBusyCursor(kTrue);
    Rect board;
    GetBoardExtents(&board);
    Rect extents;
    GetLayoutExtents(&extents);
    DxfFile f;
    f.yRef = board.bottom;
    f.units = units;
    // Into a file beside the old one, which it replaces only when whole.
    const int16_t code = WriteFileSafely(path, [&](BinaryFile& file) -> int16_t {
        f.handle = file.handle;
        if (WriteDxfHeaderAndTables(f, extents) != 0) return FileError::CannotOpen;
        const int16_t entities = WriteDxfEntities(f, topPads, bottomPads, topText, silkscreen, holes);
        return entities != 0 ? entities : WriteDxfEnd(f);
    });
    SetBusyCursor(kFalse);
    return code;
}
