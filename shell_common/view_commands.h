// The View menu's commands: zoom steps and the user origin (by mouse, by coordinates, shifted, reset).
// The origin only changes how positions are shown; none of these marks the layout modified. The origin
// and the special mode are the running program's (program roles), so Wiremill runs them too.
#pragma once

void ZoomViewIn();
void ZoomViewOut();
void ZoomViewToFit();
void ZoomViewToPrevious();
void SetOriginWithCoordinates();
void ShiftOrigin();
void ResetOriginToUpperLeft();
// Both programs' origin commands: leaves a special mode, shows the program's origin dialog (true after
// OK) and, after OK, redraws the view and shows the pointer's coordinates from the new origin.
void RunOriginDialog(bool (*dialog)());
