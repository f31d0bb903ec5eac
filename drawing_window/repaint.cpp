#include "drawing_window/repaint.h"

#include <cstdlib>

#include "drawing_window/grid.h"
#include "drawing_window/render.h"
#include "drawing_window/view_window.h"
#include "layout_document/layout_roles.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/geometry.h"
#include "layout_document/layout_types.h"
#include "layout_document/program_roles.h"
#include "layout_document/view_transform.h"

namespace {

// The canvas area on screen, one pixel wider and taller than the window: the clip of a full repaint.
Rect VisibleArea() {
    const ViewTransform& v = View();
    return {v.ScrollX, v.ScrollY, v.ScrollX + v.ViewWidth + 1, v.ScrollY + v.ViewHeight + 1};
}

void FinishRepaint() {
    ViewTransform& v = View();
    v.LastDrawnRect = {v.ScrollX, v.ScrollY, v.ScrollX + v.ViewWidth, v.ScrollY + v.ViewHeight};
    ClearDirtyRect();
}

// Draws the clip (canvas pixels) off-screen and copies dest (window pixels, right and bottom
// included) to the window.
void DrawThroughOffScreen(const Rect& clip, const Rect& dest, DocumentPainter draw) {
    const ViewTransform& v = View();
    if (v.ViewWidth > 0 && v.ViewHeight > 0) {
        gdi::HDC window = ViewWindowDC();
        gdi::HDC offScreen = CreateKeptMemoryDC(KeptSurface::OffScreen, window, v.ViewWidth, v.ViewHeight);
        draw(offScreen, clip);
        DrawGrid(offScreen, clip);
        BlitRect(offScreen, window, dest);
        gdi::DeleteDC(offScreen);
        RequestViewUpdate({dest.left, dest.top, dest.right + 1, dest.bottom + 1});
    }
    FinishRepaint();
}

void DrawLayoutOnScreen(gdi::HDC dc, const Rect& clip) {
    DrawLayout(dc, kFalse, clip, ScreenDrawLayoutFlags());
}

}  // namespace

void RepaintDirtyRectWith(DocumentPainter draw) {
    const ViewTransform& v = View();
    const Rect d = DirtyRect();
    const Rect grown{d.left - 1, d.top - 1, d.right + 1, d.bottom + 1};
    const Rect clip = IntersectRects(VisibleArea(), grown);
    // An area off the window gives an empty clip: nothing is drawn or copied (an empty clip copied
    // with its right and bottom included would still overwrite one pixel at the canvas origin).
    if (IsRectEmpty(clip)) {
        FinishRepaint();
        return;
    }
    DrawThroughOffScreen(
        clip, {clip.left - v.ScrollX, clip.top - v.ScrollY, clip.right - v.ScrollX, clip.bottom - v.ScrollY}, draw);
}

void RedrawViewWith(DocumentPainter draw) {
    const ViewTransform& v = View();
    if (v.PaintingSuppressed != kFalse) return;
    DrawThroughOffScreen(VisibleArea(), {0, 0, v.ViewWidth - 1, v.ViewHeight - 1}, draw);
}

void RepaintDirtyRect() {
    RepaintDirtyRectWith(DrawLayoutOnScreen);
}

void RedrawView() {
    RedrawViewWith(DrawLayoutOnScreen);
}

void ScrollViewContents(gdi::HDC source) {
    const ViewTransform& v = View();
    const int32_t dx = v.ScrollX - v.LastDrawnRect.left;
    const int32_t dy = v.ScrollY - v.LastDrawnRect.top;
    if (dx == 0 && dy == 0) return;
    const Rect& last = v.LastDrawnRect;
    if (std::abs(dx) >= v.ViewWidth - 2 || std::abs(dy) >= v.ViewHeight - 2 ||
        last.right - last.left != v.ViewWidth || last.bottom - last.top != v.ViewHeight) {
        CallRedrawView();
        return;
    }

    gdi::HDC window = ViewWindowDC();
    const int32_t sx = dx >= 0 ? dx : 0;
    const int32_t tx = dx >= 0 ? 0 : -dx;
    const int32_t sy = dy >= 0 ? dy : 0;
    const int32_t ty = dy >= 0 ? 0 : -dy;
    gdi::BitBlt(window, tx, ty, v.ViewWidth - std::abs(dx), v.ViewHeight - std::abs(dy),
                source ? source : window, sx, sy, gdi::Rop3::SrcCopy);
    RequestViewUpdate({0, 0, v.ViewWidth, v.ViewHeight});

    // Each strip replaces the pending area rather than joining it: the rest of the window is valid.
    const int32_t sX = v.ScrollX;
    const int32_t sY = v.ScrollY;
    if (dx != 0) {
        ClearDirtyRect();
        if (dx > 0) {
            AddDirtyRect({sX + v.ViewWidth - dx, sY, sX + v.ViewWidth + 1, sY + v.ViewHeight + 1});
        } else {
            AddDirtyRect({sX, sY, sX - dx, sY + v.ViewHeight + 1});
        }
        CallRepaintDirtyRect();
    }
    if (dy != 0) {
        ClearDirtyRect();
        if (dy > 0) {
            AddDirtyRect({sX, sY + v.ViewHeight - dy, sX + v.ViewWidth + 1, sY + v.ViewHeight + 1});
        } else {
            AddDirtyRect({sX, sY, sX + v.ViewWidth + 1, sY - dy});
        }
        CallRepaintDirtyRect();
    }
}
