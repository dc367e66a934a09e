/*
 * Draws a frame from the program state: the scene, then the debug view and the held point's marker
 * if wanted, and the overlay last, on top. The constructor makes GL calls and loads fonts and
 * textures, so a GL context must be current before it runs and stay so while drawing. The state is
 * held by reference and must outlive this object.
 */
#include "app/frame_drawing.h"

#include "render/fixed_gl_state.h"
#include "render/held_marker.h"
#include "render/overlay.h"
#include "render/scene_pass.h"
#include "textures/texture_loader.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <string>

namespace {

const std::string OverlayFontName = "MS Sans Serif";

} // namespace

TFrameDrawing::TFrameDrawing(TProgramState& state) : state_(state) {
    SetFixedGLState();
    fontGlyphs_ = RasteriseFont(OverlayFontName);
    fontBase_ = CompileFont(fontGlyphs_);
    fontMetrics_ = MeasureFont(OverlayFontName);
    LoadTextureFile("data\\textures\\floor.jpg", state.FloorTexture);
    LoadTextureFile("data\\textures\\newtonstrip.jpg", state.LogoTexture);
    LoadTextureFile("data\\textures\\skydome.jpg", state.SkyTexture);
    glDisable(GL_TEXTURE_2D);
    state.SkyQuadric = gluNewQuadric();
    // Makes GLU give texture coordinates with the quadric's surface, without which the sky image
    // could not be mapped onto it.
    gluQuadricTexture(state.SkyQuadric, GL_TRUE);
}

TFrameDrawing::~TFrameDrawing() {
    if (state_.SkyQuadric)
        gluDeleteQuadric(state_.SkyQuadric);
    // The state lives on after this object, so it must not keep a pointer to the deleted quadric.
    state_.SkyQuadric = nullptr;
}

// The scene takes its rotation and zoom from the state, while the camera only gives the debug view
// its eye point, the origin of eye space. The two must describe the same view.
void TFrameDrawing::DrawWorld(const TCamera& camera) {
    RenderScene(state_.CameraRotation, state_.CameraZoom, state_.SkyTexture, state_.SkyQuadric,
                state_.RagDolls, state_.BoxContainer);
    if (state_.ShowDebugView)
        RenderDebugView(state_.World, state_.RagDolls, EyeToScene(camera, {}), state_.DebugLayers,
                        debugViewMemory_);
    if (state_.HeldFigure.Holding())
        RenderHeldPoint(state_.HeldFigure.HeldPoint(), state_.HeldFigure.Target());
}

void TFrameDrawing::DrawOverlay(std::int32_t width, std::int32_t height, float fps,
                                const TOverlayContent& content) {
    // Measured from the same frame rate, count and limit that RenderOverlay gets, so the layout
    // fits the lines drawn.
    const auto ownLines = OverlayOwnLines(fps, state_.RagDolls.size(), state_.RagDollLimit);
    layout_ = LayOutOverlay(content, width, height, fontMetrics_, ownLines);
    RenderOverlay(fontBase_, descriptionText_, fps, state_.RagDolls.size(), state_.RagDollLimit,
                  state_.LogoTexture, layout_.Added);
}

void TFrameDrawing::Draw(std::int32_t width, std::int32_t height, float fps,
                         const TOverlayContent* content) {
    // gluPerspective multiplies the current matrix, so each frame starts from the identity;
    // otherwise the projections would pile up. At 640 x 480 the aspect is 1.33.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glViewport(0, 0, width, height);
    // A height of 0 gives an infinite or NaN aspect; floating-point traps are masked.
    gluPerspective(SceneFieldOfView, static_cast<double>(width) / static_cast<double>(height),
                   SceneNearPlane, SceneFarPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    DrawWorld({state_.CameraRotation, state_.CameraZoom, width, height});
    if (content)
        DrawOverlay(width, height, fps, *content);
}
