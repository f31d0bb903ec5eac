// The empty layout the program starts with, shows after File > New and falls back to whenever a file
// read fails: two copper layers, the default board outline, untitled, unmodified, nothing to undo.
// Called by the start-up, the file commands and the readers of layout and component files.
#pragma once

// Replaces the open layout by an empty two-layer board with the default outline.
void NewLayout();
// Adds the outline of a new layout: four markers of a 3800 by 2500 mil board, closed into a ring,
// the one at (0, 0) the fixed origin marker. Records undo steps (NewLayout empties the list after).
void CreateDefaultBoardOutline();
