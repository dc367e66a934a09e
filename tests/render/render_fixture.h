// Shared pieces of the drawing tests: the physics tests' world helpers, solid and checker
// textures, and the fixed GL state the program sets once at start.
#pragma once

#include "physics/newton.h"
#include "physics_fixture.h"
#include "render/fixed_gl_state.h"

#include <GL/gl.h>
#include <memory>
#include <vector>

// A texture of w x h RGB texels (rows from the bottom), nearest filtering, no mipmaps.
inline GLuint MakeTexture(int w, int h, const std::vector<GLubyte>& rgb) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

inline GLuint MakeSolidTexture(GLubyte r, GLubyte g, GLubyte b) {
    return MakeTexture(1, 1, {r, g, b});
}

inline int ModelviewStackDepth() {
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    return depth;
}

inline bool IsIdentity(GLenum matrix) {
    GLfloat m[16];
    glGetFloatv(matrix, m);
    for (int i = 0; i < 16; ++i)
        if (m[i] != (i % 5 == 0 ? 1.0f : 0.0f))
            return false;
    return true;
}
