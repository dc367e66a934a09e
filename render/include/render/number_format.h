// The general number format of the frame-rate text: 15 significant digits, rounded half up,
// trailing zeros dropped, scientific notation at 1e15 or more and below 1e-4, and the decimal
// separator of the user's numeric locale.
#pragma once

#include <string>

std::string FormatGeneral(double value);
// The same with an explicit decimal separator.
std::string FormatGeneral(double value, const std::string& decimalSeparator);
