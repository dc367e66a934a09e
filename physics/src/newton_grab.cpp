// Holding a figure by one point of a bone: taking hold, the target, letting go. The pull itself
// is a stage of the sub-step (step/held_figure_pull.cpp).
#include "newton_internal.h"

#include <cmath>
#include <stdexcept>

void NewtonWorldGrabBody(NewtonWorld* world, NewtonBody* body, const TVector3* point) {
    if (body == nullptr || body->world != world || body->ragdoll == nullptr)
        throw std::invalid_argument("NewtonWorldGrabBody: only a ragdoll bone can be held");
    const btVector3 p(point->x, point->y, point->z);
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z()))
        throw std::invalid_argument("NewtonWorldGrabBody: the point must be finite");
    world->grab.body = body;
    world->grab.localPoint = body->rigid->getWorldTransform().invXform(p);
    world->grab.target = p;
}

void NewtonWorldSetGrabTarget(NewtonWorld* world, const TVector3* target) {
    const btVector3 t(target->x, target->y, target->z);
    if (world->grab.body == nullptr || !std::isfinite(t.x()) || !std::isfinite(t.y()) ||
        !std::isfinite(t.z()))
        return;
    world->grab.target = t;
}

void NewtonWorldReleaseGrab(NewtonWorld* world) {
    world->grab = {};
}

NewtonBody* NewtonWorldGetGrabbedBody(const NewtonWorld* world) {
    NewtonBody* body = world->grab.body;
    // A figure that left the world is held no more, though the next sub-step only forgets it.
    return body != nullptr && body->ragdoll->state != RagDollState::Lost ? body : nullptr;
}
