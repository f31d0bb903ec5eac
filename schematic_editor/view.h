// Wiremill's own view procedures over the shared view of the drawing window (drawing_window/view.h):
// the view's defaults, the placement of the drawing window, its scroll bars and the sheet tab strip,
// fitting the live sheet into the window, re-applying a sheet's stored view, rescaling after a zoom
// change and the two repaints. The shared zoom and scroll procedures reach the ones here through the
// program roles (RescaleLayout, ZoomToFitLayout, RedrawView, RepaintDirtyRect).
#pragma once

#include <cstdint>
#include <string>

#include "layout_document/layout_types.h"
#include "platform/gdi.h"

namespace wiremill {

void InitView(gdi::Colour backColor);
// The area given to the view in the view host's pixels: window, vertical bar, then the bottom row.
void ArrangeViewWindows(int32_t left, int32_t top, int32_t width, int32_t height);
// Splits the bottom row: the tab strip takes what its tabs want, at least a fifth and at most half of
// the view's width; the horizontal bar the rest.
void ArrangeSheetTabsAndHScrollbar();

void ZoomToFitLayout(int16_t repaint);
// Applies a sheet's stored view (zoom 0: fit the sheet) and records it as the previous view.
void SetZoomAndCenter(float zoom, gdi::Point origin, int16_t repaint);
void RescaleLayout();
void RedrawView();
void RepaintDirtyRect();

// Draws the live sheet's items inside the clip (canvas pixels) on the background colour: what the
// repaints draw before the grid. Wire corners, border handles and pin ends are drawn, junction dots
// are not.
void DrawSheetForView(gdi::HDC dc, const Rect& clip);

// Makes the named sheet live from the tab strip: the live sheet's view is stored with it, the other
// sheet's view applied (fitted when it has none), then the view and the strip are redrawn. False when
// no sheet has that name.
bool ShowSheet(const std::string& name);
// The view as it is now stored with the live sheet (before a command makes another sheet live).
void KeepLiveSheetView();
// Applies the live sheet's stored view (a new sheet has none: it is fitted into the window, page
// border and all) and redraws the view and the strip.
void ShowLiveSheet();
// After a new schematic or a file was read: the strip follows the bank and the first sheet is shown.
void ShowSchematicAfterLoad();
// The strip follows the bank (names, order, the live sheet's tab) and is laid out and redrawn.
void RefreshSheetTabs();

}  // namespace wiremill
