// Resting figures. Bullet puts whole islands of touching bodies to sleep at once, and a pile
// of figures is one island, so every landing would keep the whole pile awake. Here each figure
// rests on its own instead: once all its bones have been slow for a while, and every figure it
// lies on or leans against is still too, its bodies become static (cheap: no pairs with the
// scene or other resting figures). It keeps the list of those supports, and it moves again when
// - a moving body hits it faster than a set speed,
// - a force or torque is added to one of its bodies from outside,
// - one of its supports moves (a figure it came to rest on or against, or a moving one that
//   got under it since): so waking spreads through a pile as far as things actually move, and
//   nothing is left hovering or pinning a moving figure under it.
// A figure that lands gently on top of or beside a resting one leaves it resting.
#include "newton_internal.h"
#include "newton_settings.h"

#include <algorithm>

using namespace newton_settings;

namespace {

NewtonRagDoll* RagDollOf(NewtonWorld& world, const btCollisionObject* object) {
    const int tag = object->getUserIndex();
    if (tag <= 0 || tag > static_cast<int>(world.ragdolls.size()))
        return nullptr;
    return world.ragdolls[static_cast<std::size_t>(tag - 1)].get();
}

// Two figures touching, seen from the first: does the second lie on top of it, or hold it up
// from below? (Neither: they touch side by side.)
struct Touch {
    NewtonRagDoll* Self;
    NewtonRagDoll* Other;
    bool OtherOnTop;
    bool OtherBelow;
};

// Every touch between bones of two figures, once from each side.
std::vector<Touch> Touches(NewtonWorld& world) {
    std::vector<Touch> touches;
    for (int i = 0; i < world.dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& m = *world.dispatcher.getManifoldByIndexInternal(i);
        NewtonRagDoll* a = RagDollOf(world, m.getBody0());
        NewtonRagDoll* b = RagDollOf(world, m.getBody1());
        if (a == nullptr || b == nullptr || a == b)
            continue;
        // The normal points from body 1 to body 0: its height says who lies on whom.
        btScalar up = 0;
        int touching = 0;
        for (int p = 0; p < m.getNumContacts(); ++p)
            if (m.getContactPoint(p).getDistance() < kTouchDistance) {
                up += m.getContactPoint(p).m_normalWorldOnB.y();
                ++touching;
            }
        if (touching == 0)
            continue;
        up /= static_cast<btScalar>(touching);
        touches.push_back({a, b, up<-kOnTopCosine, up> kOnTopCosine});
        touches.push_back({b, a, up > kOnTopCosine, up < -kOnTopCosine});
    }
    return touches;
}

// Speed of the moving body into the other at their contact points, as it was before the
// sub-step that brought them together.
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
        // The normal points from body 1 to body 0; only the speed into the other counts.
        const btScalar approach = (moverIsBody0 ? -1 : 1) * v.dot(point.m_normalWorldOnB);
        if (approach > kWakeSpeed)
            return true;
    }
    return false;
}

void CollectHitRagDolls(NewtonWorld& world, std::vector<NewtonRagDoll*>& wake) {
    for (int i = 0; i < world.dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& m = *world.dispatcher.getManifoldByIndexInternal(i);
        if (m.getNumContacts() == 0)
            continue;
        NewtonRagDoll* a = RagDollOf(world, m.getBody0());
        NewtonRagDoll* b = RagDollOf(world, m.getBody1());
        if (a != nullptr && a->state == RagDollState::Resting && HitsHard(m, false))
            wake.push_back(a);
        if (b != nullptr && b->state == RagDollState::Resting && HitsHard(m, true))
            wake.push_back(b);
    }
}

// The fastest any point of the figure's bones moves, roughly: centre speed plus spin times
// half the bone's length.
float FastestPoint(const NewtonRagDoll& ragdoll) {
    float fastest = 0;
    for (const auto& bone : ragdoll.bones) {
        const btRigidBody& body = *bone->body->rigid;
        fastest = std::max(fastest, body.getLinearVelocity().length() +
                                        body.getAngularVelocity().length() * 0.5f * bone->length);
    }
    return fastest;
}

bool Moves(const NewtonRagDoll& ragdoll) {
    return ragdoll.state == RagDollState::Moving && FastestPoint(ragdoll) > kSupportWakeSpeed;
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

bool ReadyToRest(const NewtonRagDoll& ragdoll) {
    return ragdoll.state == RagDollState::Moving && ragdoll.stillTime >= kRestTime;
}

void AddSupport(NewtonRagDoll& ragdoll, const NewtonRagDoll& support) {
    if (std::find(ragdoll.supports.begin(), ragdoll.supports.end(), support.tag) ==
        ragdoll.supports.end())
        ragdoll.supports.push_back(support.tag);
}

} // namespace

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
    ragdoll->supports.clear();
}

void UpdateResting(NewtonWorld& world) {
    // The touches are needed only by a figure that can be ready to rest after this sub-step
    // (most sub-steps of a tumbling pile have none, and the scan goes through every manifold),
    // and they are found before waking changes the manifolds.
    bool anyNearRest = false;
    for (const auto& ragdoll : world.ragdolls)
        anyNearRest = anyNearRest || (ragdoll->state == RagDollState::Moving &&
                                      ragdoll->stillTime + kSubStep >= kRestTime);
    const std::vector<Touch> touches = anyNearRest ? Touches(world) : std::vector<Touch>{};
    std::vector<NewtonRagDoll*> wake;
    CollectHitRagDolls(world, wake);
    for (const auto& ragdoll : world.ragdolls)
        if (ragdoll->state == RagDollState::Resting)
            for (int tag : ragdoll->supports)
                if (Moves(*world.ragdolls[static_cast<std::size_t>(tag - 1)])) {
                    wake.push_back(ragdoll.get());
                    break;
                }
    // Waking changes the world's pairs and manifolds: only after the scan.
    for (NewtonRagDoll* ragdoll : wake)
        if (ragdoll->state == RagDollState::Resting)
            WakeRagDoll(ragdoll);

    for (const auto& ragdoll : world.ragdolls)
        if (ragdoll->state == RagDollState::Moving)
            ragdoll->stillTime = IsStill(*ragdoll) ? ragdoll->stillTime + kSubStep : 0.0f;
    // A figure rests once it has been still long enough and so has every figure under or beside
    // it (or those rest already); figures that hold each other up come to rest together.
    for (const auto& ragdoll : world.ragdolls) {
        if (!ReadyToRest(*ragdoll))
            continue;
        // A figure that has stayed still much longer than that does not wait for a neighbour
        // that jitters in place: its support is not going anywhere.
        bool supported = ragdoll->stillTime >= kRestTimeAlone;
        if (!supported) {
            supported = true;
            for (const Touch& t : touches)
                if (t.Self == ragdoll.get() && !t.OtherOnTop &&
                    t.Other->state != RagDollState::Resting && !ReadyToRest(*t.Other))
                    supported = false;
        }
        if (!supported)
            continue;
        for (const Touch& t : touches)
            if (t.Self == ragdoll.get() && !t.OtherOnTop)
                AddSupport(*ragdoll, *t.Other);
        RestRagDoll(*ragdoll);
    }
}
