/*
 * Lets the cursor take hold of a figure's bone and pull it by one point. Take casts a ray through
 * the pixel and hands the bone it finds to Hold, which starts the grab in the physics world; after
 * that Update moves the target under the cursor at a fixed depth from the eye. The grab lives both
 * here and in the world, so CheckHeld compares the two before a new target is worked out. The held
 * bone is only pointed to, so it must be let go before its figure is destroyed.
 */
#include "app/figure_grab.h"

#include <algorithm>

namespace {

// The bone's pose matrix (column-major, a rotation and a translation).
TMatrix4 BoneMatrix(const TRagDollBone& bone) {
    TMatrix4 m;
    NewtonBodyGetMatrix(bone.Body, &m);
    return m;
}

// The inverse of FromBone: the translation is taken off, then the transposed rotation applied,
// which is its inverse only while the matrix has no scale. For a bone at (5, 0, 0) turned 90
// degrees about z, the world point (5, 2, 0) becomes (2, 0, 0), and FromBone takes it back.
TVector3 ToBone(const TMatrix4& m, const TVector3& p) {
    const TVector3 d{p.x - m[12], p.y - m[13], p.z - m[14]};
    return {m[0] * d.x + m[1] * d.y + m[2] * d.z, m[4] * d.x + m[5] * d.y + m[6] * d.z,
            m[8] * d.x + m[9] * d.y + m[10] * d.z};
}

TVector3 FromBone(const TMatrix4& m, const TVector3& p) {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

} // namespace

const TRagDollBone* FindRagDollBone(std::span<const std::unique_ptr<TRagDoll>> ragDolls,
                                    const NewtonBody* body) {
    for (const auto& ragDoll : ragDolls)
        for (const auto& bone : ragDoll->Bones)
            if (bone->Body == body)
                return bone.get();
    return nullptr;
}

std::optional<TPickedBone> PickRagDollBone(NewtonWorld* world,
                                           std::span<const std::unique_ptr<TRagDoll>> ragDolls,
                                           const TCamera& camera, TPoint cursor) {
    TVector3 nearPoint, farPoint, hit;
    if (!CameraRay(camera, cursor.X, cursor.Y, nearPoint, farPoint))
        return std::nullopt;
    // The hit point is used only once the body proves to be a bone; a ray that meets some other
    // body picks nothing.
    const NewtonBody* body = NewtonWorldRayCast(world, &nearPoint, &farPoint, &hit, nullptr);
    const TRagDollBone* bone = FindRagDollBone(ragDolls, body);
    if (bone == nullptr)
        return std::nullopt;
    return TPickedBone{bone, hit};
}

bool TFigureGrab::Take(NewtonWorld* world, std::span<const std::unique_ptr<TRagDoll>> ragDolls,
                       const TCamera& camera, TPoint cursor, bool pinned) {
    Release(world);
    const auto picked = PickRagDollBone(world, ragDolls, camera, cursor);
    if (!picked)
        return false;
    // Hold comes first: FollowCursor measures the depth from the target that Hold sets to the
    // picked point.
    Hold(world, *picked->Bone, picked->Point);
    FollowCursor(camera, cursor, pinned);
    return true;
}

void TFigureGrab::Hold(NewtonWorld* world, const TRagDollBone& bone, const TVector3& point) {
    Release(world);
    NewtonWorldGrabBody(world, bone.Body, &point);
    bone_ = &bone;
    depth_ = 0.0f;
    target_ = point;
    onBone_ = ToBone(BoneMatrix(bone), point);
}

void TFigureGrab::FollowCursor(const TCamera& camera, TPoint cursor, bool pinned) {
    cursor_ = cursor;
    // The eye looks along its negative z axis, so a target at eye z = -4 has depth 4.
    depth_ = -SceneToEye(camera, target_).z;
    pinned_ = pinned;
}

// Takes over a grab the world already has, so no grab is started or released here. If the world
// holds another body, the next CheckHeld drops the bone.
void TFigureGrab::Adopt(const TRagDollBone& bone, const TVector3& onBone, const TVector3& target) {
    bone_ = &bone;
    depth_ = 0.0f;
    pinned_ = false;
    target_ = target;
    onBone_ = onBone;
}

// Worked out from the bone's present pose, so it moves with the bone and can lag behind the
// target.
TVector3 TFigureGrab::HeldPoint() const {
    return bone_ != nullptr ? FromBone(BoneMatrix(*bone_), onBone_) : TVector3{};
}

void TFigureGrab::Follow(const TCamera& camera) {
    if (bone_ != nullptr && !pinned_)
        PointUnderPixel(camera, cursor_.X, cursor_.Y, depth_, target_);
}

void TFigureGrab::Release(NewtonWorld* world) {
    if (bone_ != nullptr)
        NewtonWorldReleaseGrab(world);
    bone_ = nullptr;
    pinned_ = false;
}

// While pinned, the target stays put in the world as the camera turns. The old depth is stale by
// then, so letting go of the pin measures it again from the present camera.
void TFigureGrab::Pin(bool pinned, const TCamera& camera) {
    if (bone_ == nullptr || pinned == pinned_)
        return;
    pinned_ = pinned;
    // Turned away behind the eye or past the far plane, it comes back within sight.
    if (!pinned)
        depth_ = std::clamp(-SceneToEye(camera, target_).z, static_cast<float>(SceneNearPlane),
                            static_cast<float>(SceneFarPlane));
}

void TFigureGrab::Update(NewtonWorld* world, const TCamera& camera) {
    if (const auto target = NextTarget(world, camera))
        SetTarget(world, *target);
}

// The world's grab is no longer ours when the bodies differ, so the bone is forgotten without
// releasing anything in the world.
bool TFigureGrab::CheckHeld(const NewtonWorld* world) {
    if (bone_ != nullptr && NewtonWorldGetGrabbedBody(world) != bone_->Body) {
        bone_ = nullptr;
        pinned_ = false;
    }
    return bone_ != nullptr;
}

std::optional<TVector3> TFigureGrab::NextTarget(NewtonWorld* world, const TCamera& camera) {
    if (!CheckHeld(world))
        return std::nullopt;
    Follow(camera);
    return target_;
}

void TFigureGrab::SetTarget(NewtonWorld* world, const TVector3& target) {
    target_ = target;
    NewtonWorldSetGrabTarget(world, &target_);
}
