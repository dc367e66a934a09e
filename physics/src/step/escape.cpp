// Figures that leave the world. A body beyond the bounds would fall for ever; its ragdoll stops
// for good where it is.
#include "figure_phase.h"
#include "newton_internal.h"
#include "newton_settings.h"
#include "stages.h"

#include <cmath>

using namespace newton_settings;

namespace {

// Negated by the callers' use, so that a NaN position counts as outside.
bool InsideWorld(const btVector3& p) {
    return std::abs(p.x()) <= kWorldHalfExtent && std::abs(p.y()) <= kWorldHalfExtent &&
           std::abs(p.z()) <= kWorldHalfExtent;
}

} // namespace

void RunEscape(TSubStep& step) {
    for (const auto& ragdoll : step.World.ragdolls) {
        if (ragdoll->state != RagDollState::Moving)
            continue;
        for (const auto& bone : ragdoll->bones) {
            if (!InsideWorld(bone->body->rigid->getWorldTransform().getOrigin())) {
                LoseRagDoll(*ragdoll);
                break;
            }
        }
    }
}
