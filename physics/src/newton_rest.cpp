// Resting figures. Bullet puts whole islands of touching bodies to sleep at once, and a pile
// of figures is one island, so every landing would keep the whole pile awake. Here each figure
// rests on its own instead: once all its bones have been slow for a while its bodies become
// static (cheap: no pairs with the scene or other resting figures), and it moves again when
// something moving hits it faster than a set speed, or when it is pushed from outside.
#include "newton_internal.h"
#include "newton_settings.h"

using namespace newton_settings;

namespace {

NewtonRagDoll* RestingRagDollOf(NewtonWorld& world, const btCollisionObject* object) {
    const int tag = object->getUserIndex();
    if (tag <= 0 || tag > static_cast<int>(world.ragdolls.size()))
        return nullptr;
    NewtonRagDoll* ragdoll = world.ragdolls[static_cast<std::size_t>(tag - 1)].get();
    return ragdoll->state == RagDollState::Resting ? ragdoll : nullptr;
}

// Speed of the moving body at its contact points with the other, as it was before the sub-step
// that brought them together.
bool HitsHard(const btPersistentManifold& manifold, bool moverIsBody0) {
    const btRigidBody* mover =
        btRigidBody::upcast(moverIsBody0 ? manifold.getBody0() : manifold.getBody1());
    if (mover == nullptr || mover->getInvMass() == 0 || !mover->isActive())
        return false;
    const auto* body = static_cast<const NewtonBody*>(mover->getUserPointer());
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        const btManifoldPoint& point = manifold.getContactPoint(i);
        const btVector3& at =
            moverIsBody0 ? point.getPositionWorldOnA() : point.getPositionWorldOnB();
        const btVector3 v =
            body->linearBefore + body->angularBefore.cross(at - mover->getCenterOfMassPosition());
        if (v.length2() > kWakeSpeed * kWakeSpeed)
            return true;
    }
    return false;
}

void WakeHitRagDolls(NewtonWorld& world) {
    std::vector<NewtonRagDoll*> hit;
    for (int i = 0; i < world.dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& m = *world.dispatcher.getManifoldByIndexInternal(i);
        if (m.getNumContacts() == 0)
            continue;
        if (NewtonRagDoll* r = RestingRagDollOf(world, m.getBody0()); r && HitsHard(m, false))
            hit.push_back(r);
        if (NewtonRagDoll* r = RestingRagDollOf(world, m.getBody1()); r && HitsHard(m, true))
            hit.push_back(r);
    }
    // Waking changes the world's pairs and manifolds: only after the scan.
    for (NewtonRagDoll* ragdoll : hit)
        if (ragdoll->state == RagDollState::Resting)
            WakeRagDoll(ragdoll);
}

bool IsStill(const NewtonRagDoll& ragdoll) {
    for (const auto& bone : ragdoll.bones) {
        const btRigidBody& body = *bone->body->rigid;
        if (body.getLinearVelocity().length2() > kRestLinear * kRestLinear ||
            body.getAngularVelocity().length2() > kRestAngular * kRestAngular)
            return false;
    }
    return true;
}

void RestRagDoll(NewtonRagDoll& ragdoll) {
    btDiscreteDynamicsWorld& dynamics = ragdoll.world->dynamics;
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
    }
    ragdoll.state = RagDollState::Resting;
}

} // namespace

void WakeRagDoll(NewtonRagDoll* ragdoll) {
    btDiscreteDynamicsWorld& dynamics = ragdoll->world->dynamics;
    for (const auto& bone : ragdoll->bones) {
        btRigidBody& body = *bone->body->rigid;
        dynamics.removeRigidBody(&body);
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
        body.setMassProps(bone->body->mass, bone->body->inertia);
        body.updateInertiaTensor();
        dynamics.addRigidBody(&body);
        body.forceActivationState(DISABLE_DEACTIVATION);
        body.setDeactivationTime(0);
    }
    for (const auto& bone : ragdoll->bones)
        if (bone->joint != nullptr)
            dynamics.addConstraint(bone->joint.get(), true);
    ragdoll->state = RagDollState::Moving;
    ragdoll->stillTime = 0.0f;
}

void UpdateResting(NewtonWorld& world) {
    WakeHitRagDolls(world);
    for (const auto& ragdoll : world.ragdolls) {
        if (ragdoll->state != RagDollState::Moving)
            continue;
        ragdoll->stillTime = IsStill(*ragdoll) ? ragdoll->stillTime + kSubStep : 0.0f;
        if (ragdoll->stillTime >= kRestTime)
            RestRagDoll(*ragdoll);
    }
}
