// Draws the board layer by layer into any device context: the repaint's off-screen bitmap, a printer
// page, the clipboard bitmap and the image exports. Decides which items are drawn, in which order and
// colours, and composes the filled planes with their clearances; the item modules draw the items. Keeps
// no state between calls: colours changed for a mask view are given back with ApplyLayerColors, and
// every bitmap, region, pen and brush made here is deleted before the pass returns.
#pragma once

#include <cstdint>

#include "layout_document/layout_types.h"
#include "platform/gdi.h"

// The flags of DrawLayout after the device context, the print mode and the clip (kTrue / kFalse).
struct DrawLayoutFlags {
    int16_t DrawTopCopper = kFalse;           // layer 10
    int16_t DrawBottomCopper = kFalse;        // layer 20
    int16_t DrawTopMaskView = kFalse;         // layer 5 over dimmed top copper
    int16_t DrawBottomMaskView = kFalse;      // layer 25 over dimmed bottom copper
    int16_t DrawInnerPower = kFalse;          // layer 16
    int16_t DrawInnerGround = kFalse;         // layer 13
    int16_t DrawCorners = kFalse;             // trace corners
    int16_t DrawSilkscreen = kFalse;          // layer 2
    int16_t DrawSilkscreenWithPads = kFalse;  // silkscreen plus top texts and pads
    int16_t DrawHoles = kFalse;               // drill holes
    int16_t DrawBackground = kFalse;          // clip filled with the background first
    int16_t DrawEdgeHandles = kFalse;         // handles of the board edge markers
    int16_t DrawNetHighlight = kFalse;        // pads of the highlighted net
    int16_t SeeThroughTop = kFalse;           // top copper merged over what lies below
    int16_t DrawPlaneConnectionMarks = kFalse;
    int16_t DrawPlanes = kFalse;           // filled planes
    int16_t DrawKeepOutOutlines = kFalse;  // dotted outlines of unselected keep-out planes
};

// The flags of the screen: the layer display flags and the display settings.
DrawLayoutFlags ScreenDrawLayoutFlags();

// ClipRect is in canvas pixels; the drawing is in window pixels (canvas minus the scroll offsets).
void DrawLayout(gdi::HDC Dc, int16_t PrintMode, const Rect& ClipRect, const DrawLayoutFlags& flags);

// The passes, in the order DrawLayout runs them.
void DrawBottomCopperLayer(gdi::HDC dc, const Rect& clip, int16_t topDrawn, int16_t planes,
                           int16_t keepOutOutlines);
void DrawBottomFilledPlanes(gdi::HDC dc, const Rect& clip, const Rect& planesRect, int16_t offScreen);
void DrawTopCopperLayer(gdi::HDC dc, const Rect& clip, int16_t seeThrough, int16_t planes,
                        int16_t keepOutOutlines, int16_t planesLast, int16_t clipToPlanes);
void DrawTopFilledPlanes(gdi::HDC dc, const Rect& clip, const Rect& planesRect, int16_t seeThrough,
                         int16_t offScreen, int16_t clipToPlanes);
void DrawSolderMaskLayer(gdi::HDC dc, const Rect& clip, int16_t maskLayer);
void DrawInnerLayer(gdi::HDC dc, const Rect& clip, int16_t layer);
void DrawSilkscreenLayer(gdi::HDC dc, const Rect& clip);
void DrawSilkscreenPadsAndText(gdi::HDC dc, const Rect& clip);
void DrawPadHoles(gdi::HDC dc, const Rect& clip);
void DrawInnerLayerPadConnections(gdi::HDC dc, const Rect& clip);
void DrawEdgesAndCorners(gdi::HDC dc, const Rect& clip, int16_t top, int16_t bottom, int16_t corners,
                         int16_t handles);
void DrawSelectedPlaneOutline(gdi::HDC dc, const Rect& clip, int16_t top, int16_t bottom);
// The highlight of the highlighted net's pads (net_highlight_draw.cpp).
void HighlightPadsOfSelectedNet(gdi::HDC dc, const Rect& clipRect, int16_t topSide, int16_t bottomSide);
