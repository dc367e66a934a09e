// A GL texture name (0 = none) without GL itself, so that the records of the physics side can
// name the texture they are drawn with: drawn bodies hold a pointer to the variable that holds
// the name and read it at draw time. The readers store into such variables.
#pragma once

#include <cstdint>

using TTextureName = std::uint32_t;
