// The screenshot's file name: the moment it was taken in the user's local time, every field in
// its place. The instants are chosen so that no two fields agree (a month written as minutes
// shows), and the zones so that the local date differs from the one in UTC.
#include "app/screenshot.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// Sets TZ for the life of the object, and puts back what was there.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ"))
            saved_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZone() {
        if (saved_)
            ::setenv("TZ", saved_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::optional<std::string> saved_;
};

TEST(ScreenshotStem, IsTheLocalDateAndTimeFieldByField) {
    // 2027-03-09 21:47:58 UTC, and 2026-11-30 02:15:43 UTC.
    constexpr std::time_t kMarchEvening = 1804628878;
    constexpr std::time_t kNovemberNight = 1796004943;
    const struct {
        std::time_t instant;
        const char* zone; // POSIX rules: no time zone database needed
        const char* stem;
    } cases[] = {
        {kMarchEvening, "UTC0", "vorrix-2027-03-09-21-47-58"},
        {kMarchEvening, "IST-5:30", "vorrix-2027-03-10-03-17-58"}, // past midnight there
        {kMarchEvening, "PST8PDT,M3.2.0,M11.1.0", "vorrix-2027-03-09-13-47-58"}, // standard time
        {kNovemberNight, "UTC0", "vorrix-2026-11-30-02-15-43"},
        {kNovemberNight, "EST5EDT,M3.2.0,M11.1.0", "vorrix-2026-11-29-21-15-43"}, // the day before
        {kNovemberNight, "NZST-12NZDT,M9.5.0,M4.1.0/3", "vorrix-2026-11-30-15-15-43"}, // summer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        const TimeZone zone(c.zone);
        EXPECT_EQ(ScreenshotStem(c.instant), c.stem);
    }
}

} // namespace
