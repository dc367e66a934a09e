// The one mesh every body is drawn with: a cube from -1 to +1 on each axis, six quads in the
// face order +Z, -Z, -X, +X, +Y, -Y, each with its outward normal and the whole texture once.
#pragma once

#include "physics/vector_math.h"

inline constexpr int CubeVertexCount = 24;

extern const float CubeVertices[CubeVertexCount * 3];
extern const float CubeNormals[CubeVertexCount * 3];
extern const float CubeTexCoords[CubeVertexCount * 2];

// Points the vertex, normal and texture-coordinate arrays (enabled once at start) at the mesh
// and draws its six quads in one call.
void DrawUnitCube();

// The mesh as a box of full extents size placed by matrix (a body's pose: the box centre),
// drawn on top of the current modelview matrix, which it leaves as it was.
void DrawBoxAt(const TMatrix4& matrix, const TVector3& size);
