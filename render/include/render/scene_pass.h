// The 3D pass of a frame: the light, the camera, every ragdoll, every static box, and the sky
// dome around the eye where they leave the view open.
#pragma once

#include "physics/ragdoll.h"
#include "physics/static_box.h"
#include "physics/vector_math.h"
#include "platform/texture_name.h"
#include "render/camera.h" // the perspective the frame loop sets before the pass

#include <GL/glu.h>
#include <memory>
#include <span>

// The eye-space light position: 10 units above the eye.
inline constexpr float LightPosition[4] = {0.0f, 10.0f, 0.0f, 1.0f};

// Expects GL_MODELVIEW holding the identity and freshly cleared buffers. Returns with lighting
// and texturing off, colour white, texture matrix identity, and the camera transform left on
// the modelview matrix.
void RenderScene(const TVector3& cameraRotation, float cameraZoom, TTextureName skyTexture,
                 GLUquadric* skyQuadric, std::span<const std::unique_ptr<TRagDoll>> ragDolls,
                 TBoxContainer& boxContainer);
