// The world handle: creation, destruction and stepping in fixed sub-steps, with the gravity
// callbacks run before each sub-step and the world bounds checked after it.
#include "newton_internal.h"
#include "newton_settings.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace newton_settings;

NewtonWorld::NewtonWorld() {
    dynamics.setGravity(btVector3(0, 0, 0)); // gravity comes only from the callbacks
    dynamics.getSolverInfo().m_numIterations = kSolverIterations;
    // Sleeping bodies keep their bounds; moved static ones are refreshed by hand.
    dynamics.setForceUpdateAllAabbs(false);
    // One solver group for all moving bodies. Bullet's per-island grouping finds each island's
    // joints by a scan through all of them, which grows with islands times joints: falling,
    // landed and lost figures make dozens of islands. Resting is per figure here anyway.
    dynamics.getSimulationIslandManager()->setSplitIslands(false);
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &boxContacts);
    dynamics.BeforeSolve = [this] {
        EndFlights(*this);
        SeparateOverlappingFigures(*this);
    };
}

void NewtonDynamicsWorld::calculateSimulationIslands() {
    if (BeforeSolve)
        BeforeSolve();
    btDiscreteDynamicsWorld::calculateSimulationIslands();
}

bool SameRagDollFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    const int ta = static_cast<const btCollisionObject*>(a->m_clientObject)->getUserIndex();
    const int tb = static_cast<const btCollisionObject*>(b->m_clientObject)->getUserIndex();
    return ta <= 0 || ta != tb;
}

NewtonWorld::~NewtonWorld() {
    // Bullet's world touches its bodies when it is destroyed: take everything out first.
    for (int i = dynamics.getNumConstraints() - 1; i >= 0; --i)
        dynamics.removeConstraint(dynamics.getConstraint(i));
    for (int i = dynamics.getNumCollisionObjects() - 1; i >= 0; --i)
        dynamics.removeCollisionObject(dynamics.getCollisionObjectArray()[i]);
}

btTransform ToTransform(const TMatrix4& m) {
    btTransform t;
    t.setFromOpenGLMatrix(m.data());
    return t;
}

TMatrix4 ToMatrix(const btTransform& t) {
    TMatrix4 m{};
    t.getOpenGLMatrix(m.data());
    return m;
}

NewtonWorld* NewtonCreate(void* mallocFnt, void* freeFnt) {
    if (mallocFnt != nullptr || freeFnt != nullptr)
        throw std::invalid_argument("NewtonCreate: custom allocators are not supported");
    return std::make_unique<NewtonWorld>().release();
}

void NewtonDestroy(NewtonWorld* world) {
    std::unique_ptr<NewtonWorld> owned(world);
}

namespace {

bool InsideWorld(const btVector3& p) {
    return std::abs(p.x()) <= kWorldHalfExtent && std::abs(p.y()) <= kWorldHalfExtent &&
           std::abs(p.z()) <= kWorldHalfExtent;
}

void RunCallbacks(NewtonWorld& world) {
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

// A body that left the bounds would fall for ever; its ragdoll stops where it is. The test
// is negated so that a NaN position freezes too.
void FreezeEscapedRagDolls(NewtonWorld& world) {
    for (const auto& ragdoll : world.ragdolls) {
        if (ragdoll->state != RagDollState::Moving)
            continue;
        for (const auto& bone : ragdoll->bones) {
            if (!InsideWorld(bone->body->rigid->getWorldTransform().getOrigin())) {
                LoseRagDoll(ragdoll.get());
                break;
            }
        }
    }
}

} // namespace

void NewtonUpdate(NewtonWorld* world, float timestep) {
    if (!(timestep > 0.0f) || !std::isfinite(timestep))
        return;
    world->pendingTime += timestep;
    // A step that is a whole number of sub-steps must not lose one to rounding.
    constexpr double kSlack = 1e-4;
    const double available = world->pendingTime / kSubStep + kSlack;
    int steps = kMaxSubSteps;
    if (available < kMaxSubSteps + 1) {
        steps = static_cast<int>(available);
        world->pendingTime = std::max(0.0, world->pendingTime - steps * double(kSubStep));
    } else {
        world->pendingTime = 0.0; // beyond the cap: that time is dropped
    }
    for (int i = 0; i < steps; ++i) {
        PullGrabbedBody(*world);
        RunCallbacks(*world);
        // One fixed step per call (no sub-stepping inside Bullet): the forces the callbacks
        // added act for exactly this step and are cleared after it.
        world->dynamics.stepSimulation(kSubStep, 0, kSubStep);
        FreezeEscapedRagDolls(*world);
        UpdateResting(*world);
        ++world->subSteps;
    }
}
