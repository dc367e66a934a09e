// Facts about the program as a whole that several parts of app/ state: its title and how many
// figures it lets into the scene.
#pragma once

#include <cstddef>

inline constexpr const char* ApplicationTitle = "Vorrix";

// Most ragdolls at once, the first one included. The limit message, the overlay's count line
// and --help are written from it.
inline constexpr std::size_t MaxRagDolls = 100;
