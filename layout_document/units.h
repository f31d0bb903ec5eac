// Mils to text in the display units (relative to the user origin for coordinates), typed text back to
// mils, number tests, snapping to the snap grid and small control helpers. Reads DisplayUnits and
// SnapSpacing from the editor settings and the running program's user origin (the UserOrigin role;
// the layout program's typed coordinates, ParseXCoord and ParseYCoord, its board's); no state of its
// own.
#pragma once

#include <cstdint>
#include <string>

std::string FormatXCoord(int32_t x);
std::string FormatYCoord(int32_t y);
std::string FormatLength(int32_t length);
std::string FormatLengthWithUnits(int32_t length, int16_t units);
int16_t ParseXCoord(const std::string& text, int32_t* x);
// Both programs: a typed coordinate in the display units measured from origin, in mils; 0 accepted
// (written to *coord) when it is a number within 100000 units and the result lies in [lowest, highest].
int16_t ParseCoordInRange(const std::string& text, int32_t origin, int32_t lowest, int32_t highest,
                          int32_t* coord);
int16_t ParseYCoord(const std::string& text, int32_t* y);
int16_t ParseLengthInRange(const std::string& text, int32_t min, int32_t max, int32_t* length);
std::string GetUnitsLabel();
std::string GetUnitsLabelFor(int16_t units);
int16_t IsIntegerText(const std::string& text);
int16_t IsNumberText(const std::string& text);
void SnapPointToGrid(int32_t* x, int32_t* y);
int16_t BooleanToCheckBox(int16_t flag);
int16_t CheckBoxToBoolean(int16_t value);
std::string SplitOffFirstWord(std::string* text);
// Both programs: the text without blanks (spaces only, not tabs) at either end; "" when all blank.
std::string TrimBlanks(const std::string& text);
