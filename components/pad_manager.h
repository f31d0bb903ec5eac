// What the pad manager does apart from its controls: the view and the selection of each view, kept
// for the run; the rows of a view; adding a pad to the favourites, removing it and deleting a custom
// pad, each written to the custom pads file with its own message when that fails.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "components/pad_library.h"

namespace PadManagerView {
constexpr int16_t Library = 1;
constexpr int16_t Custom = 2;
constexpr int16_t Favourites = 10;
}  // namespace PadManagerView

struct PadManagerState {
    int16_t View = PadManagerView::Library;
    int32_t LibrarySelection = 0;
    int32_t CustomSelection = 0;
    int32_t FavouriteSelection = 0;
};
PadManagerState& PadManager();
// Start-up: the library view, nothing selected.
void ResetPadManagerState();

// The stored selection of a view, to read or set.
int32_t& PadManagerSelection(int16_t view);
// The rows of the view (pad library index as item data) and the row of its stored selection (-1 none).
// Small drills are listed only on boards of more than 2 copper layers.
std::vector<PadListRow> PadManagerRows(int16_t view, int32_t* currentRow);

// Adds the pad to the favourites (a warning when it is one already), which becomes the favourites
// view's selection, and writes the file; the box of the outcome.
void AddPadToFavourites(int32_t index);
// Clears the favourite flag and writes the file (a failure is reported; the flag stays cleared).
void RemovePadFromFavourites(int32_t index);
// Writes the custom pads file; on failure the box of the failure text and the user-rights note.
bool WriteCustomPadsFileOrReport(const std::string& failure);
// Asks (Cancel the default); on OK frees the custom pad and writes the file. True when deleted.
bool DeleteCustomPad(int32_t index);
