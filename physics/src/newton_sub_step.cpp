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
    PullHeldFigure(World_);     // the spring toward the cursor, from the last sub-step's touches
    RunForceCallbacks(World_);  // gravity, through each ragdoll's callback
    PredictMotion();            // Bullet: where each body would go unhindered
    SweepAgainstStaticBodies(); // speculative contacts ahead of fast bodies
    FindContacts();             // Bullet: broadphase, then the box contacts (sided)
    ReadContacts(World_);       // the one pass over the contacts: who touches whom
    EndFlights(World_);         // figures that touched something solve their joints again
    SeparateOverlappingFigures(World_); // figures inside each other in the air, moved apart
    Solve();                            // Bullet: contacts and joints
    IntegrateWithBoxGuard();            // Bullet's motion, then no bone centre into a box
    FreezeEscapedFigures(World_);       // figures that left the world stop for good
    UpdateResting(World_);              // wake what was hit or lost its support; rest the still
    clearForces();                      // forces act for one sub-step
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
    calculateSimulationIslands(); // the bookkeeping the solver's grouping reads
    getSolverInfo().m_timeStep = kSubStep;
    solveConstraints(getSolverInfo());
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
