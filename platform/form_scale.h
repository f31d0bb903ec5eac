// The one rule that turns the sizes a form is designed in into this desktop's pixels. Forms are
// designed for an 8-point dialog font whose average character is 6 by 13 pixels at 96 dpi; sizes are
// given in those pixels or in twips (1440 to the inch). The rule measures the running dialog font and
// scales horizontal sizes by its average character width and vertical sizes by its height against
// that reference, so controls keep their proportions and text keeps its room. A factor never drops
// below 1: text only ever gains room. Controls that show only a picture (picture buttons, picture
// boxes) are sized for the picture: ScalePicture grows them with the DPI alone.
//
// Scale edges, not lengths: ScaleX(left + width) - ScaleX(left) keeps controls that touch or line up
// in the design touching and lined up on screen (ScaleRect does this).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

constexpr double kReferenceCharWidth = 6.0;  // pixels at 96 dpi
constexpr double kReferenceCharHeight = 13.0;
constexpr double kReferenceDpi = 96.0;
constexpr double kTwipsPerInch = 1440.0;

struct FormScale {
    double Dpi = kReferenceDpi;  // logical dots per inch of the screen
    double X = 1.0;              // horizontal factor at that DPI
    double Y = 1.0;              // vertical factor at that DPI
};

// The factors for a font whose average character is charWidth by charHeight pixels on a screen of
// this logical DPI (the reference character grows with the DPI, so a larger DPI alone gives factor 1).
FormScale FormScaleFor(double charWidth, double charHeight, double dpi);

// The factors of the running dialog font (measured again whenever the application font changes);
// the reference when no application runs.
FormScale CurrentFormScale();

// Design pixels (at 96 dpi) and twips to this desktop's pixels, rounded to the nearest pixel.
int32_t ScaleX(int32_t designPixels);
int32_t ScaleY(int32_t designPixels);
int32_t TwipsToPixelsX(int32_t twips);
int32_t TwipsToPixelsY(int32_t twips);
// The same with given factors (plain arithmetic, for tests and callers that hold a scale).
int32_t ScaleX(const FormScale& scale, int32_t designPixels);
int32_t ScaleY(const FormScale& scale, int32_t designPixels);
int32_t TwipsToPixelsX(const FormScale& scale, int32_t twips);
int32_t TwipsToPixelsY(const FormScale& scale, int32_t twips);
// Design pixels of a picture control at the logical DPI, without the font's factors.
int32_t ScalePicture(int32_t designPixels);
int32_t ScalePicture(const FormScale& scale, int32_t designPixels);

// A design rectangle (left, top, width, height) scaled at its edges.
struct ScaledRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};
ScaledRect ScaleRect(int32_t left, int32_t top, int32_t width, int32_t height);
ScaledRect ScaleRect(const FormScale& scale, int32_t left, int32_t top, int32_t width, int32_t height);
// A rectangle in twips, scaled at its edges.
ScaledRect ScaleTwipsRect(int32_t left, int32_t top, int32_t width, int32_t height);

// Pixels the text takes in the dialog font (one line), and the height of a line.
int32_t DialogTextWidth(const std::string& text);
int32_t DialogLineHeight();
// The width a drop-down list needs to show this item text whole, frame and arrow included.
int32_t DropDownListWidth(const std::string& longestItem);

}  // namespace platform
