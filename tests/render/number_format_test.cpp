/*
 * Checks how numbers become text: a general format of up to 15 significant digits and a fixed
 * format with a given number of decimals. A table of values covers rounding, the switch to
 * scientific notation and the special values, with the separator passed in. Further tests leave
 * the separator out, so that it comes from the user's locale, which they choose through
 * environment variables. Those variables are process-wide, so a scope guard puts them back before
 * the next test runs.
 */
#include "render/number_format.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>

namespace {

struct FormatCase {
    // Also becomes part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    double value;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FormatCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

class FormatGeneralTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatGeneralTest, WritesTheGeneralFormat) {
    EXPECT_EQ(FormatGeneral(GetParam().value, "."), GetParam().expected);
}

// The rows pin both ends of fixed notation: 0.0001 and 999999999999999 are written out, while 1e-5
// and 1e15 turn to an exponent. Trailing zeros are dropped, so 0.5 stays "0.5", and negative zero
// loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatGeneralTest,
    ::testing::Values(
        FormatCase{"zero", 0.0, "0"}, FormatCase{"negative_zero", -0.0, "0"},
        FormatCase{"integer", 62.0, "62"},
        // The float is widened exactly: 59.88024139404296875 -> 15 digits, half up.
        FormatCase{"float_59_88024", static_cast<double>(59.88024f), "59.880241394043"},
        FormatCase{"fraction", 0.5, "0.5"}, FormatCase{"negative", -2.25, "-2.25"},
        FormatCase{"one_e15", 1e15, "1E15"},
        FormatCase{"largest_fixed", 999999999999999.0, "999999999999999"},
        // 999999999999999.9 rounds to 1E15 at 15 digits, and the notation follows the rounding.
        FormatCase{"rounds_up_to_e15", 999999999999999.9, "1E15"},
        FormatCase{"one_e_minus5", 1e-5, "1E-5"}, FormatCase{"one_e_minus4", 0.0001, "0.0001"},
        FormatCase{"small_fixed", 0.000123, "0.000123"},
        FormatCase{"scientific_fraction", 1.5e-7, "1.5E-7"},
        FormatCase{"large_integer", 123456789012345678.0, "1.23456789012346E17"},
        // Exact halves in the 16th digit go up (half-even would keep ...344 and ...000).
        FormatCase{"half_up_scientific", 1234567890123445.0, "1.23456789012345E15"},
        FormatCase{"half_up_fixed", 100000000000000.5, "100000000000001"},
        // 0.1 is really 0.1000000000000000055511151231257827...: the digits after the 15th
        // never reach half, so it stays 0.1.
        FormatCase{"point_one", 0.1, "0.1"},
        FormatCase{"carry_through_nines", 9.9999999999999995, "10"},
        FormatCase{"huge", 1e300, "1E300"},
        FormatCase{"largest_double", std::numeric_limits<double>::max(), "1.79769313486232E308"},
        FormatCase{"smallest_subnormal", std::numeric_limits<double>::denorm_min(),
                   "4.94065645841247E-324"},
        FormatCase{"infinity", std::numeric_limits<double>::infinity(), "INF"},
        FormatCase{"nan", std::numeric_limits<double>::quiet_NaN(), "NAN"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormatGeneral, UsesTheGivenDecimalSeparator) {
    EXPECT_EQ(FormatGeneral(static_cast<double>(59.88024f), ","), "59,880241394043");
    EXPECT_EQ(FormatGeneral(1.5e-7, ","), "1,5E-7");
    // A whole number has no fraction, so no separator is written.
    EXPECT_EQ(FormatGeneral(62.0, ","), "62");
}

// Sets an environment variable for the scope of a test and puts the old value back.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so the name must outlive the object; the tests pass
    // literals. The old value is copied, because setenv may invalidate what getenv returned.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        // Tells an unset variable from an empty one: the first is removed again at the end, the
        // second is set back to empty.
        had_ = std::getenv(name) != nullptr;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would restore the variable a second time, possibly over a newer value.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(FormatGeneral, UsesThePointUnderTheCLocale) {
    // LC_ALL takes precedence over LC_NUMERIC and LANG, so the result does not depend on the
    // machine's own settings.
    ScopedEnv all("LC_ALL", "C");
    EXPECT_EQ(FormatGeneral(static_cast<double>(59.88024f)), "59.880241394043");
}

// A German locale compiled into a temporary directory: its decimal separator is a comma.
TEST(FormatGeneral, UsesTheUserLocaleSeparatorWithoutChangingTheProcessLocale) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("vorrix_locale_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string command =
        "localedef -i de_DE -f UTF-8 " + (dir / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 || !std::filesystem::exists(dir / "de_DE.UTF-8")) {
        // GTEST_SKIP returns from the test, so the directory has to be removed first.
        std::filesystem::remove_all(dir);
        GTEST_SKIP() << "localedef could not build de_DE.UTF-8 here";
    }
    // With a null locale, setlocale only reports the current one. The name is copied because a
    // later call may overwrite the returned string.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    {
        // LOCPATH makes glibc look for locales in the new directory, and LC_ALL picks the German
        // one there. Both are restored at the end of this block, before the directory is deleted.
        ScopedEnv locpath("LOCPATH", dir.string());
        ScopedEnv all("LC_ALL", "de_DE.UTF-8");
        EXPECT_EQ(FormatGeneral(static_cast<double>(59.88024f)), "59,880241394043");
        EXPECT_EQ(FormatGeneral(62.0), "62");
    }
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), before);
    EXPECT_EQ(std::to_string(0.5), "0.500000"); // the process still writes a point
    std::filesystem::remove_all(dir);
}

} // namespace

// Decimals are padded with zeros, so 12 with one decimal gives "12.0". With no decimals the
// separator goes too, and thousands are not grouped: 1800 stays "1800".
TEST(FormatFixed, WritesTheGivenNumberOfDecimalsWithTheGivenSeparator) {
    const struct {
        double value;
        int decimals;
        const char* separator;
        const char* expected;
    } cases[] = {
        {1.234, 2, ".", "1.23"}, {1.235, 1, ",", "1,2"},  {12, 1, ".", "12.0"},
        {0.005, 0, ".", "0"},    {-2.5, 2, ",", "-2,50"}, {1800, 0, ",", "1800"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.decimals, c.separator), c.expected) << c.value;
}
