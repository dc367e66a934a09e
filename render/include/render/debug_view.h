// The debug view (F3), drawn over the scene from the physics layer's readings: every contact
// point with its normal, every joint's anchors (and the gap between the two halves of a joint
// that has come apart), and the figures that rest tinted blue, those that left the world red,
// so one sees at a glance what sleeps.
#pragma once

#include "physics/newton.h"
#include "physics/ragdoll.h"

#include <array>
#include <cstddef>
#include <memory>
#include <span>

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

// How the debug view marks things, in scene units and overlay colours.
inline constexpr float DebugNormalLength = 0.75f;
inline constexpr float DebugContactColour[3] = {1.0f, 0.15f, 0.1f};
inline constexpr float DebugNormalColour[3] = {1.0f, 0.9f, 0.1f};
inline constexpr float DebugAnchorColour[3] = {0.1f, 1.0f, 0.2f};
inline constexpr float DebugRestingTint[4] = {0.2f, 0.45f, 1.0f, 0.55f};
inline constexpr float DebugLostTint[4] = {1.0f, 0.1f, 0.1f, 0.55f};

// Expects what RenderScene leaves: the camera transform on the modelview matrix, lighting and
// texturing off, the depth buffer of the scene just drawn. The tints cover the visible faces of
// the figures that rest or are lost; points and lines are drawn over everything. Returns with
// the depth test on (GL_LESS, depth writes on), blending off, colour white, point size and line
// width 1.
void RenderDebugView(const NewtonWorld* world, std::span<const std::unique_ptr<TRagDoll>> ragDolls);
