/*
 * Two read-only passes over a sub-step's context, which SubStep runs just before the solver and
 * again once the guard rounds are over. Both walk the MovingBodies that TakeStart gathered, and
 * the first also reads the contact record. The first mismatch ends the sub-step through Broken, so
 * later stages do not run.
 */
#include "sub_step_checks.h"

#include "newton_internal.h"

#include <stdexcept>
#include <string>

namespace {

// SubStep raises SubSteps as its last act, so the number is the count before this sub-step: with 7
// counted, the message says 7.
[[noreturn]] void Broken(const TSubStep& step, const std::string& what) {
    throw std::logic_error("Physics check failed in sub-step " +
                           std::to_string(step.World.profile.SubSteps) + ": " + what);
}

// A figure belongs when its own index leads back to the same pointer; another world's figure may
// have an index in range, but that slot holds a different object. Null and range are tested before
// the slot is read.
bool OfThisWorld(const TSubStep& step, const NewtonRagDoll* ragdoll) {
    const auto& ragdolls = step.World.ragdolls;
    return ragdoll != nullptr && ragdoll->index < ragdolls.size() &&
           ragdolls[ragdoll->index].get() == ragdoll;
}

} // namespace

void CheckBeforeSolver(const TSubStep& step) {
    for (std::size_t i = 0; i < step.MovingBodies.size(); ++i) {
        const auto* body = static_cast<const NewtonBody*>(step.MovingBodies[i]->getUserPointer());
        if (body->ragdoll == nullptr || body->ragdoll->state != RagDollState::Moving)
            Broken(step, "body " + std::to_string(body->index) +
                             " is handed to the solver but is not a moving figure's bone");
    }
    // The TSubStep constructor empties Figures, so a matching size means it was filled again in
    // this sub-step.
    const ContactRecord& record = step.Contacts;
    if (record.Figures.size() != step.World.ragdolls.size())
        Broken(step, "the contact record has " + std::to_string(record.Figures.size()) +
                         " figures, the world " + std::to_string(step.World.ragdolls.size()));
    for (const ContactRecord::FigureTouch& touch : record.FigureTouches)
        if (!OfThisWorld(step, touch.First) || !OfThisWorld(step, touch.Second) ||
            touch.First == touch.Second)
            Broken(step, "the contact record has a touch between figures not of this world");
    // OfThisWorld comes first so that a null entry is reported before its state is read.
    for (const NewtonRagDoll* hit : record.HardHits)
        if (!OfThisWorld(step, hit) || hit->state != RagDollState::Resting)
            Broken(step, "the contact record has a hard hit on a figure that is not resting");
}

void CheckAfterBoxGuard(const TSubStep& step) {
    const NewtonDynamicsWorld& dynamics = step.World.dynamics;
    for (std::size_t i = 0; i < step.MovingBodies.size(); ++i) {
        const btVector3& centre = step.MovingBodies[i]->getWorldTransform().getOrigin();
        // StartCentres[i] belongs to MovingBodies[i], as TakeStart appends to both together. A
        // centre that began inside a box may still be there.
        if (dynamics.InsideSceneBox(centre) && !dynamics.InsideSceneBox(step.StartCentres[i])) {
            const auto* body =
                static_cast<const NewtonBody*>(step.MovingBodies[i]->getUserPointer());
            Broken(step, "the centre of body " + std::to_string(body->index) +
                             " went into a scene box and stayed there");
        }
    }
}
