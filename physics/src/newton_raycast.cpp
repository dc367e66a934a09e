// Ray queries: the first body a segment meets, for picking with the mouse.
#include "newton_internal.h"

#include <cmath>

namespace {

bool IsFinite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

} // namespace

NewtonBody* NewtonWorldRayCast(NewtonWorld* world, const TVector3* p0, const TVector3* p1,
                               TVector3* hitPoint, TVector3* hitNormal) {
    const btVector3 from(p0->x, p0->y, p0->z);
    const btVector3 to(p1->x, p1->y, p1->z);
    // Bullet's ray test asserts on a segment of no length and gets lost in NaNs.
    if (!IsFinite(from) || !IsFinite(to) || from == to)
        return nullptr;
    // Every body in the simulation, moving, resting or static; figures that left the world
    // are out of it and cannot be met.
    btCollisionWorld::ClosestRayResultCallback closest(from, to);
    world->dynamics.rayTest(from, to, closest);
    if (!closest.hasHit())
        return nullptr;
    if (hitPoint != nullptr)
        *hitPoint = MakeVector3(closest.m_hitPointWorld.x(), closest.m_hitPointWorld.y(),
                                closest.m_hitPointWorld.z());
    if (hitNormal != nullptr) {
        const btVector3 n = closest.m_hitNormalWorld.normalized();
        *hitNormal = MakeVector3(n.x(), n.y(), n.z());
    }
    return static_cast<NewtonBody*>(closest.m_collisionObject->getUserPointer());
}
