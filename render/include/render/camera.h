// The scene's camera as numbers: the perspective the frame loop sets, the eye transform the
// scene pass applies, and what picking needs from them, the ray under a pixel of the window and
// the point under it at a given depth. The frame loop and the scene pass make their GL calls
// from these same constants, so what is computed here is what is drawn.
#pragma once

#include "physics/vector_math.h"

#include <cstdint>

// The perspective the scene is drawn in, set by the frame loop before the scene pass: the
// vertical field of view in degrees, the near and far planes (the sky dome's radius of 2 lies
// between).
inline constexpr double SceneFieldOfView = 60.0;
inline constexpr double SceneNearPlane = 1.0;
inline constexpr double SceneFarPlane = 256.0;
// The eye sits this far above the scene's origin before the zoom moves it back.
inline constexpr float SceneEyeHeight = 5.0f;

struct TCamera {
    TVector3 Rotation;  // degrees: x tilts the scene about the eye's X axis, y turns it about Y
    float Zoom = 0.0f;  // along the eye's Z axis; negative is away from the scene
    std::int32_t Width; // client area, pixels
    std::int32_t Height;
};

// A scene point in eye coordinates: T(0, -SceneEyeHeight, Zoom) * Rx(Rotation.x) *
// Ry(Rotation.y) * p. The eye looks along its -Z.
TVector3 SceneToEye(const TCamera& camera, const TVector3& p);
TVector3 EyeToScene(const TCamera& camera, const TVector3& p);

// The segment the pixel at client (x, y) (origin top left, y down; the pixel's centre is meant)
// covers in the scene, from the near plane to the far plane. False, the points untouched, for a
// client area without pixels.
bool CameraRay(const TCamera& camera, std::int32_t x, std::int32_t y, TVector3& nearPoint,
               TVector3& farPoint);

// The scene point under the pixel at client (x, y) that lies depth in front of the eye (eye Z =
// -depth). False, the point untouched, for a client area without pixels.
bool PointUnderPixel(const TCamera& camera, std::int32_t x, std::int32_t y, float depth,
                     TVector3& point);
