// Drawing of the bodies: a ragdoll bone or a static box is the unit cube placed by its body's
// current physics matrix and scaled to its size. Each draw ends with texturing off, colour
// white and the texture matrix the identity, the state the next draw expects.
#include "physics/newton.h"
#include "physics/ragdoll.h"
#include "physics/static_box.h"
#include "render/cube_mesh.h"

#include <GL/gl.h>
#include <stdexcept>

namespace {

void BindBodyTexture(const TTextureName* texture) {
    if (texture == nullptr)
        return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, *texture); // the variable's value now, not at creation
}

} // namespace

void TRagDollBone::Render() const {
    // Checked before any GL call, so a failed bone leaves the GL state and stacks untouched.
    if (Body == nullptr)
        throw std::runtime_error("Body = nil for " + Name);
    TMatrix4 matrix;
    NewtonBodyGetMatrix(Body, &matrix);
    BindBodyTexture(Texture);
    glColor3f(Color.x, Color.y, Color.z);
    DrawBoxAt(matrix, Size);
    glDisable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
}

void TRagDoll::Render() const {
    for (const auto& bone : Bones)
        bone->Render();
}

void DrawStaticBox(TStaticBox& box) {
    BindBodyTexture(box.Texture);
    NewtonBodyGetMatrix(box.Body, &box.Matrix);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glScalef(box.TexScale.x, box.TexScale.y, box.TexScale.z);
    glMatrixMode(GL_MODELVIEW);
    glColor3f(box.Color.x, box.Color.y, box.Color.z);
    DrawBoxAt(box.Matrix, box.Size);
    glDisable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}
