// The fixed eleven-bone skeleton, its registration with the physics layer, and gravity.
#include "physics/ragdoll.h"

#include "physics/uniform_random.h"

namespace {

// Sideways offset of the shoulder joints from the spine: 0.55 is just over half of Spine1's z
// extent, 0.5. The hips use 0.35, which leaves 0.325 between the two upper legs, each 0.375 wide.
constexpr float kShoulderOffset = 0.55f * kRagDollSpineLength;
constexpr float kHipOffset = 0.35f * kRagDollSpineLength;
constexpr float kGravity = 9.8f;
constexpr TVector3 kFixedColor{0.95f, 0.8f, 0.95f};
constexpr float L = kRagDollSpineLength;

// A bone that continues its parent repeats the parent's x size as its own x translation: 0.75 for
// the lower arms, 1 for the lower legs. Resizing a parent means changing both numbers. The upper
// legs start at x = 0 with a half turn about z, so they run opposite to the spine.
constexpr TSkeletonBone kSkeleton[] = {
    {"Spine0_Bone", -1, {1, 0.5f, 1}, {}, {90, 0, 90}, true},
    {"Spine1_Bone", 0, {1, 0.5f, 1}, {L, 0, 0}, {0, 0, 0}, true},
    {"head_Bone", 1, {0.5f, 0.5f, 0.5f}, {L, 0, 0}, {0, 0, 0}, false},
    {"rUpperArm_Bone", 1, {0.75f, 0.25f, 0.25f}, {L, 0, kShoulderOffset}, {0, -90, 90}, true},
    {"rLowerArm_Bone", 3, {0.75f, 0.25f, 0.25f}, {0.75f, 0, 0}, {0, 0, 0}, false},
    {"lUpperArm_Bone", 1, {0.75f, 0.25f, 0.25f}, {L, 0, -kShoulderOffset}, {0, 90, 90}, true},
    {"lLowerArm_Bone", 5, {0.75f, 0.25f, 0.25f}, {0.75f, 0, 0}, {0, 0, 0}, false},
    {"rUpperleg_Bone", 0, {1, 0.375f, 0.375f}, {0, 0, kHipOffset}, {0, 0, 180}, true},
    {"rLowerleg_Bone", 7, {1, 0.325f, 0.325f}, {1, 0, 0}, {0, 0, 0}, false},
    {"lUpperleg_Bone", 0, {1, 0.375f, 0.375f}, {0, 0, -kHipOffset}, {0, 0, 180}, true},
    {"lLowerleg_Bone", 9, {1, 0.325f, 0.325f}, {1, 0, 0}, {0, 0, 0}, false},
};

// The named field of each row, in ID order.
constexpr TRagDollBone* TRagDoll::*kFields[] = {
    &TRagDoll::Spine0,    &TRagDoll::Spine1,    &TRagDoll::Head,      &TRagDoll::RUpperArm,
    &TRagDoll::RLowerArm, &TRagDoll::LUpperArm, &TRagDoll::LLowerArm, &TRagDoll::RUpperLeg,
    &TRagDoll::RLowerLeg, &TRagDoll::LUpperLeg, &TRagDoll::LLowerLeg,
};
// Compares the counts only: two rows swapped without their fields would still compile, and the
// named pointers would then lead to the wrong bones.
static_assert(std::size(kFields) == std::size(kSkeleton));

} // namespace

std::span<const TSkeletonBone> RagDollSkeleton() {
    return kSkeleton;
}

// Only the root (Parent -1) takes position; for the other rows it has no effect.
TMatrix4 SkeletonBonePose(const TSkeletonBone& row, const TVector3& position) {
    const TVector3 t = row.Parent < 0 ? position : row.Translation;
    TMatrix4 pose{};
    MatrixSetIdentity(pose);
    MatrixSetTranslation(pose, MakeVector4(t.x, t.y, t.z));
    MatrixSetRotation(pose, row.Rotation);
    return pose;
}

// A row without rotation gives A = (1, 0, 0) and B = (0, 0, 1); the upper legs' half turn about z
// flips A to about (-1, 0, 0) and leaves B.
void SkeletonLimitDirections(const TMatrix4& pose, TVector3& coneDir, TVector3& lateralDir) {
    coneDir = MakeVector3(1, 0, 0);
    lateralDir = MakeVector3(0, 0, 1);
    MatrixRotateVector(pose, coneDir);
    MatrixRotateVector(pose, lateralDir);
}

void TRagDollBone::AddChild(TRagDollBone* child) {
    Children.push_back(child);
}

TRagDoll::TRagDoll(NewtonWorld* world, const TVector3& position) {
    TVector3 color;
    // Separate statements fix the order of the three draws. A figure from DropRagDoll uses seven
    // in all, four for its position and then these.
    color.x = static_cast<float>(UniformRandom());
    color.y = static_cast<float>(UniformRandom());
    color.z = static_cast<float>(UniformRandom());

    Bones.reserve(std::size(kSkeleton));
    for (std::size_t id = 0; id < std::size(kSkeleton); ++id) {
        const TSkeletonBone& row = kSkeleton[id];
        auto bone = std::make_unique<TRagDollBone>();
        bone->Color = row.FigureColor ? color : kFixedColor;
        bone->Size = row.Size;
        bone->Matrix = SkeletonBonePose(row, position);
        bone->ID = static_cast<std::int32_t>(id);
        bone->Name = row.Name;
        // Taken before the move below empties bone. The pointer stays good afterwards because
        // Bones owns the bone through a unique_ptr.
        this->*kFields[id] = bone.get();
        Bones.push_back(std::move(bone));
    }
    // In ID order this is Spine1 to Spine0, Head to Spine1, RUpperArm to Spine1, RLowerArm to
    // RUpperArm, LUpperArm to Spine1, ... LLowerLeg to LUpperLeg: the attachment order.
    for (const auto& bone : Bones)
        if (const std::int32_t parent = kSkeleton[static_cast<std::size_t>(bone->ID)].Parent;
            parent >= 0)
            Bones[static_cast<std::size_t>(parent)]->AddChild(bone.get());

    Handle = NewtonCreateRagDoll(world);
    NewtonRagDollBegin(Handle);
    NewtonRagDollSetForceAndTorqueCallback(Handle, ApplyGravity);
    RegisterBone(Handle, nullptr, Spine0);
    NewtonRagDollEnd(Handle);
}

// The bones are owned by Bones; the physics handles stay with the world.
TRagDoll::~TRagDoll() = default;

// Goes depth first, so the parent's handle h exists before a child is added to it. With this
// skeleton the walk visits 0, 1, 2 and so on to 10, the same as ID order: Spine1's subtree (2 to
// 6) comes before the legs.
void TRagDoll::RegisterBone(NewtonRagDoll* handle, NewtonRagDollBone* parent, TRagDollBone* bone) {
    NewtonRagDollBone* h =
        NewtonRagDollAddBone(handle, parent, nullptr, kRagDollBoneMass, &bone->Matrix, &bone->Size);
    NewtonRagDollBoneSetID(h, bone->ID);
    TVector3 coneDir, lateralDir;
    SkeletonLimitDirections(bone->Matrix, coneDir, lateralDir);
    NewtonRagDollBoneSetLimits(h, &coneDir, -kRagDollConeAngle, kRagDollConeAngle,
                               -kRagDollTwistAngle, &lateralDir, 0, 0);
    bone->Body = NewtonRagDollBoneGetBody(h);
    for (TRagDollBone* child : bone->Children)
        RegisterBone(handle, h, child);
}

// Scaling by mass gives bodies of different mass the same acceleration: a bone of mass 10 gets a
// force of about -98 in y. MovesAsOnePiece compares this force over mass between bones.
void ApplyGravity(NewtonBody* body) {
    float mass = 0, ixx = 0, iyy = 0, izz = 0;
    NewtonBodyGetMassMatrix(body, &mass, &ixx, &iyy, &izz);
    const TVector3 force = MakeVector3(0, -kGravity * mass, 0);
    const TVector3 torque = MakeVector3(0, 0, 0);
    NewtonBodyAddForce(body, &force);
    NewtonBodyAddTorque(body, &torque);
}
