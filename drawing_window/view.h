// The drawing window's placement, its two scroll bars and every zoom and scroll operation on the one
// ViewTransform of the run (layout_document/view_transform.h). The start-up routine, the main window's
// layout code, the scroll bars' events, the zoom commands and keys and the tools' wheel handlers change
// them; the window and the bars themselves are widgets that mirror the values kept here.
#pragma once

#include <cstdint>

#include "drawing_window/view_window.h"
#include "layout_document/layout_types.h"
#include "platform/gdi.h"

// Both bars run over this range at every zoom; 21500 bar units span the whole canvas.
constexpr int32_t kScrollBarMin = -11000;
constexpr int32_t kScrollBarMax = 32000;

// One scroll bar as the widget shows it: position and size in the main form, range, steps and value.
struct ScrollBarState {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Min = kScrollBarMin;
    int32_t Max = kScrollBarMax;
    int32_t LargeChange = 1;
    int32_t SmallChange = 1;
    int32_t Value = 0;
    bool Visible = true;
};

const ScrollBarState& HScrollbar();
const ScrollBarState& VScrollbar();

// After the placement, the ranges or a value changed, the ViewWindowsChanged role tells the widget,
// which copies the values above. The zooms about the pointer ask the CursorPosition role where it is.

// Start-up defaults of the view: background colour, canvas 18000 by 18000 mils, zoom 0.15, window
// 300 by 200, scroll 0, the layer display flags, no pending or last-drawn area.
void InitView(gdi::Colour backColor);
// Lays out the window and its bars in the area given for them (main form client pixels).
void ArrangeViewWindows(int32_t left, int32_t top, int32_t width, int32_t height);
void SetScrollBarRanges();
// Moves the horizontal bar along its row (main form client pixels): a program that shares the row
// with other controls gives the bar what is left of it.
void PlaceHorizontalScrollbar(int32_t left, int32_t width);

void SetZoom(float zoom, int16_t repaint);
int16_t ZoomInByFactor(float factor, int16_t aboutCursor);
int16_t ZoomOutByFactor(float factor, int16_t aboutCursor);
void ZoomToFitLayout(int16_t repaint);
// Fits the extents (mils), each side times the margin, into the window, centred, at most zoom 10;
// empty extents change nothing.
void ZoomToFitExtents(const Rect& extents, float margin, int16_t repaint);
int16_t ZoomToPrevious();
void ZoomToPoint(float zoom, Point mils, int16_t repaint);

// Sets a bar's value, clamped to its range; a changed value raises the bar's change event.
void SetHorizontalScrollPosition(int32_t value);
void SetVerticalScrollPosition(int32_t value);
// The bars' change events: the scroll offset follows the value; with scroll set and scroll events not
// suppressed the picture is scrolled.
void OnHorizontalScroll(int16_t value, int16_t scroll);
void OnVerticalScroll(int16_t value, int16_t scroll);
// What the widget calls when the user moved a bar: keeps the value and raises the change event.
void HorizontalScrollbarMoved(int32_t value);
void VerticalScrollbarMoved(int32_t value);

// After a zoom change (or a mask or inner view change): the zoom-dependent sizes and pens, then every
// entry's rectangles. The layout program's RescaleLayout role; SetZoom calls the role, so each program
// rescales its own items.
void RescaleLayout();
void RecomputePixelSizeTables();

// A window pixel in mils, snapped to the grid when snapping is on.
Point WindowToMils(Point window);
// A point in mils as canvas pixels and as window pixels.
Point MilsToWindow(Point mils);
