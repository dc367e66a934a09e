// The last guard against bones passing through the scene's boxes. Contacts work on velocities at
// a few points; in a hard impact the solver can meet them by spinning a bone faster than one
// sub-step can turn it (Bullet turns a body at most an eighth of a turn per sub-step), and the
// bone's centre then moves on into the box. After each sub-step's motion, a bone whose centre went
// from outside a scene box into it is put back on the face it crossed and loses its speed into that
// face; its contacts push the rest of it out in the next sub-steps.
#include "newton_internal.h"
#include "newton_settings.h"

using namespace newton_settings;

void NewtonDynamicsWorld::KeepBonesOutOfBoxes() {
    UpdateStaticBounds();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        if (body.isActive() && !body.isStaticOrKinematicObject())
            KeepOutOfSceneBoxes(body, StepStart_[static_cast<std::size_t>(i)]);
    }
}

// Clips the centre's path from -> to against each box: where it first enters one from outside,
// it stops on that face.
void NewtonDynamicsWorld::KeepOutOfSceneBoxes(btRigidBody& body, const btVector3& from) {
    const btVector3 to = body.getWorldTransform().getOrigin();
    if (from == to)
        return;
    btVector3 pathMin = from, pathMax = from;
    pathMin.setMin(to);
    pathMax.setMax(to);
    if (!TestAabbAgainstAabb2(pathMin, pathMax, SceneMin_, SceneMax_))
        return;
    for (const btCollisionObject* box : SceneBoxes_) {
        const btBroadphaseProxy& bounds = *box->getBroadphaseHandle();
        if (!TestAabbAgainstAabb2(pathMin, pathMax, bounds.m_aabbMin, bounds.m_aabbMax))
            continue;
        const btTransform& frame = box->getWorldTransform();
        const btVector3 half =
            static_cast<const btBoxShape*>(box->getCollisionShape())->getHalfExtentsWithMargin();
        const btVector3 a = frame.invXform(from), b = frame.invXform(to);
        btScalar enter = 0, leave = 1;
        int face = -1;
        bool misses = false;
        for (int axis = 0; axis < 3 && !misses; ++axis) {
            const btScalar d = b[axis] - a[axis];
            if (d == 0) {
                misses = btFabs(a[axis]) >= half[axis];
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
            misses = enter >= leave;
        }
        if (misses || face < 0) // no entry within this motion, or it started inside
            continue;
        // Back onto the face it came in by, a hair outside.
        const btScalar sign = a[face] < 0 ? -1 : 1;
        btVector3 stopped = b;
        stopped[face] = sign * (half[face] + kBoxGuardGap);
        btTransform placed = body.getWorldTransform();
        placed.setOrigin(frame(stopped));
        body.setCenterOfMassTransform(placed);
        btVector3 normal(0, 0, 0);
        normal[face] = sign;
        const btVector3 outward = frame.getBasis() * normal;
        const btScalar into = body.getLinearVelocity().dot(outward);
        if (into < 0)
            body.setLinearVelocity(body.getLinearVelocity() - outward * into);
        return; // one box per sub-step: the next sub-step sees where it now is
    }
}
