// Holding a figure by one point of a bone: a spring-damper pull toward a target, added in each
// sub-step beside the force-and-torque callbacks.
#include "newton_internal.h"
#include "newton_settings.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace newton_settings;

void NewtonWorldGrabBody(NewtonWorld* world, NewtonBody* body, const TVector3* point) {
    if (body == nullptr || body->world != world || body->ragdoll == nullptr)
        throw std::invalid_argument("NewtonWorldGrabBody: only a ragdoll bone can be held");
    const btVector3 p(point->x, point->y, point->z);
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z()))
        throw std::invalid_argument("NewtonWorldGrabBody: the point must be finite");
    world->grab.body = body;
    world->grab.localPoint = body->rigid->getWorldTransform().invXform(p);
    world->grab.target = p;
}

void NewtonWorldSetGrabTarget(NewtonWorld* world, const TVector3* target) {
    const btVector3 t(target->x, target->y, target->z);
    if (world->grab.body == nullptr || !std::isfinite(t.x()) || !std::isfinite(t.y()) ||
        !std::isfinite(t.z()))
        return;
    world->grab.target = t;
}

void NewtonWorldReleaseGrab(NewtonWorld* world) {
    world->grab = {};
}

NewtonBody* NewtonWorldGetGrabbedBody(const NewtonWorld* world) {
    NewtonBody* body = world->grab.body;
    // A figure that left the world is held no more, though the next sub-step only forgets it.
    return body != nullptr && body->ragdoll->state != RagDollState::Lost ? body : nullptr;
}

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
               const FigureMotion& figure) {
    const btVector3 point = rigid.getCenterOfMassPosition() + arm;
    btMatrix3x3 answer = PointAnswer(rigid, arm);

    // The point's own motion against the figure's, damped by a part of what would stop the point
    // alone in one sub-step: all of it would overshoot and shake it at the step rate.
    const btVector3 slip = rigid.getVelocityInLocalPoint(arm) - figure.Velocity;
    btVector3 force(0, 0, 0);
    if (slip.length2() > 0) {
        const btVector3 n = slip.normalized();
        force -= btScalar(kGrabPointDamping / kSubStep) / n.dot(answer * n) * slip;
    }

    // The spring and the damper on the figure's mass, the spring never stiffer than the point's
    // quickest answer allows: past that the explicit step overshoots and the point shakes.
    btMatrix3x3 axes;
    answer.diagonalize(axes, btScalar(1e-6), 16);
    const btScalar quickest = std::max({answer[0][0], answer[1][1], answer[2][2]});
    const btScalar stiffness =
        std::min(btScalar(figure.Mass * kGrabFrequency * kGrabFrequency),
                 btScalar(kGrabStepStiffness / (quickest * kSubStep * kSubStep)));
    force += stiffness * (target - point) -
             btScalar(2 * kGrabDampingRatio * kGrabFrequency) * figure.Mass * figure.Velocity;

    const btScalar most = figure.Mass * btScalar(kGrabMaxAcceleration);
    if (force.length2() > most * most)
        force *= most / force.length();
    return force;
}

} // namespace

void PullHeldFigure(NewtonWorld& world) {
    NewtonGrab& grab = world.grab;
    if (grab.body == nullptr)
        return;
    NewtonRagDoll& ragdoll = *grab.body->ragdoll;
    if (ragdoll.state == RagDollState::Lost) {
        grab = {}; // out of the simulation for good: nothing left to hold
        return;
    }
    if (ragdoll.state == RagDollState::Resting)
        WakeRagDoll(&ragdoll);
    ragdoll.stillTime = 0.0f; // held still in the air is not at rest

    // What it touched in the last sub-step (nothing yet, for a figure made since).
    const ContactRecord& contacts = world.contacts;
    // Resting figures it touches move again: it could not push them otherwise.
    for (const ContactRecord::FigureTouch& touch : contacts.FigureTouches) {
        NewtonRagDoll* other = touch.First == &ragdoll    ? touch.Second
                               : touch.Second == &ragdoll ? touch.First
                                                          : nullptr;
        if (other != nullptr && other->state == RagDollState::Resting)
            WakeRagDoll(other);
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
    const btVector3 pull = Pull(rigid, arm, grab.target, MotionOf(ragdoll)) * (1 - give);
    rigid.applyForce(pull, arm); // with its torque
}
