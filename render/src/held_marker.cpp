/*
 * Draws a line from a held point to its target with a box at each end, visible through everything
 * in front of it.
 */
#include "render/held_marker.h"

#include "render/cube_mesh.h"

#include <GL/gl.h>

namespace {

constexpr float kLineWidth = 2.0f;

void Marker(const TVector3& p, float size) {
    TMatrix4 m;
    MatrixSetIdentity(m);
    MatrixSetTranslation(m, MakeVector4(p.x, p.y, p.z));
    DrawBoxAt(m, {size, size, size});
}

} // namespace

void RenderHeldPoint(const TVector3& point, const TVector3& target) {
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    // Without the depth test the drawing order decides, so the boxes cover the line's ends.
    glDisable(GL_DEPTH_TEST);
    glColor3fv(HeldMarkerColour);
    glLineWidth(kLineWidth);
    glBegin(GL_LINES);
    glVertex3f(point.x, point.y, point.z);
    glVertex3f(target.x, target.y, target.z);
    glEnd();
    Marker(point, HeldPointSize);
    Marker(target, HeldTargetSize);
    glLineWidth(1.0f);
    glColor3f(1, 1, 1);
    glEnable(GL_DEPTH_TEST);
}
