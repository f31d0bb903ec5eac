// The pad library: the pad types the user places pads from. 107 built-in pads made at start-up, the
// user's custom pads and temporary entries of the property dialogs, each optionally a favourite, in a
// 1-based array whose slot index is a pad type's identity for its whole life. Also owns the standard
// drills with their finished hole sizes, the validity rules of a pad definition and the pad
// description every pad list shows. Built by BuildPadLibrary; changed by the custom pads file reader,
// the new-pad dialog, the pad manager and the property dialogs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace PadSlot {
constexpr int16_t Free = -1;
constexpr int16_t BuiltIn = 1;
constexpr int16_t Custom = 2;
constexpr int16_t Temporary = 3;
}  // namespace PadSlot

struct PadLibraryEntry {
    int16_t SlotType = PadSlot::Free;
    int16_t Favourite = 0;  // -1 favourite
    int16_t Shape = 0;      // PadShape
    int16_t Layer = 0;      // 100 for shapes 1 to 3; 10 or 20 for 4 and 5
    int32_t Size1 = 0;      // mils
    int32_t Size2 = 0;      // mils; the height of an SMT pad (never less than its width)
    int32_t Drill = 0;      // tenths of a mil; 0 for surface pads
};

constexpr int32_t kStandardDrillCount = 24;

// Start-up: empties the library, then adds the built-in pads in their fixed order.
void BuildPadLibrary();
// The five adders of the built-in pads (slot type 1, not favourite).
int32_t AddViaToLibrary(int32_t size, int32_t drill);
int32_t AddRoundPadToLibrary(int32_t size, int32_t drill);
int32_t AddSquarePadToLibrary(int32_t size, int32_t drill);
int32_t AddSMTPadToLibrary(int32_t width, int32_t height, int16_t layer);
int32_t AddBGAPadToLibrary(int32_t diameter, int16_t layer);

// Stores a copy in the first free slot (growing by 100) and returns its index.
int32_t AddPadToLibrary(const PadLibraryEntry& entry);
void FreePadLibrarySlot(int32_t index);
void RemoveTemporaryPads();

int32_t PadLibraryCapacity();
// The entry at an index; outside 1..capacity a free entry.
const PadLibraryEntry& PadLibraryEntryAt(int32_t index);
// Sets or clears an entry's favourite flag (-1 / 0); nothing for a free or missing slot.
void SetPadFavourite(int32_t index, int16_t favourite);

// The lowest non-free slot that matches, 0 when none. Surface pads match on shape, both sizes and
// layer; through-hole pads on shape, size1 and drill.
int32_t LookupPadLibraryIdx(int16_t shape, int32_t size1, int32_t size2, int32_t drill, int16_t layer);
int16_t IsPadDefinitionValid(int32_t size1, int32_t size2, int16_t shape, int32_t drill, int16_t layer);

// units 1 millimetres, anything else inches.
std::string GetPadDescription(int32_t index, int16_t units, int16_t withTolerance);
int32_t GetFinishedHoleSize(int32_t drill);
std::string GetHoleToleranceText(int32_t drill, int16_t units);
// The standard drill at a 1-based position, 0 outside 1..24.
int32_t StandardDrillAt(int32_t position);

// The rows of a pad list: the text and the row's item data (a slot index, 0 for a heading).
struct PadListRow {
    std::string Text;
    int32_t ItemData = 0;
};
// The rows FillInListWithPadNames shows and the row to make current (-1 none).
std::vector<PadListRow> BuildPadNameRows(int16_t units, int16_t withHeadings, int16_t withFavourites,
                                         int16_t withBuiltIn, int16_t withCustom, int16_t viasOnly,
                                         int16_t withSmallDrills, int32_t selectIndex,
                                         int16_t selectFirstIfNone, int32_t* currentRow);
// Sorts slot indices in place by shape, drill, size1, size2 and layer (positions 0..count-1).
void SortPadIndices(std::vector<int32_t>& indices);

// The custom pads file "PCBPads_Custom.cfg" of the custom files folder. Reading: 0 when the file was
// opened, -1 when it cannot be. The custom pads of an earlier reading are freed and every favourite
// flag cleared first, so reading after a folder change shows only the new folder's pads. Writing
// replaces the file atomically: 0, or the file code of what stopped it (its message names the file
// and the reason).
int16_t ReadCustomPadsFile();
int16_t WriteCustomPadsFile();
// The custom pads file in the custom files folder.
std::string CustomPadsFilePath();
// The text the writer stores and the reader it mirrors, for tests and the fuzz target.
std::string GetCustomPadsFileText();
void ReadCustomPadsText(const std::string& text);
