/*
 * Switches on depth testing, materials that follow the current colour, three client arrays and
 * normalised normals.
 */
#include "render/fixed_gl_state.h"

#include <GL/gl.h>

void SetFixedGLState() {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_COLOR_MATERIAL);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_NORMALIZE);
    glDepthFunc(GL_LESS);
    glClearColor(0, 0, 0, 0);
}
