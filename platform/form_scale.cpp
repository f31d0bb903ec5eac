/*
 * Turns form design sizes (design pixels at 96 dpi, or twips) into screen pixels by multiplying by
 * the DPI ratio and the font's horizontal or vertical factor, then rounding each result; the
 * overloads without a scale read CurrentFormScale on each call.
 */
#include "platform/form_scale.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Rounds to the nearest pixel with halves away from zero, so 22.5 gives 23.
int32_t Round(double value) {
    return static_cast<int32_t>(std::lround(value));
}

}  // namespace

FormScale FormScaleFor(double charWidth, double charHeight, double dpi) {
    FormScale scale;
    // The negated test also turns away NaN; a bad DPI leaves the reference scale of 96 dpi with
    // both factors 1.
    if (!(dpi > 0) || !std::isfinite(dpi)) return scale;
    scale.Dpi = dpi;
    const double perReference = dpi / kReferenceDpi;
    // Example: a 9 by 16 font at 144 dpi gives X = max(1, 9 / 9) = 1 and Y = max(1, 16 / 19.5) =
    // 1.
    if (charWidth > 0 && std::isfinite(charWidth))
        scale.X = std::max(1.0, charWidth / (kReferenceCharWidth * perReference));
    if (charHeight > 0 && std::isfinite(charHeight))
        scale.Y = std::max(1.0, charHeight / (kReferenceCharHeight * perReference));
    return scale;
}

int32_t ScaleX(const FormScale& scale, int32_t designPixels) {
    return Round(designPixels * scale.Dpi / kReferenceDpi * scale.X);
}

int32_t ScaleY(const FormScale& scale, int32_t designPixels) {
    return Round(designPixels * scale.Dpi / kReferenceDpi * scale.Y);
}

// 1440 twips at 96 dpi with factor 1 give 96 pixels.
int32_t TwipsToPixelsX(const FormScale& scale, int32_t twips) {
    return Round(twips * scale.Dpi / kTwipsPerInch * scale.X);
}

int32_t TwipsToPixelsY(const FormScale& scale, int32_t twips) {
    return Round(twips * scale.Dpi / kTwipsPerInch * scale.Y);
}

int32_t ScalePicture(const FormScale& scale, int32_t designPixels) {
    return Round(designPixels * scale.Dpi / kReferenceDpi);
}

int32_t ScalePicture(int32_t designPixels) {
    return ScalePicture(CurrentFormScale(), designPixels);
}

int32_t ScaleX(int32_t designPixels) {
    return ScaleX(CurrentFormScale(), designPixels);
}

int32_t ScaleY(int32_t designPixels) {
    return ScaleY(CurrentFormScale(), designPixels);
}

int32_t TwipsToPixelsX(int32_t twips) {
    return TwipsToPixelsX(CurrentFormScale(), twips);
}

int32_t TwipsToPixelsY(int32_t twips) {
    return TwipsToPixelsY(CurrentFormScale(), twips);
}

ScaledRect ScaleRect(const FormScale& scale, int32_t left, int32_t top, int32_t width, int32_t height) {
    const int32_t l = ScaleX(scale, left);
    const int32_t t = ScaleY(scale, top);
    // Example at 144 dpi: left 10 and width 5 give 15 and 23 - 15 = 8, so a control designed at 15
    // starts exactly at 23.
    return {l, t, ScaleX(scale, left + width) - l, ScaleY(scale, top + height) - t};
}

ScaledRect ScaleRect(int32_t left, int32_t top, int32_t width, int32_t height) {
    return ScaleRect(CurrentFormScale(), left, top, width, height);
}

ScaledRect ScaleTwipsRect(int32_t left, int32_t top, int32_t width, int32_t height) {
    const FormScale scale = CurrentFormScale();
    const int32_t l = TwipsToPixelsX(scale, left);
    const int32_t t = TwipsToPixelsY(scale, top);
    return {l, t, TwipsToPixelsX(scale, left + width) - l, TwipsToPixelsY(scale, top + height) - t};
}

}  // namespace platform
