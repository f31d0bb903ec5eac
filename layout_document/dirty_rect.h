// The pending repaint rectangle in canvas pixels. Every entry-level edit unions the changed item's
// repaint rectangle into it; a command ends with one RepaintDirtyRect (a program role, see
// program_roles.h), which draws that area and empties it.
#pragma once

#include <cstdint>

#include "platform/gdi.h"

// The platform's rectangle union: an empty rectangle (right <= left or bottom <= top) adds nothing,
// and the union of two empty rectangles is all zero.
gdi::Rect UnionRects(const gdi::Rect& a, const gdi::Rect& b);
// The platform's intersection: all zero when they do not meet.
gdi::Rect IntersectRects(const gdi::Rect& a, const gdi::Rect& b);
bool IsRectEmpty(const gdi::Rect& r);

const gdi::Rect& DirtyRect();
void AddDirtyRect(const gdi::Rect& rect);
void ClearDirtyRect();
// The visible area (scroll offsets to scroll offsets plus the view size, grown by one pixel).
void InvalidateWholeView();
// Adds the layout entry's repaint rectangle.
void InvalidateItem(int32_t entry);
