// Ragdolls: figures of eleven box bones built from one fixed skeleton, registered with the
// physics layer parent before child, and driven by gravity through ApplyGravity. Drawing
// (Render) is declared here and defined in render/, so this module stays free of GL.
#pragma once

#include "physics/newton.h"
#include "physics/vector_math.h"
#include "platform/texture_name.h"

#include <cstdint>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <vector>

// The skeleton every figure is built from, as data: one row per bone in ID order. A bone's
// parent has a lower ID, and each parent's children attach in ID order.
struct TSkeletonBone {
    const char* Name;
    std::int32_t Parent;  // -1 for the root
    TVector3 Size;        // full box extents along the bone's local x, y, z
    TVector3 Translation; // relative to the parent's pose; the root's is the spawn position
    TVector3 Rotation;    // degrees about x, y, z (MatrixSetRotation)
    bool FigureColor;     // false: the fixed colour
};

inline constexpr float kRagDollSpineLength = 1.0f;
inline constexpr float kRagDollBoneMass = 10.0f;
// Every joint's limits: the swing cone's half angle about direction A and the twist about it.
inline constexpr float kRagDollConeAngle = std::numbers::pi_v<float> / 4;
inline constexpr float kRagDollTwistAngle = std::numbers::pi_v<float> / 2;

// The eleven rows, index = ID.
std::span<const TSkeletonBone> RagDollSkeleton();
// A bone's pose matrix: the row's translation (the root: position) and rotation.
TMatrix4 SkeletonBonePose(const TSkeletonBone& row, const TVector3& position);
// The joint limit directions of a bone posed by pose (relative to its parent), read in the
// parent's pose frame: A = (m0, m4, m8) and B = (m2, m6, m10), x and z turned by
// MatrixRotateVector. The pose itself turns by the transpose, so A is the bone's own x axis
// only where its rotation is a half turn or none (legs, lower limbs); for an upper arm A is the
// shoulder line (Spine1's z) while the arm lies along Spine1's -y.
void SkeletonLimitDirections(const TMatrix4& pose, TVector3& coneDir, TVector3& lateralDir);

class TRagDollBone {
public:
    NewtonBody* Body = nullptr; // set by registration
    TVector3 Size;              // full box extents along the bone's local axes
    TMatrix4 Matrix{};          // initial pose: root in the world, others relative to the parent
    TVector3 Color;
    std::int32_t ID = 0;                   // index in the ragdoll's Bones
    const TTextureName* Texture = nullptr; // null: drawn untextured
    std::string Name;
    std::vector<TRagDollBone*> Children; // references only, in attachment order

    void AddChild(TRagDollBone* child);
    // Draws the bone's box at its body's current matrix. Throws "Body = nil for " + Name,
    // before any GL call, when Body is null.
    void Render() const;
};

class TRagDoll {
public:
    // Create: draws the figure colour from UniformRandom, builds the skeleton and registers it
    // in world, the root bone's joint at position.
    TRagDoll(NewtonWorld* world, const TVector3& position);
    // Destroy: frees the bones; the physics handles stay in the world until NewtonDestroy.
    ~TRagDoll();
    TRagDoll(const TRagDoll&) = delete;
    TRagDoll& operator=(const TRagDoll&) = delete;

    void Render() const; // every bone in Bones order

    NewtonRagDoll* Handle = nullptr;
    TRagDollBone* Spine0 = nullptr;
    TRagDollBone* Spine1 = nullptr;
    TRagDollBone* Head = nullptr;
    TRagDollBone* RUpperArm = nullptr;
    TRagDollBone* LUpperArm = nullptr;
    TRagDollBone* RLowerArm = nullptr;
    TRagDollBone* LLowerArm = nullptr;
    TRagDollBone* RUpperLeg = nullptr;
    TRagDollBone* RLowerLeg = nullptr;
    TRagDollBone* LUpperLeg = nullptr;
    TRagDollBone* LLowerLeg = nullptr;
    std::vector<std::unique_ptr<TRagDollBone>> Bones; // owns the eleven bones, index = ID

private:
    void RegisterBone(NewtonRagDoll* handle, NewtonRagDollBone* parent, TRagDollBone* bone);
};

// The force-and-torque callback: force (0, -9.8 * mass, 0), zero torque.
void ApplyGravity(NewtonBody* body);
