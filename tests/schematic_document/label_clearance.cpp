/*
 * Builds, from each slot up to the highest used one on the live sheet, the ink of the drawn items
 * (inked boxes and pen strokes) and the ink boxes of shown group labels and pin numbers, then
 * reports every label that comes within kClearance of drawn ink or of a later label. Text boxes
 * come from GetTextSize and the stroke font's glyph records, arcs are cut into short chords, and
 * strokes are widened by the pen's half width. Two labels of the same group entry are never tested
 * against each other. Each clash becomes one line naming both sides and the label's box.
 */
#include "label_clearance.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "layout_document/stroke_font.h"
#include "schematic_document/item_arc.h"
#include "schematic_document/item_corner.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_line.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/item_rect.h"
#include "schematic_document/item_text.h"
#include "schematic_document/item_wire.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/schematic_types.h"

namespace label_clearance {
namespace {

namespace SchematicItemKind = wiremill::SchematicItemKind;

// Half sizes: the two dot sizes become squares around the point, and the pen half width is added
// to a stroke's distance in StrokeMeetsBox.
constexpr double kPenHalfWidth = 5;       // every line, outline, arc and wire: a 10-mil pen
constexpr double kPinEndHalfSize = 12.5;  // the pin end's dot is 25 mils across
constexpr double kJunctionHalfSize = 20;  // a corner's junction dot is 40 mils across
// How far a label's ink stays from any other ink: half as much again as a pen's width, so that it
// never reads as touching.
constexpr double kClearance = 15;

// In sheet coordinates with y growing downward; the distance helpers expect left <= right and top
// <= bottom.
struct Box {
    double left, top, right, bottom;
};

struct Segment {
    double x1, y1, x2, y2;
};

// Something drawn: an inked box (a text, a dot) or a stroke of the pen along a segment.
struct Ink {
    std::string name;
    std::vector<Box> boxes;
    std::vector<Segment> strokes;
};

struct Label {
    std::string name;
    Box box;
    // Labels with equal nonzero group are skipped as a pair; 0 is never matched, so pin numbers
    // are tested against all other labels.
    int32_t group;  // the group entry whose Part ID or value this is; 0 for a pin number
};

// The gap along each axis is 0 where the boxes overlap on it, so this is the shortest distance
// between the boxes. Example: a.right 100, b.left 110, rows overlapping: dx 10, dy 0, and 10 < 15,
// so they meet.
bool BoxesMeet(const Box& a, const Box& b) {
    const double dx = std::max({a.left - b.right, 0.0, b.left - a.right});
    const double dy = std::max({a.top - b.bottom, 0.0, b.top - a.bottom});
    return std::hypot(dx, dy) < kClearance;
}

// Zero for a point inside or on the box.
double PointToBox(double x, double y, const Box& b) {
    const double dx = std::max({b.left - x, 0.0, x - b.right});
    const double dy = std::max({b.top - y, 0.0, y - b.bottom});
    return std::hypot(dx, dy);
}

// Projects the point onto the segment and clamps to the ends; a zero-length segment measures to
// its first point. Example: (0,0)-(10,0) and point (15,4): t 1.5 clamps to 1, distance hypot(5,4)
// about 6.4.
double PointToSegment(double x, double y, const Segment& s) {
    const double vx = s.x2 - s.x1;
    const double vy = s.y2 - s.y1;
    const double length2 = vx * vx + vy * vy;
    const double t = length2 == 0 ? 0 : std::clamp(((x - s.x1) * vx + (y - s.y1) * vy) / length2, 0.0, 1.0);
    return std::hypot(x - (s.x1 + t * vx), y - (s.y1 + t * vy));
}

// Whether the segment passes through the box (Liang-Barsky clipping).
bool SegmentCrossesBox(const Segment& s, const Box& b) {
    double t0 = 0;
    double t1 = 1;
    const double dx = s.x2 - s.x1;
    const double dy = s.y2 - s.y1;
    // One (p, q) per box side; p == 0 means the segment runs parallel to that side, and it misses
    // when it lies outside it (q < 0).
    for (const auto& [p, q] : {std::pair{-dx, s.x1 - b.left}, std::pair{dx, b.right - s.x1},
                               std::pair{-dy, s.y1 - b.top}, std::pair{dy, b.bottom - s.y1}}) {
        if (p == 0) {
            if (q < 0) return false;
            continue;
        }
        const double t = q / p;
        // Sides with p < 0 are where the segment enters, so they raise t0; p > 0 sides are exits
        // and lower t1; an empty [t0, t1] means no crossing.
        if (p < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) return false;
    }
    return true;
}

bool StrokeMeetsBox(const Segment& s, const Box& b) {
    if (SegmentCrossesBox(s, b)) return true;
    // When the segment does not cross the box, the closest points are a segment end or a box
    // corner, so these six distances are enough.
    double distance = std::min(PointToBox(s.x1, s.y1, b), PointToBox(s.x2, s.y2, b));
    for (const double x : {b.left, b.right}) {
        for (const double y : {b.top, b.bottom}) distance = std::min(distance, PointToSegment(x, y, s));
    }
    // The stroke's own half width counts. Example: a wire 18 mils below a box: 18 < 5 + 15, so it
    // meets.
    return distance < kPenHalfWidth + kClearance;
}

bool InkMeetsBox(const Ink& ink, const Box& b) {
    return std::any_of(ink.boxes.begin(), ink.boxes.end(), [&](const Box& a) { return BoxesMeet(a, b); }) ||
           std::any_of(ink.strokes.begin(), ink.strokes.end(),
                       [&](const Segment& s) { return StrokeMeetsBox(s, b); });
}

// The box of a string's strokes: from the anchor along its reading direction the ink width of its
// cells, across it the capitals' height or down to the lowest descender drawn, widened by half the
// stroke width.
Box TextInk(const std::string& text, int32_t height, int16_t weight, int16_t orientation, double x,
            double y) {
    int32_t width = 0;
    // The returned height is not used; the height comes from the glyph rows below.
    int32_t unused = 0;
    wiremill::GetTextSize(text, height, weight, &width, &unused);
    // Starts from the capitals' 6 rows and rises to the lowest stroke row any glyph reaches, so
    // descenders enlarge the box: height 60 with a glyph reaching row 8 gives 80.
    int32_t rows = 6;
    for (const char c : text) {
        int32_t first = 0;
        int32_t last = 0;
        // Characters without a glyph record add nothing to the height.
        if (!GetGlyphRecordRange(static_cast<uint8_t>(c), &first, &last)) continue;
        for (int32_t k = first; k <= last; ++k) rows = std::max<int32_t>(rows, StrokeRecordAt(k).Y);
    }
    const double w = width;
    const double h = height * rows / 6.0;
    Box b{x, y, x, y};
    // Orientation 1 reads rightward with the box below the anchor, 2 upward, 3 leftward above it,
    // 4 downward; any other value leaves a point box at the anchor, widened only by the stroke
    // below.
    switch (orientation) {
        case 1:
            b = {x, y, x + w, y + h};
            break;
        case 2:
            b = {x, y - w, x + h, y};
            break;
        case 3:
            b = {x - w, y - h, x, y};
            break;
        case 4:
            b = {x - h, y, x, y + w};
            break;
        default:
            break;
    }
    // Half the stroke line width on every side, as a pen line reaches that far past its centre.
    const double s = wiremill::GetAbsTextLineWidth(height, weight) / 2.0;
    return {b.left - s, b.top - s, b.right + s, b.bottom + s};
}

Box Square(double x, double y, double half) {
    return {x - half, y - half, x + half, y + half};
}

// The arc's sweep for orientation 1 in degrees counter-clockwise from the right, per arc type: circle,
// 300, 210, 180 and 90 degrees, corner arc.
std::pair<double, double> ArcSweep(int16_t type) {
    // Pairs of start angle and sweep. A type outside 1 to 6 gets a zero sweep, which ArcStrokes
    // turns into one zero-length stroke at the start point.
    constexpr std::pair<double, double> kSweeps[] = {{0, 360}, {300, 300}, {345, 210},
                                                     {0, 180}, {45, 90},   {90, 90}};
    return type >= 1 && type <= 6 ? kSweeps[type - 1] : std::pair<double, double>{0, 0};
}

std::vector<Segment> ArcStrokes(const wiremill::SchematicArcRecord& a) {
    const auto [start, sweep] = ArcSweep(a.Type);
    // Each orientation step turns the start by a further 90 degrees counter-clockwise.
    const double first = (start + 90.0 * (a.Orientation - 1)) * std::numbers::pi / 180;
    // About one chord per 3 degrees: a circle gets 120 chords, a 90-degree arc 30.
    const int steps = std::max(1, static_cast<int>(sweep / 3));
    std::vector<Segment> strokes;
    double x = a.CenterX + a.Radius * std::cos(first);
    // Sine is subtracted because y grows downward, keeping the turn counter-clockwise on the
    // sheet.
    double y = a.CenterY - a.Radius * std::sin(first);
    for (int i = 1; i <= steps; ++i) {
        const double angle = first + sweep * std::numbers::pi / 180 * i / steps;
        const double nx = a.CenterX + a.Radius * std::cos(angle);
        const double ny = a.CenterY - a.Radius * std::sin(angle);
        strokes.push_back({x, y, nx, ny});
        x = nx;
        y = ny;
    }
    return strokes;
}

// A pin label's ink: its anchor is the pin end plus its offset turned with the pin, and it reads in
// the pin's orientation turned by its own.
Box PinLabelInk(const wiremill::PinRecord& pin, const wiremill::PinLabel& label, const std::string& text) {
    int32_t dx = label.OffsetX;
    int32_t dy = label.OffsetY;
    wiremill::TurnOffset(pin.Orientation, &dx, &dy);
    // Adds the two orientations and wraps into 1 to 4. Example: label 2 on pin 4 gives (2 + 4 - 2)
    // % 4 + 1 = 1.
    const int16_t orientation = static_cast<int16_t>((label.Orientation + pin.Orientation - 2) % 4 + 1);
    return TextInk(text, label.Height, 1, orientation, pin.X + dx, pin.Y + dy);
}

std::string Where(const Box& b) {
    // Rounded to whole mils for the report line.
    return " at (" + std::to_string(std::lround(b.left)) + ", " + std::to_string(std::lround(b.top)) + ")-(" +
           std::to_string(std::lround(b.right)) + ", " + std::to_string(std::lround(b.bottom)) + ")";
}

}  // namespace

std::vector<std::string> FindLabelClashes() {
    std::vector<Ink> drawn;
    std::vector<Label> labels;
    for (int32_t slot = 1; slot <= wiremill::LayoutHighestUsed(); ++slot) {
        const wiremill::SchematicEntry& e = wiremill::EntryAt(slot);
        // Appended to each name so a clash report points at the table slot.
        const std::string entry = " (entry " + std::to_string(slot) + ")";
        switch (e.Kind) {
            case SchematicItemKind::Line: {
                const wiremill::SchematicLineRecord& l = wiremill::LineRecordAt(e.RecordIndex);
                drawn.push_back(
                    {"line" + entry, {}, {{double(l.X1), double(l.Y1), double(l.X2), double(l.Y2)}}});
                break;
            }
            case SchematicItemKind::Rectangle: {
                const wiremill::SchematicRectRecord& r = wiremill::RectRecordAt(e.RecordIndex);
                const double L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
                drawn.push_back(
                    {"rectangle" + entry, {}, {{L, T, R, T}, {R, T, R, B}, {R, B, L, B}, {L, B, L, T}}});
                break;
            }
            case SchematicItemKind::Arc:
                drawn.push_back({"arc" + entry, {}, ArcStrokes(wiremill::ArcRecordAt(e.RecordIndex))});
                break;
            case SchematicItemKind::Text: {
                const wiremill::SchematicTextRecord& t = wiremill::TextRecordAt(e.RecordIndex);
                drawn.push_back({"text \"" + t.Text + "\"" + entry,
                                 {TextInk(t.Text, t.Height, t.Weight, t.Orientation, t.X, t.Y)},
                                 {}});
                break;
            }
            case SchematicItemKind::WireCorner: {
                const wiremill::WireCornerRecord& c = wiremill::CornerRecordAt(e.RecordIndex);
                // Every corner is given the junction dot's square.
                drawn.push_back({"corner" + entry, {Square(c.X, c.Y, kJunctionHalfSize)}, {}});
                break;
            }
            case SchematicItemKind::Wire: {
                const wiremill::WireRecord& w = wiremill::TraceRecordAt(e.RecordIndex);
                // A wire's ends are entries; their positions give the stroke.
                const gdi::Point a = wiremill::GetItemAPos(w.EndA);
                const gdi::Point b = wiremill::GetItemAPos(w.EndB);
                drawn.push_back({"wire" + entry, {}, {{double(a.x), double(a.y), double(b.x), double(b.y)}}});
                break;
            }
            case SchematicItemKind::Pin: {
                const wiremill::PinRecord& p = wiremill::PadRecordAt(e.RecordIndex);
                const std::string pin = "pin " + std::to_string(p.PinNumber);
                // The pin end's dot is always ink; a shown pin name counts as drawn ink, not as a
                // label, so names are never tested against other drawn ink.
                drawn.push_back({pin + "'s end" + entry, {Square(p.X, p.Y, kPinEndHalfSize)}, {}});
                if (!p.PinName.empty() && p.Name.Shown != 0) {
                    drawn.push_back({pin + "'s name \"" + p.PinName + "\"" + entry,
                                     {PinLabelInk(p, p.Name, p.PinName)},
                                     {}});
                }
                // A pin number is a label only when nonzero and shown.
                if (p.PinNumber != 0 && p.Number.Shown != 0) {
                    const Box box = PinLabelInk(p, p.Number, std::to_string(p.PinNumber));
                    labels.push_back({pin + "'s number" + entry + Where(box), box, 0});
                }
                break;
            }
            case SchematicItemKind::Group: {
                const wiremill::SchematicGroupRecord& g = wiremill::GroupRecordAt(e.RecordIndex);
                // Only components' and symbols' labels are checked; other group kinds add nothing.
                if (g.Kind != wiremill::SchematicGroupKind::Component &&
                    g.Kind != wiremill::SchematicGroupKind::Symbol)
                    break;
                for (const wiremill::GroupLabel* label : {&g.Label1, &g.Label2}) {
                    if (label->Text.empty() || label->Shown == 0) continue;
                    const Box box =
                        TextInk(label->Text, label->Height, 1, label->Orientation, label->X, label->Y);
                    labels.push_back({"label \"" + label->Text + "\"" + entry + Where(box), box, slot});
                }
                break;
            }
            default:
                break;
        }
    }
    std::vector<std::string> clashes;
    // Each label is tested against all drawn ink, then against later labels only, so every label
    // pair is tested at most once.
    for (size_t i = 0; i < labels.size(); ++i) {
        for (const Ink& ink : drawn) {
            if (InkMeetsBox(ink, labels[i].box)) clashes.push_back(labels[i].name + " meets " + ink.name);
        }
        for (size_t j = i + 1; j < labels.size(); ++j) {
            if (labels[i].group != 0 && labels[j].group == labels[i].group) continue;
            if (BoxesMeet(labels[i].box, labels[j].box))
                clashes.push_back(labels[i].name + " meets " + labels[j].name);
        }
    }
    return clashes;
}

}  // namespace label_clearance
