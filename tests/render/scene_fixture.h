// The scene pass's tests' window and frame: the start-up camera over a scene built in a world of
// the test's own, with a way to tell where a scene point lands on the screen, and the GL state
// every pass must leave behind.
#pragma once

#include "gl_test_window.h"
#include "physics/ragdoll.h"
#include "physics/static_box.h"
#include "render/scene_pass.h"
#include "render_fixture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <vector>

inline constexpr int kWidth = 640, kHeight = 480;

struct QuadricDeleter {
    void operator()(GLUquadric* q) const { gluDeleteQuadric(q); }
};

// The start-up frame: a 640 x 480 window with the program's fixed state, the sky quadric with
// texture coordinates, a blue sky, a yellow floor texture, the camera at (45, 45, 0), -30.
class ScenePassTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window_ = std::make_unique<GLTestWindow>(kWidth, kHeight, true);
    }
    static void TearDownTestSuite() { window_.reset(); }

    void SetUp() override {
        SetFixedGLState();
        gluQuadricTexture(quadric_.get(), GL_TRUE);
        sky_ = MakeSolidTexture(0, 0, 255);
        floor_ = MakeSolidTexture(255, 255, 0);
    }
    void TearDown() override {
        ragDolls_.clear(); // before the world goes
        glDeleteTextures(1, &sky_);
        glDeleteTextures(1, &floor_);
    }

    // What the frame loop does before the scene pass.
    static void BeginFrame() {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glViewport(0, 0, kWidth, kHeight);
        gluPerspective(SceneFieldOfView, static_cast<double>(kWidth) / kHeight, SceneNearPlane,
                       SceneFarPlane);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    void Render() { RenderScene(rotation_, zoom_, sky_, quadric_.get(), ragDolls_, boxes_); }

    // Eye-space position of scene point p: T(0, -5, zoom) * Rx(rotation.x) * Ry(rotation.y) * p.
    std::array<double, 3> ToEye(const TVector3& p) const {
        const double ax = rotation_.x * std::numbers::pi / 180;
        const double ay = rotation_.y * std::numbers::pi / 180;
        const double x1 = p.x * std::cos(ay) + p.z * std::sin(ay);
        const double z1 = -p.x * std::sin(ay) + p.z * std::cos(ay);
        const double y2 = p.y * std::cos(ax) - z1 * std::sin(ax);
        const double z2 = p.y * std::sin(ax) + z1 * std::cos(ax);
        return {x1, y2 - 5, z2 + zoom_};
    }

    // Window pixel where the 60-degree perspective puts scene point p.
    std::array<int, 2> Project(const TVector3& p) const {
        const auto e = ToEye(p);
        const double f = 1 / std::tan(30 * std::numbers::pi / 180);
        const double aspect = static_cast<double>(kWidth) / kHeight;
        const double ndcX = f / aspect * e[0] / -e[2];
        const double ndcY = f * e[1] / -e[2];
        return {static_cast<int>((ndcX + 1) / 2 * kWidth),
                static_cast<int>((ndcY + 1) / 2 * kHeight)};
    }

    inline static std::unique_ptr<GLTestWindow> window_;
    TWorldHandle world_ = NewWorld();
    std::unique_ptr<GLUquadric, QuadricDeleter> quadric_{gluNewQuadric()};
    TTextureName sky_ = 0, floor_ = 0;
    TVector3 rotation_{45, 45, 0};
    float zoom_ = -30;
    std::vector<std::unique_ptr<TRagDoll>> ragDolls_;
    TBoxContainer boxes_;
};

// What every pass leaves for the overlay, whatever it drew.
inline void ExpectStateOnReturn() {
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[1], 1.0f);
    EXPECT_EQ(colour[2], 1.0f);
    EXPECT_TRUE(IsIdentity(GL_TEXTURE_MATRIX));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_EQ(ModelviewStackDepth(), 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
