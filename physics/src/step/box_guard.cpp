// The last guard against bones passing through the scene's boxes. Contacts work on velocities at
// a few points; in a hard impact the solver can meet them by spinning a bone faster than one
// sub-step can turn it (the spin cap turns a body at most an eighth of a turn per sub-step), and the
// bone's centre then moves on into the box. After each sub-step's motion (and again after the
// position pass has moved bones), a bone whose centre went from outside the scene's boxes into
// one is put back where its path first entered a box, on the face it crossed, and loses its speed
// into that face; its contacts push the rest of it out in the next sub-steps.
#include "box_guard.h"

#include "newton_internal.h"
#include "newton_settings.h"
#include "stages.h"

using namespace newton_settings;

namespace {

// The path against one box at frame with half extents half.
std::optional<TBoxEntry> Entry(const btVector3& from, const btVector3& to, const btTransform& frame,
                               const btVector3& half, btScalar gap) {
    const btVector3 a = frame.invXform(from), b = frame.invXform(to);
    btScalar enter = 0, leave = 1;
    int face = -1;
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar d = b[axis] - a[axis];
        if (d == 0) {
            if (btFabs(a[axis]) >= half[axis])
                return std::nullopt;
            continue;
        }
        btScalar t0 = (-half[axis] - a[axis]) / d, t1 = (half[axis] - a[axis]) / d;
        if (t0 > t1)
            btSwap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            face = axis;
        }
        leave = btMin(leave, t1);
        if (enter >= leave)
            return std::nullopt;
    }
    if (face < 0) // it started inside
        return std::nullopt;
    // The side it came from is where the path starts.
    const btScalar sign = a[face] < 0 ? -1 : 1;
    btVector3 slide = b, stop = a + (b - a) * enter;
    slide[face] = stop[face] = sign * (half[face] + gap);
    btVector3 normal(0, 0, 0);
    normal[face] = sign;
    return TBoxEntry{enter, frame(slide), frame(stop), frame.getBasis() * normal};
}

} // namespace

std::optional<TBoxEntry> FirstEntry(const btVector3& from, const btVector3& to,
                                    std::span<const btCollisionObject* const> boxes, btScalar gap) {
    btVector3 pathMin = from, pathMax = from;
    pathMin.setMin(to);
    pathMax.setMax(to);
    std::optional<TBoxEntry> first;
    for (const btCollisionObject* box : boxes) {
        // The box's bounds as the broadphase keeps them, where it has any: most paths miss them.
        const btBroadphaseProxy* bounds = box->getBroadphaseHandle();
        if (bounds != nullptr &&
            !TestAabbAgainstAabb2(pathMin, pathMax, bounds->m_aabbMin, bounds->m_aabbMax))
            continue;
        const btVector3 half =
            static_cast<const btBoxShape*>(box->getCollisionShape())->getHalfExtentsWithMargin();
        const std::optional<TBoxEntry> entry = Entry(from, to, box->getWorldTransform(), half, gap);
        if (entry && (!first || entry->Fraction < first->Fraction))
            first = entry;
    }
    return first;
}

namespace {

// Clips the centre's path from -> to against the scene's boxes: where it first enters one from
// outside, it stops on that face. True when it had to.
bool KeepOutOfSceneBoxes(NewtonDynamicsWorld& dynamics, btRigidBody& body, const btVector3& from) {
    const btVector3 to = body.getWorldTransform().getOrigin();
    if (from == to)
        return false;
    btVector3 pathMin = from, pathMax = from;
    pathMin.setMin(to);
    pathMax.setMax(to);
    const NewtonDynamicsWorld::TBounds& scene = dynamics.SceneBounds();
    if (!TestAabbAgainstAabb2(pathMin, pathMax, scene.Min, scene.Max))
        return false;
    const std::optional<TBoxEntry> first = FirstEntry(from, to, dynamics.SceneBoxes(), kBoxGuardGap);
    if (!first)
        return false;
    // On the face where the motion along it took the centre, unless another box is there.
    btTransform placed = body.getWorldTransform();
    placed.setOrigin(dynamics.InsideSceneBox(first->Slide) ? first->Stop : first->Slide);
    body.setCenterOfMassTransform(placed);
    const btScalar into = body.getLinearVelocity().dot(first->Outward);
    if (into < 0)
        body.setLinearVelocity(body.getLinearVelocity() - first->Outward * into);
    return true;
}

} // namespace

void RunBoxGuard(TSubStep& step) {
    NewtonDynamicsWorld& dynamics = step.World.dynamics;
    step.GuardMoved = false;
    for (std::size_t i = 0; i < step.MovingBodies.size(); ++i) {
        btRigidBody& body = step.Moving(i);
        if (!body.isActive() || body.isStaticOrKinematicObject())
            continue;
        if (KeepOutOfSceneBoxes(dynamics, body, step.StartCentres[i])) {
            step.Guarded[static_cast<const NewtonBody*>(body.getUserPointer())->index] = 1;
            step.GuardMoved = true;
        }
    }
}
