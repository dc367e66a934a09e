// Figures in free flight. A figure that falls as one piece (every bone at the same velocity,
// nothing turning, nothing touching it, the same pull on every unit of its mass) keeps its
// joints closed by itself: solving them would only confirm it, at the cost of a landed figure.
// A new figure's joints therefore stay out of the solver until something touches it or pulls
// one of its bones differently (a contact, a speculative contact ahead of a landing, a push from
// outside); from then on they are solved as usual.
#include "newton_internal.h"

namespace {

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

void EndFlight(NewtonRagDoll& ragdoll) {
    for (const auto& bone : ragdoll.bones)
        if (bone->joint != nullptr)
            bone->joint->setEnabled(true);
    ragdoll.inFlight = false;
}

} // namespace

void StartFlight(NewtonRagDoll& ragdoll) {
    for (const auto& bone : ragdoll.bones)
        if (bone->joint != nullptr)
            bone->joint->setEnabled(false);
    ragdoll.inFlight = true;
}

void EndFlights(NewtonWorld& world) {
    for (int i = 0; i < world.dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& m = *world.dispatcher.getManifoldByIndexInternal(i);
        if (m.getNumContacts() == 0)
            continue;
        for (const btCollisionObject* object : {m.getBody0(), m.getBody1()}) {
            const auto* body = static_cast<const NewtonBody*>(object->getUserPointer());
            if (body != nullptr && body->ragdoll != nullptr && body->ragdoll->inFlight)
                EndFlight(*body->ragdoll);
        }
    }
    for (const auto& ragdoll : world.ragdolls)
        if (ragdoll->inFlight && ragdoll->state == RagDollState::Moving &&
            !MovesAsOnePiece(*ragdoll))
            EndFlight(*ragdoll);
}
