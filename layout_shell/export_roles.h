// What the image exports and printing borrow from the drawing window, installed as program roles:
// the rescale after a zoom change, the screen colours, and the drawing of the component placement.
#pragma once

#include "platform/gdi.h"

// DrawLayout with the flags of the placement image: silkscreen with pads and top text, holes, and the
// background filled first; nothing else.
void DrawPlacementImage(gdi::HDC dc, const gdi::Rect& clip);
struct ProgramRoles;
void AddExportRoles(ProgramRoles& roles);
