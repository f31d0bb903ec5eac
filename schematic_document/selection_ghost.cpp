/*
 * Draws the drag outline of the selection with a white one-pixel pen, a null brush and the NOT
 * raster mode, so every pixel touched is inverted and a second call with the same offset and clip
 * puts the screen back. Each listed entry whose bounds meet the clip goes to its kind's ghost or
 * centre-mark routine, and the DC's pen, brush and mode are restored afterwards.
 */
#include "schematic_document/selection_ghost.h"

#include "layout_document/dirty_rect.h"
#include "layout_document/item_board_edge.h"
#include "schematic_document/item_arc.h"
#include "schematic_document/item_corner.h"
#include "schematic_document/item_line.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/item_rect.h"
#include "schematic_document/item_text.h"
#include "schematic_document/selection_commands.h"

namespace wiremill {

void DrawSelectionGhost(gdi::HDC dc, int32_t dx, int32_t dy, const gdi::Rect& clip) {
    gdi::HPEN pen = gdi::CreatePen(gdi::PenStyle::Solid, 1, gdi::Rgb(255, 255, 255));
    gdi::HPEN oldPen = gdi::SelectObject(dc, pen);
    gdi::HBRUSH oldBrush = gdi::SelectObject(dc, gdi::GetStockBrush(gdi::StockBrush::Null));
    // Under NOT the pen colour plays no part: each pixel drawn flips, and drawing it again flips
    // it back.
    const gdi::Rop2 oldMode = gdi::SetROP2(dc, gdi::Rop2::Not);
    // Entry bounds are unshifted canvas pixels, so the clip is moved back instead. With dx 10, a
    // clip from 100 to 200 tests bounds from 90 to 190.
    const gdi::Rect shifted{clip.left - dx, clip.top - dy, clip.right - dx, clip.bottom - dy};
    ForEachSelectedEntry([&](int32_t, const SchematicEntry& row) {
        if (IsRectEmpty(IntersectRects(row.Bounds, shifted))) return;
        switch (row.Kind) {
            case SchematicItemKind::PageEdge:
                DrawBoardEdgeCenterMark(dc, row.RecordIndex, dx, dy);
                break;
            case SchematicItemKind::Pin:
                DrawPinCenterMark(dc, row.RecordIndex, dx, dy);
                break;
            case SchematicItemKind::WireCorner:
                DrawCornerCenterMark(dc, row.RecordIndex, dx, dy);
                break;
            case SchematicItemKind::Text:
                DrawTextGhost(dc, row.RecordIndex, dx, dy);
                break;
            case SchematicItemKind::Rectangle:
                DrawRectGhost(dc, row.RecordIndex, dx, dy);
                break;
            case SchematicItemKind::Line:
                DrawLineGhost(dc, row.RecordIndex, dx, dy);
                break;
            case SchematicItemKind::Arc:
                DrawArcGhost(dc, row.RecordIndex, dx, dy);
                break;
            default:
                break;
        }
    });
    // The old objects go back into the DC before the pen is deleted, so the pen is no longer
    // selected when it is freed.
    gdi::SetROP2(dc, oldMode);
    gdi::SelectObject(dc, oldBrush);
    gdi::SelectObject(dc, oldPen);
    gdi::DeleteObject(pen);
}

}  // namespace wiremill
