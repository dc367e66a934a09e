// A figure's phases and their transitions. Resting is per figure, not Bullet's per island: a pile
// of figures is one island, and every landing would keep the whole pile awake.
#include "figure_phase.h"

#include "newton_internal.h"
#include "newton_settings.h"

#include <algorithm>
#include <array>

using namespace newton_settings;

void StartFlight(NewtonRagDoll& ragdoll) {
    for (const auto& bone : ragdoll.bones)
        if (bone->joint != nullptr)
            bone->joint->setEnabled(false);
    ragdoll.inFlight = true;
}

void EndFlight(NewtonRagDoll& ragdoll) {
    for (const auto& bone : ragdoll.bones)
        if (bone->joint != nullptr)
            bone->joint->setEnabled(true);
    ragdoll.inFlight = false;
}

void RestRagDoll(NewtonRagDoll& ragdoll) {
    NewtonDynamicsWorld& dynamics = ragdoll.world->dynamics;
    for (const auto& bone : ragdoll.bones)
        if (bone->joint != nullptr)
            dynamics.removeConstraint(bone->joint.get());
    for (const auto& bone : ragdoll.bones) {
        btRigidBody& body = *bone->body->rigid;
        dynamics.removeRigidBody(&body);
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.clearForces();
        dynamics.addRigidBody(&body); // as a static body: no pairs with other static ones
        // Asleep, as Bullet keeps static bodies: a moving body's "never sleeps" state would have
        // its bounds worked out again in every sub-step, for every resting bone.
        body.forceActivationState(ISLAND_SLEEPING);
    }
    ragdoll.state = RagDollState::Resting;
    dynamics.StaticBodiesChanged();
}

void WakeRagDoll(NewtonRagDoll& ragdoll) {
    NewtonDynamicsWorld& dynamics = ragdoll.world->dynamics;
    if (ragdoll.state == RagDollState::Resting)
        dynamics.StaticBodiesChanged();
    for (const auto& bone : ragdoll.bones) {
        btRigidBody& body = *bone->body->rigid;
        dynamics.removeRigidBody(&body);
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
        body.setMassProps(bone->body->mass, bone->body->inertia);
        body.updateInertiaTensor();
        dynamics.addRigidBody(&body);
        body.forceActivationState(DISABLE_DEACTIVATION);
        body.setDeactivationTime(0);
    }
    for (const auto& bone : ragdoll.bones)
        if (bone->joint != nullptr)
            dynamics.addConstraint(bone->joint.get(), true);
    ragdoll.state = RagDollState::Moving;
    ragdoll.stillVelocity = MotionOf(ragdoll).Velocity;
    ForgetStillness(ragdoll);
    ragdoll.supports.clear();
}

void LoseRagDoll(NewtonRagDoll& ragdoll) {
    if (ragdoll.state == RagDollState::Resting)
        WakeRagDoll(ragdoll);
    btDiscreteDynamicsWorld& dynamics = ragdoll.world->dynamics;
    for (const auto& bone : ragdoll.bones)
        if (bone->joint != nullptr)
            dynamics.removeConstraint(bone->joint.get());
    for (const auto& bone : ragdoll.bones)
        dynamics.removeRigidBody(bone->body->rigid.get());
    ragdoll.state = RagDollState::Lost;
}

FigureMotion MotionOf(const NewtonRagDoll& ragdoll) {
    btScalar mass = 0;
    btVector3 momentum(0, 0, 0);
    for (const auto& bone : ragdoll.bones) {
        mass += bone->body->mass;
        momentum += bone->body->mass * bone->body->rigid->getLinearVelocity();
    }
    return {mass, momentum / mass};
}

btScalar FastestPoint(const NewtonRagDoll& ragdoll) {
    float fastest = 0;
    for (const auto& bone : ragdoll.bones) {
        const btRigidBody& body = *bone->body->rigid;
        fastest = std::max(fastest, body.getLinearVelocity().length() +
                                        body.getAngularVelocity().length() * 0.5f * bone->length);
    }
    return fastest;
}

bool MovesAsOnePiece(const NewtonRagDoll& ragdoll) {
    const btRigidBody& root = *ragdoll.bones.front()->body->rigid;
    const btVector3 velocity = root.getLinearVelocity();
    const btVector3 pull = root.getTotalForce() * root.getInvMass();
    for (const auto& bone : ragdoll.bones) {
        const btRigidBody& body = *bone->body->rigid;
        // Exactly alike: the same operations on the same numbers keep them so.
        if (body.getLinearVelocity() != velocity || !body.getAngularVelocity().isZero() ||
            body.getTotalForce() * body.getInvMass() != pull || !body.getTotalTorque().isZero())
            return false;
    }
    return true;
}

bool Moves(const NewtonRagDoll& ragdoll) {
    // One that keeps still, its centre of mass slow, only shivers in place, however fast its
    // bones go to and fro.
    const bool keepsStill = ragdoll.stillTime > 0 && ragdoll.stillVelocity.length() <= kRestLinear;
    return ragdoll.state == RagDollState::Moving && !keepsStill &&
           FastestPoint(ragdoll) > kSupportWakeSpeed;
}

namespace {

// The points of a bone that keeping still watches: its centre and a corner of its box, so that
// it shows turning as well as moving.
std::array<btVector3, 2> WatchedPoints(const NewtonRagDollBone& bone) {
    const btRigidBody& body = *bone.body->rigid;
    const btVector3 half =
        static_cast<const btBoxShape*>(body.getCollisionShape())->getHalfExtentsWithMargin();
    const btTransform& at = body.getWorldTransform();
    return {at.getOrigin(), at * half};
}

// No watched point of a bone has gone farther than kRestDrift from where it was when the figure
// began to keep still.
bool KeepsStill(const NewtonRagDoll& ragdoll) {
    for (std::size_t i = 0; i < ragdoll.bones.size(); ++i) {
        const std::array<btVector3, 2> points = WatchedPoints(*ragdoll.bones[i]);
        for (std::size_t k = 0; k < points.size(); ++k)
            if (points[k].distance2(ragdoll.stillFrom[2 * i + k]) > kRestDrift * kRestDrift)
                return false;
    }
    return true;
}

} // namespace

void ForgetStillness(NewtonRagDoll& ragdoll) {
    ragdoll.stillTime = 0;
    ragdoll.stillSlowest = float(ragdoll.stillVelocity.length());
    ragdoll.stillFrom.clear();
    for (const auto& bone : ragdoll.bones)
        for (const btVector3& point : WatchedPoints(*bone))
            ragdoll.stillFrom.push_back(point);
}

void UpdateStillness(NewtonRagDoll& ragdoll, btScalar seconds) {
    ragdoll.stillVelocity += (MotionOf(ragdoll).Velocity - ragdoll.stillVelocity) * kRestSmoothing;
    const float speed = float(ragdoll.stillVelocity.length());
    if (!KeepsStill(ragdoll) ||
        (ragdoll.stillTime > 0 && speed > ragdoll.stillSlowest + kRestSpeedRise)) {
        ForgetStillness(ragdoll);
        return;
    }
    ragdoll.stillTime += seconds;
    ragdoll.stillSlowest = std::min(ragdoll.stillSlowest, speed);
}

bool ReadyToRest(const NewtonRagDoll& ragdoll) {
    return ragdoll.state == RagDollState::Moving && ragdoll.stillTime >= kRestTime;
}
