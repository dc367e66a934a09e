// A figure's phases and their transitions. Resting is per figure, not Bullet's per island: a pile
// of figures is one island, and every landing would keep the whole pile awake.
#include "figure_phase.h"

#include "newton_internal.h"
#include "newton_settings.h"

#include <algorithm>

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
    ragdoll.stillTime = 0.0f;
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
    return ragdoll.state == RagDollState::Moving && FastestPoint(ragdoll) > kSupportWakeSpeed;
}

namespace {

bool BonesSlow(const NewtonRagDoll& ragdoll) {
    for (const auto& bone : ragdoll.bones) {
        const btRigidBody& body = *bone->body->rigid;
        if (body.getLinearVelocity().length2() > kRestLinear * kRestLinear ||
            body.getAngularVelocity().length2() > kRestAngular * kRestAngular)
            return false;
    }
    return true;
}

} // namespace

void UpdateStillness(NewtonRagDoll& ragdoll, btScalar seconds) {
    const float speed = float(MotionOf(ragdoll).Velocity.length());
    if (!BonesSlow(ragdoll) ||
        (ragdoll.stillTime > 0 && speed > ragdoll.stillSlowest + kRestSpeedRise)) {
        ragdoll.stillTime = 0;
        ragdoll.stillSlowest = speed;
        return;
    }
    ragdoll.stillTime += seconds;
    ragdoll.stillSlowest = std::min(ragdoll.stillSlowest, speed);
}

bool ReadyToRest(const NewtonRagDoll& ragdoll) {
    return ragdoll.state == RagDollState::Moving && ragdoll.stillTime >= kRestTime;
}
