// Free text on the sheet and the string procedures every label of the schematic program uses (pin
// labels, component and symbol labels): stroke width, the text box in mils and in canvas pixels, the
// string drawn in the stroke font, and the outline drawn while dragging. Owns the text record array;
// records change only through the store and free procedures and the entry operations.
#pragma once

#include <cstdint>
#include <string>

#include "schematic_document/schematic_types.h"

namespace wiremill {

struct SchematicTextRecord {
    int16_t InUse = 0;        // 1 while the slot holds a text
    std::string Text;         // Windows-1252 codes, one a byte
    int16_t Orientation = 1;  // ItemOrientation 1 to 4
    int32_t Height = 0;       // character height, mils
    int16_t Weight = 1;       // 1 normal, 2 bold
    int32_t X = 0;            // anchor: the corner where the first character's cell begins, mils
    int32_t Y = 0;
    int32_t ScreenX = 0;  // cached anchor in canvas pixels, refreshed by GetTextScreenRect
    int32_t ScreenY = 0;
};

// Builds the stroke font and empties the array.
void InitTexts();
int32_t AddText(SchematicTextRecord record);
void DeleteTextRecord(int32_t index);
SchematicTextRecord& TextRecordAt(int32_t index);
int32_t TextRecordCapacity();
int32_t TextRecordFirstFree();
bool IsTextRecordInUse(int32_t index);

void GetTextScreenRect(int32_t index, gdi::Rect* rect);
void GetTextAbsRect(int32_t index, gdi::Point* topLeft, gdi::Point* bottomRight);
void DrawTextItem(gdi::HDC dc, int32_t index, int16_t selected);
void DrawTextGhost(gdi::HDC dc, int32_t index, int32_t dx, int32_t dy);

// Stroke width in mils: height / 6.5 (bold x 1.4), at least 8; another weight is an internal error.
int32_t GetAbsTextLineWidth(int32_t height, int16_t weight);
// The text box in mils widened by half the stroke width; another orientation leaves both unchanged.
void GetTextRect(const std::string& text, gdi::Point anchor, int32_t height, int16_t weight,
                 int16_t orientation, gdi::Point* topLeft, gdi::Point* bottomRight);
// Ink width (height / 6 x (6n - 2), at least 0) and the height itself; the third argument is unused.
void GetTextSize(const std::string& text, int32_t height, int16_t weight, int32_t* width, int32_t* textHeight);
// Full cells (height / 6 x 6n) and the height itself.
void GetTextCellSize(const std::string& text, int32_t height, int16_t weight, int32_t* width,
                     int32_t* textHeight);
// The text box in canvas pixels; descender: 8/6 of the height instead of 6/6; margin: half the stroke
// and a pixel around. Another orientation leaves the rectangle unchanged.
void GetStringScreenRect(const std::string& text, int32_t height, int16_t weight, int16_t orientation,
                         gdi::Point anchor, int16_t descender, int16_t margin, gdi::Rect* rect);
// The same box for a string of so many characters at a zoom (CurrentZoom() gives the view's).
void GetStringScreenRect(int32_t characters, int32_t height, int16_t weight, int16_t orientation, gdi::Point anchor,
                         int16_t descender, int16_t margin, double zoom, gdi::Rect* rect);
// Draws the string at a canvas anchor in the selected or the wires-and-parts colour; below 5 pixels of
// height a hollow box stands for it.
void DrawStrokeString(gdi::HDC dc, const std::string& text, int32_t height, int16_t weight,
                      int16_t orientation, gdi::Point anchor, int16_t selected);
// The outline of the string's ink box with the caller's pen, brush and raster mode.
void DrawTextRectGhost(gdi::HDC dc, const std::string& text, int32_t height, int16_t orientation,
                       gdi::Point anchor, int32_t dx, int32_t dy);

}  // namespace wiremill
