// The text items: strings in the stroke font on the silkscreen or a copper layer. Owns the text array
// and the text colours (set by ApplyLayerColors, the renderer and printing), and the string metrics
// that group labels, component labels and the editing tools share: size, rectangle, centre and
// anchor, stroke width and plane clearance. Records change only through the store and free
// procedures and the edit operations.
#pragma once

#include <cstdint>
#include <string>

#include "layout_document/layout_types.h"
#include "layout_document/record_array.h"
#include "platform/gdi.h"

struct TextRecord {
    std::string Text;         // one character code per byte; codes 32 to 127 are drawn, others take a cell
    int16_t Layer = -1;       // Layer::Silkscreen, TopCopper or BottomCopper; -1 marks a free slot
    int16_t Orientation = 1;  // 1 left to right, 2 bottom to top, 3 right to left, 4 top to bottom
    int32_t Height = 0;       // nominal character height in mils
    int16_t Style = 1;        // 1 normal, 2 bold
    int32_t X = 0;            // anchor in mils: the text's own top-left point
    int32_t Y = 0;
    int32_t CanvasX = 0;  // the anchor times the zoom, refreshed by GetTextScreenRect
    int32_t CanvasY = 0;
};

// Builds the stroke font, empties the array and sets every colour to black.
void InitTexts();
// Stores the four colours and derives the darker top and bottom colours of dimmed texts.
void SetTextColors(gdi::Colour topColor, gdi::Colour bottomColor, gdi::Colour silkscreenColor,
                   gdi::Colour selectedColor);

int32_t AddText(const TextRecord& record);
// The fill procedures of the array (a reader filling it in pieces side by side).
RecordFill<TextRecord> TextRecordFill();
void DeleteTextRecord(int32_t index);
TextRecord& TextRecordAt(int32_t index);
int32_t TextRecordCapacity();
bool IsTextRecordInUse(int32_t index);

// Refreshes the cached canvas anchor; the item rectangle includes half the stroke width, and a copper
// text's repaint rectangle also covers the clearance it cuts into a filled plane.
void GetTextScreenRect(int32_t index, Rect* itemRect, Rect* repaintRect);
void GetTextRecordScreenRect(TextRecord& record, Rect* itemRect, Rect* repaintRect);  // the same for a record not in the array
// The text's rectangle in mils, widened by half the stroke width.
void GetTextAbsRect(int32_t index, Rect* rect);
// As GetTextAbsRect for a copper text, all zeros for a silkscreen text.
void GetTextCopperRect(int32_t index, Rect* rect);

// Drawing in window pixels from the cached canvas anchor; pens and brushes live only within a call.
void DrawTextItem(gdi::HDC dc, int32_t index, int16_t selected, int16_t dimmed);
// The outline of the text box moved by (dx, dy) pixels, with the caller's pen, brush and mix mode.
void DrawTextGhost(gdi::HDC dc, int32_t index, int32_t dx, int32_t dy);
void DrawTextPourClearance(gdi::HDC dc, int32_t index);

// Metrics on loose values, shared with group labels and the editing tools. Flags are -1 / 0.
// Width and height of the string in mils; the width is never negative.
void GetTextSize(const std::string& text, int32_t height, int16_t style, int32_t* width, int32_t* textHeight);
// The text rectangle in mils; an orientation outside 1 to 4 leaves the rectangle as it was.
void GetTextRect(const std::string& text, Point anchor, int32_t height, int16_t style, int16_t orientation,
                 int16_t layer, int16_t widen, Rect* rect);
// GetTextRect in canvas pixels (no scroll offset).
void GetStringScreenRect(const std::string& text, Point anchor, int32_t height, int16_t style,
                         int16_t orientation, int16_t layer, int16_t widen, Rect* rect);
// Centre of the unwidened text box, and the anchor that puts the centre on a point; an orientation
// outside 1 to 4 gives the point back.
Point GetTextCenter(const std::string& text, Point anchor, int16_t orientation, int16_t layer, int32_t height,
                    int16_t style);
Point GetTextAnchorFromCenter(const std::string& text, Point center, int16_t orientation, int16_t layer,
                              int32_t height, int16_t style);
// Stroke width in mils, at least 6; a style other than 1 or 2 is an internal error.
int32_t GetAbsTextLineWidth(int32_t height, int16_t style);
// Clearance around a copper text in a filled plane, in mils.
int32_t GetTextPourClearance(int32_t height);

// Draws a string at a canvas anchor in the text colours: the selected colour, else the layer's
// colour (darker when dimmed on copper). Below 6 pixels of height a hollow box stands for it.
void DrawStrokeText(gdi::HDC dc, const std::string& text, int32_t height, int16_t style, int16_t orientation,
                    int16_t layer, Point canvasAnchor, int16_t selected, int16_t dimmed);
// The outline of a text box with the anchor in mils, moved by (dx, dy) pixels; one Rectangle with the
// caller's pen, brush and mix mode.
void DrawTextRectGhost(gdi::HDC dc, const std::string& text, Point anchor, int32_t height,
                       int16_t orientation, int16_t layer, int32_t dx, int32_t dy);
