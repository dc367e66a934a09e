// The camera's numbers against GL's own: the matrices the frame's perspective and the scene
// pass leave in GL put every scene point where SceneToEye says, on the pixel whose ray and
// depth lead back to it.
#include "gl_test_window.h"
#include "physics/static_box.h"
#include "render/camera.h"
#include "render/fixed_gl_state.h"
#include "render/scene_pass.h"
#include "render_fixture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

struct QuadricDeleter {
    void operator()(GLUquadric* q) const { gluDeleteQuadric(q); }
};

// GL's matrices for camera as a frame sets them: the perspective of the frame loop, with the
// values stated for it here, and the scene pass's camera transform, which it leaves on the
// modelview matrix.
void SetUpFrame(const TCamera& camera, GLdouble modelview[16], GLdouble projection[16]) {
    static const std::unique_ptr<GLUquadric, QuadricDeleter> sky{gluNewQuadric()};
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, static_cast<double>(camera.Width) / camera.Height, 1.0, 256.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    TBoxContainer noBoxes;
    RenderScene(camera.Rotation, camera.Zoom, 0, sky.get(), {}, noBoxes);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
}

} // namespace

TEST(Camera, AgreesWithWhatTheFrameGivesGL) {
    const GLTestWindow window(64, 64);
    SetFixedGLState();
    const TCamera cameras[] = {
        {{45, 45, 0}, -30, 640, 480}, // at start
        {{0, 0, 0}, -30, 640, 480},   // level, straight on
        {{-20, 130, 0}, -12, 1280, 1024},
        {{95, -400, 0}, 3, 300, 700}, // past the top, turned round, zoomed through the origin
    };
    const TVector3 points[] = {{0, 0, 0}, {0, -4.5f, 0}, {3, 8.25f, -2}, {-8, -3, 8}, {9, 1, -9}};
    for (const TCamera& camera : cameras) {
        SCOPED_TRACE(testing::Message()
                     << "camera " << camera.Rotation.x << ", " << camera.Rotation.y << ", "
                     << camera.Zoom << " at " << camera.Width << " x " << camera.Height);
        GLdouble modelview[16], projection[16];
        SetUpFrame(camera, modelview, projection);
        const GLint viewport[4] = {0, 0, camera.Width, camera.Height};
        for (const TVector3& p : points) {
            SCOPED_TRACE(testing::Message() << "point " << p.x << ", " << p.y << ", " << p.z);
            const TVector3 eye = SceneToEye(camera, p);
            const double glEye[3] = {
                modelview[0] * p.x + modelview[4] * p.y + modelview[8] * p.z + modelview[12],
                modelview[1] * p.x + modelview[5] * p.y + modelview[9] * p.z + modelview[13],
                modelview[2] * p.x + modelview[6] * p.y + modelview[10] * p.z + modelview[14]};
            EXPECT_NEAR(eye.x, glEye[0], 1e-4);
            EXPECT_NEAR(eye.y, glEye[1], 1e-4);
            EXPECT_NEAR(eye.z, glEye[2], 1e-4);
            EXPECT_LT(Distance(EyeToScene(camera, eye), p), 1e-4f);
            if (-eye.z < 1.0f)
                continue; // behind the near plane: on no pixel

            // The pixel GL puts it on, counted from the top; its ray runs from the near to the
            // far plane, and at the point's depth it passes within a pixel of the point.
            GLdouble wx = 0, wy = 0, wz = 0;
            ASSERT_TRUE(gluProject(p.x, p.y, p.z, modelview, projection, viewport, &wx, &wy, &wz));
            const auto x = static_cast<std::int32_t>(std::floor(wx));
            const auto y = camera.Height - 1 - static_cast<std::int32_t>(std::floor(wy));
            TVector3 nearPoint, farPoint, under;
            ASSERT_TRUE(CameraRay(camera, x, y, nearPoint, farPoint));
            EXPECT_NEAR(SceneToEye(camera, nearPoint).z, -1.0f, 1e-4);
            EXPECT_NEAR(SceneToEye(camera, farPoint).z, -256.0f, 1e-2);
            ASSERT_TRUE(PointUnderPixel(camera, x, y, -eye.z, under));
            EXPECT_NEAR(SceneToEye(camera, under).z, eye.z, 1e-4);
            const double pixel = 2 * -eye.z * std::tan(std::numbers::pi / 6) / camera.Height;
            EXPECT_LT(Distance(under, p), pixel);
            // The segment's direction is the one from the near point to the point under it.
            const TVector3 a{under.x - nearPoint.x, under.y - nearPoint.y, under.z - nearPoint.z};
            const TVector3 b{farPoint.x - nearPoint.x, farPoint.y - nearPoint.y,
                             farPoint.z - nearPoint.z};
            const float la = std::hypot(a.x, a.y, a.z), lb = std::hypot(b.x, b.y, b.z);
            EXPECT_NEAR((a.x * b.x + a.y * b.y + a.z * b.z) / (la * lb), 1.0f, 1e-5);
        }
    }
}

TEST(Camera, AClientAreaWithoutPixelsHasNoRay) {
    for (const TCamera& camera :
         {TCamera{{45, 45, 0}, -30, 640, 0}, TCamera{{45, 45, 0}, -30, 0, 480}}) {
        TVector3 nearPoint{7, 7, 7}, farPoint{7, 7, 7}, under{7, 7, 7};
        EXPECT_FALSE(CameraRay(camera, 0, 0, nearPoint, farPoint));
        EXPECT_FALSE(PointUnderPixel(camera, 0, 0, 10, under));
        EXPECT_EQ(nearPoint.x, 7.0f);
        EXPECT_EQ(under.x, 7.0f);
    }
}
