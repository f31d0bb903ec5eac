// The View menu's commands: zoom steps and the user origin (by mouse, by coordinates, shifted, reset).
// The origin only changes how positions are shown; none of these marks the layout modified.
#pragma once

void ZoomViewIn();
void ZoomViewOut();
void ZoomViewToFit();
void ZoomViewToPrevious();
void SetOriginWithCoordinates();
void ShiftOrigin();
void ResetOriginToUpperLeft();
