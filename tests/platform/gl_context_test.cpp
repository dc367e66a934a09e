// GL contexts on a real window: the requested format, current on the thread, and the errors.
#include "platform/checked_math.h"
#include "platform/form.h"
#include "platform/gl_context.h"
#include "platform/os_error.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <string>

namespace {

// Checks GL contexts on a real window: what a created one offers once current, and which error
// type each kind of bad request raises. The fixture holds one window and one context slot, and a
// test that stores its context in rc leaves the release to the destructor. The context is unbound
// and deleted in the destructor body, before the form member is destroyed, so the window is still
// there at that moment. MessageOf turns an expected exception into its text so that the exact
// wording can be compared.
class GLContextTest : public ::testing::Test {
protected:
    ~GLContextTest() override {
        ClearCurrentGLContext();
        DeleteGLContext(rc);
    }
    TForm form{{"gl context test", 0, 0, 32, 32, true}};
    SDL_GLContext rc = nullptr;
};

// Catches E alone: an exception of another type passes through and fails the test, and a normal
// return gives "no error", which matches none of the expected messages.
template <typename E, typename F> std::string MessageOf(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST_F(GLContextTest, CreatesTheRequestedFormatAndMakesItCurrent) {
    rc = CreateGLContext(form.Handle(), {.DoubleBuffer = true}, 32, 24, 0, 0, 0, 0);
    ASSERT_NE(rc, nullptr);
    MakeGLContextCurrent(form.Handle(), rc);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), rc);
    ASSERT_NE(glGetString(GL_VERSION), nullptr);
    GLint red = 0, depth = 0;
    GLboolean doubleBuffered = GL_FALSE;
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    EXPECT_EQ(red, 8);
    // SDL takes the depth size as a minimum, so a driver may give 32 bits where 24 were asked.
    EXPECT_GE(depth, 24);
    EXPECT_EQ(doubleBuffered, GL_TRUE);

    ClearCurrentGLContext();
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
}

TEST_F(GLContextTest, CountsOutside0To255RaiseARangeErrorBeforeAnythingElse) {
    // Each row breaks one count and keeps the other four valid, so a throw can be put down to that
    // count.
    const struct {
        int color, depth, stencil, accum, aux;
    } cases[] = {{256, 24, 0, 0, 0},
                 {32, -1, 0, 0, 0},
                 {32, 24, 300, 0, 0},
                 {32, 24, 0, 256, 0},
                 {32, 24, 0, 0, -5}};
    for (const auto& c : cases) {
        // A null window would be an error of its own; the range check must come first.
        EXPECT_THROW(CreateGLContext(nullptr, {.DoubleBuffer = true}, c.color, c.depth, c.stencil,
                                     c.accum, c.aux, 0),
                     ERangeError)
            << c.color << " " << c.depth << " " << c.stencil << " " << c.accum << " " << c.aux;
    }
}

TEST_F(GLContextTest, FormatsTheSystemCannotGiveRaiseAnOSError) {
    EXPECT_THROW(CreateGLContext(nullptr, {.DoubleBuffer = true}, 32, 24, 0, 0, 0, 0), EOSError);
    EXPECT_THROW(CreateGLContext(form.Handle(), {.DoubleBuffer = true}, 32, 24, 0, 0, 0, 1),
                 EOSError);
    EXPECT_THROW(CreateGLContext(form.Handle(), {.GDI = true}, 32, 24, 0, 0, 0, 0), EOSError);
    // Two auxiliary buffers pass the 0 to 255 check, so this refusal comes from a later step.
    EXPECT_THROW(CreateGLContext(form.Handle(), {.DoubleBuffer = true}, 32, 24, 0, 0, 2, 0),
                 EOSError);
}

TEST_F(GLContextTest, MakeCurrentAssertsItsHandles) {
    rc = CreateGLContext(form.Handle(), {.DoubleBuffer = true}, 32, 24, 0, 0, 0, 0);
    EXPECT_EQ(MessageOf<EAssertionFailed>([&] { MakeGLContextCurrent(nullptr, rc); }),
              "DC must not be 0");
    // With both handles null the DC message wins, which fixes the order of the two checks.
    EXPECT_EQ(MessageOf<EAssertionFailed>([&] { MakeGLContextCurrent(nullptr, nullptr); }),
              "DC must not be 0");
    EXPECT_EQ(MessageOf<EAssertionFailed>([&] { MakeGLContextCurrent(form.Handle(), nullptr); }),
              "RC must not be 0");
}

TEST(OSError, CarriesSDLsReasonOrAPlainStatement) {
    SDL_SetError("device on fire");
    EXPECT_EQ(MessageOf<EOSError>([] { RaiseLastSDLError("Cannot draw"); }),
              "Cannot draw: device on fire");
    // SDL keeps its last error until it is replaced or cleared; with none set, the fixed phrase
    // takes its place.
    SDL_ClearError();
    EXPECT_EQ(MessageOf<EOSError>([] { RaiseLastSDLError("Cannot draw"); }),
              "Cannot draw: a system call failed");
}
