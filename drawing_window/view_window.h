// The drawing window's picture: a backing bitmap of the window's size, in window pixels, that every
// repaint, scroll and drag outline draws into. The widget only copies from it when it paints, after this
// module asked it to update an area. The view's layout code resizes it; the repaint module and the tools
// draw into it.
#pragma once

#include <cstdint>

#include "platform/gdi.h"

// The drawing window (`ViewWnd`) as the widget shows it.
struct ViewWindowState {
    gdi::Colour BackColor = 0;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 300;
    int32_t Height = 200;
};

// The window's place and background as the view last set them (InitView, ArrangeViewWindows).
const ViewWindowState& ViewWnd();
ViewWindowState& ViewWndToSet();

// The window's device context: the backing bitmap selected, sized to View().ViewWidth by ViewHeight
// (made, or remade after a resize, on first use; a remade bitmap keeps the old picture where it
// still fits and shows the background colour elsewhere).
gdi::HDC ViewWindowDC();
gdi::HBITMAP ViewWindowBitmap();
// Frees the bitmap and its device context (shut-down, tests).
void ReleaseViewWindow();

// Tells the widget that an area of the window changed; the area is clipped to the window.
void RequestViewUpdate(const gdi::Rect& windowRect);
