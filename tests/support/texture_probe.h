// Reading back what GL holds for a texture: its level-0 texels and its parameters.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>
#include <cstdint>
#include <vector>

// Level 0 of the texture bound to target, as tightly packed RGBA bytes, bottom row first.
inline std::vector<std::uint8_t> ReadBoundTexture(GLenum target) {
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(target, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(target, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(width) * height * 4);
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(target, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    return texels;
}

// A parameter of level 0 of the texture bound to target.
inline GLint LevelParameter(GLenum target, GLenum parameter) {
    GLint value = 0;
    glGetTexLevelParameteriv(target, 0, parameter, &value);
    return value;
}

inline GLint TexParameter(GLenum target, GLenum parameter) {
    GLint value = 0;
    glGetTexParameteriv(target, parameter, &value);
    return value;
}

inline GLint Integer(GLenum what) {
    GLint value = 0;
    glGetIntegerv(what, &value);
    return value;
}

// Level 0 of what GLU's own mipmap builder makes of width x height pixels of format (GL_RGB or
// GL_RGBA, rows packed), as tightly packed RGBA; nothing is left bound.
inline std::vector<std::uint8_t> GluLevel0(int width, int height, GLenum format,
                                           const std::uint8_t* pixels) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gluBuild2DMipmaps(GL_TEXTURE_2D, format == GL_RGBA ? GL_RGBA8 : GL_RGB8, width, height, format,
                      GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    std::vector<std::uint8_t> texels = ReadBoundTexture(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &name);
    return texels;
}
