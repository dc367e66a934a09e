#include "platform/gl_context.h"

#include "platform/checked_math.h"
#include "platform/os_error.h"

#include <array>

namespace {

// Bits per colour channel for a total of colour bits, the way a desktop pixel format counts
// them: 32 and 24 both mean 8 bits for each of red, green and blue.
int ChannelBits(int colorBits) {
    return colorBits >= 24 ? 8 : colorBits / 3;
}

} // namespace

SDL_GLContext CreateGLContext(SDL_Window* dc, TGLOptions options, int colorBits, int depthBits,
                              int stencilBits, int accumBits, int auxBuffers, int layer) {
    for (int count : std::array{colorBits, depthBits, stencilBits, accumBits, auxBuffers})
        CheckedNarrow<std::uint8_t>(count);

    if (!dc)
        throw EOSError("Cannot create a GL context: the window does not exist");
    if (options.GDI || auxBuffers != 0 || layer != 0)
        throw EOSError("Cannot create a GL context: no pixel format with GDI drawing, "
                       "auxiliary buffers or overlay planes is available");

    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, options.DoubleBuffer ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_STEREO, options.Stereo ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, ChannelBits(colorBits));
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, ChannelBits(colorBits));
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, ChannelBits(colorBits));
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, stencilBits);
    for (SDL_GLattr a : {SDL_GL_ACCUM_RED_SIZE, SDL_GL_ACCUM_GREEN_SIZE, SDL_GL_ACCUM_BLUE_SIZE,
                         SDL_GL_ACCUM_ALPHA_SIZE})
        SDL_GL_SetAttribute(a, accumBits / 4);

    SDL_GLContext rc = SDL_GL_CreateContext(dc);
    if (!rc)
        RaiseLastSDLError("Cannot create a GL context");
    return rc;
}

void MakeGLContextCurrent(SDL_Window* dc, SDL_GLContext rc) {
    if (!dc)
        throw EAssertionFailed("DC must not be 0");
    if (!rc)
        throw EAssertionFailed("RC must not be 0");
    // A context that cannot be made current would leave every later GL call drawing nothing.
    if (SDL_GL_MakeCurrent(dc, rc) != 0)
        RaiseLastSDLError("Cannot make the GL context current");
}

void ClearCurrentGLContext() {
    SDL_GL_MakeCurrent(nullptr, nullptr);
}

void DeleteGLContext(SDL_GLContext rc) {
    if (rc)
        SDL_GL_DeleteContext(rc);
}

void SwapGLBuffers(SDL_Window* dc) {
    SDL_GL_SwapWindow(dc);
}
