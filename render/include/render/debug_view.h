// The debug view (F3), drawn over the scene from the physics layer's readings, in layers the
// keys 1 to 5 switch: every contact point with its normal (those of resting figures dimmer), every
// joint's anchors (and the gap between the two halves of a joint that has come apart), the figures
// that rest tinted blue and those that left the world red, every bone's bounding box, every bone's
// centre of mass. Markers are small boxes of a size in scene units, so they shrink with distance,
// and what stands in front of them hides them.
#pragma once

#include "physics/newton.h"
#include "physics/newton_diagnostics.h"
#include "physics/ragdoll.h"

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

// The layers, in the order of the keys that switch them (1 to 5).
enum class TDebugLayer { Contacts, Joints, Tint, Bounds, Centres };
inline constexpr std::size_t DebugLayerCount = 5;

// Which layers are on: the contacts, the joints and the tint at first.
struct TDebugLayers {
    std::array<bool, DebugLayerCount> On{true, true, true, false, false};

    bool Shows(TDebugLayer layer) const { return On[static_cast<std::size_t>(layer)]; }
    void Toggle(TDebugLayer layer) {
        On[static_cast<std::size_t>(layer)] = !On[static_cast<std::size_t>(layer)];
    }
};

// How the debug view marks things, in scene units and colours.
inline constexpr float DebugNormalLength = 0.75f;
inline constexpr float DebugContactSize = 0.1f;
inline constexpr float DebugAnchorSize = 0.14f;
inline constexpr float DebugCentreSize = 0.3f; // the arms of its cross
inline constexpr float DebugContactColour[3] = {1.0f, 0.15f, 0.1f};
inline constexpr float DebugNormalColour[3] = {1.0f, 0.9f, 0.1f};
// The contacts of figures at rest, dimmer.
inline constexpr float DebugRestingContactColour[3] = {0.5f, 0.08f, 0.05f};
inline constexpr float DebugRestingNormalColour[3] = {0.5f, 0.45f, 0.05f};
inline constexpr float DebugAnchorColour[3] = {0.1f, 1.0f, 0.2f};
inline constexpr float DebugRestingTint[4] = {0.2f, 0.45f, 1.0f, 0.55f};
inline constexpr float DebugLostTint[4] = {1.0f, 0.1f, 0.1f, 0.55f};
inline constexpr float DebugBoundsColour[3] = {0.2f, 0.9f, 1.0f};
inline constexpr float DebugCentreColour[3] = {1.0f, 0.3f, 1.0f};
// A marker this close behind a surface still shows: a joint's anchor lies inside its bones.
inline constexpr float DebugMarkerDepthAllowance = 0.5f;

// What the debug view keeps from frame to frame: the contacts of the figures that are not
// simulated, looked up again only when those figures or their poses change (they lie still, and
// so do their contacts).
class TDebugViewMemory {
public:
    const std::vector<TContactReading>&
    RestingContacts(const NewtonWorld* world, std::span<const std::unique_ptr<TRagDoll>> ragDolls);
    // How many times the contacts were looked up, for tests.
    std::size_t Lookups() const { return lookups_; }

private:
    std::vector<TMatrix4> poses_; // every bone of every figure not simulated, in order
    std::vector<TContactReading> contacts_;
    std::size_t lookups_ = 0;
    bool known_ = false;
};

// The colour a layer's legend entry shows it in.
const float* DebugLayerColour(TDebugLayer layer);

// Expects what RenderScene leaves: the camera transform on the modelview matrix, lighting and
// texturing off, the depth buffer of the scene just drawn. eye: the eye's place in the scene.
// The tints cover the visible faces of the figures that rest or are lost; every other mark is
// depth tested, markers moved DebugMarkerDepthAllowance towards the eye first. Returns with
// the depth test on (GL_LESS, depth writes on), blending off, colour white, line width 1.
void RenderDebugView(const NewtonWorld* world, std::span<const std::unique_ptr<TRagDoll>> ragDolls,
                     const TVector3& eye, const TDebugLayers& layers, TDebugViewMemory& memory);
