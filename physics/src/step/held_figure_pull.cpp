// The held figure's pull: a spring-damper force toward the target on the held point, with its
// torque about the body's centre, added in each sub-step beside the force-and-torque callbacks.
// The pull grows with the figure's mass, is capped so that its joints hold, and gives way while a
// bone is pressed into a box; the held figure does not rest, and resting figures it touched in the
// last sub-step move again.
#include "figure_phase.h"
#include "newton_internal.h"
#include "newton_settings.h"
#include "stages.h"

#include <algorithm>

using namespace newton_settings;

namespace {

// How the velocity of the body's point at arm (from its centre) answers an impulse there, the
// body taken alone: K * impulse. A point off a thin bone's axis turns it easily about that axis
// and answers fast.
btMatrix3x3 PointAnswer(const btRigidBody& rigid, const btVector3& arm) {
    const btMatrix3x3 skew(0, -arm.z(), arm.y(), arm.z(), 0, -arm.x(), -arm.y(), arm.x(), 0);
    return btMatrix3x3::getIdentity() * rigid.getInvMass() -
           skew * rigid.getInvInertiaTensorWorld() * skew;
}

// The pull on the held point at arm toward target, for a figure moving as figure.
btVector3 Pull(const btRigidBody& rigid, const btVector3& arm, const btVector3& target,
               const FigureMotion& figure, btScalar seconds) {
    const btVector3 point = rigid.getCenterOfMassPosition() + arm;
    btMatrix3x3 answer = PointAnswer(rigid, arm);

    // The point's own motion against the figure's, damped by a part of what would stop the point
    // alone in one sub-step: all of it would overshoot and shake it at the step rate.
    const btVector3 slip = rigid.getVelocityInLocalPoint(arm) - figure.Velocity;
    btVector3 force(0, 0, 0);
    if (slip.length2() > 0) {
        const btVector3 n = slip.normalized();
        force -= btScalar(kGrabPointDamping / seconds) / n.dot(answer * n) * slip;
    }

    // The spring and the damper on the figure's mass, the spring never stiffer than the point's
    // quickest answer allows: past that the explicit step overshoots and the point shakes.
    btMatrix3x3 axes;
    answer.diagonalize(axes, btScalar(1e-6), 16);
    const btScalar quickest = std::max({answer[0][0], answer[1][1], answer[2][2]});
    const btScalar stiffness =
        std::min(btScalar(figure.Mass * kGrabFrequency * kGrabFrequency),
                 btScalar(kGrabStepStiffness / (quickest * seconds * seconds)));
    force += stiffness * (target - point) -
             btScalar(2 * kGrabDampingRatio * kGrabFrequency) * figure.Mass * figure.Velocity;

    const btScalar most = figure.Mass * btScalar(kGrabMaxAcceleration);
    if (force.length2() > most * most)
        force *= most / force.length();
    return force;
}

} // namespace

void RunHeldFigurePull(TSubStep& step) {
    NewtonGrab& grab = step.World.grab;
    if (grab.body == nullptr)
        return;
    NewtonRagDoll& ragdoll = *grab.body->ragdoll;
    if (ragdoll.state == RagDollState::Lost) {
        grab = {}; // out of the simulation for good: nothing left to hold
        return;
    }
    if (ragdoll.state == RagDollState::Resting)
        WakeRagDoll(ragdoll);
    ForgetStillness(ragdoll); // held still in the air is not at rest

    // What it touched in the last sub-step (nothing yet, for a figure made since).
    const ContactRecord& contacts = step.LastContacts;
    // Resting figures it touches move again: it could not push them otherwise.
    for (const ContactRecord::FigureTouch& touch : contacts.FigureTouches) {
        NewtonRagDoll* other = touch.First == &ragdoll    ? touch.Second
                               : touch.Second == &ragdoll ? touch.First
                                                          : nullptr;
        if (other != nullptr && other->state == RagDollState::Resting)
            WakeRagDoll(*other);
    }
    // A limb pressed into a box by the pull (the figure snagged on a bar) would be dragged
    // through it by its joints: the pull gives way until the contact has pushed the limb out.
    const btScalar deepest = ragdoll.index < contacts.Figures.size()
                                 ? contacts.Figures[ragdoll.index].DeepestIntoBox
                                 : btScalar(0);
    const btScalar give = std::clamp(
        (deepest - btScalar(kGrabGiveDepth)) / btScalar(kGrabGiveRange), btScalar(0), btScalar(1));

    btRigidBody& rigid = *grab.body->rigid;
    const btVector3 arm =
        rigid.getWorldTransform() * grab.localPoint - rigid.getCenterOfMassPosition();
    const btVector3 pull = Pull(rigid, arm, grab.target, MotionOf(ragdoll), step.Length) * (1 - give);
    rigid.applyForce(pull, arm); // with its torque
}
