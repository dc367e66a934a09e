// The program's additions to the overlay, drawn in the viewport's own pixels.
#pragma once

#include "render/overlay.h"

// Draws the bars, then each block's backdrop and its lines; the projection it set up for that
// is replaced by the overlay's own again before it returns.
void DrawOverlayAdded(std::uint32_t fontBase, const TOverlayAdded& added);
