/*
 * Checks the helpers for 16-float matrices, where the rotation sits row by row in elements 0-2,
 * 4-6 and 8-10 and the translation in 12-14. The rotation tests set an identity first and rotate
 * over it, expecting the other seven elements to stay as they were. The remaining tests fill the
 * matrix with known numbers beforehand, so an element written, skipped or read out of place shows
 * up by its value.
 */
#include "physics/vector_math.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// In float, the cosine of pi/2 is about -4.4e-8 and the sine of pi about -8.7e-8, so quarter and
// half turns can miss their exact zeros by just under this.
constexpr float kResidue = 1e-7f;

struct RotationCase {
    const char* name;
    TVector3 angles;
    TMatrix4 expected; // elements 0-2, 4-6, 8-10 checked; the rest from an identity start
};

class MatrixSetRotationTest : public ::testing::TestWithParam<RotationCase> {};

TEST_P(MatrixSetRotationTest, GivesTheRotationRowByRow) {
    const RotationCase& c = GetParam();
    TMatrix4 m;
    MatrixSetIdentity(m);
    MatrixSetRotation(m, c.angles);
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10})
        EXPECT_NEAR(m[i], c.expected[i], kResidue) << c.name << " element " << i;
    // EXPECT_NEAR takes -0 for 0, so the sign needs its own check: the element holds minus the
    // sine of y, and negating a sine of +0 gives -0.
    EXPECT_FALSE(m[8] == 0.0f && std::signbit(m[8])) << "element 8 must never be -0";
    for (int i : {3, 7, 11, 12, 13, 14})
        EXPECT_EQ(m[i], 0.0f) << i;
    EXPECT_EQ(m[15], 1.0f);
}

// The cases that mix axes fix the order of the turns. With x before z, (90, 0, 90) gives rows
// (0,0,1), (1,0,0), (0,1,0); z before x would give (0,-1,0), (0,0,-1), (1,0,0).
INSTANTIATE_TEST_SUITE_P(
    Cases, MatrixSetRotationTest,
    ::testing::Values(
        RotationCase{"zero", {0, 0, 0}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        RotationCase{"x90_z90", {90, 0, 90}, {0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}},
        RotationCase{"z180", {0, 0, 180}, {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        RotationCase{"y90", {0, 90, 0}, {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1}},
        RotationCase{
            "y_minus90_z90", {0, -90, 90}, {0, -1, 0, 0, 0, 0, -1, 0, 1, 0, 0, 0, 0, 0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MatrixSetRotation, ZeroAnglesGivePositiveZeroAtElement8) {
    TMatrix4 m;
    MatrixSetIdentity(m);
    MatrixSetRotation(m, {0, 0, 0});
    EXPECT_EQ(m[8], 0.0f);
    EXPECT_FALSE(std::signbit(m[8]));
    // A rotation whose sine of y is exactly zero but negative-signed also stores +0.
    MatrixSetRotation(m, {0, -0.0f, 0});
    EXPECT_FALSE(std::signbit(m[8]));
}

TEST(MatrixSetRotation, KeepsTranslationAndBottomRow) {
    TMatrix4 m;
    MatrixSetIdentity(m);
    MatrixSetTranslation(m, MakeVector4(3, -4, 5));
    MatrixSetRotation(m, {30, 60, 90});
    EXPECT_EQ(m[12], 3.0f);
    EXPECT_EQ(m[13], -4.0f);
    EXPECT_EQ(m[14], 5.0f);
    EXPECT_EQ(m[15], 1.0f);
    EXPECT_EQ(m[3], 0.0f);
    EXPECT_EQ(m[7], 0.0f);
    EXPECT_EQ(m[11], 0.0f);
}

TEST(MatrixSetRotation, LeavesTheAnglesUnchangedAndIsOrthonormal) {
    TMatrix4 m;
    MatrixSetIdentity(m);
    const TVector3 angles{17, -42, 133};
    TVector3 copy = angles;
    MatrixSetRotation(m, copy);
    EXPECT_EQ(copy.x, angles.x);
    EXPECT_EQ(copy.y, angles.y);
    EXPECT_EQ(copy.z, angles.z);
    for (int r = 0; r < 3; ++r)
        for (int s = 0; s < 3; ++s) {
            // Rows r and s are multiplied in double, so that the check's own rounding stays far
            // below the 1e-6 allowed to the float elements.
            const double dot = double(m[4 * r]) * m[4 * s] + double(m[4 * r + 1]) * m[4 * s + 1] +
                               double(m[4 * r + 2]) * m[4 * s + 2];
            EXPECT_NEAR(dot, r == s ? 1.0 : 0.0, 1e-6) << r << "," << s;
        }
}

TEST(MatrixSetTranslation, TouchesOnlyElements12To14) {
    TMatrix4 m;
    for (int i = 0; i < 16; ++i)
        m[i] = float(100 + i);
    TVector4 v = MakeVector4(1, 2, 3);
    EXPECT_EQ(v.w, 0.0f);
    v.w = 9; // w never reaches the matrix
    MatrixSetTranslation(m, v);
    for (int i = 0; i < 16; ++i) {
        const float expected = i == 12 ? 1.0f : i == 13 ? 2.0f : i == 14 ? 3.0f : float(100 + i);
        EXPECT_EQ(m[i], expected) << i;
    }
}

TEST(MatrixRotateVector, ReadsTheElementsRowWise) {
    TMatrix4 m;
    for (int i = 0; i < 16; ++i)
        m[i] = float(i + 1);
    TVector3 x{1, 0, 0}, z{0, 0, 1}, v{1, 2, 3};
    MatrixRotateVector(m, x);
    MatrixRotateVector(m, z);
    MatrixRotateVector(m, v);
    EXPECT_EQ(x.x, m[0]);
    EXPECT_EQ(x.y, m[4]);
    EXPECT_EQ(x.z, m[8]);
    EXPECT_EQ(z.x, m[2]);
    EXPECT_EQ(z.y, m[6]);
    EXPECT_EQ(z.z, m[10]);
    // All three results come from the old vector.
    EXPECT_EQ(v.x, 1 * 1 + 2 * 2 + 3 * 3);
    // If x were overwritten with its result 14 first, this would come out as 14 * 5 + 12 + 21 =
    // 103 instead of 38.
    EXPECT_EQ(v.y, 1 * 5 + 2 * 6 + 3 * 7);
    EXPECT_EQ(v.z, 1 * 9 + 2 * 10 + 3 * 11);
}

TEST(MatrixSetIdentity, OverwritesEverything) {
    TMatrix4 m;
    m.fill(7.0f);
    MatrixSetIdentity(m);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
}

} // namespace
