/*
 * Recomputes the live sheet's cached screen bounds and draws its items in layers.
 * ScaleItemsInLayout makes two passes over the table so that wires, refreshed last, use their end
 * nodes' new positions. DrawLayout fills the background, then draws body items, then page-border
 * edges and corners, then optional junction dots. In each layer the unselected entries found
 * through the sheet index are drawn first, then the selected ones from the selection list, so
 * selected items lie on top. Junction dots come from wire-end counts gathered in one pass over the
 * table.
 */
#include "schematic_document/sheet_drawing.h"

#include <vector>

#include "layout_document/dirty_rect.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_trace.h"
#include "layout_document/view_transform.h"
#include "platform/message_box.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/item_page_border.h"
#include "schematic_document/selection_commands.h"
#include "schematic_document/sheet_index.h"

namespace wiremill {

namespace {

bool Meets(const gdi::Rect& a, const gdi::Rect& b) {
    return !IsRectEmpty(IntersectRects(a, b));
}

// Every kind but wires (and free slots) refreshes its record's screen values and its bounds.
bool IsScaledInFirstPass(int16_t kind) {
    // Relies on the kind values from Group to Arc forming one range; any kind outside it fails,
    // and so does Wire.
    return kind >= SchematicItemKind::Group && kind <= SchematicItemKind::Arc && kind != SchematicItemKind::Wire;
}

void DrawItem(gdi::HDC dc, const SchematicEntry& row) {
    // Any non-zero selected flag is passed on as kTrue.
    const int16_t selected = row.Selected != 0 ? kTrue : kFalse;
    switch (row.Kind) {
        case SchematicItemKind::Group:
            DrawGroupLabel(dc, row.RecordIndex, selected);
            break;
        case SchematicItemKind::Pin:
            DrawPinLabels(dc, row.RecordIndex, selected);
            break;
        case SchematicItemKind::Wire:
            DrawTrace(dc, row.RecordIndex, selected);
            break;
        case SchematicItemKind::Text:
            DrawTextItem(dc, row.RecordIndex, selected);
            break;
        case SchematicItemKind::Rectangle:
            // Rectangles are the only kind also given their parent slot.
            DrawRect(dc, row.RecordIndex, selected, row.Parent);
            break;
        case SchematicItemKind::Line:
            DrawLineItem(dc, row.RecordIndex, selected);
            break;
        case SchematicItemKind::Arc:
            DrawArcItem(dc, row.RecordIndex, selected);
            break;
        default:
            break;  // page-border vertices and corners are drawn with the edges
    }
}

void DrawEdgeOrCorner(gdi::HDC dc, const SchematicEntry& row, int16_t drawCorners, int16_t drawVertexHandles) {
    const int16_t selected = row.Selected != 0 ? kTrue : kFalse;
    if (row.Kind == SchematicItemKind::PageEdge) {
        DrawBoardEdge(dc, row.RecordIndex, selected, drawVertexHandles);
    } else if (row.Kind == SchematicItemKind::WireCorner && drawCorners != 0) {
        DrawCorner(dc, row.RecordIndex, selected);
    }
}

// The unselected entries that meet the clip rectangle, in slot order (the sheet index hands out the
// rows near it).
template <class Draw>
void ForEachUnselectedMeeting(const gdi::Rect& clip, Draw draw) {
    // The index hands out candidates near the clip. Each one is tested against the clip again, and
    // free and selected rows are skipped, because selected rows are drawn later from the list.
    std::vector<int32_t> slots;
    FindSheetEntriesMeetingRect(clip, &slots);
    for (const int32_t slot : slots) {
        const SchematicEntry& row = EntryAt(slot);
        if (row.Kind != SchematicItemKind::Free && row.Selected == 0 && Meets(row.Bounds, clip)) draw(row);
    }
}

// The listed entries that meet the clip rectangle, in list order.
template <class Draw>
void ForEachSelectedMeeting(const gdi::Rect& clip, Draw draw) {
    ForEachSelectedEntry([&](int32_t, const SchematicEntry& row) {
        if (Meets(row.Bounds, clip)) draw(row);
    });
}

}  // namespace

void ScaleItemsInLayout() {
    // Every row's bounds change: the sheet index is built anew, not brought up to date row by row.
    MarkAllSheetEntriesChanged();
    const int32_t highest = LayoutHighestUsed();
    for (int32_t slot = 1; slot <= highest; ++slot) {
        const int16_t kind = EntryAt(slot).Kind;
        if (kind == SchematicItemKind::Free || kind == SchematicItemKind::Wire) continue;
        // After the Free and Wire skip, only a kind outside Group..Arc gets here. It is reported
        // as an internal error and left unscaled, while the pass goes on.
        if (!IsScaledInFirstPass(kind)) {
            platform::ShowInternalError("Invalid value in ScaleItemsInLayout()");
            continue;
        }
        RefreshEntryBounds(slot);
    }
    for (int32_t slot = 1; slot <= highest; ++slot) {
        // This pass runs only after every node has been refreshed, because a wire's bounds come
        // from its ends' new positions.
        if (EntryAt(slot).Kind == SchematicItemKind::Wire) RefreshEntryBounds(slot);
    }
}

void DrawLayout(gdi::HDC dc, const gdi::Rect& clip, int16_t fillBackground, int16_t drawCorners,
                int16_t drawVertexHandles, int16_t drawPinEnds, int16_t drawJunctionDots) {
    if (fillBackground != 0) {
        const ViewTransform& v = View();
        gdi::HBRUSH brush = gdi::CreateSolidBrush(Settings().RgbBackground);
        // The clip is in canvas pixels; subtracting the scroll offsets gives DC coordinates, and
        // the right and bottom edges are widened by one pixel.
        gdi::FillRect(dc,
                      {clip.left - v.ScrollX, clip.top - v.ScrollY, clip.right - v.ScrollX + 1,
                       clip.bottom - v.ScrollY + 1},
                      brush);
        gdi::DeleteObject(brush);
    }
    DrawSchematicItems(dc, clip, drawPinEnds);
    DrawEdgesAndCorners(dc, clip, drawCorners, drawVertexHandles);
    if (drawJunctionDots != 0) DrawJunctionDots(dc, clip);
}

void DrawSchematicItems(gdi::HDC dc, const gdi::Rect& clip, int16_t drawPinEnds) {
    // Set up once for all kinds, before any item is drawn.
    PrepareDCForTraces(dc);
    auto drawItem = [&](const SchematicEntry& row) { DrawItem(dc, row); };
    auto drawEnd = [&](const SchematicEntry& row) {
        if (row.Kind == SchematicItemKind::Pin) DrawPad(dc, row.RecordIndex, row.Selected != 0 ? kTrue : kFalse);
    };
    // The order is: unselected bodies, unselected pin ends, selected bodies, then selected pin
    // ends. A selected pin's end therefore lies over everything else in the clip.
    ForEachUnselectedMeeting(clip, drawItem);
    if (drawPinEnds != 0) ForEachUnselectedMeeting(clip, drawEnd);
    ForEachSelectedMeeting(clip, drawItem);
    if (drawPinEnds != 0) ForEachSelectedMeeting(clip, drawEnd);
}

void DrawEdgesAndCorners(gdi::HDC dc, const gdi::Rect& clip, int16_t drawCorners, int16_t drawVertexHandles) {
    auto draw = [&](const SchematicEntry& row) { DrawEdgeOrCorner(dc, row, drawCorners, drawVertexHandles); };
    ForEachUnselectedMeeting(clip, draw);
    ForEachSelectedMeeting(clip, draw);
}

void DrawJunctionDots(gdi::HDC dc, const gdi::Rect& clip) {
    // The wire ends at every node counted in one pass, rather than a walk of the sheet per node.
    const int32_t highest = LayoutHighestUsed();
    // wiresAt[s] counts the wire ends that name slot s. An end outside 1..highest is not counted.
    std::vector<int32_t> wiresAt(static_cast<size_t>(highest) + 1, 0);
    for (int32_t slot = 1; slot <= highest; ++slot) {
        const SchematicEntry& row = EntryAt(slot);
        if (row.Kind != SchematicItemKind::Wire) continue;
        const WireRecord& w = TraceRecordAt(row.RecordIndex);
        for (int32_t end : {w.EndA, w.EndB}) {
            if (end >= 1 && end <= highest) ++wiresAt[static_cast<size_t>(end)];
        }
    }
    std::vector<int32_t> slots;
    FindSheetEntriesMeetingRect(clip, &slots);
    for (const int32_t slot : slots) {
        const SchematicEntry& row = EntryAt(slot);
        if (!Meets(row.Bounds, clip)) continue;
        const int32_t wires = wiresAt[static_cast<size_t>(slot)];
        // A pin with two wire ends counts 2 and gets a dot. A corner needs 3: a corner joining two
        // wires of one bend counts 2 and gets none.
        if (row.Kind == SchematicItemKind::Pin && wires > 1) {
            DrawPinJunctionDot(dc, row.RecordIndex);
        } else if (row.Kind == SchematicItemKind::WireCorner && wires > 2) {
            DrawCornerJunctionDot(dc, row.RecordIndex);
        }
    }
}

}  // namespace wiremill
