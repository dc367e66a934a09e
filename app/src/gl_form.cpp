#include "app/gl_form.h"

#include "app/overlay_text.h"
#include "app/world_control.h"
#include "physics/newton.h"
#include "platform/clock.h"
#include "platform/cursor.h"
#include "platform/gl_context.h"
#include "trace.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <stdexcept>
#include <string>

namespace {

// Designed at 196, 108 with an outer size of 648 x 514: a 640 x 480 client area in the
// classic frame.
const TFormDesign GLFormDesign{ApplicationTitle, 196, 108, 640, 480, true};

} // namespace

TGLForm::TGLForm(TApplication& application, std::size_t ragDollLimit)
    : TForm(GLFormDesign), application_(application) {
    if (ragDollLimit < 1 || ragDollLimit > LargestRagDollLimit)
        throw std::invalid_argument("TGLForm: a limit of " + std::to_string(ragDollLimit) +
                                    " figures is not between 1 and " +
                                    std::to_string(LargestRagDollLimit));
    State.RagDollLimit = ragDollLimit;
    OnKeyPress = [this](char32_t& key) { FormKeyPress(key); };
    OnKeyDown = [this](TKeyCode key, TShiftState shift) { FormKeyDown(key, shift); };
    OnKeyRepeat = [this](TKeyCode key, TShiftState shift) { FormKeyRepeat(key, shift); };
    OnMouseDown = [this](TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y) {
        FormMouseDown(button, shift, x, y);
    };
    OnMouseUp = [this](TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y) {
        FormMouseUp(button, shift, x, y);
    };
    OnMouseMove = [this](TShiftState shift, std::int32_t x, std::int32_t y) {
        FormMouseMove(shift, x, y);
    };
    OnMouseWheel = [this](TShiftState shift, std::int32_t delta, TPoint pos, bool& handled) {
        FormMouseWheel(shift, delta, pos, handled);
    };
    OnDeactivate = [this] { FormDeactivate(); };
    OnDropFile = [this](const std::string& path) { FormDropFile(path); };
    try {
        FormCreate();
    } catch (...) {
        FormDestroy();
        throw;
    }
}

TGLForm::~TGLForm() {
    FormDestroy();
}

void TGLForm::FormCreate() {
    // GL and GLU are linked with the program; SDL loads the GL driver with the window, and a
    // missing one has already failed the window's creation.
    DC = Handle();
    RC = CreateGLContext(DC, {.DoubleBuffer = true}, 32, 24, 0, 0, 0, 0);
    MakeGLContextCurrent(DC, RC); // current on this thread until FormDestroy

    // The fixed state, the font, the textures and the sky quadric.
    Drawing.emplace(State);

    // No idle event can fire before the message loop runs.
    application_.OnIdle = [this](bool& done) { ApplicationEventsIdle(done); };

    LastFPSTick = GetTickCount();

    // The world, the first figure and the boxes, and the history's first entry.
    ResetScene(State);

    State.PerfFrequency = QueryPerformanceFrequency();

    State.CameraHome();

    State.LastMousePos = GetCursorPos();
    TraceLine("FormCreate ragdolls=" + std::to_string(State.RagDolls.size()));
}

void TGLForm::FormDestroy() {
    if (destroyed_)
        return;
    destroyed_ = true;
    application_.OnIdle = nullptr; // no frame without the context
    // A window closed while recording leaves a complete recording.
    StopRecording();
    Playback.reset();

    Drawing.reset(); // the sky quadric; the rest goes with the context

    State.HeldFigure = {}; // refers to a bone
    // Every ragdoll before the world; the array keeps its length.
    for (auto& ragDoll : State.RagDolls)
        ragDoll.reset();

    if (State.World)
        NewtonDestroy(State.World); // frees the boxes' bodies too
    State.World = nullptr;

    // Released from the thread before it is deleted; textures and display lists go with it.
    if (RC) {
        ClearCurrentGLContext();
        DeleteGLContext(RC);
    }
    RC = nullptr;
    DC = nullptr; // the window itself goes with the form
    TraceLine("FormDestroy ragdolls=" + std::to_string(State.RagDolls.size()));
}

TCamera TGLForm::Camera() const {
    return {State.CameraRotation, State.CameraZoom, ClientWidth(), ClientHeight()};
}

void TGLForm::RenderScene() {
    // Where the cursor is now, also while the world stands still (played back: where the
    // recording had it).
    if (State.HeldFigure.Holding() && !Playback)
        State.HeldFigure.Follow(Camera());
    Drawing->DrawWorld(Camera());
}
