/*
 * Keeps one pending rectangle at file scope, grown by union with every item's repaint rectangle
 * and reset by clearing. The rectangle helpers follow the platform rule that an empty rectangle
 * adds nothing, so the all-zero start value never pulls a union toward the origin.
 */
#include "layout_document/dirty_rect.h"

#include <algorithm>

#include "layout_document/layout_table.h"
#include "layout_document/view_transform.h"

namespace {
gdi::Rect g_dirty;
}  // namespace

bool IsRectEmpty(const gdi::Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

gdi::Rect UnionRects(const gdi::Rect& a, const gdi::Rect& b) {
    // An empty side is dropped rather than merged, so the result is the other rectangle or all
    // zero.
    if (IsRectEmpty(a)) return IsRectEmpty(b) ? gdi::Rect{} : b;
    if (IsRectEmpty(b)) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

gdi::Rect IntersectRects(const gdi::Rect& a, const gdi::Rect& b) {
    gdi::Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    return IsRectEmpty(r) ? gdi::Rect{} : r;
}

const gdi::Rect& DirtyRect() { return g_dirty; }

void AddDirtyRect(const gdi::Rect& rect) { g_dirty = UnionRects(g_dirty, rect); }

void ClearDirtyRect() { g_dirty = {}; }

void InvalidateWholeView() {
    const ViewTransform& v = View();
    // This replaces any pending area instead of adding to it.
    g_dirty = {v.ScrollX, v.ScrollY, v.ScrollX + v.ViewWidth + 1, v.ScrollY + v.ViewHeight + 1};
}

void InvalidateItem(int32_t entry) { AddDirtyRect(LayoutEntryAt(entry).RepaintRect); }
