/*
 * Converts between the board's mil coordinates and the text a user reads or types, in inches or
 * millimetres as the display setting chooses, and snaps points to the grid. Typed text is first
 * checked by IsNumberText, then rewritten in one form for the locale's decimal parser. It is then
 * converted to mils, offset by the user origin for coordinates, and range-checked. Formatting goes
 * the other way: it subtracts the user origin and prints inches with three decimals or millimetres
 * with two.
 */
#include "layout_document/units.h"

#include <cmath>
#include <limits>

#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/layout_types.h"
#include "layout_document/program_roles.h"
#include "platform/locale_numbers.h"

namespace {
constexpr int16_t kMillimetres = 1;
constexpr double kMilsPerInch = 1000;
constexpr double kMillimetresPerInch = 25.4;
// Largest magnitude a typed number may have, in the display unit, before conversion.
constexpr float kLargestTypedNumber = 100000;
// Range of coordinates, in mils, that ParseXCoord and ParseYCoord accept after the user origin is
// added.
constexpr int32_t kLowestCoord = -10000;
constexpr int32_t kHighestCoord = 24000;

// The text without blanks at its ends and without one leading minus sign.
std::string DigitsPart(const std::string& text) {
    std::string rest = TrimBlanks(text);
    if (!rest.empty() && rest[0] == '-') rest.erase(0, 1);
    return rest;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string FormatMils(double mils, int16_t units) {
    // Inches are kept in single precision before they are scaled and rounded for display.
    const float inches = static_cast<float>(mils / kMilsPerInch);
    if (units == kMillimetres) return platform::FormatDecimal(inches * kMillimetresPerInch, 2);
    return platform::FormatDecimal(inches, 3);
}

// Steps 1 to 5 of every parser: the typed number in mils plus `offset`, rounded; false when the text
// is no number or too large.
bool TypedNumberToMils(const std::string& text, int32_t offset, int32_t* mils) {
    if (IsNumberText(text) == kFalse) return false;
    // Written out in full ("-0,5" for "-,5"), so that the locale's conversion meets one form only.
    const std::string separator = platform::DecimalSeparator();
    std::string trimmed = TrimBlanks(text);
    // IsNumberText has already passed, so the trimmed text holds at least one digit and trimmed[0]
    // exists.
    const bool negative = trimmed[0] == '-';
    std::string digits = DigitsPart(trimmed);
    std::string::size_type at = digits.find(separator);
    std::string whole = at == std::string::npos ? digits : digits.substr(0, at);
    std::string fraction = at == std::string::npos ? std::string() : digits.substr(at + separator.size());
    std::string normal = (negative ? "-" : "") + (whole.empty() ? "0" : whole) +
                         (fraction.empty() ? std::string() : separator + fraction);
    double parsed = 0;
    if (!platform::ParseDecimal(normal, &parsed)) return false;
    const float v = static_cast<float>(parsed);
    // Written as a negated test so that a NaN also fails.
    if (!(std::fabs(v) <= kLargestTypedNumber)) return false;
    // Millimetres go through inches: 2.54 mm is 0.1 inch, which is 100 mils; 1.5 inches is 1500
    // mils. The offset is added before rounding.
    double value =
        Settings().DisplayUnits == kMillimetres ? v / kMillimetresPerInch * kMilsPerInch : v * kMilsPerInch;
    *mils = RoundHalfEven(value + offset);
    return true;
}

// One coordinate on the grid through `origin`; false when the result is no 32-bit value.
bool SnapCoord(double value, double origin, double spacing, int32_t* snapped) {
    // offset is the origin reduced into [0, spacing), the first grid line at or above 0.
    const double offset = origin - spacing * std::floor(origin / spacing);
    // Rounds to the nearest grid line, halves upwards. Example with origin 30 and spacing 25:
    // offset is 5, so 18 goes to 30 and 17 goes to 5.
    const double result = std::nearbyint(offset + spacing * std::floor((value - offset) / spacing + 0.5));
    if (!(result >= std::numeric_limits<int32_t>::min() && result <= std::numeric_limits<int32_t>::max()))
        return false;
    *snapped = static_cast<int32_t>(result);
    return true;
}
}  // namespace

std::string TrimBlanks(const std::string& text) {
    const std::string::size_type first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    // Only space characters count as blanks; an all-blank text gives an empty string.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string FormatXCoord(int32_t x) {
    // Shown relative to the user origin, so a point at the origin reads as 0.
    return FormatMils(static_cast<double>(x) - CallUserOrigin().x, Settings().DisplayUnits);
}

std::string FormatYCoord(int32_t y) {
    return FormatMils(static_cast<double>(y) - CallUserOrigin().y, Settings().DisplayUnits);
}

std::string FormatLength(int32_t length) {
    return FormatMils(length, Settings().DisplayUnits);
}

std::string FormatLengthWithUnits(int32_t length, int16_t units) {
    return FormatMils(length, units) + (units == kMillimetres ? "mm" : "\"");
}

int16_t ParseCoordInRange(const std::string& text, int32_t origin, int32_t lowest, int32_t highest,
                          int32_t* coord) {
    int32_t mils = 0;
    // origin is added to the typed value, so lowest and highest are absolute coordinates. Returns
    // -1 for bad text or a value out of range, and 0 with coord set otherwise.
    if (!TypedNumberToMils(text, origin, &mils) || mils < lowest || mils > highest) return -1;
    *coord = mils;
    return 0;
}

int16_t ParseXCoord(const std::string& text, int32_t* x) {
    return ParseCoordInRange(text, Board().UserOrigin.x, kLowestCoord, kHighestCoord, x);
}

int16_t ParseYCoord(const std::string& text, int32_t* y) {
    return ParseCoordInRange(text, Board().UserOrigin.y, kLowestCoord, kHighestCoord, y);
}

int16_t ParseLengthInRange(const std::string& text, int32_t min, int32_t max, int32_t* length) {
    int32_t mils = 0;
    if (!TypedNumberToMils(text, 0, &mils) || mils < min || mils > max) return -1;
    *length = mils;
    return 0;
}

std::string GetUnitsLabel() {
    return GetUnitsLabelFor(Settings().DisplayUnits);
}

std::string GetUnitsLabelFor(int16_t units) {
    return units == kMillimetres ? "(mm):" : "(inches):";
}

int16_t IsIntegerText(const std::string& text) {
    // One leading minus is allowed; a text of just "-" has no digits and fails.
    std::string rest = DigitsPart(text);
    if (rest.empty()) return kFalse;
    for (char c : rest)
        if (!IsDigit(c)) return kFalse;
    return kTrue;
}

int16_t IsNumberText(const std::string& text) {
    const std::string separator = platform::DecimalSeparator();
    std::string rest = DigitsPart(text);
    // An empty separator would match at every position without advancing i, so it is refused
    // first.
    if (rest.empty() || separator.empty()) return kFalse;
    int separators = 0;
    int digits = 0;
    for (std::string::size_type i = 0; i < rest.size();) {
        if (IsDigit(rest[i])) {
            ++digits;
            ++i;
        } else if (rest.compare(i, separator.size(), separator) == 0) {
            ++separators;
            i += separator.size();
        } else {
            return kFalse;
        }
    }
    // Requires at most one separator and at least one digit, so with a comma separator ",5" and
    // "5," pass while a lone "," fails.
    return separators <= 1 && digits >= 1 ? kTrue : kFalse;
}

void SnapPointToGrid(int32_t* x, int32_t* y) {
    const double spacing = Settings().SnapSpacing;
    // The settings loader keeps the spacing positive; a bad value leaves the point where it is.
    if (!(spacing > 0) || !std::isfinite(spacing)) return;
    int32_t snappedX = 0;
    int32_t snappedY = 0;
    const gdi::Point origin = CallUserOrigin();
    // Both coordinates are checked before either is written, so the point moves on both axes or on
    // neither.
    if (!SnapCoord(*x, origin.x, spacing, &snappedX) || !SnapCoord(*y, origin.y, spacing, &snappedY))
        return;
    *x = snappedX;
    *y = snappedY;
}

int16_t BooleanToCheckBox(int16_t flag) {
    // Any nonzero flag, not just kTrue, ticks the box.
    return flag == 0 ? 0 : 1;
}

int16_t CheckBoxToBoolean(int16_t value) {
    return value == 0 ? kFalse : kTrue;
}

std::string SplitOffFirstWord(std::string* text) {
    // Splits at the first space: "ab  cd " gives "ab" and leaves "cd". A text without a space is
    // returned whole and the text is emptied.
    std::string::size_type blank = text->find(' ');
    if (blank == std::string::npos) {
        std::string whole = *text;
        text->clear();
        return whole;
    }
    std::string first = text->substr(0, blank);
    *text = TrimBlanks(text->substr(blank + 1));
    return first;
}
