// The position pass: the joints the velocity solver left open. In a hard landing one bone is
// stopped at once by a box while the rest of its figure still moves at 30 units/s; the solver
// cannot carry that through a chain of joints within its iterations, and the joints come apart
// for a few sub-steps. After the motion, every joint of a moving figure that stands open wider
// than kJointSlack, or is bent past a limit by more than kLimitSlack, is closed to that slack by
// moving the bones themselves, as a position-based solver does: each bone moves by its share (its
// inverse mass and inertia at the joint) over a few passes, and bones the box guard has just put
// back stay where it put them. Velocities stay as they are: the joint rows bring them together
// over the next sub-steps, and the correction makes no speed of its own.
#include "newton_internal.h"
#include "newton_settings.h"
#include "stages.h"

#include <algorithm>

using namespace newton_settings;

namespace {

void Turn(btTransform& frame, const btVector3& angle) {
    const btScalar size = angle.length();
    if (size > SIMD_EPSILON)
        frame.setBasis(btMatrix3x3(btQuaternion(angle / size, size)) * frame.getBasis());
}

// One bone, as the correction moves it; a held one does not move.
struct Side {
    btRigidBody& Body;
    bool Held = false;

    // How far the point at arm from the centre moves along n for a unit push there.
    btScalar Share(const btVector3& arm, const btVector3& n) const {
        if (Held)
            return 0;
        const btVector3 turn = arm.cross(n);
        return Body.getInvMass() + turn.dot(Body.getInvInertiaTensorWorld() * turn);
    }
    // How far it turns about axis for a unit twist.
    btScalar TurnShare(const btVector3& axis) const {
        return Held ? 0 : axis.dot(Body.getInvInertiaTensorWorld() * axis);
    }
    void Push(const btVector3& arm, const btVector3& push) {
        if (Held)
            return;
        btTransform frame = Body.getCenterOfMassTransform();
        frame.getOrigin() += push * Body.getInvMass();
        Turn(frame, Body.getInvInertiaTensorWorld() * arm.cross(push));
        Body.setCenterOfMassTransform(frame);
    }
    void TurnBy(const btVector3& angle) {
        if (Held)
            return;
        btTransform frame = Body.getCenterOfMassTransform();
        Turn(frame, angle);
        Body.setCenterOfMassTransform(frame);
    }
};

// Turns the two about axis against each other by angle in all: the parent by its share the
// positive way, the child by its share the negative way.
void TurnApart(Side& parent, Side& child, const btVector3& axis, btScalar angle) {
    const btScalar p = parent.TurnShare(axis), c = child.TurnShare(axis);
    if (p + c <= 0)
        return;
    parent.TurnBy(axis * (angle * p / (p + c)));
    child.TurnBy(axis * (-angle * c / (p + c)));
}

// How far the bone's joint stands open beyond the slack: from the parent's anchor towards the
// child's (zero within the slack).
btVector3 OpenBeyondSlack(const NewtonRagDollBone& bone) {
    const TBoneJoint& joint = *bone.joint;
    const btVector3 gap =
        bone.body->rigid->getCenterOfMassTransform() * joint.FrameInChild().getOrigin() -
        bone.parent->body->rigid->getCenterOfMassTransform() * joint.FrameInParent().getOrigin();
    const btScalar open = gap.length();
    return open > kJointSlack ? gap * ((open - kJointSlack) / open) : btVector3(0, 0, 0);
}

// Closes the bone's joint to its parent as far as the slack; true when it had to. Bones the guard
// put back do not move; with parentHeld, the parent does not either.
bool CloseJoint(const TSubStep& step, const NewtonRagDollBone& bone, bool parentHeld) {
    TBoneJoint& joint = *bone.joint;
    Side parent{joint.Parent(), parentHeld || step.Guarded[bone.parent->body->index] != 0};
    Side child{joint.Child(), step.Guarded[bone.body->index] != 0};
    bool closed = false;
    if (bone.limited) {
        const TJointAngles angles = JointAngles(
            parent.Body.getCenterOfMassTransform().getBasis() * joint.FrameInParent().getBasis(),
            child.Body.getCenterOfMassTransform().getBasis() * joint.FrameInChild().getBasis());
        const btScalar swingExcess = angles.Swing - bone.swingSpan - kLimitSlack;
        if (swingExcess > 0 && !angles.Opening.isZero()) {
            // Turning the parent about the opening axis brings its axis towards the child's.
            TurnApart(parent, child, angles.Opening, swingExcess);
            closed = true;
        }
        const btScalar twistExcess = std::abs(angles.Twist) - bone.twistSpan - kLimitSlack;
        if (angles.HasTwist && twistExcess > 0) {
            // The child turning the positive way about its axis lowers the twist.
            const btScalar sign = angles.Twist > 0 ? 1 : -1;
            TurnApart(parent, child, angles.ChildAxis, -sign * twistExcess);
            closed = true;
        }
    }
    const btVector3 a = parent.Body.getCenterOfMassTransform() * joint.FrameInParent().getOrigin();
    const btVector3 b = child.Body.getCenterOfMassTransform() * joint.FrameInChild().getOrigin();
    const btVector3 gap = b - a;
    const btScalar open = gap.length();
    if (open <= kJointSlack)
        return closed;
    const btVector3 n = gap / open;
    if (parentHeld) {
        if (child.Held)
            return closed;
        // Moved, not turned, so that the limits just corrected stay so.
        btTransform frame = child.Body.getCenterOfMassTransform();
        frame.getOrigin() -= n * (open - kJointSlack);
        child.Body.setCenterOfMassTransform(frame);
        return true;
    }
    const btVector3 armA = a - parent.Body.getCenterOfMassPosition();
    const btVector3 armB = b - child.Body.getCenterOfMassPosition();
    const btScalar shares = parent.Share(armA, n) + child.Share(armB, n);
    if (shares <= 0)
        return closed;
    const btVector3 push = n * ((open - kJointSlack) / shares);
    parent.Push(armA, push);
    child.Push(armB, -push);
    return true;
}

// What the boxes left open. The figure is put together around the bones the guard holds (each
// parent brought to its held child, children first), then every other bone is brought to its
// parent, parents first, and turned back within its limits. Bones are moved, not turned, to
// close a joint, so that the limits stay as corrected. No joint stays open wider than the slack
// then, unless the guard holds both of its bones.
void Assemble(const TSubStep& step, const NewtonRagDoll& ragdoll) {
    const auto& bones = ragdoll.bones;
    std::vector<char> placed(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i)
        placed[i] = step.Guarded[bones[i]->body->index];
    if (std::find(placed.begin(), placed.end(), 1) != placed.end())
        for (std::size_t i = bones.size(); i-- > 0;) {
            const NewtonRagDollBone& bone = *bones[i];
            if (bone.joint == nullptr || !placed[i])
                continue;
            const auto parent = static_cast<std::size_t>(
                std::find_if(bones.begin(), bones.end(),
                             [&](const auto& b) { return b.get() == bone.parent; }) -
                bones.begin());
            if (placed[parent])
                continue;
            btRigidBody& body = bone.parent->body->rigid.operator*();
            btTransform frame = body.getCenterOfMassTransform();
            frame.getOrigin() += OpenBeyondSlack(bone);
            body.setCenterOfMassTransform(frame);
            placed[parent] = 1;
        }
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i]->joint != nullptr && !placed[i])
            CloseJoint(step, *bones[i], true);
}

} // namespace

void RunPositionPass(TSubStep& step) {
    const auto guarded = [&](const auto& bone) { return step.Guarded[bone->body->index] != 0; };
    for (const auto& ragdoll : step.World.ragdolls) {
        // A figure in flight moves as one piece: its joints are closed already.
        if (ragdoll->state != RagDollState::Moving || ragdoll->inFlight)
            continue;
        if (step.OnlyGuardedFigures &&
            std::none_of(ragdoll->bones.begin(), ragdoll->bones.end(), guarded))
            continue;
        // Each correction moves bones that others hold on to: a few passes settle a figure.
        bool moved = true;
        for (int pass = 0; pass < kPositionPasses && moved; ++pass) {
            moved = false;
            for (const auto& bone : ragdoll->bones)
                if (bone->joint != nullptr)
                    moved = CloseJoint(step, *bone, false) || moved;
        }
        if (moved)
            Assemble(step, *ragdoll);
    }
}
