/*
 * Routes work on one item to the module of its kind, switching on a SchematicItemKind with a
 * record index or reading kind and record index from an entry slot. The extents and node-count
 * procedures walk the entry table from slot 1 to LayoutHighestUsed and dispatch each entry the
 * same way. The pin, wire and page-edge kinds go to the pad, trace and board-edge record
 * procedures. Unknown kinds are reported through platform::ShowInternalError, after which the
 * procedure returns a neutral value.
 */
#include "schematic_document/item_dispatch.h"

#include <algorithm>

#include "platform/message_box.h"
#include "schematic_document/item_arc.h"
#include "schematic_document/item_corner.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_line.h"
#include "schematic_document/item_page_border.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/item_rect.h"
#include "schematic_document/item_text.h"
#include "schematic_document/item_wire.h"
#include "schematic_document/schematic_table.h"

namespace wiremill {

namespace {

// Starts the running minimum and maximum beyond any real coordinate, so the first real rectangle
// replaces all four values.
constexpr int32_t kNoExtent = 100000000;

gdi::Rect FromCorners(gdi::Point topLeft, gdi::Point bottomRight) {
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

}  // namespace

void DeleteItem(int16_t kind, int32_t index) {
    switch (kind) {
        case SchematicItemKind::Free:
            return;
        case SchematicItemKind::Group:
            DeleteGroupRecord(index);
            return;
        case SchematicItemKind::PageEdge:
            DeleteBoardEdgeRecord(index);
            return;
        case SchematicItemKind::Pin:
            DeletePadRecord(index);
            return;
        case SchematicItemKind::WireCorner:
            DeleteCornerRecord(index);
            return;
        case SchematicItemKind::Wire:
            DeleteTraceRecord(index);
            return;
        case SchematicItemKind::Text:
            DeleteTextRecord(index);
            return;
        case SchematicItemKind::Rectangle:
            DeleteRectRecord(index);
            return;
        case SchematicItemKind::Line:
            DeleteLineRecord(index);
            return;
        case SchematicItemKind::Arc:
            DeleteArcRecord(index);
            return;
        default:
            // The kind number is appended to this message; the messages of CopyItem, GetItemSPos
            // and GetItemAPos carry no number.
            platform::ShowInternalError("Invalid case in DeleteItem()" + std::to_string(kind));
            return;
    }
}

// Records are passed by value to the add procedures, so a copy survives the growth of its own array.
int32_t CopyItem(int16_t kind, int32_t index) {
    // Unlike DeleteItem, this switch has no Free case, so copying a free entry is reported as an
    // internal error and gives 0.
    switch (kind) {
        case SchematicItemKind::Group:
            return AddGroup(GroupRecordAt(index));
        case SchematicItemKind::PageEdge:
            // The vertex is copied explicitly into a new BoardEdgeRecord before AddBoardEdge
            // receives it.
            return AddBoardEdge(BoardEdgeRecord(BoardEdgeRecordAt(index)));
        case SchematicItemKind::Pin:
            return AddPad(PadRecordAt(index));
        case SchematicItemKind::WireCorner:
            return AddCorner(CornerRecordAt(index));
        case SchematicItemKind::Wire:
            return AddTrace(TraceRecordAt(index));
        case SchematicItemKind::Text:
            return AddText(TextRecordAt(index));
        case SchematicItemKind::Rectangle:
            return AddRect(RectRecordAt(index));
        case SchematicItemKind::Line:
            return AddLine(LineRecordAt(index));
        case SchematicItemKind::Arc:
            return AddArc(ArcRecordAt(index));
        default:
            platform::ShowInternalError("Invalid case in CopyItem()");
            return 0;
    }
}

gdi::Rect GetItemScreenRect(int16_t kind, int32_t index) {
    gdi::Rect r{};
    switch (kind) {
        case SchematicItemKind::Group:
            GetGroupLabelScreenRect(index, &r);
            break;
        case SchematicItemKind::PageEdge:
            GetBoardEdgeScreenRect(index, &r);
            break;
        case SchematicItemKind::Pin:
            GetPadScreenRect(index, &r);
            break;
        case SchematicItemKind::WireCorner:
            GetCornerScreenRect(index, &r);
            break;
        case SchematicItemKind::Wire:
            GetTraceScreenRect(index, &r);
            break;
        case SchematicItemKind::Text:
            GetTextScreenRect(index, &r);
            break;
        case SchematicItemKind::Rectangle:
            GetRectScreenRect(index, &r);
            break;
        case SchematicItemKind::Line:
            GetLineScreenRect(index, &r);
            break;
        case SchematicItemKind::Arc:
            GetArcScreenRect(index, &r);
            break;
        // An unknown kind leaves r as all zeros, and no error is reported.
        default:
            break;
    }
    return r;
}

void GetItemAbsRect(int16_t kind, int32_t index, gdi::Rect* rect) {
    gdi::Point tl;
    gdi::Point br;
    switch (kind) {
        // A page-edge vertex and a wire corner each give a zero-size rectangle at their point in
        // mils.
        case SchematicItemKind::PageEdge: {
            const BoardEdgeRecord& v = BoardEdgeRecordAt(index);
            *rect = {v.X, v.Y, v.X, v.Y};
            return;
        }
        case SchematicItemKind::WireCorner: {
            const WireCornerRecord& c = CornerRecordAt(index);
            *rect = {c.X, c.Y, c.X, c.Y};
            return;
        }
        case SchematicItemKind::Pin:
            GetPinAbsRect(index, &tl, &br);
            break;
        case SchematicItemKind::Rectangle: {
            const SchematicRectRecord& r = RectRecordAt(index);
            *rect = {r.Left, r.Top, r.Right, r.Bottom};
            return;
        }
        case SchematicItemKind::Text:
            GetTextAbsRect(index, &tl, &br);
            break;
        case SchematicItemKind::Line:
            GetLineAbsRect(index, &tl, &br);
            break;
        // Only the arc case seeds the corners from the rectangle's current contents before the arc
        // module fills them.
        case SchematicItemKind::Arc:
            tl = {rect->left, rect->top};
            br = {rect->right, rect->bottom};
            GetArcAbsRect(index, &tl, &br);
            break;
        // Groups, wires and free slots reach this branch; GetLayoutExtents skips exactly those
        // kinds before calling here.
        default:
            platform::ShowInternalError("Invalid case in GetItemAbsRect()" + std::to_string(kind));
            return;
    }
    *rect = FromCorners(tl, br);
}

gdi::Point GetItemSPos(int32_t slot) {
    const SchematicEntry& e = EntryAt(slot);
    // Returns the cached canvas position, which is current only after the record's screen
    // rectangle has been refreshed.
    if (e.Kind == SchematicItemKind::Pin) return {PadRecordAt(e.RecordIndex).ScreenX, PadRecordAt(e.RecordIndex).ScreenY};
    if (e.Kind == SchematicItemKind::WireCorner) {
        return {CornerRecordAt(e.RecordIndex).ScreenX, CornerRecordAt(e.RecordIndex).ScreenY};
    }
    platform::ShowInternalError("Invalid item type in GetItemSPos().");
    return {0, 0};
}

gdi::Point GetItemAPos(int32_t slot) {
    const SchematicEntry& e = EntryAt(slot);
    if (e.Kind == SchematicItemKind::Pin) return {PadRecordAt(e.RecordIndex).X, PadRecordAt(e.RecordIndex).Y};
    if (e.Kind == SchematicItemKind::WireCorner) return {CornerRecordAt(e.RecordIndex).X, CornerRecordAt(e.RecordIndex).Y};
    platform::ShowInternalError("Invalid item type in GetItemAPos().");
    return {0, 0};
}

gdi::Rect GetLayoutExtents() {
    gdi::Rect extents{kNoExtent, kNoExtent, -kNoExtent, -kNoExtent};
    // Slot 0 is never visited.
    for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) {
        const SchematicEntry& e = EntryAt(slot);
        if (e.Kind == SchematicItemKind::Free || e.Kind == SchematicItemKind::Group ||
            e.Kind == SchematicItemKind::Wire) {
            continue;
        }
        gdi::Rect r;
        GetItemAbsRect(e.Kind, e.RecordIndex, &r);
        // A lone line from (0,0) to (100,50) gives extents of (-6,-6) to (106,56), because the
        // line module adds 6 mils to each side.
        extents = {std::min(extents.left, r.left), std::min(extents.top, r.top), std::max(extents.right, r.right),
                   std::max(extents.bottom, r.bottom)};
    }
    return extents;
}

void GetComponentPartIDOfItem(int32_t slot, int16_t* groupKind, std::string* partID) {
    *groupKind = 0;
    partID->clear();
    const int32_t parent = EntryAt(slot).Parent;
    // A parent of 0 means no parent. A parent entry that is not a group also gives kind 0.
    if (parent == 0) return;
    const SchematicEntry& group = EntryAt(parent);
    if (group.Kind != SchematicItemKind::Group) return;
    const SchematicGroupRecord& g = GroupRecordAt(group.RecordIndex);
    *groupKind = g.Kind;
    // A symbol parent sets the kind but leaves the Part ID empty.
    if (g.Kind == SchematicGroupKind::Component) *partID = g.Label2.Text;
}

int32_t CountTracesAtNode(int32_t slot) {
    int32_t count = 0;
    for (int32_t s = 1; s <= LayoutHighestUsed(); ++s) {
        const SchematicEntry& e = EntryAt(s);
        if (e.Kind != SchematicItemKind::Wire) continue;
        const WireRecord& w = TraceRecordAt(e.RecordIndex);
        // EndA and EndB are compared with the entry slot, not with a record index.
        if (w.EndA == slot || w.EndB == slot) ++count;
    }
    return count;
}

}  // namespace wiremill
