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
#include <span>

// The bone of one of ragDolls whose body is body; null for any other body (a box).
const TRagDollBone* FindRagDollBone(std::span<const std::unique_ptr<TRagDoll>> ragDolls,
                                    const NewtonBody* body);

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
