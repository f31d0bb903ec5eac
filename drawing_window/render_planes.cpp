// The filled planes of the copper layers with the clearances cut into them, drawn straight onto the
// target or composed off-screen and laid over it.
#include <algorithm>

#include "drawing_window/render.h"
#include "drawing_window/render_walk.h"
#include "layout_document/editor_settings.h"
#include "layout_document/geometry.h"
#include "layout_document/item_arc.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_pad_planes.h"
#include "layout_document/item_plane.h"
#include "layout_document/item_rect.h"
#include "layout_document/item_text.h"
#include "layout_document/item_trace.h"
#include "layout_document/plane_drawing.h"
#include "layout_document/trace_widths.h"
#include "layout_document/view_transform.h"

using render_walk::EntryLayer;
using render_walk::ForEachEntry;
using render_walk::ForEachSelected;
using render_walk::ForEachUnselected;

namespace {

// The trace and pad modules remake their cached pens here; a pen or brush still selected in a context
// could not be deleted then.
void ReleaseCachedObjects(gdi::HDC dc) {
    gdi::SelectObject(dc, gdi::GetStockPen(gdi::StockPen::Null));
    gdi::SelectObject(dc, gdi::GetStockBrush(gdi::StockBrush::Null));
}

bool IsPlaneOf(const LayoutEntry& e, int16_t kind, int16_t layer) {
    if (e.Kind != ItemKind::Plane) return false;
    const PlaneRecord& p = PlaneRecordAt(e.RecordIndex);
    return p.Kind == kind && p.Layer == layer;
}

// The united polygons of the planes of one kind on the top layer that meet the area (window pixels);
// none when there are none.
gdi::HRGN UnitedPlaneRegion(const Rect& area, int16_t kind) {
    gdi::HRGN united;
    ForEachEntry(area, [&](int32_t, const LayoutEntry& e) {
        if (!IsPlaneOf(e, kind, Layer::TopCopper)) return;
        gdi::HRGN r = GetPlaneRegion(e.RecordIndex, true);
        if (!united) {
            united = r;
            return;
        }
        gdi::CombineRgn(united, united, r, gdi::RegionCombine::Or);
        gdi::DeleteObject(r);
    });
    return united;
}

// Keeps the clearances painted below inside the top planes: the planes' polygons less the keep-outs.
gdi::HRGN SelectPlanesClip(gdi::HDC target, const Rect& area) {
    gdi::HRGN clip = UnitedPlaneRegion(area, PlaneKind::Filled);
    if (!clip) clip = gdi::CreateRectRgn(0, 0, 0, 0);
    gdi::HRGN keepOuts = UnitedPlaneRegion(area, PlaneKind::KeepOut);
    if (keepOuts) {
        gdi::CombineRgn(clip, clip, keepOuts, gdi::RegionCombine::Diff);
        gdi::DeleteObject(keepOuts);
    }
    gdi::SelectClipRgn(target, clip);
    return clip;
}

void FillPlanes(gdi::HDC target, const Rect& area, int16_t layer, bool offScreen) {
    ForEachUnselected(area, [&](int32_t, const LayoutEntry& e) {
        if (IsPlaneOf(e, PlaneKind::Filled, layer)) DrawPlaneFill(target, e.RecordIndex, false, offScreen);
    });
    ForEachSelected(area, [&](int32_t, const LayoutEntry& e) {
        if (IsPlaneOf(e, PlaneKind::Filled, layer)) DrawPlaneFill(target, e.RecordIndex, true, offScreen);
    });
}

// The gaps of every item of the layer (and the connection shapes of its pads) in PlaneCutColor.
void CutClearances(gdi::HDC target, const Rect& area, int16_t layer) {
    const int16_t otherSide = layer == Layer::TopCopper ? Layer::BottomCopper : Layer::TopCopper;
    ForEachEntry(area, [&](int32_t i, const LayoutEntry& e) {
        const int16_t itemLayer = EntryLayer(i, e);
        if (e.Kind == ItemKind::Pad) {
            if (itemLayer != otherSide) DrawPadPourConnection(target, e.RecordIndex, layer);
            return;
        }
        if (itemLayer != layer) return;
        switch (e.Kind) {
            case ItemKind::Trace:
                DrawTracePourClearance(target, e.RecordIndex);
                break;
            case ItemKind::Text:
                DrawTextPourClearance(target, e.RecordIndex);
                break;
            case ItemKind::Rectangle:
                DrawRectPourClearance(target, e.RecordIndex);
                break;
            case ItemKind::Arc:
                DrawArcPourClearance(target, e.RecordIndex);
                break;
            case ItemKind::Plane:
                if (PlaneRecordAt(e.RecordIndex).Kind == PlaneKind::KeepOut)
                    DrawPlaneShadow(target, e.RecordIndex);
                break;
            default:
                break;
        }
    });
}

// Lays the composed planes over dc: plane pixels take the plane colour, black pixels (no plane, or a
// clearance) leave dc alone.
void ComposePlanes(gdi::HDC dc, gdi::HDC planes, int32_t x, int32_t y, int32_t width, int32_t height,
                   bool orOnly) {
    if (!orOnly) {
        gdi::HDC maskDc = CreateKeptMemoryDC(KeptSurface::PlanesMask, dc, x + width, y + height);
        const gdi::Colour oldPlanesBk = gdi::SetBkColor(planes, 0);
        gdi::BitBlt(maskDc, x, y, width, height, planes, x, y, gdi::Rop3::SrcCopy);
        gdi::SetBkColor(planes, oldPlanesBk);
        const gdi::Colour oldText = gdi::SetTextColor(dc, 0);
        const gdi::Colour oldBk = gdi::SetBkColor(dc, gdi::Rgb(255, 255, 255));
        gdi::BitBlt(dc, x, y, width, height, maskDc, x, y, gdi::Rop3::SrcAnd);
        gdi::SetTextColor(dc, oldText);
        gdi::SetBkColor(dc, oldBk);
        gdi::DeleteDC(maskDc);
    }
    gdi::BitBlt(dc, x, y, width, height, planes, x, y, gdi::Rop3::SrcPaint);
}

void DrawFilledPlanes(gdi::HDC dc, const Rect& clip, const Rect& planesRect, int16_t layer, bool seeThrough,
                      bool offScreen, bool clipToPlanes) {
    const Rect area = IntersectRects(clip, planesRect);
    if (IsRectEmpty(area)) return;
    const ViewTransform& v = View();
    const int32_t x = area.left - v.ScrollX;
    const int32_t y = area.top - v.ScrollY;
    const int32_t width = area.right - area.left + 1;
    const int32_t height = area.bottom - area.top + 1;
    const bool top = layer == Layer::TopCopper;

    ReleaseCachedObjects(dc);
    gdi::HDC target = dc;
    gdi::HDC memDc;
    if (offScreen) {
        // The bitmap shares dc's window coordinates, so it reaches from the origin to the area.
        if (x + width <= 0 || y + height <= 0) return;
        memDc = CreateKeptMemoryDC(KeptSurface::Planes, dc, x + width, y + height);
        gdi::PatBlt(memDc, x, y, width, height, gdi::Rop3::Blackness);
        SetPlaneCutColor(0);
        target = memDc;
    } else {
        SetPlaneCutColor(Settings().RgbBackground);
    }

    gdi::HRGN planesClip;
    if (top && clipToPlanes) planesClip = SelectPlanesClip(target, area);

    FillPlanes(target, area, layer, offScreen);

    CreateTraceClearancePens();
    PrepareDCForPads(target);
    gdi::Rop2 oldMode = gdi::Rop2::CopyPen;
    if (top) oldMode = gdi::SetROP2(dc, gdi::Rop2::CopyPen);
    CutClearances(target, area, layer);
    if (top) {
        gdi::SetROP2(dc, oldMode);
        if (planesClip) {
            gdi::SelectClipRgn(target, {});
            gdi::DeleteObject(planesClip);
        }
    }
    ReleaseCachedObjects(target);
    CreateTracePens();

    if (offScreen) {
        ComposePlanes(dc, memDc, x, y, width, height, top && seeThrough);
        gdi::DeleteDC(memDc);
    }
}

}  // namespace

void DrawBottomFilledPlanes(gdi::HDC dc, const Rect& clip, const Rect& planesRect, int16_t offScreen) {
    DrawFilledPlanes(dc, clip, planesRect, Layer::BottomCopper, false, offScreen != kFalse, false);
}

void DrawTopFilledPlanes(gdi::HDC dc, const Rect& clip, const Rect& planesRect, int16_t seeThrough,
                         int16_t offScreen, int16_t clipToPlanes) {
    DrawFilledPlanes(dc, clip, planesRect, Layer::TopCopper, seeThrough != kFalse, offScreen != kFalse,
                     clipToPlanes != kFalse);
}
