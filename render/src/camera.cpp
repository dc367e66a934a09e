// The camera's transforms, in double precision, as gluPerspective, glTranslatef and glRotatef
// build them.
#include "render/camera.h"

#include <cmath>
#include <numbers>

namespace {

struct Vec {
    double x, y, z;
};

// Sine and cosine of an angle in degrees.
struct Turn {
    double s, c;
    explicit Turn(float degrees)
        : s(std::sin(degrees * std::numbers::pi / 180)),
          c(std::cos(degrees * std::numbers::pi / 180)) {}
};

TVector3 ToFloat(const Vec& v) {
    return MakeVector3(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

// The eye-space direction through the pixel's centre, with eye Z = -1.
bool EyeDirection(const TCamera& camera, std::int32_t x, std::int32_t y, Vec& direction) {
    // Tested before the divisions by w and h, and before direction is written, so callers can
    // return with their outputs untouched.
    if (camera.Width <= 0 || camera.Height <= 0)
        return false;
    const double w = camera.Width, h = camera.Height;
    const double tangent = std::tan(SceneFieldOfView / 2 * std::numbers::pi / 180);
    // The half pixel aims at the centre: with Width 640, x = 0 gives -0.9984 and x = 639 gives
    // +0.9984, never quite the edges.
    const double ndcX = 2 * (x + 0.5) / w - 1;
    const double ndcY = 1 - 2 * (y + 0.5) / h;
    // The field of view is vertical, so only X is widened by the aspect ratio. With Z at -1,
    // multiplying by a depth lands on eye Z = -depth.
    direction = {ndcX * tangent * w / h, ndcY * tangent, -1};
    return true;
}

// Inverse of SceneToEye: a change to the order or signs in one must be mirrored in the other.
// Stays in double so that callers round once, in ToFloat.
Vec EyeToSceneExact(const TCamera& camera, const Vec& e) {
    const Turn a(camera.Rotation.x), b(camera.Rotation.y);
    // Undo the translation, then Rx, then Ry (each inverse a transpose).
    const Vec t{e.x, e.y + SceneEyeHeight, e.z - camera.Zoom};
    const Vec r{t.x, a.c * t.y + a.s * t.z, -a.s * t.y + a.c * t.z};
    return {b.c * r.x - b.s * r.z, r.y, b.s * r.x + b.c * r.z};
}

} // namespace

TVector3 SceneToEye(const TCamera& camera, const TVector3& p) {
    const Turn a(camera.Rotation.x), b(camera.Rotation.y);
    // Ry acts first, being nearest p in the product: at Rotation.y = 90, (1, 0, 0) becomes (0, 0,
    // -1).
    const Vec r{b.c * p.x + b.s * p.z, p.y, -b.s * p.x + b.c * p.z};
    const Vec t{r.x, a.c * r.y - a.s * r.z, a.s * r.y + a.c * r.z};
    return ToFloat({t.x, t.y - SceneEyeHeight, t.z + camera.Zoom});
}

TVector3 EyeToScene(const TCamera& camera, const TVector3& p) {
    return ToFloat(EyeToSceneExact(camera, {p.x, p.y, p.z}));
}

bool CameraRay(const TCamera& camera, std::int32_t x, std::int32_t y, TVector3& nearPoint,
               TVector3& farPoint) {
    Vec d;
    if (!EyeDirection(camera, x, y, d))
        return false;
    // Depth counts along the view axis, not along the ray, matching how the near and far planes
    // are measured.
    const auto at = [&](double depth) {
        return ToFloat(EyeToSceneExact(camera, {d.x * depth, d.y * depth, d.z * depth}));
    };
    nearPoint = at(SceneNearPlane);
    farPoint = at(SceneFarPlane);
    return true;
}

bool PointUnderPixel(const TCamera& camera, std::int32_t x, std::int32_t y, float depth,
                     TVector3& point) {
    Vec d;
    if (!EyeDirection(camera, x, y, d))
        return false;
    // Pixels given the same depth land on one plane parallel to the screen; depth 0 gives the
    // eye's position for every pixel.
    point = ToFloat(EyeToSceneExact(camera, {d.x * depth, d.y * depth, d.z * depth}));
    return true;
}
