/*
 * Builds and applies 4x4 matrices stored as 16 floats, with the translation in elements 12 to 14.
 * The setters each write only their own elements, so a pose starts from the identity, after which
 * translation and rotation can be set in either order.
 */
#include "physics/vector_math.h"

#include <cmath>
#include <numbers>

TVector3 MakeVector3(float x, float y, float z) {
    return {x, y, z};
}

TVector4 MakeVector4(float x, float y, float z) {
    return {x, y, z, 0.0f};
}

void MatrixSetIdentity(TMatrix4& m) {
    m.fill(0.0f);
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

void MatrixSetTranslation(TMatrix4& m, const TVector4& v) {
    m[12] = v.x;
    m[13] = v.y;
    m[14] = v.z;
}

namespace {
// Every named intermediate is rounded to single precision, as the poses were first computed.
float DegToRad(float deg) {
    return static_cast<float>(static_cast<double>(deg) * std::numbers::pi / 180.0);
}
float Cos(float rad) {
    return static_cast<float>(std::cos(static_cast<double>(rad)));
}
float Sin(float rad) {
    return static_cast<float>(std::sin(static_cast<double>(rad)));
}
} // namespace

// Replaces the 3x3 part only. Angles (0, 0, 90) give m[4] = 1 and m[1] = -1, with m[0] and m[5]
// zero up to rounding.
void MatrixSetRotation(TMatrix4& m, const TVector3& anglesDeg) {
    const float ax = DegToRad(anglesDeg.x), ay = DegToRad(anglesDeg.y), az = DegToRad(anglesDeg.z);
    const float cx = Cos(ax), sx = Sin(ax);
    const float cy = Cos(ay), sy = Sin(ay);
    const float cz = Cos(az), sz = Sin(az);

    m[0] = cy * cz;
    m[4] = cy * sz;
    const float m8 = -sy;
    m[8] = (m8 == 0.0f) ? 0.0f : m8; // never a negative zero

    const float p = sx * sy;
    const float q = cx * sy;
    // A product of two floats is exact in double, so rounding starts at the sum.
    m[1] = static_cast<float>(double(p) * cz - double(cx) * sz);
    m[5] = static_cast<float>(double(p) * sz + double(cx) * cz);
    m[9] = sx * cy;
    m[2] = static_cast<float>(double(q) * cz + double(sx) * sz);
    m[6] = static_cast<float>(double(q) * sz - double(sx) * cz);
    m[10] = cx * cy;
}

// Multiplies by the transpose of the 3x3 part, which undoes a pure rotation; translation is
// ignored. The copy is needed because v is overwritten component by component.
void MatrixRotateVector(const TMatrix4& m, TVector3& v) {
    const TVector3 old = v;
    v.x = static_cast<float>(double(old.x) * m[0] + double(old.y) * m[1] + double(old.z) * m[2]);
    v.y = static_cast<float>(double(old.x) * m[4] + double(old.y) * m[5] + double(old.z) * m[6]);
    v.z = static_cast<float>(double(old.x) * m[8] + double(old.y) * m[9] + double(old.z) * m[10]);
}
