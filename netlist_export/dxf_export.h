// The DXF mechanical drawing of the board: the outline always, and on request the silkscreen, the pads
// of either copper side, the top copper text and the drill holes, as LINE and CIRCLE entities on layer
// "0" in colour 7. Text is written as the strokes of the stroke font, arcs as chains of segments. Reads
// the layout; keeps only the open file between the stages of one export.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "layout_document/layout_types.h"

namespace DxfUnits {
constexpr int16_t Inches = 0;
constexpr int16_t Millimetres = 1;
}  // namespace DxfUnits

// 0; 101 when the file cannot be opened or the header cannot be written; 104 when a later write fails;
// 105 when the rename fails. Any file at the path is replaced once the new one is whole, and kept as
// it was on a failure.
int16_t WriteLayoutToDxfFile(const std::string& path, int16_t topPads, int16_t bottomPads, int16_t topText,
                             int16_t silkscreen, int16_t holes, int16_t units);

// The number forms, with "." whatever the locale: a length in the units ("0.0###" inches, "0.0##"
// millimetres), a unitless real ("0.0######"), an integer as a group code is written (" 7 ", "-7 ").
std::string FormatDxfLength(int32_t mils, int16_t units);
std::string FormatDxfReal(double value);
std::string FormatDxfInteger(int32_t value);

// One output file of the export; every writer returns 0 or 104 at the first failed write.
struct DxfFile {
    std::FILE* handle = nullptr;
    int32_t yRef = 0;  // the board's largest y: drawing y = yRef - layout y
    int16_t units = DxfUnits::Inches;
};

int16_t WriteDxfString(DxfFile& f, int32_t code, const std::string& text);
int16_t WriteDxfInteger(DxfFile& f, int32_t code, int32_t value);
int16_t WriteDxfReal(DxfFile& f, int32_t code, double value);
int16_t WriteDxfLength(DxfFile& f, int32_t code, int32_t mils);
int16_t WriteDxfX(DxfFile& f, int32_t code, int32_t mils);
int16_t WriteDxfY(DxfFile& f, int32_t code, int32_t mils);

int16_t WriteDxfLine(DxfFile& f, Point a, Point b);
int16_t WriteDxfCircle(DxfFile& f, Point centre, int32_t radius);
int16_t WriteDxfRectangleOutline(DxfFile& f, Point centre, int32_t width, int32_t height);
int16_t WriteDxfStrokeText(DxfFile& f, const std::string& text, int32_t height, Point anchor, int16_t orientation);
int16_t WriteDxfArc(DxfFile& f, Point centre, Point start, Point end);
// The segments an arc is written with (for the arc types 2 to 6).
int32_t DxfArcSegmentCount(Point centre, Point start, Point end);
// Start and end of an arc item of type 2 to 6 in mils, turned by its orientation.
void GetDxfArcEnds(int16_t type, int16_t orientation, Point centre, int32_t radius, Point* start, Point* end);

int16_t WriteDxfHeaderAndTables(DxfFile& f, const Rect& extents);
int16_t WriteDxfEntities(DxfFile& f, int16_t topPads, int16_t bottomPads, int16_t topText, int16_t silkscreen,
                         int16_t holes);
int16_t WriteDxfEnd(DxfFile& f);
