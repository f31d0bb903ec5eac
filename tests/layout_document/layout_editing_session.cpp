/*
 * Runs seeded editing sessions on the layout document and checks that its links and saved file
 * stay sound. A Session draws every decision from a Choices source, picks commands from a weighted
 * table, and performs each one through the document's own operations, as a tool gesture or menu
 * command would. After each command the links check walks group chains, trace ends, outline marker
 * links and the selection list. Every saveEvery commands the board is described, written, read
 * back and described again, and the two texts are compared line by line. The first fault ends the
 * run and is returned with the names of the commands that led to it.
 */
#include "layout_editing_session.h"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <vector>

#include "layout_document/delete_operations.h"
#include "layout_document/edit_operations.h"
#include "layout_document/file_primitives.h"
#include "layout_document/group_chains.h"
#include "layout_document/grouping.h"
#include "layout_document/hit_testing.h"
#include "layout_document/internal_clipboard.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_table.h"
#include "layout_document/move_selection.h"
#include "layout_document/new_layout.h"
#include "layout_document/node_merging.h"
#include "layout_document/selection_list.h"
#include "layout_document/trace_widths.h"
#include "layout_document/transform_selection.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"

namespace layout_editing {

namespace {

// Items land on a small part of the board, on the 100-mil grid, so that they meet and merge often.
constexpr int32_t kGridSteps = 30;
// Coordinates are kGrid times 1 to kGridSteps, so they run from 100 to 3000 mils.
constexpr int32_t kGrid = 100;

const LayoutEntry& Row(int32_t entry) {
    return LayoutEntryAt(entry);
}

// Pads and corners are the only kinds the trace check accepts as trace ends.
bool IsNode(int32_t entry) {
    const int16_t kind = Row(entry).Kind;
    return kind == ItemKind::Pad || kind == ItemKind::Corner;
}

// ---- The links check ----

class LinkFaults {
   public:
    // A fold expression streams every part into one line, so Add("row ", 5, " names parent ", 9)
    // appends "row 5 names parent 9" and a newline.
    template <class... Parts>
    void Add(const Parts&... parts) {
        std::ostringstream line;
        (line << ... << parts);
        text_ += line.str() + "\n";
    }
    const std::string& Text() const { return text_; }

   private:
    std::string text_;
};

// The first pass counts, for each group entry, the rows whose Parent names it. The second pass
// walks each group's chain from its record's FirstMember through NextMember and checks that the
// walk reaches exactly those rows.
void CheckGroupChains(LinkFaults* faults) {
    const int32_t highest = LayoutHighestUsed();
    // The vector is indexed by entry number, so it has highest + 1 slots and slot 0 stays unused.
    std::vector<int32_t> members(static_cast<size_t>(highest) + 1, 0);  // rows naming each group as parent
    for (int32_t i = 1; i <= highest; ++i) {
        if (!IsLayoutEntryInUse(i)) continue;
        const LayoutEntry& row = Row(i);
        // A top-level row belongs to no chain, so any NextMember it holds is a stray link.
        if (row.Parent == 0) {
            if (row.NextMember != 0)
                faults->Add("row ", i, " has no parent but a next member ", row.NextMember);
            continue;
        }
        // A row whose parent is not a group is not counted for any group.
        if (!IsGroupEntry(row.Parent)) {
            faults->Add("row ", i, " names parent ", row.Parent, ", which is not a group");
            continue;
        }
        ++members[static_cast<size_t>(row.Parent)];
    }
    for (int32_t g = 1; g <= highest; ++g) {
        if (!IsGroupEntry(g)) continue;
        // The chain starts from the group's record, not from its table row.
        const int32_t first = GroupRecordAt(Row(g).RecordIndex).FirstMember;
        if (first == 0) faults->Add("group ", g, " has no member");
        int32_t count = 0;
        for (int32_t m = first; m != 0; m = Row(m).NextMember) {
            if (!IsLayoutEntryInUse(m)) {
                faults->Add("the chain of group ", g, " names free row ", m);
                break;
            }
            if (Row(m).Parent != g) {
                faults->Add("the chain of group ", g, " reaches row ", m, " of parent ", Row(m).Parent);
                break;
            }
            // The count bounds the walk. For a group with two counted members, a chain A, B, A
            // reaches count 3 > 2 and is reported as a loop rather than walked forever.
            if (++count > members[static_cast<size_t>(g)]) {
                faults->Add("the chain of group ", g, " loops");
                break;
            }
        }
        // Rows that name g as parent but were never reached on its chain show up here as the
        // shortfall.
        if (count < members[static_cast<size_t>(g)]) {
            faults->Add("the chain of group ", g, " misses ", members[static_cast<size_t>(g)] - count,
                        " member(s)");
        }
        // Up the parents: a group that is its own ancestor never reaches the top.
        int32_t up = g;
        // A true ancestry can have no more steps than there are rows, so the walk stops after
        // highest + 1 steps. A parent that is not a group ends the walk at 0.
        for (int32_t steps = 0; up != 0 && steps <= highest; ++steps)
            up = IsGroupEntry(up) ? Row(up).Parent : 0;
        if (up != 0) faults->Add("group ", g, " is its own ancestor");
    }
}

// Trace ends must be two different nodes. Board-edge markers must form a ring linked both ways:
// the Previous marker's Next and the Next marker's Previous must both name this row.
void CheckTracesAndOutline(LinkFaults* faults) {
    const int32_t highest = LayoutHighestUsed();
    for (int32_t i = 1; i <= highest; ++i) {
        const LayoutEntry& row = Row(i);
        if (row.Kind == ItemKind::Trace) {
            const TraceRecord& t = TraceRecordAt(row.RecordIndex);
            if (!IsNode(t.End1) || !IsNode(t.End2))
                faults->Add("trace ", i, " ends on ", t.End1, " and ", t.End2);
            if (t.End1 == t.End2) faults->Add("trace ", i, " runs from ", t.End1, " to itself");
        } else if (row.Kind == ItemKind::BoardEdge) {
            const BoardEdgeRecord& b = BoardEdgeRecordAt(row.RecordIndex);
            const bool previousOk = Row(b.Previous).Kind == ItemKind::BoardEdge &&
                                    BoardEdgeRecordAt(Row(b.Previous).RecordIndex).Next == i;
            const bool nextOk = Row(b.Next).Kind == ItemKind::BoardEdge &&
                                BoardEdgeRecordAt(Row(b.Next).RecordIndex).Previous == i;
            if (!previousOk || !nextOk) faults->Add("marker ", i, " is not linked both ways");
        }
    }
}

// The selection list is checked both ways. Each live slot, from 1 below NextSlot, must name a
// selected row in use, and each selected row must appear in some slot. Slots marked removed are
// skipped.
void CheckSelection(LinkFaults* faults) {
    const SelectionList& list = Selection();
    std::vector<int32_t> listed;
    for (int32_t slot = 1; slot < list.NextSlot; ++slot) {
        const int32_t entry = list.Slots[static_cast<size_t>(slot)];
        if (entry == kRemovedSelectionSlot) continue;
        if (!IsLayoutEntryInUse(entry)) {
            faults->Add("selection slot ", slot, " names free row ", entry);
        } else if (Row(entry).Selected == 0) {
            faults->Add("selection slot ", slot, " names unselected row ", entry);
        }
        // Entries that failed a check are still collected, so the duplicate test below also sees
        // them.
        listed.push_back(entry);
    }
    // Sorting serves both the duplicate test and the binary_search in the loop below.
    std::sort(listed.begin(), listed.end());
    if (std::adjacent_find(listed.begin(), listed.end()) != listed.end())
        faults->Add("a row is listed twice");
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
        if (IsLayoutEntryInUse(i) && Row(i).Selected != 0 &&
            !std::binary_search(listed.begin(), listed.end(), i)) {
            faults->Add("selected row ", i, " is not in the selection list");
        }
    }
}

// ---- The description ----

// A link by the number of the row it names in table order; a link to a free row shows as such.
class Numbering {
   public:
    // Rows in use get ranks 1, 2, 3… in table order. Rows at entries 2, 5 and 9 print as 1, 2 and
    // 3, the same as rows standing at 1, 2 and 3. The description therefore does not depend on
    // which entries hold the rows.
    Numbering() : rank_(static_cast<size_t>(LayoutHighestUsed()) + 1, 0) {
        int32_t n = 0;
        for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
            if (IsLayoutEntryInUse(i)) rank_[static_cast<size_t>(i)] = ++n;
        }
    }
    std::string operator()(int32_t entry) const {
        // A link of 0 means no link and prints unchanged.
        if (entry == 0) return "0";
        if (entry >= 1 && static_cast<size_t>(entry) < rank_.size() &&
            rank_[static_cast<size_t>(entry)] != 0) {
            return std::to_string(rank_[static_cast<size_t>(entry)]);
        }
        // A link to a free or out-of-range entry prints as "free" followed by the raw entry, for
        // example "free7", so a dangling link is visible in a comparison.
        return "free" + std::to_string(entry);
    }

   private:
    std::vector<int32_t> rank_;
};

// Prints the fields of the row's record by kind, showing links through the numbering. RecordIndex
// itself is never printed, so the record's slot does not matter. An unknown kind prints only its
// kind number.
void DescribeRecord(std::ostream& s, const LayoutEntry& e, const Numbering& n) {
    const int32_t r = e.RecordIndex;
    switch (e.Kind) {
        case ItemKind::Group: {
            const GroupRecord& g = GroupRecordAt(r);
            s << "group " << g.Kind << " first " << n(g.FirstMember) << " [" << g.ComponentName << "] ["
              << g.Label << "] " << g.LabelOrientation << " " << g.LabelHeight << " " << g.LabelX << ","
              << g.LabelY << " " << (g.LabelShown != 0) << " [" << g.ExtraText << "]";
            break;
        }
        case ItemKind::BoardEdge: {
            const BoardEdgeRecord& b = BoardEdgeRecordAt(r);
            s << "marker " << b.Value << " " << b.X << "," << b.Y << " " << b.OriginFlag << " "
              << n(b.Previous) << " " << n(b.Next);
            break;
        }
        case ItemKind::Pad: {
            const PadRecord& p = PadRecordAt(r);
            s << "pad " << p.X << "," << p.Y << " " << p.Size1 << "x" << p.Size2 << " " << p.Shape << " "
              << p.Hole << " " << p.Layer << " " << p.Orientation << " " << p.Pin << " "
              << int{p.PlaneConnections};
            break;
        }
        case ItemKind::Corner: {
            const CornerRecord& c = CornerRecordAt(r);
            s << "corner " << c.X << "," << c.Y << " " << c.Layer;
            break;
        }
        case ItemKind::Trace: {
            const TraceRecord& t = TraceRecordAt(r);
            s << "trace " << t.WidthRow << " " << t.Layer << " " << t.PlaneClearance << " " << n(t.End1)
              << "-" << n(t.End2);
            break;
        }
        case ItemKind::Text: {
            const TextRecord& t = TextRecordAt(r);
            s << "text [" << t.Text << "] " << t.Layer << " " << t.Orientation << " " << t.Height << " "
              << t.Style << " " << t.X << "," << t.Y;
            break;
        }
        case ItemKind::Rectangle: {
            const RectRecord& b = RectRecordAt(r);
            s << "rect " << b.Kind << " " << b.Layer << " " << b.X1 << "," << b.Y1 << "," << b.X2 << ","
              << b.Y2;
            break;
        }
        case ItemKind::Line: {
            const LineRecord& l = LineRecordAt(r);
            s << "line " << l.Layer << " " << l.X1 << "," << l.Y1 << "," << l.X2 << "," << l.Y2 << " "
              << l.Width;
            break;
        }
        case ItemKind::Arc: {
            const ArcRecord& a = ArcRecordAt(r);
            s << "arc " << a.Type << " " << a.Orientation << " " << a.X << "," << a.Y << " " << a.Radius
              << " " << a.Width << " " << a.Layer;
            break;
        }
        case ItemKind::Plane: {
            const PlaneRecord& p = PlaneRecordAt(r);
            s << "plane " << p.Kind << " " << p.Layer << " " << p.VertexCount << ":";
            // Only the first VertexCount vertices are printed, whatever the vector holds beyond
            // them.
            for (int32_t v = 0; v < p.VertexCount; ++v) {
                s << " " << p.PlaneVertices[static_cast<size_t>(v)].X << ","
                  << p.PlaneVertices[static_cast<size_t>(v)].Y;
            }
            break;
        }
        default:
            s << "kind " << e.Kind;
            break;
    }
}

// ---- The session ----

class Session {
   public:
    // The session keeps a reference to choices, so the Choices object must outlive it.
    explicit Session(Choices& choices) : choices_(choices) {}

    // Each call draws one of the 30 slots uniformly, so the weight of a command is its number of
    // slots. DrawTraces, Click and Delete each have 3 of 30; Cut, Copy and Paste have 1 each.
    void RunCommand() {
        // Selecting, grouping and deleting come more often than the rest: their mixtures are where
        // links go wrong.
        static constexpr void (Session::*kCommands[])() = {
            &Session::PlacePad,   &Session::PlaceCorner, &Session::PlaceShape, &Session::PlacePlane,
            &Session::DrawTraces, &Session::DrawTraces,  &Session::DrawTraces, &Session::PlaceComponent,
            &Session::Click,      &Session::Click,       &Session::Click,      &Session::AddClick,
            &Session::AddClick,   &Session::Band,        &Session::Group,      &Session::Group,
            &Session::Ungroup,    &Session::Delete,      &Session::Delete,     &Session::Delete,
            &Session::Cut,        &Session::Copy,        &Session::Paste,      &Session::TurnOrFlip,
            &Session::TurnOrFlip, &Session::Move,        &Session::Move,       &Session::SendToLayer,
            &Session::UndoLast,   &Session::UndoLast};
        (this->*kCommands[Pick(std::size(kCommands))])();
    }

    const std::vector<std::string>& Log() const { return log_; }

   private:
    // Every decision of the session is drawn here from the Choices source. Callers use the result
    // as a value below bound.
    uint32_t Pick(size_t bound) { return choices_.Next(static_cast<uint32_t>(bound)); }
    // A draw of 4 gives 100 * 5 = 500 mils.
    int32_t Coordinate() { return kGrid * static_cast<int32_t>(1 + Pick(kGridSteps)); }
    // Orientations run from 1 to 4.
    int16_t Orientation() { return static_cast<int16_t>(1 + Pick(4)); }
    int16_t CopperLayer() { return Pick(2) == 0 ? Layer::TopCopper : Layer::BottomCopper; }
    // Silkscreen is listed twice, so it carries 2 of the 5 chances.
    int16_t DrawingLayer() {
        static constexpr int16_t kLayers[] = {Layer::Silkscreen, Layer::Silkscreen, Layer::TopCopper,
                                              Layer::BottomCopper, Layer::TopMask};
        return kLayers[Pick(std::size(kLayers))];
    }

    // The logged names make up the command list in a fault report.
    void Note(const std::string& what) { log_.push_back(what); }

    // A row in use, 0 when none: half of the time one of the rows added last, which the commands before
    // have most likely just made or changed.
    int32_t AnyEntry() {
        // A start is chosen among the last span entries, then the walk goes downward to the first
        // row in use, wrapping past entry 1 to the highest entry.
        const int32_t highest = LayoutHighestUsed();
        if (highest == 0) return 0;
        // On half of the draws the span is the last eight entries, or fewer on a small table.
        const int32_t span = Pick(2) == 0 ? std::min(highest, 8) : highest;
        const int32_t start = highest - static_cast<int32_t>(Pick(static_cast<size_t>(span)));
        for (int32_t i = 0; i < highest; ++i) {
            // With highest 20 and start 17, i = 0 gives 17 and i = 16 gives 1. Then i = 17 gives
            // (17 - 1 - 17 + 20) % 20 + 1 = 20, so the walk wraps to the top.
            const int32_t entry = (start - 1 - i + highest) % highest + 1;
            if (IsLayoutEntryInUse(entry)) return entry;
        }
        return 0;
    }

    // A row in use, half of the time a trace or node near the one drawn.
    int32_t AnyItem() {
        const int32_t entry = AnyEntry();
        if (entry == 0 || Pick(2) == 0) return entry;
        // The scan covers the chosen entry and up to 15 rows below it, and falls back to the
        // chosen entry when none of them is a node or trace.
        for (int32_t e = entry; e >= 1 && e > entry - 16; --e) {
            if (IsNode(e) || Row(e).Kind == ItemKind::Trace) return e;
        }
        return entry;
    }

    // A point on the grid, or where a pad or corner already stands, so that new nodes meet old ones.
    Point NodePoint() {
        const int32_t entry = AnyItem();
        // When the chosen item is a node, half of the draws reuse its position, so a new node
        // lands exactly on an old one.
        if (entry != 0 && Pick(2) == 0 && IsNode(entry)) return GetItemAPos(entry);
        return {Coordinate(), Coordinate()};
    }

    // A person selects before a command on the selection: with nothing selected, a click and up to two
    // shift-clicks come first.
    void SelectFirst() {
        // An existing selection is kept as it is.
        if (CountSelectedEntries() != 0) return;
        Click();
        // Zero to two shift-clicks follow the click.
        for (uint32_t n = Pick(3); n > 0; --n) AddClick();
    }

    // A tool's gesture begins on an empty undo list with nothing selected.
    void BeginPlacing(const std::string& what) {
        Note(what);
        ClearUndoList();
        ClearSelection();
    }

    // Vias, through-hole pads and surface-mount pads come with equal chance. A via is always 56
    // across with a 350 hole. Through-hole pads are 60 to 80 square with holes from 300 to 400.
    // Surface-mount pads are 40 to 60 by 60 on one copper layer and keep the record's default
    // hole.
    PadRecord NewPad(Point at) {
        PadRecord p;
        p.X = at.x;
        p.Y = at.y;
        switch (Pick(3)) {
            case 0:  // a via
                p.Shape = PadShape::Via;
                p.Size1 = p.Size2 = 56;
                p.Hole = 350;
                p.Layer = Layer::AllCopper;
                break;
            case 1:  // through-hole
                p.Shape = Pick(2) == 0 ? PadShape::Round : PadShape::Square;
                p.Size1 = p.Size2 = 60 + 10 * static_cast<int32_t>(Pick(3));
                p.Hole = 300 + 50 * static_cast<int32_t>(Pick(3));
                p.Layer = Layer::AllCopper;
                break;
            default:  // surface-mount
                p.Shape = Pick(2) == 0 ? PadShape::SmtRect : PadShape::SmtRound;
                p.Size1 = 40 + 10 * static_cast<int32_t>(Pick(3));
                p.Size2 = 60;
                p.Layer = CopperLayer();
                break;
        }
        p.Orientation = Orientation();
        // Pin numbers 0 to 3.
        p.Pin = static_cast<int16_t>(Pick(4));
        return p;
    }

    void PlacePad() {
        BeginPlacing("place pad");
        // The pad is joined with whatever lies under it as soon as it is added.
        ConnectNodeToItemUnderIt(AddPadToLayout(NewPad(NodePoint())));
    }

    // The corner tool keeps a corner only where it splits a trace or joins a node.
    void PlaceCorner() {
        BeginPlacing("place corner");
        const Point at = NodePoint();
        CornerRecord c;
        c.X = at.x;
        c.Y = at.y;
        c.Layer = CopperLayer();
        const int32_t entry = AddCornerToLayout(c);
        ConnectNodeToItemUnderIt(entry);
        // Joining may have turned the row into something other than a corner. The kind is
        // therefore read again before the unused-corner test, and again after that test, since it
        // may delete the corner.
        if (Row(entry).Kind == ItemKind::Corner) DeleteCornerIfUnused(entry);
        if (Row(entry).Kind == ItemKind::Corner) SelectEntryWithGroup(entry);
    }

    // Text, rectangle, line and arc are equally likely, anchored at one grid point.
    void PlaceShape() {
        BeginPlacing("place shape");
        const int32_t x = Coordinate();
        const int32_t y = Coordinate();
        switch (Pick(4)) {
            case 0: {
                TextRecord t;
                static const char* const kTexts[] = {"R1", "U2", "+5V", "GND"};
                t.Text = kTexts[Pick(std::size(kTexts))];
                const int16_t layer = DrawingLayer();  // texts have no mask layer
                // Since mask draws become silkscreen, texts land on silkscreen 3 times out of 5.
                t.Layer = layer == Layer::TopMask ? Layer::Silkscreen : layer;
                t.Orientation = Orientation();
                t.Height = 50 + 10 * static_cast<int32_t>(Pick(6));
                t.Style = static_cast<int16_t>(1 + Pick(2));
                t.X = x;
                t.Y = y;
                AddTextToLayout(t);
                break;
            }
            case 1: {
                RectRecord r;
                r.Kind = 1;
                r.Layer = DrawingLayer();
                r.X1 = x;
                r.Y1 = y;
                // The rectangle is 100 to 300 wide and always 100 high.
                r.X2 = x + 100 + kGrid * static_cast<int32_t>(Pick(3));
                r.Y2 = y + 100;
                AddRectToLayout(r);
                break;
            }
            case 2: {
                LineRecord l;
                l.Layer = DrawingLayer();
                l.X1 = x;
                l.Y1 = y;
                l.X2 = Coordinate();
                l.Y2 = Coordinate();
                l.Width = 10;
                AddLineToLayout(l);
                break;
            }
            default: {
                ArcRecord a;
                // Arc types 1 to 6.
                a.Type = static_cast<int16_t>(1 + Pick(6));
                a.Orientation = Orientation();
                a.X = x;
                a.Y = y;
                a.Radius = 50 + 50 * static_cast<int32_t>(Pick(4));
                a.Width = 10;
                a.Layer = DrawingLayer();
                AddArcToLayout(a);
                break;
            }
        }
    }

    // A square of side 200 to 500 is built, and VertexCount of 3 or 4 keeps the first three or all
    // four corners. With x = y = 100 and w = 300, a triangle keeps (100,100), (400,100) and
    // (400,400).
    void PlacePlane() {
        BeginPlacing("place plane");
        PlaneRecord p;
        p.Kind = PlaneKind::Filled;
        p.Layer = CopperLayer();
        const int32_t x = Coordinate();
        const int32_t y = Coordinate();
        const int32_t w = kGrid * static_cast<int32_t>(2 + Pick(4));
        for (const Point v : {Point{x, y}, Point{x + w, y}, Point{x + w, y + w}, Point{x, y + w}}) {
            p.PlaneVertices.push_back({v.x, v.y, 0});
        }
        p.VertexCount = static_cast<int16_t>(3 + Pick(2));
        p.PlaneVertices.resize(static_cast<size_t>(p.VertexCount));
        AddPlaneToLayout(p);
    }

    // A run of the trace tool: a corner at each end of every segment and a trace between them; where
    // the run changes copper layer the corner becomes a via and the next segment's corner merges into
    // it; then every corner is joined with what lies under it.
    void DrawTraces() {
        BeginPlacing("traces");
        // One to three segments per run.
        const int32_t segments = 1 + static_cast<int32_t>(Pick(3));
        struct Segment {
            int32_t Start;
            int32_t End;
        };
        std::vector<Segment> run;
        Point from = NodePoint();
        int16_t layer = CopperLayer();
        for (int32_t i = 0; i < segments; ++i) {
            Point to = NodePoint();
            // A zero-length segment is avoided by moving its end one grid step right.
            if (to.x == from.x && to.y == from.y) to.x += kGrid;
            // The layer can change only between segments, with chance one in three.
            if (i > 0 && Pick(3) == 0)
                layer = layer == Layer::TopCopper ? Layer::BottomCopper : Layer::TopCopper;
            CornerRecord start;
            start.X = from.x;
            start.Y = from.y;
            start.Layer = layer;
            // The end corner takes the start's layer and record fields, with its own position.
            CornerRecord end = start;
            end.X = to.x;
            end.Y = to.y;
            // Each segment gets two fresh corners, so where segments meet there are two corner
            // rows until they are merged or joined.
            const Segment s{AddCornerToLayout(start), AddCornerToLayout(end)};
            TraceRecord t;
            // The width row is drawn from 1 to TraceWidthNextRow() - 1; with a next row of 5,
            // Pick(4) gives rows 1 to 4. A table whose next row is 2 or less always yields row 1.
            t.WidthRow = static_cast<int16_t>(1 + Pick(static_cast<size_t>(std::max<int16_t>(
                                                      1, static_cast<int16_t>(TraceWidthNextRow() - 1)))));
            t.Layer = layer;
            t.PlaneClearance = static_cast<int16_t>(Pick(2) == 0 ? -1 : 0);
            t.End1 = s.Start;
            t.End2 = s.End;
            AddTraceToLayout(t);
            run.push_back(s);
            from = to;
        }
        // The loop visits each joint between consecutive segments.
        for (size_t k = 0; k + 1 < run.size(); ++k) {
            const int32_t endCorner = run[k].End;
            const int32_t startCorner = run[k + 1].Start;
            // Only joints whose two rows are both still corners are compared.
            if (Row(endCorner).Kind != ItemKind::Corner || Row(startCorner).Kind != ItemKind::Corner)
                continue;
            // Joints on one layer are left for the connecting loop below.
            if (CornerRecordAt(Row(endCorner).RecordIndex).Layer ==
                CornerRecordAt(Row(startCorner).RecordIndex).Layer)
                continue;
            ReplaceCornerWithVia(endCorner);
            int16_t ask = kFalse;
            MergeItems(startCorner, endCorner, &ask);
        }
        // Joining runs only after every segment and via exists, so a corner can meet items placed
        // later in the same run.
        for (const Segment& s : run) {
            ConnectNodeToItemUnderIt(s.Start);
            ConnectNodeToItemUnderIt(s.End);
        }
    }

    // A component as the component manager places it: pads and silkscreen items made one group,
    // labelled with its Part ID, joined with what its pads touch.
    void PlaceComponent() {
        // Example: x = 500, y = 800 and three pads give pads at 500, 600 and 700 on y = 800, an
        // outline from (450,740) to (800,740), and the name DIP6.
        BeginPlacing("place component");
        const int32_t x = Coordinate();
        const int32_t y = Coordinate();
        const int32_t pads = 2 + static_cast<int32_t>(Pick(2));
        for (int32_t i = 0; i < pads; ++i) {
            PadRecord p = NewPad({x + kGrid * i, y});
            // A component pad is never a via, so a via draw becomes a round pad of the same size.
            if (p.Shape == PadShape::Via) p.Shape = PadShape::Round;
            p.Pin = static_cast<int16_t>(i + 1);
            // Each item is selected as it is added, because grouping acts on the selection.
            AddEntryToSelection(AddPadToLayout(p));
        }
        LineRecord outline;
        outline.Layer = Layer::Silkscreen;
        outline.X1 = x - 50;
        outline.Y1 = y - 60;
        outline.X2 = x + kGrid * pads;
        outline.Y2 = y - 60;
        outline.Width = 8;
        AddEntryToSelection(AddLineToLayout(outline));
        const int32_t group = GroupSelectedItems(GroupKind::Component, 0);
        // The record is copied, so the name and label changes take effect only through
        // ReplaceGroup.
        GroupRecord record = GroupRecordAt(Row(group).RecordIndex);
        record.ComponentName = "DIP" + std::to_string(pads * 2);
        record.Label = "U" + std::to_string(1 + Pick(9));
        record.LabelShown = Pick(2) == 0 ? kTrue : kFalse;
        ReplaceGroup(group, record);
        MergeSelectionWithTouchingItems(kTrue);
        // The selection is cleared after the merge, so the next command starts with nothing
        // selected.
        ClearSelection();
    }

    // A click on an item: its whole outermost group tree becomes the selection.
    void Click() {
        Note("click");
        ClearUndoList();
        // Clearing first makes the click replace the selection instead of adding to it.
        ClearSelection();
        const int32_t entry = AnyItem();
        if (entry != 0) SelectEntryWithGroup(entry);
    }

    // Unlike Click, the current selection is kept and one entry is toggled.
    void AddClick() {
        Note("shift click");
        ClearUndoList();
        const int32_t entry = AnyItem();
        if (entry != 0) ToggleEntrySelection(entry);
    }

    // A band drawn around part of the board, every layer shown.
    void Band() {
        Note("band");
        ClearUndoList();
        // Half of the bands add to the current selection instead of replacing it.
        if (Pick(2) == 0) ClearSelection();
        const double zoom = View().Zoom;
        const int32_t x = Coordinate();
        const int32_t y = Coordinate();
        const int32_t size = kGrid * (1 + static_cast<int32_t>(Pick(12)));
        // The band is given in canvas units. At zoom 0.5 a point at 400 mils becomes 200.
        const auto canvas = [zoom](int32_t mils) { return static_cast<int32_t>(mils * zoom); };
        ShownLayers all;
        all.Top = all.Bottom = all.Silkscreen = all.BottomMask = all.TopMask = all.InnerPower =
            all.InnerGround = kTrue;
        SelectLayoutItemsInRect({canvas(x), canvas(y), canvas(x + size), canvas(y + size)}, all, kFalse);
    }

    // Group as the Edit menu offers it: no outline marker, traces only with both their ends.
    void Group() {
        // A refused group still counts as a command and is logged, but leaves the undo list and
        // the board untouched.
        SelectFirst();
        Note("group");
        bool refused = false;
        for (int32_t slot = 1; slot < Selection().NextSlot; ++slot) {
            const int32_t entry = Selection().Slots[static_cast<size_t>(slot)];
            // Removed slots and free rows are ignored for the refusal test.
            if (entry == kRemovedSelectionSlot || !IsLayoutEntryInUse(entry)) continue;
            const LayoutEntry& row = Row(entry);
            if (row.Kind == ItemKind::BoardEdge) refused = true;
            if (row.Kind == ItemKind::Trace) {
                const TraceRecord& t = TraceRecordAt(row.RecordIndex);
                if (Row(t.End1).Selected == 0 || Row(t.End2).Selected == 0) refused = true;
            }
        }
        if (refused) return;
        // Plain groups come twice as often as each other kind.
        static constexpr int16_t kKinds[] = {GroupKind::Plain, GroupKind::Plain, GroupKind::Component,
                                             GroupKind::Overlay};
        ClearUndoList();
        GroupSelectedItems(kKinds[Pick(std::size(kKinds))], 0);
    }

    void Ungroup() {
        SelectFirst();
        Note("ungroup");
        ClearUndoList();
        UngroupSelectedGroup();
    }

    void Delete() {
        SelectFirst();
        Note("delete");
        ClearUndoList();
        DeleteSelectedItems();
    }

    void Cut() {
        SelectFirst();
        Note("cut");
        // Copying comes before the undo list is cleared and the items deleted, so the clipboard
        // holds them as they were.
        CopyToClipboard();
        ClearUndoList();
        DeleteSelectedItems();
    }

    // Copy leaves the undo list alone, so a following UndoLast still sees the steps of the command
    // before.
    void Copy() {
        SelectFirst();
        Note("copy");
        CopyToClipboard();
    }

    void CopyToClipboard() {
        Rect bounds{};
        // The selection's centre is kept for a paste in place; the bounds are discarded.
        GetSelectionCenter(&copiedCentre_, &bounds, kFalse);
        CopySelectionToClipboard();
    }

    // Elsewhere, or in place over what was copied.
    void Paste() {
        Note("paste");
        // A NextSlot of 1 or less means the clipboard holds nothing, and the paste then leaves the
        // undo list as it is.
        if (TheInternalClipboard().NextSlot <= 1) return;
        ClearUndoList();
        if (Pick(2) == 0) {
            PasteClipboardIntoLayout(copiedCentre_.x, copiedCentre_.y);
        } else {
            PasteClipboardIntoLayout(Coordinate(), Coordinate());
        }
    }

    void TurnOrFlip() {
        SelectFirst();
        Note("turn or flip");
        ClearUndoList();
        static constexpr void (*kTransforms[])() = {&RotateSelectionIncludingText,
                                                    &RotateSelectionExcludingText, &FlipSelectionRightToLeft};
        // Both rotations and the flip are equally likely.
        kTransforms[Pick(std::size(kTransforms))]();
    }

    // A drag of the selection, joined with what it then touches, as the select tool ends a drag: a
    // drag of one item splits traces without asking, a larger one asks once (answered Yes).
    void Move() {
        SelectFirst();
        Note("move");
        // SelectFirst may select nothing, for example on an empty board.
        if (Selection().LiveCount == 0) return;
        ClearUndoList();
        // Offsets run from -400 to 400 in 100-mil steps, so zero moves are possible.
        const int32_t dx = kGrid * (static_cast<int32_t>(Pick(9)) - 4);
        const int32_t dy = kGrid * (static_cast<int32_t>(Pick(9)) - 4);
        MoveSelectedItems(dx, dy, kFalse);
        MergeSelectionWithTouchingItems(Pick(2) == 0 ? kTrue : kFalse);
    }

    void SendToLayer() {
        SelectFirst();
        Note("send to layer");
        ClearUndoList();
        // The layer is drawn from the two copper layers, and the selection is cleared afterwards.
        MoveSelectedItemsToLayer(CopperLayer());
        ClearSelection();
    }

    // The undo list is not cleared here, so Undo acts on whatever the previous commands left in
    // it.
    void UndoLast() {
        Note("undo");
        Undo();
    }

    Choices& choices_;
    std::vector<std::string> log_;
    // Stays at 0,0 until the first copy in this session.
    Point copiedCentre_{};
};

// The first line that differs between two descriptions, with its neighbour before.
std::string FirstDifference(const std::string& held, const std::string& read) {
    // Lines are compared pairwise, and a side that runs out reads as "(nothing)". If held has
    // three lines and read has two, the third pair reports held's line against "(nothing)". ""
    // comes back only when both end together with all lines equal.
    std::istringstream a(held);
    std::istringstream b(read);
    std::string la;
    std::string lb;
    std::string before;
    while (true) {
        const bool moreA = static_cast<bool>(std::getline(a, la));
        const bool moreB = static_cast<bool>(std::getline(b, lb));
        if (!moreA && !moreB) return "";
        if (!moreA) la = "(nothing)";
        if (!moreB) lb = "(nothing)";
        if (la != lb) return "after: " + before + "\nheld:  " + la + "\nread:  " + lb + "\n";
        // before is empty when the very first line differs.
        before = la;
    }
}

// Saves, reopens and compares; "" when the same board came back.
std::string SaveAndReopen(const std::string& path) {
    // Reading the file replaces the board in memory, so the session goes on from the board as read
    // back.
    const std::string held = DescribeLayout();
    // The file is written as a save writes it, without the save's safe replacement of the target,
    // whose flush to disk would cost more than all the rest.
    const int16_t saved = WriteLayoutFileToPath(path);
    // Any nonzero code counts as failure.
    if (saved != 0) return "the save failed with code " + std::to_string(saved) + "\n";
    const int16_t read = ReadLayoutFile(path);
    // The description held before the save is appended to help trace the refusal.
    if (read != 0) return "the saved file was refused with code " + std::to_string(read) + "\n" + held;
    return FirstDifference(held, DescribeLayout());
}

// Adds the structural check of the links to the group link fault counter. The counter is reset at
// the start of each session, so any count means some walk during the commands met a fault.
std::string CheckAfterCommand() {
    std::string faults = CheckLayoutLinks();
    if (GroupLinkFaultCount() != 0) faults += "a walk over group links met a fault\n";
    return faults;
}

}  // namespace

// Returns "" when all three checks find nothing; otherwise one line per fault, in check order.
std::string CheckLayoutLinks() {
    LinkFaults faults;
    CheckGroupChains(&faults);
    CheckTracesAndOutline(&faults);
    CheckSelection(&faults);
    return faults.Text();
}

// Each row in use gives "rank: parent P next N | record", with links shown as ranks.
std::string DescribeLayout() {
    const Numbering n;
    std::ostringstream s;
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
        if (!IsLayoutEntryInUse(i)) continue;
        const LayoutEntry& e = Row(i);
        s << n(i) << ": parent " << n(e.Parent) << " next " << n(e.NextMember) << " | ";
        DescribeRecord(s, e, n);
        s << "\n";
    }
    return s.str();
}

// Starts from a fresh layout with an empty undo list and a zeroed fault counter. saveEvery must be
// above zero, since it divides the command count. With 10 commands and saveEvery 4, saves follow
// commands 4 and 8, and a final save follows 10, giving 3 reopens.
SessionOutcome RunEditingSession(Choices& choices, int32_t commands, int32_t saveEvery,
                                 const std::string& path) {
    ClearUndoList();
    NewLayout();
    ResetGroupLinkFaultCount();
    Session session(choices);
    SessionOutcome outcome;
    std::string fault;
    // The run also stops when the choices are used up, so Commands counts only the commands
    // actually run.
    while (outcome.Commands < commands && !choices.UsedUp() && fault.empty()) {
        session.RunCommand();
        ++outcome.Commands;
        fault = CheckAfterCommand();
        if (fault.empty() && outcome.Commands % saveEvery == 0) {
            fault = SaveAndReopen(path);
            if (fault.empty()) ++outcome.Reopens;
        }
    }
    // When the last command fell on a save point, the board was already saved inside the loop.
    if (fault.empty() && outcome.Commands % saveEvery != 0) {
        fault = SaveAndReopen(path);
        if (fault.empty()) ++outcome.Reopens;
    }
    if (fault.empty()) return outcome;
    outcome.Fault = "after the commands:";
    // The log includes the command after which the fault appeared.
    for (const std::string& what : session.Log()) outcome.Fault += " " + what + ";";
    outcome.Fault += "\n" + fault;
    return outcome;
}

}  // namespace layout_editing
