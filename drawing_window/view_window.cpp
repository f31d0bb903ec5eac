/*
 * Keeps one offscreen device context and bitmap, sized to the view, that callers draw into.
 * ViewWindowDC rebuilds the pair whenever the view's size no longer matches it and carries the old
 * picture over. RequestViewUpdate clips a changed area to the view before passing it on. The
 * window's placement record is one shared value, read through ViewWnd and written through
 * ViewWndToSet.
 */
#include "drawing_window/view_window.h"

#include <algorithm>

#include "layout_document/dirty_rect.h"
#include "layout_document/program_roles.h"
#include "layout_document/view_transform.h"

namespace {

gdi::HDC g_dc;
gdi::HBITMAP g_bitmap;

void MakeSurface(int32_t width, int32_t height) {
    gdi::HDC dc = gdi::CreateCompatibleDC({});
    gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap({}, width, height);
    gdi::SelectObject(dc, bitmap);
    gdi::HBRUSH back = gdi::CreateSolidBrush(ViewWnd().BackColor);
    // The background is filled before the copy so that uncovered parts show it. The copy takes the
    // overlap from the old origin: a 300x200 picture moved to 400x150 keeps 300x150. The old pair
    // is freed only after the copy.
    gdi::FillRect(dc, {0, 0, width, height}, back);
    gdi::DeleteObject(back);
    if (g_dc) {
        gdi::BitBlt(dc, 0, 0, std::min(width, gdi::BitmapWidth(g_bitmap)),
                    std::min(height, gdi::BitmapHeight(g_bitmap)), g_dc, 0, 0, gdi::Rop3::SrcCopy);
        ReleaseViewWindow();
    }
    g_dc = dc;
    g_bitmap = bitmap;
}

}  // namespace

gdi::HDC ViewWindowDC() {
    // A view of zero or negative size still gets a 1x1 bitmap.
    const int32_t width = std::max(View().ViewWidth, 1);
    const int32_t height = std::max(View().ViewHeight, 1);
    if (!g_dc || gdi::BitmapWidth(g_bitmap) != width || gdi::BitmapHeight(g_bitmap) != height) {
        MakeSurface(width, height);
    }
    return g_dc;
}

gdi::HBITMAP ViewWindowBitmap() {
    ViewWindowDC();
    return g_bitmap;
}

void ReleaseViewWindow() {
    if (!g_dc) return;
    gdi::DeleteDC(g_dc);
    gdi::DeleteObject(g_bitmap);
    g_dc = {};
    g_bitmap = {};
}

void RequestViewUpdate(const gdi::Rect& windowRect) {
    const gdi::Rect r = IntersectRects(windowRect, {0, 0, View().ViewWidth, View().ViewHeight});
    if (!IsRectEmpty(r)) CallViewUpdate(r);
}

namespace {
ViewWindowState g_window;
}  // namespace

const ViewWindowState& ViewWnd() {
    return g_window;
}

ViewWindowState& ViewWndToSet() {
    return g_window;
}
