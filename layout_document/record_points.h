// The points of an item's record, one walk per kind: the position of an edge marker, pad, corner, text
// or arc; a rectangle's two corners; a line's two ends; every vertex of a plane; a component's label
// point (other groups and traces have none of their own). Move, turn, flip, paste and the snaps'
// reference point go through these walks instead of a switch of their own.
#pragma once

#include <cstdint>
#include <utility>

#include "layout_document/edit_operations.h"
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
#include "layout_document/layout_types.h"

// visit(x, y) for each point of the record, in the record's order, with the coordinates to change.
template <class Visit>
void ForEachPoint(BoardEdgeRecord& r, Visit&& visit) {
    visit(r.X, r.Y);
}
template <class Visit>
void ForEachPoint(PadRecord& r, Visit&& visit) {
    visit(r.X, r.Y);
}
template <class Visit>
void ForEachPoint(CornerRecord& r, Visit&& visit) {
    visit(r.X, r.Y);
}
template <class Visit>
void ForEachPoint(TextRecord& r, Visit&& visit) {
    visit(r.X, r.Y);
}
template <class Visit>
void ForEachPoint(ArcRecord& r, Visit&& visit) {
    visit(r.X, r.Y);
}
template <class Visit>
void ForEachPoint(RectRecord& r, Visit&& visit) {
    visit(r.X1, r.Y1);
    visit(r.X2, r.Y2);
}
template <class Visit>
void ForEachPoint(LineRecord& r, Visit&& visit) {
    visit(r.X1, r.Y1);
    visit(r.X2, r.Y2);
}
// The plane's vertices as far as its count goes.
template <class Visit>
void ForEachPoint(PlaneRecord& r, Visit&& visit) {
    const int32_t count = PlaneVertexTotal(r);
    for (int32_t k = 0; k < count; ++k) visit(r.PlaneVertices[static_cast<size_t>(k)].X, r.PlaneVertices[static_cast<size_t>(k)].Y);
}
template <class Visit>
void ForEachPoint(GroupRecord& r, Visit&& visit) {
    if (r.Kind == GroupKind::Component) visit(r.LabelX, r.LabelY);
}
template <class Visit>
void ForEachPoint(TraceRecord&, Visit&&) {}

// Calls use(record) with a copy of the record of that kind at the index; false (and no call) for a
// kind without a record of its own here (free rows, legacy components).
template <class Use>
bool WithRecordCopy(int16_t kind, int32_t recordIndex, Use&& use) {
    switch (kind) {
        case ItemKind::Group: {
            GroupRecord r = GroupRecordAt(recordIndex);
            use(r);
            return true;
        }
        case ItemKind::BoardEdge: {
            BoardEdgeRecord r = BoardEdgeRecordAt(recordIndex);
            use(r);
            return true;
        }
        case ItemKind::Pad: {
            PadRecord r = PadRecordAt(recordIndex);
            use(r);
            return true;
        }
        case ItemKind::Corner: {
            CornerRecord r = CornerRecordAt(recordIndex);
            use(r);
            return true;
        }
        case ItemKind::Trace: {
            TraceRecord r = TraceRecordAt(recordIndex);
            use(r);
            return true;
        }
        case ItemKind::Text: {
            TextRecord r = TextRecordAt(recordIndex);
            use(r);
            return true;
        }
        case ItemKind::Rectangle: {
            RectRecord r = RectRecordAt(recordIndex);
            use(r);
            return true;
        }
        case ItemKind::Line: {
            LineRecord r = LineRecordAt(recordIndex);
            use(r);
            return true;
        }
        case ItemKind::Arc: {
            ArcRecord r = ArcRecordAt(recordIndex);
            use(r);
            return true;
        }
        case ItemKind::Plane: {
            PlaneRecord r = PlaneRecordAt(recordIndex);
            use(r);
            return true;
        }
        default:
            return false;
    }
}

// The kinds' store procedures by record type: a new entry (groups unselected), or the entry's record
// replaced with an undo step.
inline int32_t AddRecordToLayout(GroupRecord r) { return AddGroupToLayout(std::move(r), kFalse); }
inline int32_t AddRecordToLayout(BoardEdgeRecord r) { return AddBoardEdgeToLayout(r); }
inline int32_t AddRecordToLayout(PadRecord r) { return AddPadToLayout(r); }
inline int32_t AddRecordToLayout(CornerRecord r) { return AddCornerToLayout(r); }
inline int32_t AddRecordToLayout(TraceRecord r) { return AddTraceToLayout(r); }
inline int32_t AddRecordToLayout(TextRecord r) { return AddTextToLayout(std::move(r)); }
inline int32_t AddRecordToLayout(RectRecord r) { return AddRectToLayout(r); }
inline int32_t AddRecordToLayout(LineRecord r) { return AddLineToLayout(r); }
inline int32_t AddRecordToLayout(ArcRecord r) { return AddArcToLayout(r); }
inline int32_t AddRecordToLayout(PlaneRecord r) { return AddPlaneToLayout(std::move(r)); }

inline void ReplaceRecord(int32_t entry, GroupRecord r) { ReplaceGroup(entry, std::move(r)); }
inline void ReplaceRecord(int32_t entry, BoardEdgeRecord r) { ReplaceBoardEdge(entry, r); }
inline void ReplaceRecord(int32_t entry, PadRecord r) { ReplacePad(entry, r); }
inline void ReplaceRecord(int32_t entry, CornerRecord r) { ReplaceCorner(entry, r); }
inline void ReplaceRecord(int32_t entry, TraceRecord r) { ReplaceTrace(entry, r); }
inline void ReplaceRecord(int32_t entry, TextRecord r) { ReplaceText(entry, std::move(r)); }
inline void ReplaceRecord(int32_t entry, RectRecord r) { ReplaceRect(entry, r); }
inline void ReplaceRecord(int32_t entry, LineRecord r) { ReplaceLine(entry, r); }
inline void ReplaceRecord(int32_t entry, ArcRecord r) { ReplaceArc(entry, r); }
inline void ReplaceRecord(int32_t entry, PlaneRecord r) { ReplacePlane(entry, std::move(r)); }
