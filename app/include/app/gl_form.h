// The main window: its GL context, the start-up that builds the scene (FormCreate), the
// tear-down (FormDestroy), the frame loop run at idle time and the input handlers.
#pragma once

#include "app/program_constants.h"
#include "app/program_state.h"
#include "platform/application.h"
#include "platform/form.h"
#include "render/camera.h"

#include <SDL.h>
#include <cstddef>
#include <cstdint>
#include <string>

// What Enter shows once MaxRagDolls exist.
std::string RagDollLimitMessage();

class TGLForm : public TForm {
public:
    // Creates the window with its designed properties and runs FormCreate. An error of either
    // propagates, after whatever FormCreate had built has been torn down again.
    explicit TGLForm(TApplication& application);
    // Runs FormDestroy.
    ~TGLForm() override;

    // Start-up and tear-down. FormDestroy may run on a partly built form and runs only once.
    void FormCreate();
    void FormDestroy();

    // One frame: draw, present, step the physics by ten times the drawing time, count frames.
    void ApplicationEventsIdle(bool& done);

    void FormKeyPress(char32_t& key);
    void FormKeyDown(TKeyCode key, TShiftState shift);
    void FormMouseDown(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y);
    void FormMouseUp(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y);
    void FormMouseMove(TShiftState shift, std::int32_t x, std::int32_t y);
    void FormMouseWheel(TShiftState shift, std::int32_t wheelDelta, TPoint mousePos, bool& handled);
    void FormDeactivate();

    // The scene's camera as the state and the client area have it now.
    TCamera Camera() const;

    void RenderScene();
    void RenderOverlay();

    SDL_GLContext RC = nullptr;
    SDL_Window* DC = nullptr;
    std::uint32_t FontBase = 0;
    std::uint32_t LastFPSTick = 0;
    std::int32_t FrameCount = 0;
    float FPS = 0.0f;

    TProgramState State;

private:
    TApplication& application_;
    bool destroyed_ = false;
};
