// Facts about the program as a whole that several parts of app/ state: its title, how many
// figures it lets into the scene and how often the frame rate is worked out.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr const char* ApplicationTitle = "Vorrix";

// Most ragdolls at once, the first one included, unless --limit says otherwise; --limit takes
// 1 to LargestRagDollLimit. The limit message, the overlay's count line and --help are written
// from the limit in effect.
inline constexpr std::size_t DefaultRagDollLimit = 100;
inline constexpr std::size_t LargestRagDollLimit = 1000;

// The frame-rate text is worked out again once this many milliseconds have passed since the
// last time: frames drawn over the time they took. The videos show it as the window did.
inline constexpr std::uint32_t FrameRatePeriodMs = 500;
