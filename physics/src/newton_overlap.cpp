// Figures that start inside each other. Holding Enter drops a figure every frame, each inside
// the one before it (that one has fallen only a little); a slow frame can make a hundred at once.
// Bullet's contacts push overlapping bones apart one by one, and the joints pull the rest of each
// figure after its bone with a real velocity that stays once the overlap is gone: the figures
// fly apart, many of them over the walls. Here, while two figures that touch nothing static
// overlap, their contacts only stop them from moving further into each other, and each figure
// is moved out whole, as one piece, by at most a set distance per sub-step: its joints are not
// strained and it gains no speed. Figures that already touch the scene or the pile are left to
// the ordinary contacts.
#include "newton_internal.h"
#include "newton_settings.h"

using namespace newton_settings;

namespace {

NewtonRagDoll* MovingRagDollOf(const btCollisionObject* object) {
    const auto* body = static_cast<const NewtonBody*>(object->getUserPointer());
    if (body == nullptr || body->ragdoll == nullptr || body->ragdoll->state != RagDollState::Moving)
        return nullptr;
    return body->ragdoll;
}

std::size_t IndexOf(const NewtonRagDoll& ragdoll) {
    return static_cast<std::size_t>(ragdoll.tag - 1);
}

} // namespace

void SeparateOverlappingFigures(NewtonWorld& world) {
    const int manifolds = world.dispatcher.getNumManifolds();
    // Figures that touch a static body (the scene or a resting figure).
    std::vector<char> grounded(world.ragdolls.size(), 0);
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold& m = *world.dispatcher.getManifoldByIndexInternal(i);
        if (m.getNumContacts() == 0)
            continue;
        const btCollisionObject* bodies[] = {m.getBody0(), m.getBody1()};
        for (int side = 0; side < 2; ++side)
            if (bodies[1 - side]->isStaticOrKinematicObject())
                if (NewtonRagDoll* ragdoll = MovingRagDollOf(bodies[side]))
                    grounded[IndexOf(*ragdoll)] = 1;
    }
    std::vector<btVector3> push(world.ragdolls.size(), btVector3(0, 0, 0));
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold& m = *world.dispatcher.getManifoldByIndexInternal(i);
        NewtonRagDoll* a = MovingRagDollOf(m.getBody0());
        NewtonRagDoll* b = MovingRagDollOf(m.getBody1());
        if (a == nullptr || b == nullptr || a == b)
            continue;
        const bool inAir = !grounded[IndexOf(*a)] && !grounded[IndexOf(*b)];
        for (int p = 0; p < m.getNumContacts(); ++p) {
            btManifoldPoint& point = m.getContactPoint(p);
            // In the air: no position correction from the contact itself.
            if (inAir && point.getDistance() < 0) {
                point.m_contactERP = 0;
                point.m_contactPointFlags |= BT_CONTACT_FLAG_HAS_CONTACT_ERP;
                // The normal points from body 1 to body 0; each figure takes half the way out.
                const btVector3 out = point.m_normalWorldOnB * (-0.5f * point.getDistance());
                push[IndexOf(*a)] += out;
                push[IndexOf(*b)] -= out;
            } else {
                point.m_contactPointFlags &= ~BT_CONTACT_FLAG_HAS_CONTACT_ERP;
            }
        }
        // Two figures in flight fall alike and never run into each other (the older one is
        // lower and faster): their contacts would cost solver work for nothing, and the move
        // apart is all they need. They keep flying (newton_flight.cpp).
        if (a->inFlight && b->inFlight)
            m.clearManifold();
    }
    const btScalar maxStep = kSeparationSpeed * kSubStep;
    for (const auto& ragdoll : world.ragdolls) {
        btVector3 step = push[IndexOf(*ragdoll)];
        if (step.isZero())
            continue;
        if (step.length2() > maxStep * maxStep)
            step *= maxStep / step.length();
        for (const auto& bone : ragdoll->bones) {
            btRigidBody& body = *bone->body->rigid;
            btTransform moved = body.getWorldTransform();
            moved.getOrigin() += step;
            body.setWorldTransform(moved);
            body.setInterpolationWorldTransform(moved);
        }
    }
}
