// The cube's arrays are read by GL straight from here on every draw: no copy, no buffer object.
#include "render/cube_mesh.h"

#include <GL/gl.h>

// clang-format off
const float CubeVertices[CubeVertexCount * 3] = {
    -1,  1,  1,   1,  1,  1,   1, -1,  1,  -1, -1,  1, // +Z
    -1,  1, -1,   1,  1, -1,   1, -1, -1,  -1, -1, -1, // -Z
    -1,  1,  1,  -1,  1, -1,  -1, -1, -1,  -1, -1,  1, // -X
     1,  1,  1,   1,  1, -1,   1, -1, -1,   1, -1,  1, // +X
    -1,  1,  1,  -1,  1, -1,   1,  1, -1,   1,  1,  1, // +Y
    -1, -1,  1,  -1, -1, -1,   1, -1, -1,   1, -1,  1, // -Y
};

const float CubeNormals[CubeVertexCount * 3] = {
     0,  0,  1,   0,  0,  1,   0,  0,  1,   0,  0,  1,
     0,  0, -1,   0,  0, -1,   0,  0, -1,   0,  0, -1,
    -1,  0,  0,  -1,  0,  0,  -1,  0,  0,  -1,  0,  0,
     1,  0,  0,   1,  0,  0,   1,  0,  0,   1,  0,  0,
     0,  1,  0,   0,  1,  0,   0,  1,  0,   0,  1,  0,
     0, -1,  0,   0, -1,  0,   0, -1,  0,   0, -1,  0,
};

const float CubeTexCoords[CubeVertexCount * 2] = {
    0, 1,  1, 1,  1, 0,  0, 0, // +Z
    0, 1,  1, 1,  1, 0,  0, 0, // -Z
    1, 1,  1, 0,  0, 0,  0, 1, // -X
    1, 1,  1, 0,  0, 0,  0, 1, // +X
    0, 1,  0, 0,  1, 0,  1, 1, // +Y
    0, 1,  0, 0,  1, 0,  1, 1, // -Y
};
// clang-format on

void DrawUnitCube() {
    glVertexPointer(3, GL_FLOAT, 0, CubeVertices);
    glNormalPointer(GL_FLOAT, 0, CubeNormals);
    glTexCoordPointer(2, GL_FLOAT, 0, CubeTexCoords);
    glDrawArrays(GL_QUADS, 0, CubeVertexCount);
}

void DrawBoxAt(const TMatrix4& matrix, const TVector3& size) {
    glPushMatrix();
    glMultMatrixf(matrix.data());
    glScalef(size.x / 2, size.y / 2, size.z / 2);
    DrawUnitCube();
    glPopMatrix();
}
