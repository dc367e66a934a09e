// Vectors and 4x4 matrices in the layout OpenGL and the physics layer both read directly:
// sixteen floats, column-major, translation in elements 12..14. Poses are built with
// MatrixSetIdentity, then MatrixSetTranslation, then MatrixSetRotation.
#pragma once

#include <array>

struct TVector3 {
    float x = 0, y = 0, z = 0;
};

// Carries a translation only; w is 0 and never reaches a matrix.
struct TVector4 {
    float x = 0, y = 0, z = 0, w = 0;
};

using TMatrix4 = std::array<float, 16>;

TVector3 MakeVector3(float x, float y, float z);
TVector4 MakeVector4(float x, float y, float z);

void MatrixSetIdentity(TMatrix4& m);
// Sets elements 12..14 only; element 15 and the rotation stay as they are.
void MatrixSetTranslation(TMatrix4& m, const TVector4& v);
// Overwrites elements 0-2, 4-6, 8-10 with R = Rz(az)*Ry(ay)*Rx(ax), stored row by row, so
// OpenGL and the physics layer, reading columns, apply R's transpose. Angles in degrees.
void MatrixSetRotation(TMatrix4& m, const TVector3& anglesDeg);
// v := R*v, reading the elements row-wise (the rotation MatrixSetRotation describes).
void MatrixRotateVector(const TMatrix4& m, TVector3& v);
