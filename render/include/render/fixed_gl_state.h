// The GL state set once, right after the context is made current, that every drawing relies
// on and nothing changes afterwards: depth test with GL_LESS, colour material, normalised
// normals, the vertex, normal and texture-coordinate client arrays, and a black clear colour.
#pragma once

void SetFixedGLState();
