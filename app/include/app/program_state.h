// The program-level state: the physics world, the ragdolls, the boxes, the texture names, the
// sky quadric, the camera, the figure held with the mouse, and the viewer's controls (paused or
// running, the time factor, the history, the overlays shown). One instance, owned by the main
// window, so every address in it stays put while the program runs (the boxes refer to
// FloorTexture by address).
#pragma once

#include "app/figure_grab.h"
#include "app/program_constants.h"
#include "app/simulation_rate.h"
#include "app/time_factor.h"
#include "app/world_history.h"
#include "app/world_input.h"
#include "physics/newton.h"
#include "physics/ragdoll.h"
#include "physics/static_box.h"
#include "physics/vector_math.h"
#include "platform/cursor.h"
#include "platform/texture_name.h"
#include "render/debug_view.h"

#include <GL/glu.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct TProgramState {
    // The factor - and = change now: the real-time one while RealTime.
    TTimeFactor& CurrentTimeFactor() { return RealTime ? RealTimeFactor : TimeFactor; }
    const TTimeFactor& CurrentTimeFactor() const { return RealTime ? RealTimeFactor : TimeFactor; }

    NewtonWorld* World = nullptr;
    std::vector<std::unique_ptr<TRagDoll>> RagDolls; // creation order = drawing order
    std::size_t RagDollLimit = DefaultRagDollLimit;  // the most RagDolls Enter makes; room is
                                                     // reserved for them, so none moves
    TBoxContainer BoxContainer;
    std::int64_t PerfFrequency = 0; // counts per second of the high-resolution counter
    TTextureName FloorTexture = 0;
    TTextureName LogoTexture = 0;
    TTextureName SkyTexture = 0;
    GLUquadric* SkyQuadric = nullptr;
    TVector3 CameraRotation{}; // degrees
    float CameraZoom = 0.0f;   // along the eye's z axis; negative is away from the scene
    TPoint LastMousePos;       // screen pixels, at the end of the last mouse event
    TFigureGrab HeldFigure;    // the figure held with the right mouse button, if any

    bool Paused = false;    // P: frames go on, the world does not
    bool RealTime = false;  // T: frames advance the world by their wall-clock time
    TTimeFactor TimeFactor; // - and =, in the description's pacing
    TTimeFactor RealTimeFactor{TTimeFactor::RealTimeStart}; // - and =, in real time
    TSimulationRate Speed;                                  // what the frames reached, for F2
    TWorldHistory History;                                  // Left and Right while paused
    bool ShowHelp = false;                                  // F1
    bool ShowStatistics = false;                            // F2
    bool ShowDebugView = false;                             // F3
    TDebugLayers DebugLayers;                               // 1 to 5 while F3 is on

    // C: the camera as start-up sets it.
    static constexpr TVector3 HomeCameraRotation{45, 45, 0};
    static constexpr float HomeCameraZoom = -30;
    void CameraHome() {
        CameraRotation = HomeCameraRotation;
        CameraZoom = HomeCameraZoom;
    }

    // While LoggingInputs (recording), every input ApplyWorldInput applies, in order.
    bool LoggingInputs = false;
    std::vector<TWorldInput> InputLog;
};
