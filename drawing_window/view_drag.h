// The services every tool of the drawing window uses during its gestures: the drag background buffer
// and outlines drawn over it without touching the layout, auto-scroll while a drag has left the
// window, panning with the middle button, zoom by wheel and by key (also during a drag), the keys of
// the idle, right-held and dragging states, and the right-button popup. They work on Gesture() and on
// the view; the drawing window's device context is ViewWindowDC() (view_window.h).
#pragma once

#include <cstdint>
#include <functional>

#include "layout_document/layout_types.h"
#include "platform/gdi.h"

void PanMouseDownHandler(int16_t buttons, int16_t shift, Point point);
void PanMouseMovingHandler(int16_t buttons, int16_t shift, Point point);
void PanMouseUpHandler(int16_t buttons, int16_t shift, Point point);

// Wheel zoom about the pointer: 1.2 per notch; the zoom operation's flag.
int16_t ZoomWithWheel(int16_t notches);
// The same zoom during a drag: the anchor and the background follow the new zoom.
void ZoomWithWheelWhileDragging(int16_t notches);

// The arrow keys: one small step of a scroll bar, then the move tip; nothing at the bar's limit.
void ScrollViewLeft();
void ScrollViewRight();
void ScrollViewUp();
void ScrollViewDown();
// "Tip:  Use Ctrl-Arrow keys to move selected objects." while something is selected.
void ShowMoveTip();
void ZoomShortcutKeyHandler(int16_t keyCode);
void DragShortcutKeyHandler(int16_t keyCode);

// The drag background buffer: a copy of the whole view.
void SaveViewBackground(gdi::HDC viewDc);
void ResaveViewBackground(gdi::HDC viewDc);
// Copies the buffer back to the view, erasing every outline.
void RestoreViewBackground(gdi::HDC viewDc);
// Safe without a buffer.
void FreeViewBackground();
// DragOutline moved to canvas pixels (in place) and added to the dirty rectangle.
void InvalidateDragOutline();

// Draws an outline over the background: the area (outline united with the last one, grown by `grow`
// pixels) is taken from the buffer, `draw` paints into that copy, the area goes to the view, and
// DragOutline becomes `outline` (window pixels). Nothing without a buffer.
void DrawOutlineOverBackground(gdi::HDC viewDc, const Rect& outline, int32_t grow,
                               const std::function<void(gdi::HDC)>& draw);
// The dotted band of the select and zoom tools: a dotted pen in the complement of the background
// colour, no brush, over the band's corners plus one pixel.
void DrawDottedBand(gdi::HDC dc, const Rect& band);

// One auto-scroll step while the pointer is outside the window (window pixels); resave keeps the
// background buffer in step with the scrolled view.
void AutoScrollView(gdi::HDC viewDc, int16_t buttons, int16_t shift, Point point, int16_t resave);
// The AutoScrollTimer: every 5 ms while enabled it re-sends the last mouse move.
void SetAutoScrollTimerEnabled(int16_t enabled);
int16_t IsAutoScrollTimerEnabled();
