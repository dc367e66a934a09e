// The number formats of the overlay's texts, with the decimal separator of the user's numeric
// locale. The general format of the frame-rate text: 15 significant digits, rounded half up,
// trailing zeros dropped, scientific notation at 1e15 or more and below 1e-4. The fixed format of
// the statistics: a given number of decimals.
#pragma once

#include <string>

std::string FormatGeneral(double value);
// The same with an explicit decimal separator.
std::string FormatGeneral(double value, const std::string& decimalSeparator);

// value with exactly decimals (0..17) digits after the separator, rounded to nearest as printf's
// %f does.
std::string FormatFixed(double value, int decimals);
std::string FormatFixed(double value, int decimals, const std::string& decimalSeparator);
