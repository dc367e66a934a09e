// The one pass over the sub-step's contact manifolds (those Bullet found and the speculative
// ones of the sweeps): who touches whom, and how deep the figures are pressed into the boxes.
#include "newton_internal.h"

#include <algorithm>

void ReadContacts(NewtonWorld& world) {
    ContactRecord& record = world.contacts;
    record.FigureTouches.clear();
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
