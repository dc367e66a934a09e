// The frame loop: one frame per idle event, drawn, presented, then the physics stepped by ten
// times this frame's drawing time (the held figure's target set first, from the camera just
// drawn), and the frame rate recomputed every 500 ms or more.
#include "app/gl_form.h"
#include "physics/newton.h"
#include "platform/checked_math.h"
#include "platform/clock.h"
#include "platform/gl_context.h"
#include "render/camera.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

constexpr long double PhysicsTimeFactor = 10.0L;
constexpr std::uint32_t FPSPeriodMs = 500;
constexpr long double MsPerSecond = 1000.0L;

} // namespace

void TGLForm::ApplicationEventsIdle(bool& done) {
    const std::int64_t startReading = QueryPerformanceCounter();

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const std::int32_t width = ClientWidth();
    const std::int32_t height = ClientHeight();
    glViewport(0, 0, width, height);
    // A height of 0 gives an infinite or NaN aspect; floating-point traps are masked.
    gluPerspective(SceneFieldOfView, static_cast<double>(width) / static_cast<double>(height),
                   SceneNearPlane, SceneFarPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    RenderScene();
    RenderOverlay();
    SwapGLBuffers(DC);

    done = false;
    FrameCount = CheckedAdd(FrameCount, 1);

    // The step covers this frame's drawing only, not the physics or the time between frames.
    const std::int64_t endReading = QueryPerformanceCounter();
    const long double seconds =
        static_cast<long double>(CheckedSub(endReading, startReading)) / State.PerfFrequency;
    State.HeldFigure.Update(State.World, Camera());
    NewtonUpdate(State.World, static_cast<float>(seconds * PhysicsTimeFactor));

    // Unsigned differences: the tick count's wrap after 2^32 ms changes nothing.
    std::uint32_t elapsed = GetTickCount() - LastFPSTick;
    if (elapsed < FPSPeriodMs)
        return;
    elapsed = GetTickCount() - LastFPSTick;
    FPS = static_cast<float>(static_cast<long double>(FrameCount) / elapsed * MsPerSecond);
    FrameCount = 0;
    LastFPSTick = GetTickCount();
}
