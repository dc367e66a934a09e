// The scene pass: light, camera, ragdolls, boxes, then the sky dome behind them all. It sets
// every piece of state it relies on, so a pass aborted by a failing bone does not spoil the next
// one.
#include "render/scene_pass.h"

#include <GL/gl.h>

namespace {

// Centred on the eye and turned with the camera only. Drawn last, at the far end of the depth
// range and without depth writes, it fills exactly the pixels that no body covers (those still
// at the cleared depth), so the picture is the one of a dome drawn first and then covered,
// without shading the covered part.
void DrawSkyDome(const TVector3& cameraRotation, TTextureName skyTexture, GLUquadric* skyQuadric) {
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, skyTexture);
    glDepthMask(GL_FALSE);
    glDepthRange(1, 1);
    glDepthFunc(GL_LEQUAL);
    glPushMatrix();
    glLoadIdentity(); // the camera's turn only, not its offset
    glRotatef(cameraRotation.x, 1, 0, 0);
    glRotatef(cameraRotation.y, 0, 1, 0);
    glRotatef(-90, 1, 0, 0); // the sphere's polar axis points up
    gluSphere(skyQuadric, 2.0, 16, 16);
    glPopMatrix();
    glDepthFunc(GL_LESS);
    glDepthRange(0, 1);
    glDepthMask(GL_TRUE);
    glDisable(GL_TEXTURE_2D);
}

} // namespace

void RenderScene(const TVector3& cameraRotation, float cameraZoom, TTextureName skyTexture,
                 GLUquadric* skyQuadric, std::span<const std::unique_ptr<TRagDoll>> ragDolls,
                 TBoxContainer& boxContainer) {
    glDisable(GL_TEXTURE_2D); // the bodies start untextured (the overlay leaves texturing on)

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

    DrawSkyDome(cameraRotation, skyTexture, skyQuadric);
    glDisable(GL_LIGHTING);
}
