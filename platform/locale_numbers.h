// Number formatting and conversion in the user's locale (its decimal separator).
#pragma once

#include <string>

namespace platform {

// The text of `value` with `decimals` digits after the separator and at least one before it.
std::string FormatDecimal(double value, int decimals);
// The decimal separator of the locale, as one character of text.
std::string DecimalSeparator();
// Converts text in the locale's form; false when it is not a number.
bool ParseDecimal(const std::string& text, double* value);
// Tests: use this locale ("de_DE", "en_US", ...); "" goes back to the system's.
void SetNumberLocale(const std::string& name);

}  // namespace platform
