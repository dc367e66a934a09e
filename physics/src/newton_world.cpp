// The world handle: creation, destruction, and stepping in fixed sub-steps with a cap on their
// number per call (each sub-step: sub_step.cpp), and taking everything out of Bullet and putting
// it back in a fixed order (for a restore).
#include "newton_internal.h"
#include "newton_settings.h"
#include "sub_step.h"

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
}

NewtonWorld::~NewtonWorld() {
    // Bullet's world touches its bodies when it is destroyed: take everything out first.
    for (int i = dynamics.getNumConstraints() - 1; i >= 0; --i)
        dynamics.removeConstraint(dynamics.getConstraint(i));
    for (int i = dynamics.getNumCollisionObjects() - 1; i >= 0; --i)
        dynamics.removeCollisionObject(dynamics.getCollisionObjectArray()[i]);
}

bool SameRagDollFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    const NewtonRagDoll* ra = RagDollOf(static_cast<const btCollisionObject*>(a->m_clientObject));
    const NewtonRagDoll* rb = RagDollOf(static_cast<const btCollisionObject*>(b->m_clientObject));
    return ra == nullptr || ra != rb;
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

void TakeOutOfSimulation(NewtonWorld& world) {
    NewtonDynamicsWorld& dynamics = world.dynamics;
    dynamics.ForgetSpeculativeContacts();
    for (int i = dynamics.getNumConstraints() - 1; i >= 0; --i)
        dynamics.removeConstraint(dynamics.getConstraint(i));
    for (int i = dynamics.getNumCollisionObjects() - 1; i >= 0; --i)
        dynamics.removeCollisionObject(dynamics.getCollisionObjectArray()[i]);
    // Empty now: the tree, the proxy numbering and the stages start again as in a new world.
    world.broadphase.resetPool(&world.dispatcher);
    world.solver.reset();
}

void ForgetLastContacts(NewtonWorld& world) {
    for (ContactRecord& record : world.steps.Records)
        record = {};
}

void PutIntoSimulation(NewtonWorld& world) {
    NewtonDynamicsWorld& dynamics = world.dynamics;
    for (const auto& body : world.bodies)
        if (body->ragdoll == nullptr)
            dynamics.addRigidBody(body->rigid.get());
    for (const auto& ragdoll : world.ragdolls) {
        if (ragdoll->state == RagDollState::Lost)
            continue;
        const bool moving = ragdoll->state == RagDollState::Moving;
        for (const auto& bone : ragdoll->bones) {
            btRigidBody& rigid = *bone->body->rigid;
            if (moving) {
                rigid.setCollisionFlags(rigid.getCollisionFlags() &
                                        ~btCollisionObject::CF_STATIC_OBJECT);
                rigid.setMassProps(bone->body->mass, bone->body->inertia);
            } else {
                rigid.setMassProps(0, btVector3(0, 0, 0));
                rigid.setCollisionFlags(rigid.getCollisionFlags() |
                                        btCollisionObject::CF_STATIC_OBJECT);
            }
            rigid.updateInertiaTensor();
            dynamics.addRigidBody(&rigid);
            rigid.forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            rigid.setDeactivationTime(0);
        }
        if (!moving)
            continue;
        for (const auto& bone : ragdoll->bones)
            if (bone->joint != nullptr) {
                bone->joint->setEnabled(!ragdoll->inFlight);
                dynamics.addConstraint(bone->joint.get(),
                                       /*disableCollisionsBetweenLinkedBodies=*/true);
            }
    }
    dynamics.StaticBodiesChanged();
}

NewtonWorld* NewtonCreate(void* mallocFnt, void* freeFnt) {
    if (mallocFnt != nullptr || freeFnt != nullptr)
        throw std::invalid_argument("NewtonCreate: custom allocators are not supported");
    return std::make_unique<NewtonWorld>().release();
}

void NewtonDestroy(NewtonWorld* world) {
    std::unique_ptr<NewtonWorld> owned(world);
}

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
        TSubStep step(*world, kSubStep, world->steps);
        SubStep(step);
    }
}
