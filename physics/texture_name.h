// A GL texture name (0 = none), as the physics-side records refer to it without including GL:
// drawn bodies hold a pointer to the variable that holds the name and read it at draw time.
#pragma once

#include <cstdint>

using TTextureName = std::uint32_t;
