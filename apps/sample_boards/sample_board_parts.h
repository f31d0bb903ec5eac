// The operations the sample boards are built from, each through the layout document's own entry
// operations as the program's tools use them: a component read from the component library, placed
// and given its Part ID; vias, corners and traces; texts; the board outline; a filled plane.
// Positions are in mils from the board's origin (its upper left corner).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "layout_document/layout_types.h"

struct PlacedPart {
    int32_t Group = 0;                // the component group's entry
    std::map<int16_t, int32_t> Pins;  // pin number -> pad entry
};

// The library folder the components are read from (ending in "/").
void SetSampleLibraryFolder(const std::string& folder);
// The catalogue footprint's component from the library, turned by orientation - 1 quarter turns and
// placed with its reference point (pin 1) on the point, its Part ID shown at the label point (label
// orientation 1). Exits the program with a message when the file cannot be read.
PlacedPart PlacePart(int32_t footprint, const std::string& partId, Point pin1, int16_t orientation,
                     Point label);
// Pad entry of a pin; exits with a message when the part has no such pin.
int32_t Pin(const PlacedPart& part, int16_t pin);
// A via of the board's default size.
int32_t PlaceVia(Point at);
// A trace from node to node through corners at the bends, on one layer, width in mils. Returns the
// corners' entries, so that another trace can join the run at one of them.
std::vector<int32_t> Route(int32_t from, const std::vector<Point>& bends, int32_t to, int16_t layer, int32_t width);
int32_t PlaceText(Point at, const std::string& text, int16_t layer, int32_t height, int16_t style = 1);
// Replaces the new layout's outline by a ring through the points; the first is the origin (0, 0).
void SetBoardOutline(const std::vector<Point>& points);
// A filled plane on the copper layer through the vertices.
int32_t PlaceFilledPlane(const std::vector<Point>& vertices, int16_t layer);
// Joins the pad to the filled plane of its layer with thermal spokes.
void ConnectPadToPlane(int32_t pad, int16_t layer);
// Writes the layout; exits with a message when that fails.
void SaveSample(const std::string& path);
