// Brings the drawing window's picture up to date: the pending dirty rectangle, a full repaint and a
// scroll, each drawn through an off-screen bitmap (layout, then grid) and copied to the window in one
// block, so the window only ever receives finished areas. The layout program's implementations of the
// RepaintDirtyRect and RedrawView roles; commands, tools, the view and the paint event call them.
#pragma once

#include "layout_document/layout_types.h"
#include "platform/gdi.h"

// Redraws the dirty part of the window (grown by one pixel, clipped to the visible area) and empties
// the dirty rectangle. Ignores the painting-suppressed flag.
void RepaintDirtyRect();
// Redraws the whole window and empties the dirty rectangle; nothing while painting is suppressed.
void RedrawView();
// The same two repaints for a program that draws its own document: the painter draws the document's
// items of the clip (canvas pixels) on the background into the off-screen picture; the grid follows.
using DocumentPainter = void (*)(gdi::HDC dc, const Rect& clip);
void RepaintDirtyRectWith(DocumentPainter draw);
void RedrawViewWith(DocumentPainter draw);
// After the scroll offsets changed: moves the still-valid picture (from source, or from the window
// itself when source is none) and redraws the uncovered strips; a long scroll or a resized window is
// redrawn whole.
void ScrollViewContents(gdi::HDC source);
