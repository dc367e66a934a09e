// The force-and-torque callbacks: each moving ragdoll's, once for each of its bodies in every
// sub-step (gravity lives only there: the Bullet world's own is zero).
#include "newton_internal.h"
#include "stages.h"

void RunForceCallbacks(TSubStep& step) {
    for (const auto& ragdoll : step.World.ragdolls) {
        if (ragdoll->state != RagDollState::Moving || ragdoll->callback == nullptr)
            continue;
        for (const auto& bone : ragdoll->bones)
            if (bone->body->rigid->isActive())
                ragdoll->callback(bone->body);
    }
}
