/*
 * Take turns a cursor position into a physics grab and a stored depth, from which Update works out
 * a target before each step; Pin suspends that while the camera turns. A non-null bone_ marks a
 * hold. It is borrowed from the ragdoll, so the hold must end before that ragdoll is destroyed.
 */
#include "app/figure_grab.h"

#include <algorithm>

const TRagDollBone* FindRagDollBone(std::span<const std::unique_ptr<TRagDoll>> ragDolls,
                                    const NewtonBody* body) {
    for (const auto& ragDoll : ragDolls)
        for (const auto& bone : ragDoll->Bones)
            if (bone->Body == body)
                return bone.get();
    return nullptr;
}

bool TFigureGrab::Take(NewtonWorld* world, std::span<const std::unique_ptr<TRagDoll>> ragDolls,
                       const TCamera& camera, TPoint cursor, bool pinned) {
    Release(world);
    TVector3 nearPoint, farPoint, hit;
    if (!CameraRay(camera, cursor.X, cursor.Y, nearPoint, farPoint))
        return false;
    const NewtonBody* body = NewtonWorldRayCast(world, &nearPoint, &farPoint, &hit, nullptr);
    const TRagDollBone* bone = FindRagDollBone(ragDolls, body);
    if (bone == nullptr)
        return false;
    NewtonWorldGrabBody(world, bone->Body, &hit);
    bone_ = bone;
    cursor_ = cursor;
    // The eye looks along -Z, so a hit at eye z = -30 is kept as depth 30.
    depth_ = -SceneToEye(camera, hit).z;
    pinned_ = pinned;
    target_ = hit;
    return true;
}

void TFigureGrab::Release(NewtonWorld* world) {
    if (bone_ != nullptr)
        NewtonWorldReleaseGrab(world);
    bone_ = nullptr;
    pinned_ = false;
}

// The camera may have turned since pinning, so unpinning measures the depth anew: a target at eye
// z = +5 gives -5, which is raised to SceneNearPlane.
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
    if (bone_ == nullptr)
        return;
    // The physics grab is already gone here, so only this object's own fields are cleared.
    if (NewtonWorldGetGrabbedBody(world) != bone_->Body) {
        bone_ = nullptr;
        pinned_ = false;
        return;
    }
    if (!pinned_)
        PointUnderPixel(camera, cursor_.X, cursor_.Y, depth_, target_);
    NewtonWorldSetGrabTarget(world, &target_);
}
