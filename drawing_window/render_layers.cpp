// The renderer's passes besides copper and planes: inner planes, silkscreen, holes, plane-connection
// marks, the board outline with the trace corners, and the handles of a single selected plane.
#include "drawing_window/render.h"
#include "drawing_window/render_walk.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_arc.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_corner.h"
#include "layout_document/item_group.h"
#include "layout_document/item_line.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_pad_planes.h"
#include "layout_document/item_plane.h"
#include "layout_document/item_rect.h"
#include "layout_document/item_text.h"
#include "layout_document/item_trace.h"
#include "layout_document/plane_colors.h"
#include "layout_document/plane_drawing.h"
#include "layout_document/view_transform.h"

using render_walk::EntryLayer;
using render_walk::ForEachEntry;
using render_walk::ForEachSelected;
using render_walk::ForEachUnselected;

namespace {

// This draws a text, rectangle, line or arc row only when its layer is the silkscreen; every other
// row is ignored. The selected flag passes straight to the item's drawing, and rectangles also get
// the row's Parent.
void DrawSilkscreenItem(gdi::HDC dc, int32_t i, const LayoutEntry& e, int16_t selected) {
    // The kind first: most rows are of kinds this layer never draws, and need no layer looked up.
    if (e.Kind != ItemKind::Text && e.Kind != ItemKind::Rectangle && e.Kind != ItemKind::Line &&
        e.Kind != ItemKind::Arc) {
        return;
    }
    if (EntryLayer(i, e) != Layer::Silkscreen) return;
    switch (e.Kind) {
        case ItemKind::Text:
            DrawTextItem(dc, e.RecordIndex, selected, kFalse);
            break;
        case ItemKind::Rectangle:
            DrawRect(dc, e.RecordIndex, selected, kFalse, e.Parent);
            break;
        case ItemKind::Line:
            DrawLineItem(dc, e.RecordIndex, selected);
            break;
        case ItemKind::Arc:
            DrawArcItem(dc, e.RecordIndex, selected, kFalse);
            break;
        default:
            break;
    }
}

// The layer comes straight from the corner record rather than through EntryLayer; rows of any
// other kind never match.
bool IsCornerOn(const LayoutEntry& e, int16_t layer) {
    return e.Kind == ItemKind::Corner && CornerRecordAt(e.RecordIndex).Layer == layer;
}

}  // namespace

void DrawInnerLayer(gdi::HDC dc, const Rect& clip, int16_t layer) {
    // The inner-power layer takes the top plane colour, and every other layer passed takes the
    // bottom one.
    const gdi::Colour colour =
        layer == Layer::InnerPower ? GetTopCopperPlaneColor() : GetBottomCopperPlaneColor();
    // The first walk covers all rows so that board edges are drawn whether selected or not.
    // Unselected pads and planes are drawn here, and selected ones later so they lie on top.
    ForEachEntry(clip, [&](int32_t i, const LayoutEntry& e) {
        if (e.Kind == ItemKind::BoardEdge) {
            // A band along the board edge in the dimmed colour, whatever the marker's selection.
            DrawBoardEdgeWide(dc, e.RecordIndex, colour);
        } else if (e.Selected != 0) {
            // Selected rows other than board edges are skipped; the two walks below draw them.
            return;
        } else if (e.Kind == ItemKind::Pad && EntryLayer(i, e) == Layer::AllCopper) {
            // Only pads on all copper layers get a connection shape on an inner layer.
            DrawPadInnerPlaneConnection(dc, e.RecordIndex, layer, colour);
        } else if (e.Kind == ItemKind::Plane && EntryLayer(i, e) == layer) {
            DrawPlane(dc, e.RecordIndex, false, colour);
        }
    });
    // Selected planes come after every unselected row, in selection order, so they cover what lies
    // beneath.
    ForEachSelected(clip, [&](int32_t i, const LayoutEntry& e) {
        if (e.Kind == ItemKind::Plane && EntryLayer(i, e) == layer)
            DrawPlane(dc, e.RecordIndex, true, colour);
    });
    // A separate walk after the planes keeps a selected pad's connection from being hidden by a
    // selected plane drawn later in selection order. These connections take the selection colour
    // instead of the layer's.
    ForEachSelected(clip, [&](int32_t i, const LayoutEntry& e) {
        if (e.Kind == ItemKind::Pad && EntryLayer(i, e) == Layer::AllCopper) {
            DrawPadInnerPlaneConnection(dc, e.RecordIndex, layer, Settings().RgbSelected);
        }
    });
}

void DrawSilkscreenLayer(gdi::HDC dc, const Rect& clip) {
    // The null brush stays selected for every walk, so a closed shape is not filled with a brush
    // left in the context unless its own drawing selects one.
    gdi::SelectObject(dc, gdi::GetStockBrush(gdi::StockBrush::Null));
    ForEachUnselected(clip, [&](int32_t i, const LayoutEntry& e) {
        if (e.Kind == ItemKind::Group) {
            // Unselected groups draw a label only for components, and a group row never reaches
            // DrawSilkscreenItem.
            if (GroupRecordAt(e.RecordIndex).Kind == GroupKind::Component)
                DrawGroupLabel(dc, e.RecordIndex, kFalse);
            return;
        }
        DrawSilkscreenItem(dc, i, e, kFalse);
    });
    ForEachSelected(clip, [&](int32_t, const LayoutEntry& e) {
        // Selected groups draw their label whatever their kind, and all selected labels come
        // before any selected item.
        if (e.Kind == ItemKind::Group) DrawGroupLabel(dc, e.RecordIndex, kTrue);
    });
    ForEachSelected(clip, [&](int32_t i, const LayoutEntry& e) { DrawSilkscreenItem(dc, i, e, kTrue); });
}

void DrawSilkscreenPadsAndText(gdi::HDC dc, const Rect& clip) {
    // The context is prepared for traces for the text walks, and only then for pads. Each kind
    // draws its unselected rows before its selected ones.
    PrepareDCForTraces(dc);
    auto text = [&](int32_t i, const LayoutEntry& e, int16_t selected) {
        // This covers text on the top copper layer only.
        if (e.Kind == ItemKind::Text && EntryLayer(i, e) == Layer::TopCopper) {
            DrawTextItem(dc, e.RecordIndex, selected, kFalse);
        }
    };
    ForEachUnselected(clip, [&](int32_t i, const LayoutEntry& e) { text(i, e, kFalse); });
    ForEachSelected(clip, [&](int32_t i, const LayoutEntry& e) { text(i, e, kTrue); });
    PrepareDCForPads(dc);
    auto pad = [&](const LayoutEntry& e, int16_t selected) {
        if (e.Kind != ItemKind::Pad) return;
        const PadRecord& p = PadRecordAt(e.RecordIndex);
        // Vias and pads on the bottom copper layer are skipped; every other pad is drawn,
        // including pads on all layers.
        if (p.Shape != PadShape::Via && p.Layer != Layer::BottomCopper)
            DrawPad(dc, e.RecordIndex, selected, kFalse);
    };
    ForEachUnselected(clip, [&](int32_t, const LayoutEntry& e) { pad(e, kFalse); });
    ForEachSelected(clip, [&](int32_t, const LayoutEntry& e) { pad(e, kTrue); });
}

void DrawPadHoles(gdi::HDC dc, const Rect& clip) {
    // Each pad meeting the clip gets its hole, selected or not, in entry order.
    ForEachEntry(clip, [&](int32_t, const LayoutEntry& e) {
        if (e.Kind == ItemKind::Pad) DrawPadHole(dc, e.RecordIndex);
    });
}

void DrawInnerLayerPadConnections(gdi::HDC dc, const Rect& clip) {
    PrepareDCForPads(dc);
    ForEachEntry(clip, [&](int32_t, const LayoutEntry& e) {
        if (e.Kind != ItemKind::Pad) return;
        // Only pads with at least one inner-plane bit get a sign, drawn with the row's own
        // selection state.
        if ((PadRecordAt(e.RecordIndex).PlaneConnections & PlaneConnection::InnerMask) != 0) {
            DrawPadPlaneSign(dc, e.RecordIndex, e.Selected);
        }
    });
}

void DrawEdgesAndCorners(gdi::HDC dc, const Rect& clip, int16_t top, int16_t bottom, int16_t corners,
                         int16_t handles) {
    // Each flag is on for any value other than kFalse.
    const bool showTop = top != kFalse;
    const bool showBottom = bottom != kFalse;
    const bool showCorners = corners != kFalse;
    // Corners fill with the current pen, which must be the null pen of the pad passes; the outline
    // is drawn even when no pad pass ran before (printouts and placement images).
    PrepareDCForPads(dc);
    // Bottom corners get a walk of their own before the edges and top corners, so top corners are
    // painted over them.
    if (showBottom && showCorners) {
        ForEachUnselected(clip, [&](int32_t, const LayoutEntry& e) {
            if (IsCornerOn(e, Layer::BottomCopper)) DrawCorner(dc, e.RecordIndex, kFalse);
        });
    }
    ForEachUnselected(clip, [&](int32_t, const LayoutEntry& e) {
        if (e.Kind == ItemKind::BoardEdge) {
            // The handles flag reaches each board edge as it is.
            DrawBoardEdge(dc, e.RecordIndex, kFalse, handles);
        } else if (showTop && showCorners && IsCornerOn(e, Layer::TopCopper)) {
            DrawCorner(dc, e.RecordIndex, kFalse);
        }
    });
    // For example, with top on, bottom off and corners on, a selected top corner is drawn and a
    // selected bottom corner is skipped.
    const bool anyCorners = (showTop || showBottom) && showCorners;
    ForEachSelected(clip, [&](int32_t, const LayoutEntry& e) {
        if (e.Kind == ItemKind::BoardEdge) {
            DrawBoardEdge(dc, e.RecordIndex, kTrue, handles);
        } else if (anyCorners && ((showBottom && IsCornerOn(e, Layer::BottomCopper)) ||
                                  (showTop && IsCornerOn(e, Layer::TopCopper)))) {
            DrawCorner(dc, e.RecordIndex, kTrue);
        }
    });
}

void DrawSelectedPlaneOutline(gdi::HDC dc, const Rect& clip, int16_t top, int16_t bottom) {
    // Nothing is drawn unless exactly one item is selected; if that item is not a plane, or misses
    // the clip, still nothing is drawn.
    if (Selection().LiveCount != 1) return;
    ForEachSelected(clip, [&](int32_t i, const LayoutEntry& e) {
        if (e.Kind != ItemKind::Plane) return;
        const int16_t layer = EntryLayer(i, e);
        const LayerDisplayFlags& d = LayerDisplay();
        // The top and bottom layers follow the arguments, and the inner layers follow the display
        // flags; a plane on any other layer is never outlined.
        const bool shown = (layer == Layer::BottomCopper && bottom != kFalse) ||
                           (layer == Layer::TopCopper && top != kFalse) ||
                           (layer == Layer::InnerGround && d.InnerGround != kFalse) ||
                           (layer == Layer::InnerPower && d.InnerPower != kFalse);
        if (shown) DrawSelectedPlane(dc, e.RecordIndex);
    });
}
