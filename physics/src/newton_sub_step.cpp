// One sub-step, stage by stage. Bullet's own single step (btDiscreteDynamicsWorld::
// internalSingleStepSimulation) is not used: this function takes its place and calls Bullet's
// pieces where they belong between the stages of this layer.
#include "newton_internal.h"
#include "newton_settings.h"

using namespace newton_settings;

NewtonDynamicsWorld::NewtonDynamicsWorld(NewtonWorld& world, btDispatcher* dispatcher,
                                         btBroadphaseInterface* broadphase,
                                         btConstraintSolver* solver,
                                         btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), World_(world) {}

void NewtonDynamicsWorld::SubStep() {
    // The held figure's spring toward the cursor, from the last sub-step's touches.
    PullHeldFigure(World_);
    // Gravity, through each moving ragdoll's callback.
    RunForceCallbacks(World_);
    // Bullet: where each body would go unhindered.
    PredictMotion();
    // Speculative contacts where fast bodies would reach a static body within the sub-step.
    SweepAgainstStaticBodies();
    // Bullet: broadphase pairs, then the box contacts (sided against static boxes).
    FindContacts();
    // The one pass over the contacts: who touches whom, hard hits, depth into the boxes.
    ReadContacts(World_);
    // Figures that touched something solve their joints again.
    EndFlights(World_);
    // Figures inside each other in the air are moved apart whole.
    SeparateOverlappingFigures(World_);
    // Bullet: contacts, joints and their limits, in one solver group.
    Solve();
    // Bullet: the bodies move.
    Integrate();
    // No bone centre into a scene box; then the joints the solver left open are closed by moving
    // the bones, those the guard put back held where it put them. The position pass can move a
    // centre into a box too: the guard again, and the pass again for the figures it touched, until
    // the guard finds nothing (a few rounds at most); the guard has the last word.
    KeepBonesOutOfBoxes();
    CorrectPositions(World_, /*onlyGuarded=*/false);
    for (int round = 0; KeepBonesOutOfBoxes() && round < kGuardRounds; ++round)
        CorrectPositions(World_, /*onlyGuarded=*/true);
    // Wake what was hit or lost its support; put the still to rest.
    UpdateResting(World_);
    // Figures that left the world stop for good.
    FreezeEscapedFigures(World_);
    // Forces act for one sub-step.
    clearForces();
}

void NewtonDynamicsWorld::PredictMotion() {
    // The centres before anything moves them: the box guard clips the whole sub-step's path,
    // the separation's moves and the solver's position corrections included.
    StepStart_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        StepStart_.push_back(m_nonStaticRigidBodies[i]->getWorldTransform().getOrigin());
    predictUnconstraintMotion(kSubStep);
}

void NewtonDynamicsWorld::FindContacts() {
    btDispatcherInfo& info = getDispatchInfo();
    info.m_timeStep = kSubStep;
    info.m_stepCount = 0;
    info.m_debugDraw = getDebugDrawer();
    performDiscreteCollisionDetection();
}

void NewtonDynamicsWorld::Solve() {
    // All moving bodies, every manifold and every joint in one solver group, as Bullet's own
    // step does once its islands are not split; but without its island bookkeeping, which goes
    // through every body in the world, the resting figures' too, in every sub-step.
    SolverBodies_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        SolverBodies_.push_back(m_nonStaticRigidBodies[i]);
    if (SolverBodies_.empty())
        return;
    btContactSolverInfo& info = getSolverInfo();
    info.m_timeStep = kSubStep;
    btDispatcher& dispatcher = *getDispatcher();
    m_constraintSolver->prepareSolve(static_cast<int>(SolverBodies_.size()),
                                     dispatcher.getNumManifolds());
    m_constraintSolver->solveGroup(SolverBodies_.data(), static_cast<int>(SolverBodies_.size()),
                                   dispatcher.getInternalManifoldPointer(),
                                   dispatcher.getNumManifolds(),
                                   m_constraints.size() > 0 ? &m_constraints[0] : nullptr,
                                   m_constraints.size(), info, getDebugDrawer(), &dispatcher);
    m_constraintSolver->allSolved(info, getDebugDrawer());
}

void NewtonDynamicsWorld::Integrate() {
    // A bone turns at most a quarter turn in a sub-step, as other engines cap it: a hand clipped by
    // a bar's edge would otherwise spin at 100 rad/s and wrench its joints past their limits.
    const btScalar fastestTurn = kMaxTurnPerSubStep / kSubStep;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        const btScalar turn = body.getAngularVelocity().length();
        if (turn > fastestTurn)
            body.setAngularVelocity(body.getAngularVelocity() * (fastestTurn / turn));
    }
    integrateTransforms(kSubStep);
}

void NewtonDynamicsWorld::AddSceneBox(const btCollisionObject* box) {
    SceneBoxes_.push_back(box);
    StaticBodiesChanged();
}

void NewtonDynamicsWorld::UpdateStaticBounds() {
    if (StaticBoundsKnown_)
        return;
    SceneMin_.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    SceneMax_ = -SceneMin_;
    for (const btCollisionObject* box : SceneBoxes_) {
        SceneMin_.setMin(box->getBroadphaseHandle()->m_aabbMin);
        SceneMax_.setMax(box->getBroadphaseHandle()->m_aabbMax);
    }
    StaticMin_ = SceneMin_;
    StaticMax_ = SceneMax_;
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        const btCollisionObject& object = *m_collisionObjects[i];
        if (object.isStaticOrKinematicObject() && object.getBroadphaseHandle() != nullptr) {
            StaticMin_.setMin(object.getBroadphaseHandle()->m_aabbMin);
            StaticMax_.setMax(object.getBroadphaseHandle()->m_aabbMax);
        }
    }
    StaticBoundsKnown_ = true;
}
