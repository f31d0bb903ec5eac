// The copper passes of the renderer: bottom copper, top copper and the solder-mask layers.
#include "drawing_window/render.h"
#include "drawing_window/render_walk.h"
#include "layout_document/item_arc.h"
#include "layout_document/item_line.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_plane.h"
#include "layout_document/item_rect.h"
#include "layout_document/item_text.h"
#include "layout_document/item_trace.h"
#include "layout_document/plane_drawing.h"

using render_walk::EntryLayer;
using render_walk::ForEachEntry;
using render_walk::ForEachSelected;
using render_walk::ForEachUnselected;

namespace {

// The union of the repaint rectangles of the filled planes (kind 1) of a layer that meet the clip.
Rect FilledPlanesRect(const Rect& clip, int16_t layer, bool* any) {
    Rect r;
    *any = false;
    ForEachEntry(clip, [&](int32_t, const LayoutEntry& e) {
        if (e.Kind != ItemKind::Plane) return;
        const PlaneRecord& p = PlaneRecordAt(e.RecordIndex);
        if (p.Kind != PlaneKind::Filled || p.Layer != layer) return;
        r = UnionRects(r, e.RepaintRect);
        *any = true;
    });
    return r;
}

// Traces, texts, rectangles and arcs of a copper layer, and the dotted outline of its keep-out planes
// when outlines is set. The copper passes draw no line items.
void DrawCopperItem(gdi::HDC dc, int32_t i, const LayoutEntry& e, int16_t layer, int16_t selected,
                    bool outlines) {
    // The kind first: pads, corners, lines and groups are not drawn here and need no layer looked up.
    if (e.Kind != ItemKind::Trace && e.Kind != ItemKind::Text && e.Kind != ItemKind::Rectangle &&
        e.Kind != ItemKind::Arc && !(outlines && e.Kind == ItemKind::Plane)) {
        return;
    }
    if (EntryLayer(i, e) != layer) return;
    switch (e.Kind) {
        case ItemKind::Trace:
            DrawTrace(dc, e.RecordIndex, selected, kFalse);
            break;
        case ItemKind::Text:
            DrawTextItem(dc, e.RecordIndex, selected, kFalse);
            break;
        case ItemKind::Rectangle:
            DrawRect(dc, e.RecordIndex, selected, kFalse, e.Parent);
            break;
        case ItemKind::Arc:
            DrawArcItem(dc, e.RecordIndex, selected, kFalse);
            break;
        case ItemKind::Plane:
            if (outlines && PlaneRecordAt(e.RecordIndex).Kind == PlaneKind::KeepOut) {
                DrawPlaneOutlineDotted(dc, e.RecordIndex, selected != kFalse);
            }
            break;
        default:
            break;
    }
}

void DrawCopperItems(gdi::HDC dc, const Rect& clip, int16_t layer, bool planes, bool keepOutOutlines,
                     bool selected) {
    if (selected) {
        // A selected keep-out plane is outlined whenever planes are drawn.
        ForEachSelected(
            clip, [&](int32_t i, const LayoutEntry& e) { DrawCopperItem(dc, i, e, layer, kTrue, planes); });
    } else {
        ForEachUnselected(clip, [&](int32_t i, const LayoutEntry& e) {
            DrawCopperItem(dc, i, e, layer, kFalse, planes && keepOutOutlines);
        });
    }
}

template <typename Qualifies>
void DrawPads(gdi::HDC dc, const Rect& clip, bool selected, Qualifies qualifies) {
    auto visit = [&](int32_t, const LayoutEntry& e) {
        if (e.Kind == ItemKind::Pad && qualifies(PadRecordAt(e.RecordIndex).Layer)) {
            DrawPad(dc, e.RecordIndex, selected ? kTrue : kFalse, kFalse);
        }
    };
    if (selected) {
        ForEachSelected(clip, visit);
    } else {
        ForEachUnselected(clip, visit);
    }
}

}  // namespace

void DrawBottomCopperLayer(gdi::HDC dc, const Rect& clip, int16_t topDrawn, int16_t planes,
                           int16_t keepOutOutlines) {
    const bool drawPlanes = planes != kFalse;
    if (drawPlanes) {
        bool any = false;
        const Rect planesRect = FilledPlanesRect(clip, Layer::BottomCopper, &any);
        if (any) DrawBottomFilledPlanes(dc, clip, planesRect, kFalse);
    }
    PrepareDCForTraces(dc);
    DrawCopperItems(dc, clip, Layer::BottomCopper, drawPlanes, keepOutOutlines != kFalse, false);
    DrawCopperItems(dc, clip, Layer::BottomCopper, drawPlanes, keepOutOutlines != kFalse, true);

    PrepareDCForPads(dc);
    DrawPads(dc, clip, false, [](int16_t layer) { return layer == Layer::BottomCopper; });
    // Through-hole pads and vias lie over both sides; the top pass draws them when it runs.
    if (topDrawn == kFalse)
        DrawPads(dc, clip, false, [](int16_t layer) { return layer == Layer::AllCopper; });
    DrawPads(dc, clip, true, [](int16_t layer) { return layer == Layer::AllCopper; });
    DrawPads(dc, clip, true, [](int16_t layer) { return layer == Layer::BottomCopper; });
}

void DrawTopCopperLayer(gdi::HDC dc, const Rect& clip, int16_t seeThrough, int16_t planes,
                        int16_t keepOutOutlines, int16_t planesLast, int16_t clipToPlanes) {
    const bool merge = seeThrough != kFalse;
    const bool drawPlanes = planes != kFalse;
    PrepareDCForTraces(dc);
    gdi::Rop2 oldMode = gdi::Rop2::CopyPen;
    if (merge) oldMode = gdi::SetROP2(dc, gdi::Rop2::MergePen);

    bool any = false;
    Rect planesRect;
    if (drawPlanes) planesRect = FilledPlanesRect(clip, Layer::TopCopper, &any);
    if (planesLast == kFalse && any)
        DrawTopFilledPlanes(dc, clip, planesRect, seeThrough, kFalse, clipToPlanes);

    DrawCopperItems(dc, clip, Layer::TopCopper, drawPlanes, keepOutOutlines != kFalse, false);
    if (merge) gdi::SetROP2(dc, oldMode);

    // With the bottom copper on screen the top planes are composed off-screen over the finished top
    // items, so their clearances show the bottom layer and the top traces beneath.
    if (planesLast != kFalse && any)
        DrawTopFilledPlanes(dc, clip, planesRect, seeThrough, kTrue, clipToPlanes);

    DrawCopperItems(dc, clip, Layer::TopCopper, drawPlanes, keepOutOutlines != kFalse, true);

    if (merge) oldMode = gdi::SetROP2(dc, gdi::Rop2::MergePen);
    PrepareDCForPads(dc);
    DrawPads(dc, clip, false, [](int16_t layer) { return layer != Layer::BottomCopper; });
    if (merge) gdi::SetROP2(dc, oldMode);
    DrawPads(dc, clip, true, [](int16_t layer) { return layer != Layer::BottomCopper; });
}

void DrawSolderMaskLayer(gdi::HDC dc, const Rect& clip, int16_t maskLayer) {
    const int16_t copper = maskLayer == Layer::TopMask ? Layer::TopCopper : Layer::BottomCopper;
    PrepareDCForPads(dc);
    auto draw = [&](int32_t i, const LayoutEntry& e, int16_t selected) {
        const int16_t layer = EntryLayer(i, e);
        switch (e.Kind) {
            case ItemKind::Pad:
                if (layer == copper || layer == Layer::AllCopper) DrawPadMaskOpening(dc, e.RecordIndex);
                break;
            case ItemKind::Rectangle:
                if (layer == maskLayer) DrawRect(dc, e.RecordIndex, selected, kFalse, e.Parent);
                break;
            case ItemKind::Line:
                if (layer == maskLayer) DrawLineItem(dc, e.RecordIndex, selected);
                break;
            case ItemKind::Arc:
                if (layer == maskLayer) DrawArcItem(dc, e.RecordIndex, selected, kFalse);
                break;
            default:
                break;
        }
    };
    ForEachUnselected(clip, [&](int32_t i, const LayoutEntry& e) { draw(i, e, kFalse); });
    ForEachSelected(clip, [&](int32_t i, const LayoutEntry& e) { draw(i, e, kTrue); });
}
