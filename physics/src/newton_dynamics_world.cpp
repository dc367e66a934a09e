// Bullet's pieces of a step, called one by one, and the static bounds the stages test against.
#include "newton_dynamics_world.h"

#include "newton_joint.h"
#include "sub_step.h"

// Bullet's world does not own these four. The dispatcher must outlive it, because the destructor
// hands the speculative manifolds back to it.
NewtonDynamicsWorld::NewtonDynamicsWorld(btDispatcher* dispatcher,
                                         btBroadphaseInterface* broadphase,
                                         btConstraintSolver* solver,
                                         btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {}

// Bullet also applies each body's damping here, so a second call in the same sub-step would damp
// twice.
void NewtonDynamicsWorld::PredictUnconstraintMotion(const TSubStep& step) {
    predictUnconstraintMotion(step.Length);
}

void NewtonDynamicsWorld::PerformDiscreteCollisionDetection(const TSubStep& step) {
    btDispatcherInfo& info = getDispatchInfo();
    info.m_timeStep = step.Length;
    info.m_stepCount = 0;
    info.m_debugDraw = getDebugDrawer();
    performDiscreteCollisionDetection();
}

void NewtonDynamicsWorld::SolveConstraints(const TSubStep& step) {
    // With no moving body there is nothing to solve, and the solver is not touched.
    if (step.MovingBodies.empty())
        return;
    btContactSolverInfo& info = getSolverInfo();
    info.m_timeStep = step.Length;
    // The type tag is what makes the downcast valid; constraints of other types take their step
    // length from the solver info alone.
    for (int i = 0; i < m_constraints.size(); ++i)
        if (m_constraints[i]->getConstraintType() == TBoneJoint::kType)
            static_cast<TBoneJoint*>(m_constraints[i])->SetStepLength(step.Length);
    btDispatcher& dispatcher = *getDispatcher();
    const int bodies = static_cast<int>(step.MovingBodies.size());
    m_constraintSolver->prepareSolve(bodies, dispatcher.getNumManifolds());
    // Every manifold and constraint goes in at once. Joints put aside in flight are still in the
    // list, but Bullet's solver passes over disabled ones.
    m_constraintSolver->solveGroup(step.MovingBodies.data(), bodies,
                                   dispatcher.getInternalManifoldPointer(),
                                   dispatcher.getNumManifolds(),
                                   m_constraints.size() > 0 ? &m_constraints[0] : nullptr,
                                   m_constraints.size(), info, getDebugDrawer(), &dispatcher);
    m_constraintSolver->allSolved(info, getDebugDrawer());
}

void NewtonDynamicsWorld::IntegrateTransforms(const TSubStep& step) {
    integrateTransforms(step.Length);
}

btPersistentManifold* NewtonDynamicsWorld::NewSpeculativeManifold(const btCollisionObject* moving,
                                                                  const btCollisionObject* fixed) {
    btPersistentManifold* manifold = m_dispatcher1->getNewManifold(moving, fixed);
    // This list is what releasePredictiveContacts empties, so the caller must not release the
    // manifold itself. The dispatcher lists it too, which is how SolveConstraints comes to solve
    // it.
    m_predictiveManifolds.push_back(manifold);
    return manifold;
}

// Keeps a bare pointer, so the box must outlive its use here. It must have a btBoxShape, and be in
// the broadphase before the bounds are next read.
void NewtonDynamicsWorld::AddSceneBox(const btCollisionObject* box) {
    SceneBoxes_.push_back(box);
    StaticBodiesChanged();
}

bool NewtonDynamicsWorld::InsideSceneBox(const btVector3& point) const {
    for (const btCollisionObject* box : SceneBoxes_) {
        // In the box's own frame a turned box becomes axis-aligned, and three comparisons are
        // enough. They are strict: with a half extent of 1, a point at 0.99 is inside and one at 1
        // is not.
        const btVector3 local = box->getWorldTransform().invXform(point);
        const btVector3 half =
            static_cast<const btBoxShape*>(box->getCollisionShape())->getHalfExtentsWithMargin();
        if (btFabs(local.x()) < half.x() && btFabs(local.y()) < half.y() &&
            btFabs(local.z()) < half.z())
            return true;
    }
    return false;
}

const NewtonDynamicsWorld::TStaticBounds& NewtonDynamicsWorld::UpdateStaticBounds() {
    if (StaticBoundsKnown_)
        return Bounds_;
    TBounds& scene = Bounds_.Scene;
    // Starts inside out, so the first box sets both corners: boxes at 0..2 and 5..6 give 0..6.
    // With no boxes it stays inverted, and overlap tests against it fail.
    scene.Min.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    scene.Max = -scene.Min;
    for (const btCollisionObject* box : SceneBoxes_) {
        scene.Min.setMin(box->getBroadphaseHandle()->m_aabbMin);
        scene.Max.setMax(box->getBroadphaseHandle()->m_aabbMax);
    }
    // Static starts as a copy of the scene's bounds and grows alone from here; meeting the boxes
    // again in the loop changes nothing.
    TBounds& all = Bounds_.Static = scene;
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        const btCollisionObject& object = *m_collisionObjects[i];
        // Takes the broadphase's stored bounds as they are, so a moved static body needs its own
        // refreshed before this runs.
        if (object.isStaticOrKinematicObject() && object.getBroadphaseHandle() != nullptr) {
            all.Min.setMin(object.getBroadphaseHandle()->m_aabbMin);
            all.Max.setMax(object.getBroadphaseHandle()->m_aabbMax);
        }
    }
    StaticBoundsKnown_ = true;
    return Bounds_;
}
