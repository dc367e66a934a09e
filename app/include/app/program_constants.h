// Facts about the program as a whole that several parts of app/ state: its title and how many
// figures it lets into the scene.
#pragma once

#include <cstddef>

inline constexpr const char* ApplicationTitle = "Vorrix";

// Most ragdolls at once, the first one included, unless --limit says otherwise; --limit takes
// 1 to LargestRagDollLimit. The limit message, the overlay's count line and --help are written
// from the limit in effect.
inline constexpr std::size_t DefaultRagDollLimit = 100;
inline constexpr std::size_t LargestRagDollLimit = 1000;
