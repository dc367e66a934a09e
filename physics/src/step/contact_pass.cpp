// The one pass over the sub-step's contact manifolds (those Bullet found and the speculative
// ones of the sweeps): who touches whom, which resting figures are hit hard, and how deep the
// figures are pressed into the boxes.
#include "newton_internal.h"
#include "newton_settings.h"
#include "stages.h"

#include <algorithm>

using namespace newton_settings;

namespace {

// Speed of the moving body into the other at their contact points, as it was before the
// sub-step that brought them together.
bool HitsHard(const TSubStep& step, const btPersistentManifold& manifold, bool moverIsBody0) {
    const btRigidBody* mover =
        btRigidBody::upcast(moverIsBody0 ? manifold.getBody0() : manifold.getBody1());
    if (mover == nullptr || mover->getInvMass() == 0 || !mover->isActive())
        return false;
    const auto* body = static_cast<const NewtonBody*>(mover->getUserPointer());
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        const btManifoldPoint& point = manifold.getContactPoint(i);
        const btVector3& at =
            moverIsBody0 ? point.getPositionWorldOnA() : point.getPositionWorldOnB();
        const TStartVelocity& start = step.StartVelocities[body->index];
        const btVector3 v = start.Linear + start.Angular.cross(at - mover->getCenterOfMassPosition());
        // The normal points from body 1 to body 0; only the speed into the other counts.
        const btScalar approach = (moverIsBody0 ? -1 : 1) * v.dot(point.m_normalWorldOnB);
        if (approach > kWakeSpeed)
            return true;
    }
    return false;
}

} // namespace

void RunContactPass(TSubStep& step) {
    NewtonWorld& world = step.World;
    ContactRecord& record = step.Contacts;
    record.FigureTouches.clear();
    record.HardHits.clear();
    record.Figures.assign(world.ragdolls.size(), {});
    for (int i = 0; i < world.dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold& m = *world.dispatcher.getManifoldByIndexInternal(i);
        if (m.getNumContacts() == 0)
            continue;
        NewtonRagDoll* a = RagDollOf(m.getBody0());
        NewtonRagDoll* b = RagDollOf(m.getBody1());
        if (a != nullptr && b != nullptr) {
            // The normal points from body 1 to body 0.
            btScalar up = 0;
            for (int p = 0; p < m.getNumContacts(); ++p)
                up += m.getContactPoint(p).m_normalWorldOnB.y();
            record.FigureTouches.push_back({a, b, up / btScalar(m.getNumContacts()), &m});
            record.Figures[a->index].TouchesResting |= b->state == RagDollState::Resting;
            record.Figures[b->index].TouchesResting |= a->state == RagDollState::Resting;
            if (a->state == RagDollState::Resting && HitsHard(step, m, false))
                record.HardHits.push_back(a);
            if (b->state == RagDollState::Resting && HitsHard(step, m, true))
                record.HardHits.push_back(b);
            continue;
        }
        NewtonRagDoll* figure = a != nullptr ? a : b;
        if (figure == nullptr)
            continue; // two boxes never touch: they are all static
        ContactRecord::FigureContacts& contacts = record.Figures[figure->index];
        contacts.TouchesBox = true;
        for (int p = 0; p < m.getNumContacts(); ++p)
            contacts.DeepestIntoBox =
                std::max(contacts.DeepestIntoBox, -m.getContactPoint(p).getDistance());
    }
}
