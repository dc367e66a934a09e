// The figure held with the mouse, shown: a marker at the held point on its bone, a line to the
// target it is pulled towards and a smaller marker there, drawn over the scene so that they show
// wherever the figure is.
#pragma once

#include "physics/vector_math.h"

inline constexpr float HeldPointSize = 0.2f; // scene units
inline constexpr float HeldTargetSize = 0.1f;
inline constexpr float HeldMarkerColour[3] = {1.0f, 0.55f, 0.0f};

// Expects the camera transform on the modelview matrix; returns with the depth test on,
// lighting and texturing off, colour white, line width 1.
void RenderHeldPoint(const TVector3& point, const TVector3& target);
