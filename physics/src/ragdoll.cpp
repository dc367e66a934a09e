// The fixed eleven-bone skeleton, its registration with the physics layer, and gravity.
#include "physics/ragdoll.h"

#include "physics/uniform_random.h"

#include <numbers>

namespace {

constexpr float kSpineLength = 1.0f;
constexpr float kShoulderOffset = 0.55f * kSpineLength;
constexpr float kHipOffset = 0.35f * kSpineLength;
constexpr float kBoneMass = 10.0f;
constexpr float kGravity = 9.8f;
constexpr TVector3 kFixedColor{0.95f, 0.8f, 0.95f};

struct TBoneRow {
    TRagDollBone* TRagDoll::*Field;
    const char* Name;
    TVector3 Size;
    TVector3 Translation; // the root's is the spawn position
    TVector3 Rotation;    // degrees about x, y, z
    bool FigureColor;     // false: the fixed colour
};

// In ID order.
constexpr TBoneRow kSkeleton[] = {
    {&TRagDoll::Spine0, "Spine0_Bone", {1, 0.5f, 1}, {}, {90, 0, 90}, true},
    {&TRagDoll::Spine1, "Spine1_Bone", {1, 0.5f, 1}, {kSpineLength, 0, 0}, {0, 0, 0}, true},
    {&TRagDoll::Head, "head_Bone", {0.5f, 0.5f, 0.5f}, {kSpineLength, 0, 0}, {0, 0, 0}, false},
    {&TRagDoll::RUpperArm,
     "rUpperArm_Bone",
     {0.75f, 0.25f, 0.25f},
     {kSpineLength, 0, kShoulderOffset},
     {0, -90, 90},
     true},
    {&TRagDoll::RLowerArm,
     "rLowerArm_Bone",
     {0.75f, 0.25f, 0.25f},
     {0.75f, 0, 0},
     {0, 0, 0},
     false},
    {&TRagDoll::LUpperArm,
     "lUpperArm_Bone",
     {0.75f, 0.25f, 0.25f},
     {kSpineLength, 0, -kShoulderOffset},
     {0, 90, 90},
     true},
    {&TRagDoll::LLowerArm,
     "lLowerArm_Bone",
     {0.75f, 0.25f, 0.25f},
     {0.75f, 0, 0},
     {0, 0, 0},
     false},
    {&TRagDoll::RUpperLeg,
     "rUpperleg_Bone",
     {1, 0.375f, 0.375f},
     {0, 0, kHipOffset},
     {0, 0, 180},
     true},
    {&TRagDoll::RLowerLeg, "rLowerleg_Bone", {1, 0.325f, 0.325f}, {1, 0, 0}, {0, 0, 0}, false},
    {&TRagDoll::LUpperLeg,
     "lUpperleg_Bone",
     {1, 0.375f, 0.375f},
     {0, 0, -kHipOffset},
     {0, 0, 180},
     true},
    {&TRagDoll::LLowerLeg, "lLowerleg_Bone", {1, 0.325f, 0.325f}, {1, 0, 0}, {0, 0, 0}, false},
};

} // namespace

void TRagDollBone::AddChild(TRagDollBone* child) {
    Children.push_back(child);
}

TRagDoll::TRagDoll(NewtonWorld* world, const TVector3& position) {
    TVector3 color;
    color.x = static_cast<float>(UniformRandom());
    color.y = static_cast<float>(UniformRandom());
    color.z = static_cast<float>(UniformRandom());

    Bones.reserve(std::size(kSkeleton));
    for (const TBoneRow& row : kSkeleton) {
        auto bone = std::make_unique<TRagDollBone>();
        bone->Color = row.FigureColor ? color : kFixedColor;
        bone->Size = row.Size;
        const TVector3 t = Bones.empty() ? position : row.Translation;
        MatrixSetIdentity(bone->Matrix);
        MatrixSetTranslation(bone->Matrix, MakeVector4(t.x, t.y, t.z));
        MatrixSetRotation(bone->Matrix, row.Rotation);
        bone->ID = static_cast<std::int32_t>(Bones.size());
        bone->Name = row.Name;
        this->*row.Field = bone.get();
        Bones.push_back(std::move(bone));
    }

    Spine0->AddChild(Spine1);
    Spine1->AddChild(Head);
    Spine1->AddChild(RUpperArm);
    RUpperArm->AddChild(RLowerArm);
    Spine1->AddChild(LUpperArm);
    LUpperArm->AddChild(LLowerArm);
    Spine0->AddChild(RUpperLeg);
    RUpperLeg->AddChild(RLowerLeg);
    Spine0->AddChild(LUpperLeg);
    LUpperLeg->AddChild(LLowerLeg);

    Handle = NewtonCreateRagDoll(world);
    NewtonRagDollBegin(Handle);
    NewtonRagDollSetForceAndTorqueCallback(Handle, ApplyGravity);
    RegisterBone(Handle, nullptr, Spine0);
    NewtonRagDollEnd(Handle);
}

// The bones are owned by Bones; the physics handles stay with the world.
TRagDoll::~TRagDoll() = default;

void TRagDoll::RegisterBone(NewtonRagDoll* handle, NewtonRagDollBone* parent, TRagDollBone* bone) {
    NewtonRagDollBone* h =
        NewtonRagDollAddBone(handle, parent, nullptr, kBoneMass, &bone->Matrix, &bone->Size);
    NewtonRagDollBoneSetID(h, bone->ID);
    // The limit directions, read in the parent's pose frame: A = (m0, m4, m8) and
    // B = (m2, m6, m10) of the bone's relative pose, x and z turned by MatrixRotateVector. The
    // pose itself turns by the transpose, so A is the bone's own x axis only where its rotation
    // is a half turn or none (legs, lower limbs); for an upper arm A is the shoulder line
    // (Spine1's z) while the arm lies along Spine1's -y.
    TVector3 coneDir = MakeVector3(1, 0, 0);
    TVector3 lateralDir = MakeVector3(0, 0, 1);
    MatrixRotateVector(bone->Matrix, coneDir);
    MatrixRotateVector(bone->Matrix, lateralDir);
    constexpr float kQuarterPi = std::numbers::pi_v<float> / 4;
    constexpr float kHalfPi = std::numbers::pi_v<float> / 2;
    NewtonRagDollBoneSetLimits(h, &coneDir, -kQuarterPi, kQuarterPi, -kHalfPi, &lateralDir, 0, 0);
    bone->Body = NewtonRagDollBoneGetBody(h);
    for (TRagDollBone* child : bone->Children)
        RegisterBone(handle, h, child);
}

// World gravity is set to zero, so the fall comes from this force. Scaling by mass gives each bone
// the same 9.8 downward acceleration; the sub-step clears forces at its end, so it must be applied
// anew each time.
void ApplyGravity(NewtonBody* body) {
    float mass = 0, ixx = 0, iyy = 0, izz = 0;
    NewtonBodyGetMassMatrix(body, &mass, &ixx, &iyy, &izz);
    const TVector3 force = MakeVector3(0, -kGravity * mass, 0);
    const TVector3 torque = MakeVector3(0, 0, 0);
    NewtonBodyAddForce(body, &force);
    NewtonBodyAddTorque(body, &torque);
}
