// The sample layouts the build writes into the program folder: each opens through File > Open without
// a message, holds what a board to be made needs (a closed outline, components with Part IDs, traces,
// vias, a filled plane the ground pads join, texts), and keeps its copper apart: every pad inside the outline, no pads of
// two components overlapping, and no trace passing over a pad or a trace it does not join.
#include <algorithm>
#include <cmath>
#include <deque>
#include <set>

#include "layout_document/board_settings.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_corner.h"
#include "layout_document/item_group.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_pad_planes.h"
#include "layout_document/item_plane.h"
#include "layout_document/item_text.h"
#include "layout_document/item_trace.h"
#include "layout_document/layout_table.h"
#include "layout_document/trace_widths.h"
#include "layout_shell/file_commands.h"
#include "platform/file_dialogs.h"
#include "tests/layout_shell/shell_fixture.h"
#include "tests/support/file_bytes.h"

namespace {

constexpr int32_t kLeastGap = 8;  // mils of copper-to-copper spacing the check asks for

// File names under SAMPLE_BOARDS_DIR, each opened in turn through the open command.
const char* const kSamples[] = {"Sample LED flasher.pcb", "Sample 5V power supply.pcb"};

// A trace taken as a straight line between its two end nodes. halfWidth is half the width of its
// width row, and end1 and end2 are the layout entries it joins, used to skip the copper it is
// meant to touch.
struct Segment {
    Point a, b;
    int16_t layer = 0;
    int32_t halfWidth = 0;
    int32_t end1 = 0, end2 = 0;
};

// A pad or via taken as a circle whose radius is half its larger size: a pad of 60 by 40 gives a
// radius of 30.
struct Copper {
    Point at;
    int16_t layer = 0;  // Layer::AllCopper for through-hole pads and vias
    int32_t radius = 0;
    int32_t entry = 0;
    int32_t component = 0;  // the pad's component group, 0 for vias
};

// Projects p onto the line through a and b and clamps the projection to the ends, so the nearest
// point stays on the segment. For a=(0,0), b=(10,0) and p=(15,3), t is 1.5, clamped to 1, which
// gives hypot(-5,-3), about 5.83. A segment of zero length measures to a.
double DistanceToSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // length2 is 0 only when a and b coincide; t is then 0 rather than a division by zero.
    double t = length2 == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

// Two segments that cross strictly are 0 apart. Otherwise the least of the four end-to-segment
// distances is their distance, and it is 0 when an end lies on the other segment.
double SegmentDistance(const Segment& s, const Segment& t) {
    const auto cross = [](Point o, Point a, Point b) {
        // The products are taken in double so that large mil coordinates cannot overflow int32.
        return static_cast<double>(a.x - o.x) * (b.y - o.y) - static_cast<double>(a.y - o.y) * (b.x - o.x);
    };
    const double d1 = cross(s.a, s.b, t.a), d2 = cross(s.a, s.b, t.b);
    const double d3 = cross(t.a, t.b, s.a), d4 = cross(t.a, t.b, s.b);
    // Each pair of signs must differ strictly, so a touching or collinear pair falls through to
    // the end distances.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return 0;
    return std::min({DistanceToSegment(s.a, t.a, t.b), DistanceToSegment(s.b, t.a, t.b),
                     DistanceToSegment(t.a, s.a, s.b), DistanceToSegment(t.b, s.a, s.b)});
}

// Copper on Layer::AllCopper meets every layer, so a through-hole pad or via is compared with
// traces and pads on either side.
bool SameLayer(int16_t a, int16_t b) {
    return a == b || a == Layer::AllCopper || b == Layer::AllCopper;
}

// A trace ends on a pad or a corner; any row that is not a pad is read as a corner.
Point NodePoint(int32_t entry) {
    const LayoutEntry& row = LayoutEntryAt(entry);
    if (row.Kind == ItemKind::Pad) return {PadRecordAt(row.RecordIndex).X, PadRecordAt(row.RecordIndex).Y};
    return {CornerRecordAt(row.RecordIndex).X, CornerRecordAt(row.RecordIndex).Y};
}

// Walks the Parent links up to 0 and returns the outermost group, or 0 for an item outside any
// group. Pads in nested groups of one component therefore share one value.
int32_t TopGroupOf(int32_t entry) {
    int32_t group = 0;
    for (int32_t parent = LayoutEntryAt(entry).Parent; parent != 0; parent = LayoutEntryAt(parent).Parent)
        group = parent;
    return group;
}

class SampleBoardsTest : public ShellTest {
   protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Answers each file dialog with the next queued path, and with an empty string once the
        // queue is used up.
        platform::SetFileDialogSink([this](const platform::FileDialogCall&) {
            if (answers_.empty()) return std::string();
            std::string path = answers_.front();
            answers_.pop_front();
            return path;
        });
    }
    void TearDown() override {
        // Removes the sink so no later test receives queued answers.
        platform::SetFileDialogSink({});
        ShellTest::TearDown();
    }
    std::deque<std::string> answers_;
};

TEST_F(SampleBoardsTest, EachSampleOpensAndIsABoardThatCanBeMade) {
    Start();
    for (const char* name : kSamples) {
        SCOPED_TRACE(name);
        const std::string path = std::string(SAMPLE_BOARDS_DIR) + "/" + name;
        // The sample must exist and hold bytes before it is opened, so a missing file fails here
        // rather than as an open error.
        ASSERT_FALSE(ReadFileBytes(path).empty());
        boxes_.Clear();
        // The open command's file dialog takes this path from the queue.
        answers_ = {path};
        ASSERT_EQ(OpenLayout(), 0);
        EXPECT_TRUE(boxes_.Calls().empty());
        EXPECT_EQ(Document().FilePath, path);
        // Opening alone must not mark the document as changed.
        EXPECT_EQ(Document().Modified, kFalse);

        std::vector<int32_t> markers, components;
        std::vector<Segment> segments;
        std::vector<Copper> copper;
        int32_t vias = 0, planes = 0, silkscreenTexts = 0, padsOnThePlane = 0;
        // Entries are numbered from 1 up to the highest in use; unused slots in between are
        // skipped.
        for (int32_t entry = 1; entry <= LayoutHighestUsed(); ++entry) {
            if (!IsLayoutEntryInUse(entry)) continue;
            const LayoutEntry& row = LayoutEntryAt(entry);
            switch (row.Kind) {
                case ItemKind::BoardEdge:
                    markers.push_back(entry);
                    break;
                case ItemKind::Group:
                    if (GroupRecordAt(row.RecordIndex).Kind == GroupKind::Component) components.push_back(entry);
                    break;
                case ItemKind::Pad: {
                    const PadRecord& pad = PadRecordAt(row.RecordIndex);
                    // The bool adds 1 for each via. Vias also go into copper below, with component
                    // 0.
                    vias += pad.Shape == PadShape::Via;
                    // Counts pads whose plane connections include the BottomMask bit.
                    padsOnThePlane += (pad.PlaneConnections & PlaneConnection::BottomMask) != 0;
                    copper.push_back({{pad.X, pad.Y}, pad.Layer, std::max(pad.Size1, pad.Size2) / 2, entry,
                                      TopGroupOf(entry)});
                    break;
                }
                case ItemKind::Trace: {
                    const TraceRecord& trace = TraceRecordAt(row.RecordIndex);
                    segments.push_back({NodePoint(trace.End1), NodePoint(trace.End2), trace.Layer,
                                        TraceWidthAt(trace.WidthRow).Width / 2, trace.End1, trace.End2});
                    break;
                }
                case ItemKind::Plane:
                    planes += PlaneRecordAt(row.RecordIndex).Kind == PlaneKind::Filled;
                    break;
                case ItemKind::Text:
                    silkscreenTexts += TextRecordAt(row.RecordIndex).Layer == Layer::Silkscreen;
                    break;
                default:
                    break;
            }
        }
        // Lower bounds that make a board worth making: six components, ten traces, a via, exactly
        // one filled plane, five pads on the plane and a silkscreen text.
        EXPECT_GE(components.size(), 6u);
        EXPECT_GE(segments.size(), 10u);
        EXPECT_GE(vias, 1);
        EXPECT_EQ(planes, 1);
        EXPECT_GE(padsOnThePlane, 5);  // the ground pads join the bottom plane
        EXPECT_GE(silkscreenTexts, 1);

        // The outline: one ring through every marker, starting at the origin marker at (0, 0).
        ASSERT_GE(markers.size(), 4u);
        // Starts the rectangle inside out, so the first marker sets every side.
        Rect board{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
        int32_t origin = 0;
        for (int32_t m : markers) {
            const BoardEdgeRecord& r = BoardEdgeRecordAt(LayoutEntryAt(m).RecordIndex);
            if (r.OriginFlag != 0) origin = m;
            board = {std::min(board.left, r.X), std::min(board.top, r.Y), std::max(board.right, r.X),
                     std::max(board.bottom, r.Y)};
        }
        ASSERT_NE(origin, 0);
        EXPECT_EQ(BoardEdgeRecordAt(LayoutEntryAt(origin).RecordIndex).X, 0);
        EXPECT_EQ(BoardEdgeRecordAt(LayoutEntryAt(origin).RecordIndex).Y, 0);
        // Follows the Next links from the origin marker. The walk stops when it comes back to the
        // origin, meets a 0 link, or takes more steps than there are markers. Because each marker
        // has one Next, coming back to the origin after markers.size() steps means every marker is
        // on the ring exactly once.
        size_t ring = 0;
        int32_t m = origin;
        do {
            ++ring;
            m = BoardEdgeRecordAt(LayoutEntryAt(m).RecordIndex).Next;
        } while (m != origin && m != 0 && ring <= markers.size());
        EXPECT_EQ(m, origin);
        EXPECT_EQ(ring, markers.size());

        std::set<std::string> partIds;
        for (int32_t c : components) {
            const GroupRecord& g = GroupRecordAt(LayoutEntryAt(c).RecordIndex);
            EXPECT_FALSE(g.ComponentName.empty());
            // insert returns false for a Part ID already seen, so each duplicate is reported with
            // its label.
            EXPECT_TRUE(partIds.insert(g.Label).second) << "Part ID " << g.Label;
            EXPECT_NE(g.LabelShown, 0);
        }

        // Copper kept apart and inside the board.
        for (const Copper& c : copper) {
            EXPECT_GE(c.at.x - c.radius, board.left + 50) << "pad " << c.entry;
            EXPECT_LE(c.at.x + c.radius, board.right - 50) << "pad " << c.entry;
            EXPECT_GE(c.at.y - c.radius, board.top + 50) << "pad " << c.entry;
            EXPECT_LE(c.at.y + c.radius, board.bottom - 50) << "pad " << c.entry;
        }
        for (size_t i = 0; i < copper.size(); ++i) {
            for (size_t j = i + 1; j < copper.size(); ++j) {
                const Copper& a = copper[i];
                const Copper& b = copper[j];
                // Skips pairs that cannot touch across layers and pads of one component. Vias have
                // component 0 and are never skipped by the second rule.
                if (!SameLayer(a.layer, b.layer) || (a.component != 0 && a.component == b.component)) continue;
                EXPECT_GE(std::hypot(a.at.x - b.at.x, a.at.y - b.at.y), a.radius + b.radius + kLeastGap)
                    << "pads " << a.entry << " and " << b.entry;
            }
        }
        for (const Segment& s : segments) {
            for (const Copper& c : copper) {
                // A trace is allowed to touch the pads at its own ends.
                if (!SameLayer(s.layer, c.layer) || c.entry == s.end1 || c.entry == s.end2) continue;
                EXPECT_GE(DistanceToSegment(c.at, s.a, s.b), c.radius + s.halfWidth + kLeastGap)
                    << "trace " << s.end1 << "-" << s.end2 << " over pad " << c.entry;
            }
        }
        for (size_t i = 0; i < segments.size(); ++i) {
            for (size_t j = i + 1; j < segments.size(); ++j) {
                const Segment& s = segments[i];
                const Segment& t = segments[j];
                // Traces meet only on the same layer, and traces that share an end node are
                // joined, so they are skipped.
                if (s.layer != t.layer || s.end1 == t.end1 || s.end1 == t.end2 || s.end2 == t.end1 ||
                    s.end2 == t.end2)
                    continue;
                // For two traces each 10 mils wide, the centre lines must be at least 5 + 5 + 8 =
                // 18 mils apart.
                EXPECT_GE(SegmentDistance(s, t), s.halfWidth + t.halfWidth + kLeastGap)
                    << "traces " << s.end1 << "-" << s.end2 << " and " << t.end1 << "-" << t.end2;
            }
        }
    }
}

}  // namespace
