// The force-and-torque callbacks: each moving ragdoll's, once for each of its bodies in every
// sub-step (gravity lives only there: the Bullet world's own is zero).
#include "newton_internal.h"

void RunForceCallbacks(NewtonWorld& world) {
    for (const auto& ragdoll : world.ragdolls) {
        if (ragdoll->state != RagDollState::Moving)
            continue;
        for (const auto& bone : ragdoll->bones) {
            NewtonBody& body = *bone->body;
            body.linearBefore = body.rigid->getLinearVelocity();
            body.angularBefore = body.rigid->getAngularVelocity();
            if (ragdoll->callback != nullptr && body.rigid->isActive())
                ragdoll->callback(&body);
        }
    }
}
