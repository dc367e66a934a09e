// The flat overlay drawn over each frame: the logo strip added onto the bottom-right corner,
// the frame rate, the key help and the number of ragdolls, in a 640 x 480 space.
#pragma once

#include "platform/texture_name.h"

#include <cstddef>
#include <cstdint>

// The count line reads "No. of ragdolls = <ragDollCount>/<ragDollLimit>". Returns with depth test
// and texturing on, blending off, the overlay's orthographic projection loaded and the modelview
// matrix the identity.
void RenderOverlay(std::uint32_t fontBase, float fps, std::size_t ragDollCount,
                   std::size_t ragDollLimit, TTextureName logoTexture);
