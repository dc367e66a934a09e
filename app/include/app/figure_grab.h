// Holding a figure with the right mouse button: the bone under the cursor is picked through the
// scene's camera, and from frame to frame the held point's target is the point under the cursor
// at the eye depth where it was picked (so the wheel's zoom carries it nearer or farther). While
// the left button turns the camera the target stays where it is in the scene. The pull itself
// is the physics layer's (NewtonWorldGrabBody).
#pragma once

#include "physics/newton.h"
#include "physics/ragdoll.h"
#include "platform/cursor.h"
#include "render/camera.h"

#include <memory>
#include <optional>
#include <span>

// The bone of one of ragDolls whose body is body; null for any other body (a box).
const TRagDollBone* FindRagDollBone(std::span<const std::unique_ptr<TRagDoll>> ragDolls,
                                    const NewtonBody* body);

// The bone of one of ragDolls first met under the client pixel cursor, and where the camera's ray
// meets it; nothing when a box in front hides it or the ray meets nothing.
struct TPickedBone {
    const TRagDollBone* Bone = nullptr;
    TVector3 Point;
};
std::optional<TPickedBone> PickRagDollBone(NewtonWorld* world,
                                           std::span<const std::unique_ptr<TRagDoll>> ragDolls,
                                           const TCamera& camera, TPoint cursor);

class TFigureGrab {
public:
    // Takes hold of the bone under the client pixel cursor when the first body the camera's ray
    // meets there is a bone of one of ragDolls (a box in front hides what lies behind it); true
    // then. Whatever was held is let go first. pinned: the left button is down, turning the
    // camera.
    bool Take(NewtonWorld* world, std::span<const std::unique_ptr<TRagDoll>> ragDolls,
              const TCamera& camera, TPoint cursor, bool pinned);
    // Lets go; the figure keeps its velocity.
    void Release(NewtonWorld* world);

    // Takes hold of bone at point (in the world), whatever was held let go first; the target
    // starts at point. Take does it for the bone under the cursor, a replayed input directly.
    void Hold(NewtonWorld* world, const TRagDollBone& bone, const TVector3& point);
    // After Hold, for the cursor to carry the target: the cursor, whether the left button is
    // down, and the target's depth from the camera.
    void FollowCursor(const TCamera& camera, TPoint cursor, bool pinned);
    // The physics layer holds bone already (a restored moment) by onBone (in the bone's own
    // frame), pulled to target: the grab's own record of it.
    void Adopt(const TRagDollBone& bone, const TVector3& onBone, const TVector3& target);
    // The same figure built again: the grab holds its bone, cursor, depth and pin as before.
    void Rebind(const TRagDollBone& bone) { bone_ = &bone; }

    // The cursor is now at client point cursor.
    void MoveCursor(TPoint cursor) { cursor_ = cursor; }
    // Pinned, the target stays where it is in the scene. Unpinned again, it follows the cursor
    // at the depth the pinned target has from the eye by then.
    void Pin(bool pinned, const TCamera& camera);

    // The target from the cursor and camera, as the next step will pull towards (every frame,
    // also while paused, so the marker follows the cursor).
    void Follow(const TCamera& camera);
    // Before a physics step: Follow, and the physics layer told. Lets go when the physics layer
    // has (the figure left the world).
    void Update(NewtonWorld* world, const TCamera& camera);
    // Update in two halves: the target the cursor and camera give (nothing when nothing is held,
    // or no longer: then the grab lets go as the physics layer has), and setting it.
    std::optional<TVector3> NextTarget(NewtonWorld* world, const TCamera& camera);
    void SetTarget(NewtonWorld* world, const TVector3& target);
    // Lets go when the physics layer has; true while it holds on.
    bool CheckHeld(const NewtonWorld* world);

    bool Holding() const { return bone_ != nullptr; }
    const TRagDollBone* Bone() const { return bone_; }
    // Where the held point is pulled to.
    const TVector3& Target() const { return target_; }
    // The held point, where the bone was taken hold of, as the bone stands now.
    TVector3 HeldPoint() const;

private:
    const TRagDollBone* bone_ = nullptr;
    TPoint cursor_;
    float depth_ = 0.0f; // of the target, along the eye's -Z
    bool pinned_ = false;
    TVector3 target_;
    TVector3 onBone_; // the held point in the bone's own frame
};
