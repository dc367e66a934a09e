#include "platform/offscreen_gl.h"

#include "platform/os_error.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

std::string Hex(unsigned code) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04X", code);
    return hex;
}

[[noreturn]] void RaiseEGLError(const std::string& what) {
    throw EOSError("Cannot draw offscreen: " + what + " failed (EGL error " +
                   Hex(static_cast<unsigned>(eglGetError())) + ")");
}

std::string SizeText(std::int32_t width, std::int32_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

bool HasExtension(const char* extensions, const char* name) {
    if (extensions == nullptr)
        return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at != nullptr;
         at = std::strstr(at + length, name))
        if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}

// The surfaceless display, the same for every offscreen context of the process: initialised on
// first use and kept until the process ends, as a window's GL driver is (terminating it unloads
// Mesa's driver, whose own state is freed only at exit).
EGLDisplay SurfacelessDisplay() {
    static const EGLDisplay display = [] {
        if (!HasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS),
                          "EGL_MESA_platform_surfaceless"))
            throw EOSError("Cannot draw offscreen: EGL has no surfaceless platform "
                           "(EGL_MESA_platform_surfaceless, Mesa's libEGL)");
        const EGLDisplay made =
            eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (made == EGL_NO_DISPLAY)
            RaiseEGLError("eglGetPlatformDisplay (surfaceless)");
        if (!eglInitialize(made, nullptr, nullptr))
            RaiseEGLError("eglInitialize (surfaceless)");
        return made;
    }();
    return display;
}

// The window's format: 8 bits for each of red, green and blue and none for alpha (the format a
// desktop's 24-bit visual has, which the GL driver draws with its own fast paths), and a 32-bit
// depth buffer, the one the window's 24-bit request gets from Mesa; 24 bits where 32 are not
// offered.
EGLConfig ChooseConfig(EGLDisplay display) {
    for (const EGLint depthBits : {32, 24}) {
        const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT,
                                     EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_BIT,
                                     EGL_RED_SIZE,
                                     8,
                                     EGL_GREEN_SIZE,
                                     8,
                                     EGL_BLUE_SIZE,
                                     8,
                                     EGL_ALPHA_SIZE,
                                     0,
                                     EGL_DEPTH_SIZE,
                                     depthBits,
                                     EGL_STENCIL_SIZE,
                                     0,
                                     EGL_SAMPLES,
                                     0,
                                     EGL_NONE};
        EGLConfig configs[16];
        EGLint count = 0;
        if (!eglChooseConfig(display, attributes, configs, 16, &count))
            RaiseEGLError("eglChooseConfig");
        // The first with exactly the bits asked for: the list puts deeper colour first too.
        for (EGLint i = 0; i < count; ++i) {
            EGLint red = 0, alpha = 0, depth = 0;
            eglGetConfigAttrib(display, configs[i], EGL_RED_SIZE, &red);
            eglGetConfigAttrib(display, configs[i], EGL_ALPHA_SIZE, &alpha);
            eglGetConfigAttrib(display, configs[i], EGL_DEPTH_SIZE, &depth);
            if (red == 8 && alpha == 0 && depth == depthBits)
                return configs[i];
        }
    }
    throw EOSError("Cannot draw offscreen: EGL offers no desktop OpenGL pbuffer with 8-bit red, "
                   "green and blue and a 24- or 32-bit depth buffer");
}

} // namespace

struct TOffscreenGL::TEGLObjects {
    EGLDisplay Display = EGL_NO_DISPLAY;
    EGLSurface Surface = EGL_NO_SURFACE;
    EGLContext Context = EGL_NO_CONTEXT;

    // A context another object made current stays current.
    ~TEGLObjects() {
        if (Context != EGL_NO_CONTEXT && eglGetCurrentContext() == Context)
            eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (Context != EGL_NO_CONTEXT)
            eglDestroyContext(Display, Context);
        if (Surface != EGL_NO_SURFACE)
            eglDestroySurface(Display, Surface);
    }
};

TOffscreenGL::TOffscreenGL(std::int32_t width, std::int32_t height)
    : width_(width), height_(height), egl_(std::make_unique<TEGLObjects>()) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("An offscreen picture needs a positive width and height, not " +
                                    SizeText(width, height));
    TEGLObjects& egl = *egl_;
    egl.Display = SurfacelessDisplay();
    // The desktop API, whose default context is the compatibility profile with the fixed
    // function pipeline.
    if (!eglBindAPI(EGL_OPENGL_API))
        RaiseEGLError("eglBindAPI (desktop OpenGL)");
    const EGLConfig config = ChooseConfig(egl.Display);
    EGLint largestWidth = 0, largestHeight = 0;
    eglGetConfigAttrib(egl.Display, config, EGL_MAX_PBUFFER_WIDTH, &largestWidth);
    eglGetConfigAttrib(egl.Display, config, EGL_MAX_PBUFFER_HEIGHT, &largestHeight);
    if (width > largestWidth || height > largestHeight)
        throw std::invalid_argument("An offscreen picture of " + SizeText(width, height) +
                                    " is larger than this GL draws (" +
                                    SizeText(largestWidth, largestHeight) + ")");
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    egl.Surface = eglCreatePbufferSurface(egl.Display, config, surfaceAttributes);
    if (egl.Surface == EGL_NO_SURFACE)
        RaiseEGLError("eglCreatePbufferSurface (" + SizeText(width, height) + ")");
    egl.Context = eglCreateContext(egl.Display, config, EGL_NO_CONTEXT, nullptr);
    if (egl.Context == EGL_NO_CONTEXT)
        RaiseEGLError("eglCreateContext (desktop OpenGL)");
    if (!eglMakeCurrent(egl.Display, egl.Surface, egl.Surface, egl.Context))
        RaiseEGLError("eglMakeCurrent (a thread has one current context: is a window's current?)");
}

TOffscreenGL::~TOffscreenGL() = default;
