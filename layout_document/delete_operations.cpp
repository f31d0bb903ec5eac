#include "layout_document/delete_operations.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "layout_document/dirty_rect.h"
#include "layout_document/edit_operations.h"
#include "layout_document/group_chains.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"

namespace {

// The traces at each node, made once for a deletion of many items (see OpenTraceEndIndex). Nodes
// 1..Nodes have their traces in Traces[First[node] .. First[node + 1] - 1], ascending; an end that a
// repair moves to a node while the index is open is added to Moved under that node. A list may name
// rows that have since been freed, reused or relinked: every user checks the trace itself, as the walk
// over the table does.
struct TraceEndIndex {
    bool Open = false;
    int32_t Nodes = 0;
    std::vector<int32_t> First;
    std::vector<int32_t> Traces;
    std::unordered_map<int32_t, std::vector<int32_t>> Moved;
};

TraceEndIndex g_traceEnds;

// Takes an entry that is about to be freed out of its group's member chain: the group's first member,
// or the member before it, is linked past it, so that no link names the freed row (a later item could
// reuse it and join the group, and the file reader refuses a chain that names a free row). The entry
// keeps its own links, so the undo step of its deletion puts it back into the chain. Returns the
// group when the entry is its only member: a group left with no member goes as well.
int32_t LeaveGroupChain(int32_t entry) {
    const int32_t group = LayoutEntryAt(entry).Parent;
    if (!IsGroupEntry(group)) return 0;
    const int32_t next = LayoutEntryAt(entry).NextMember;
    const GroupRecord& record = GroupRecordAt(LayoutEntryAt(group).RecordIndex);
    if (record.FirstMember == entry) {
        if (!IsMemberOf(next, group)) return group;
        GroupRecord shortened = record;
        shortened.FirstMember = next;
        ReplaceGroup(group, std::move(shortened));
        return 0;
    }
    const int32_t before = FindMemberBefore(group, entry);
    if (before != 0) SetItemGroupLinks(before, group, next);
    return 0;
}

// The steps every plain delete takes after the entry left its group. A selected entry leaves the
// selection list before its row is freed: merges delete selected nodes during a move, and a slot left
// behind would select whatever item later reuses the entry. The undo step still keeps the flag the
// row had. Returns the group the entry leaves empty (0 when none), which goes next.
int32_t FreeEntry(int32_t entry, int16_t kind, void (*freeRecord)(int32_t)) {
    if (LayoutEntryAt(entry).Kind != kind) return 0;  // a row of another kind names another array
    const int32_t emptied = LeaveGroupChain(entry);
    AddDirtyRect(LayoutEntryAt(entry).RepaintRect);
    RecordUndoOperation(entry, UndoOp::Deleted);
    if (LayoutEntryAt(entry).Selected != 0) RemoveEntryFromSelection(entry);
    freeRecord(LayoutEntryAt(entry).RecordIndex);
    FreeLayoutEntry(entry);
    return emptied;
}

// A group that goes: the members that outlive it become top-level items, as ungrouping leaves them
// (a member kept by a repair rule, or one not selected with its group, would otherwise name the freed
// row).
int32_t FreeGroupEntry(int32_t group) {
    if (LayoutEntryAt(group).Kind != ItemKind::Group) return 0;
    ForEachMemberOf(group, [](int32_t member) { SetItemGroupLinks(member, 0, 0); });
    return FreeEntry(group, ItemKind::Group, &DeleteGroupRecord);
}

// A plain delete, then each group it left empty, outwards. Each round frees a row, so the climb ends.
void DeleteEntry(int32_t entry, int16_t kind, void (*freeRecord)(int32_t)) {
    int32_t emptied = kind == ItemKind::Group ? FreeGroupEntry(entry) : FreeEntry(entry, kind, freeRecord);
    while (emptied != 0) emptied = FreeGroupEntry(emptied);
}

bool IsTraceEntry(int32_t entry) {
    return LayoutEntryAt(entry).Kind == ItemKind::Trace;
}

const TraceRecord& TraceOf(int32_t entry) {
    return TraceRecordAt(LayoutEntryAt(entry).RecordIndex);
}

const BoardEdgeRecord* MarkerOf(int32_t entry) {
    if (entry == 0 || LayoutEntryAt(entry).Kind != ItemKind::BoardEdge) return nullptr;
    return &BoardEdgeRecordAt(LayoutEntryAt(entry).RecordIndex);
}

// The number of markers in the ring through m; 0 when the next-marker links do not lead back to m.
int32_t CountRingMarkers(int32_t m) {
    const int32_t limit = LayoutHighestUsed();
    int32_t count = 1;
    const BoardEdgeRecord* marker = MarkerOf(m);
    if (marker == nullptr) return 0;
    for (int32_t next = marker->Next; next != m; next = marker->Next) {
        marker = MarkerOf(next);
        if (marker == nullptr || count > limit) return 0;
        ++count;
    }
    return count;
}

// The rows that may be traces with an end at the node, ascending and each once: those of the index
// while it is open, else every row up to highest. The caller looks at each trace's ends itself.
void CandidateTracesAt(int32_t node, int32_t highest, std::vector<int32_t>* rows) {
    rows->clear();
    if (!g_traceEnds.Open) {
        for (int32_t i = 1; i <= highest; ++i) {
            if (IsTraceEntry(i)) rows->push_back(i);
        }
        return;
    }
    if (node >= 1 && node <= g_traceEnds.Nodes) {
        const auto begin = g_traceEnds.Traces.begin();
        rows->assign(begin + g_traceEnds.First[static_cast<size_t>(node)],
                     begin + g_traceEnds.First[static_cast<size_t>(node) + 1]);
    }
    const auto moved = g_traceEnds.Moved.find(node);
    if (moved == g_traceEnds.Moved.end()) return;
    rows->insert(rows->end(), moved->second.begin(), moved->second.end());
    std::sort(rows->begin(), rows->end());
    rows->erase(std::unique(rows->begin(), rows->end()), rows->end());
}

// A repair moved one end of the trace to the node.
void NoteMovedTraceEnd(int32_t trace, int32_t node) {
    if (g_traceEnds.Open) g_traceEnds.Moved[node].push_back(trace);
}

}  // namespace

void OpenTraceEndIndex() {
    CloseTraceEndIndex();
    const int32_t highest = LayoutHighestUsed();
    TraceEndIndex& index = g_traceEnds;
    index.Nodes = highest;
    index.First.assign(static_cast<size_t>(highest) + 2, 0);
    // The nodes a trace ends on, each once; ends outside the table are left out.
    auto forEachEnd = [highest](const TraceRecord& trace, auto f) {
        if (trace.End1 >= 1 && trace.End1 <= highest) f(static_cast<size_t>(trace.End1));
        if (trace.End2 >= 1 && trace.End2 <= highest && trace.End2 != trace.End1) {
            f(static_cast<size_t>(trace.End2));
        }
    };
    // Counting pass, then each node's traces in row order.
    for (int32_t i = 1; i <= highest; ++i) {
        if (IsTraceEntry(i)) forEachEnd(TraceOf(i), [&](size_t node) { ++index.First[node + 1]; });
    }
    for (size_t n = 1; n < index.First.size(); ++n) index.First[n] += index.First[n - 1];
    index.Traces.assign(static_cast<size_t>(index.First.back()), 0);
    std::vector<int32_t> next(index.First.begin(), index.First.end() - 1);
    for (int32_t i = 1; i <= highest; ++i) {
        if (!IsTraceEntry(i)) continue;
        forEachEnd(TraceOf(i), [&](size_t node) { index.Traces[static_cast<size_t>(next[node]++)] = i; });
    }
    index.Open = true;
}

void CloseTraceEndIndex() {
    g_traceEnds = TraceEndIndex{};
}

bool IsTraceEndIndexOpen() {
    return g_traceEnds.Open;
}

void TracesEndingAt(int32_t node, std::vector<int32_t>* traces) {
    CandidateTracesAt(node, LayoutHighestUsed(), traces);
    std::erase_if(*traces, [node](int32_t i) {
        if (!IsTraceEntry(i)) return true;
        const TraceRecord& trace = TraceOf(i);
        return trace.End1 != node && trace.End2 != node;
    });
}

void NoteTraceEndAt(int32_t trace, int32_t node) {
    NoteMovedTraceEnd(trace, node);
}

void DeleteGroup(int32_t entry) {
    DeleteEntry(entry, ItemKind::Group, &DeleteGroupRecord);
}
void DeleteBoardEdgeEntry(int32_t entry) {
    DeleteEntry(entry, ItemKind::BoardEdge, &DeleteBoardEdgeRecord);
}
void DeletePad(int32_t entry) {
    DeleteEntry(entry, ItemKind::Pad, &DeletePadRecord);
}
void DeleteCorner(int32_t entry) {
    DeleteEntry(entry, ItemKind::Corner, &DeleteCornerRecord);
}
void DeleteTrace(int32_t entry) {
    DeleteEntry(entry, ItemKind::Trace, &DeleteTraceRecord);
}
void DeleteText(int32_t entry) {
    DeleteEntry(entry, ItemKind::Text, &DeleteTextRecord);
}
void DeleteRect(int32_t entry) {
    DeleteEntry(entry, ItemKind::Rectangle, &DeleteRectRecord);
}
void DeleteLine(int32_t entry) {
    DeleteEntry(entry, ItemKind::Line, &DeleteLineRecord);
}
void DeleteArc(int32_t entry) {
    DeleteEntry(entry, ItemKind::Arc, &DeleteArcRecord);
}
void DeletePlane(int32_t entry) {
    DeleteEntry(entry, ItemKind::Plane, &DeletePlaneRecord);
}

int16_t RemoveBoardEdgeFromRing(int32_t entry) {
    // The outline keeps at least four markers. A ring that does not close (damaged links) is left
    // alone rather than spliced on a guess.
    if (CountRingMarkers(entry) <= 4) return 0;
    const BoardEdgeRecord& marker = *MarkerOf(entry);
    const int32_t previous = marker.Previous;
    const int32_t next = marker.Next;
    if (MarkerOf(previous) == nullptr) return 0;

    BoardEdgeRecord previousCopy = *MarkerOf(previous);
    previousCopy.Next = next;
    ReplaceBoardEdge(previous, previousCopy);
    BoardEdgeRecord nextCopy = *MarkerOf(next);
    nextCopy.Previous = previous;
    ReplaceBoardEdge(next, nextCopy);
    DeleteBoardEdgeEntry(entry);
    return kTrue;
}

int32_t GetPadReplacementCorner(const PadRecord& pad, int16_t traceLayer, int32_t* topCornerSlot,
                                int32_t* otherCornerSlot) {
    int32_t* slot = traceLayer == Layer::TopCopper ? topCornerSlot : otherCornerSlot;
    if (*slot == -1) {
        CornerRecord corner;
        corner.X = pad.X;
        corner.Y = pad.Y;
        corner.Layer = traceLayer;
        corner.CanvasX = pad.CanvasX;
        corner.CanvasY = pad.CanvasY;
        *slot = AddCornerToLayout(corner);
    }
    return *slot;
}

void DeletePadKeepingTraces(int32_t entry) {
    if (LayoutEntryAt(entry).Kind != ItemKind::Pad) return;
    const PadRecord pad = PadRecordAt(LayoutEntryAt(entry).RecordIndex);
    int32_t topCorner = -1;
    int32_t otherCorner = -1;
    // Rows added here (the new corners) are not visited.
    const int32_t highest = LayoutHighestUsed();
    std::vector<int32_t> traces;
    CandidateTracesAt(entry, highest, &traces);
    std::vector<int32_t> loops;
    for (int32_t i : traces) {
        if (!IsTraceEntry(i)) continue;
        TraceRecord trace = TraceOf(i);
        if (trace.End1 == entry && trace.End2 == entry) loops.push_back(i);
        if (trace.End1 == entry) {
            trace.End1 = GetPadReplacementCorner(pad, trace.Layer, &topCorner, &otherCorner);
            ReplaceTrace(i, trace);
            NoteMovedTraceEnd(i, trace.End1);
        }
        if (trace.End2 == entry) {
            trace.End2 = GetPadReplacementCorner(pad, trace.Layer, &topCorner, &otherCorner);
            ReplaceTrace(i, trace);
            NoteMovedTraceEnd(i, trace.End2);
        }
    }
    DeletePad(entry);
    // A trace that ran from the pad to itself now runs from a corner to itself, which a file cannot
    // hold: it goes, with the corner when nothing else uses it.
    for (int32_t i : loops) DeleteTraceIfZeroLength(i);
}

int16_t DeleteCornerJoiningTraces(int32_t entry) {
    if (LayoutEntryAt(entry).Kind != ItemKind::Corner) return 0;
    const int32_t highest = LayoutHighestUsed();
    std::vector<int32_t> traces;
    CandidateTracesAt(entry, highest, &traces);
    // The first trace met fixes the join point at its far end, and goes. A trace from the corner to
    // itself has no far end to join: it fixes the point only when no other trace ends here, else the
    // other traces would be "moved" onto the corner that is about to go and name a freed row.
    int32_t count = 0;
    int32_t joinPoint = 0;   // the far end of that trace
    int32_t firstTrace = 0;  // that trace, which goes
    int32_t firstLoop = 0;
    for (int32_t i : traces) {
        if (!IsTraceEntry(i)) continue;
        const TraceRecord& trace = TraceOf(i);
        const bool end1 = trace.End1 == entry, end2 = trace.End2 == entry;
        count += (end1 ? 1 : 0) + (end2 ? 1 : 0);
        if (end1 && end2) {
            if (firstLoop == 0) firstLoop = i;
        } else if ((end1 || end2) && firstTrace == 0) {
            firstTrace = i;
            joinPoint = end1 ? trace.End2 : trace.End1;
        }
    }
    // The free end of a single trace is not a corner that can go.
    if (count == 1) return 0;
    if (firstTrace == 0 && firstLoop != 0) {
        // Only traces from the corner to itself: they go with it.
        for (int32_t i : traces) {
            if (!IsTraceEntry(i)) continue;
            const TraceRecord& trace = TraceOf(i);
            if (trace.End1 == entry && trace.End2 == entry) DeleteTrace(i);
        }
        DeleteCorner(entry);
        return kTrue;
    }
    std::vector<int32_t> loops;
    for (int32_t i : traces) {
        if (i == firstTrace || !IsTraceEntry(i)) continue;
        TraceRecord trace = TraceOf(i);
        bool moved = false;
        for (int end = 1; end <= 2; ++end) {
            int32_t& node = end == 1 ? trace.End1 : trace.End2;
            if (node != entry) continue;
            node = joinPoint;
            ReplaceTrace(i, trace);
            NoteMovedTraceEnd(i, joinPoint);
            moved = true;
        }
        if (moved && trace.End1 == trace.End2) loops.push_back(i);
    }
    if (count >= 2) DeleteTrace(firstTrace);
    DeleteCorner(entry);
    // A trace drawn back to the node it starts from (two traces between the same two nodes met here)
    // has no length; the file reader drops such a trace, so it goes now, with its corner when nothing
    // else uses it, as after a merge of two nodes.
    for (int32_t i : loops) DeleteTraceIfZeroLength(i);
    return kTrue;
}

void DeleteCornerIfUnused(int32_t entry) {
    if (LayoutEntryAt(entry).Kind != ItemKind::Corner) return;
    std::vector<int32_t> traces;
    CandidateTracesAt(entry, LayoutHighestUsed(), &traces);
    for (int32_t i : traces) {
        if (!IsTraceEntry(i)) continue;
        const TraceRecord& trace = TraceOf(i);
        if (trace.End1 == entry || trace.End2 == entry) return;
    }
    DeleteCorner(entry);
}

void DeleteTraceIfZeroLength(int32_t entry) {
    if (!IsTraceEntry(entry)) return;
    const TraceRecord& trace = TraceOf(entry);
    if (trace.End1 == trace.End2) DeleteTraceAndLooseCorners(entry);
}

void DeleteTraceAndLooseCorners(int32_t entry) {
    if (!IsTraceEntry(entry)) return;
    const TraceRecord trace = TraceOf(entry);
    DeleteTrace(entry);
    for (int32_t node : {trace.End1, trace.End2}) {
        // Selected corners belong to the selection delete, which treats them in its own pass.
        const LayoutEntry& row = LayoutEntryAt(node);
        if (row.Kind == ItemKind::Corner && row.Selected == 0) DeleteCornerIfUnused(node);
    }
}
