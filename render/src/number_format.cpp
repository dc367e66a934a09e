// The general number format, written from the exact decimal expansion of the double so that
// rounding half up is decided on the true value, not on an already rounded one.
#include "render/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <utility>
#include <vector>

namespace {

constexpr int kSignificantDigits = 15;

// A non-negative integer in base 10^9, least significant limb first: just enough arithmetic
// to expand m * 2^e or m * 5^e exactly.
class BigDecimal {
public:
    explicit BigDecimal(std::uint64_t value) {
        do {
            limbs_.push_back(static_cast<std::uint32_t>(value % kBase));
            value /= kBase;
        } while (value != 0);
    }

    void MultiplyBy(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product % kBase);
            carry = product / kBase;
        }
        while (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
            carry /= kBase;
        }
    }

    std::string Digits() const {
        std::string digits = std::to_string(limbs_.back());
        for (auto it = limbs_.rbegin() + 1; it != limbs_.rend(); ++it) {
            const std::string limb = std::to_string(*it);
            digits.append(9 - limb.size(), '0');
            digits += limb;
        }
        return digits;
    }

private:
    static constexpr std::uint32_t kBase = 1'000'000'000;
    std::vector<std::uint32_t> limbs_;
};

// A positive finite value as decimal digits d1 d2 d3 ... (no leading zero) and the exponent
// of d1, so that the value is d1.d2d3... x 10^exponent.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

Decimal ExactDecimal(double value) {
    int binaryExponent = 0;
    const double fraction = std::frexp(value, &binaryExponent); // value = fraction * 2^exp
    // 53 bits of mantissa as an integer: value = mantissa * 2^(exp - 53), exactly.
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    int shift = binaryExponent - 53;
    BigDecimal number(mantissa);
    int decimalShift = 0;
    while (shift > 0) {
        const int step = std::min(shift, 29);
        number.MultiplyBy(std::uint32_t{1} << step);
        shift -= step;
    }
    // m * 2^-k = m * 5^k / 10^k: multiply by fives and move the decimal point instead.
    while (shift < 0) {
        const int step = std::min(-shift, 13); // 5^13 still fits 32 bits
        std::uint32_t power = 1;
        for (int i = 0; i < step; ++i)
            power *= 5;
        number.MultiplyBy(power);
        decimalShift -= step;
        shift += step;
    }
    Decimal result{number.Digits(), 0};
    result.exponent = static_cast<int>(result.digits.size()) - 1 + decimalShift;
    return result;
}

// Keeps kSignificantDigits digits, rounding half up, and drops trailing zeros.
void RoundHalfUp(Decimal& d) {
    if (d.digits.size() > kSignificantDigits) {
        const bool up = d.digits[kSignificantDigits] >= '5';
        d.digits.resize(kSignificantDigits);
        if (up) {
            int i = kSignificantDigits - 1;
            for (; i >= 0 && d.digits[i] == '9'; --i)
                d.digits[i] = '0';
            if (i >= 0) {
                ++d.digits[i];
            } else { // 999... became 1000...
                d.digits.insert(d.digits.begin(), '1');
                d.digits.pop_back();
                ++d.exponent;
            }
        }
    }
    const auto last = d.digits.find_last_not_of('0');
    d.digits.resize(last + 1);
}

std::string Fixed(const Decimal& d, const std::string& separator) {
    const int count = static_cast<int>(d.digits.size());
    if (d.exponent < 0)
        return "0" + separator + std::string(-d.exponent - 1, '0') + d.digits;
    if (d.exponent + 1 >= count)
        return d.digits + std::string(d.exponent + 1 - count, '0');
    return d.digits.substr(0, d.exponent + 1) + separator + d.digits.substr(d.exponent + 1);
}

std::string Scientific(const Decimal& d, const std::string& separator) {
    std::string text = d.digits.substr(0, 1);
    if (d.digits.size() > 1)
        text += separator + d.digits.substr(1);
    return text + "E" + std::to_string(d.exponent);
}

// The user's numeric-locale separator, looked up in a locale object of its own so that the
// process locale (and with it every other number conversion) stays as it is.
std::string LookUpDecimalSeparator() {
    const locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0))
        return ".";
    const char* radix = nl_langinfo_l(RADIXCHAR, user);
    std::string separator = radix != nullptr && *radix != '\0' ? radix : ".";
    freelocale(user);
    return separator;
}

// The lookup costs about a tenth of a millisecond and the text is written every frame; its
// answer changes only with the variables that name the locale, so it is kept until they do.
const std::string& UserDecimalSeparator() {
    static std::string environment;
    static std::string separator;
    std::string current;
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG", "LOCPATH"}) {
        const char* value = std::getenv(name);
        current += value != nullptr ? value : "\x01"; // unset differs from empty
        current += '\0';
    }
    if (separator.empty() || current != environment) {
        separator = LookUpDecimalSeparator();
        environment = std::move(current);
    }
    return separator;
}

} // namespace

std::string FormatGeneral(double value) {
    return FormatGeneral(value, UserDecimalSeparator());
}

std::string FormatGeneral(double value, const std::string& decimalSeparator) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    if (value == 0)
        return "0";
    Decimal d = ExactDecimal(std::fabs(value));
    RoundHalfUp(d);
    // The notation follows the rounded value: one that rounds up to 1e15 is written 1E15.
    const bool scientific = d.exponent >= kSignificantDigits || d.exponent < -4;
    const std::string text =
        scientific ? Scientific(d, decimalSeparator) : Fixed(d, decimalSeparator);
    return value < 0 ? "-" + text : text;
}

std::string FormatFixed(double value, int decimals) {
    return FormatFixed(value, decimals, UserDecimalSeparator());
}

std::string FormatFixed(double value, int decimals, const std::string& decimalSeparator) {
    decimals = std::clamp(decimals, 0, 17);
    // The process locale is C's: printf writes a point, replaced by the user's separator.
    const int size = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    std::string text(static_cast<std::size_t>(std::max(size, 0)) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    text.pop_back();
    if (const auto point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, decimalSeparator);
    return text;
}
