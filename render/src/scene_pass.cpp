// The scene pass: sky dome, light, camera, ragdolls, boxes. It sets every piece of state it
// relies on, so a pass aborted by a failing bone does not spoil the next one.
#include "render/scene_pass.h"

#include <GL/gl.h>

namespace {

// Centred on the eye and turned with the camera only; drawn without depth writes so that
// everything after it covers it.
void DrawSkyDome(const TVector3& cameraRotation, TTextureName skyTexture, GLUquadric* skyQuadric) {
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, skyTexture);
    glDepthMask(GL_FALSE);
    glPushMatrix();
    glRotatef(cameraRotation.x, 1, 0, 0);
    glRotatef(cameraRotation.y, 0, 1, 0);
    glRotatef(-90, 1, 0, 0); // the sphere's polar axis points up
    gluSphere(skyQuadric, 2.0, 16, 16);
    glPopMatrix();
    glDepthMask(GL_TRUE);
    glDisable(GL_TEXTURE_2D);
}

} // namespace

void RenderScene(const TVector3& cameraRotation, float cameraZoom, TTextureName skyTexture,
                 GLUquadric* skyQuadric, std::span<const std::unique_ptr<TRagDoll>> ragDolls,
                 TBoxContainer& boxContainer) {
    DrawSkyDome(cameraRotation, skyTexture, skyQuadric);

    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // Given under the identity modelview, so the light sits in eye space and follows the camera.
    glLightfv(GL_LIGHT0, GL_POSITION, LightPosition);
    glTranslatef(0, -SceneEyeHeight, cameraZoom); // as SceneToEye
    glRotatef(cameraRotation.x, 1, 0, 0);
    glRotatef(cameraRotation.y, 0, 1, 0);

    for (const auto& ragDoll : ragDolls)
        ragDoll->Render();
    for (TStaticBox& box : boxContainer.Boxes)
        DrawStaticBox(box);

    glDisable(GL_LIGHTING);
}
