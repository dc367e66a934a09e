// The handle structs behind the opaque pointers of the physics API, shared by the files that
// implement it. Private to physics/: only the implementation includes Bullet.
#pragma once

#include "newton_dynamics_world.h"
#include "newton_joint.h"
#include "physics/newton.h"
#include "physics/newton_diagnostics.h"
#include "sub_step.h"

#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <memory>
#include <vector>

struct NewtonCollision {
    std::unique_ptr<btBoxShape> shape;
};

struct NewtonBody {
    NewtonWorld* world = nullptr;
    NewtonRagDoll* ragdoll = nullptr; // the ragdoll of a bone body; null for a scene box
    std::size_t index = 0;            // in the world's bodies
    std::unique_ptr<btRigidBody> rigid;
    float mass = 0.0f; // 0 for a static body
    btVector3 inertia{0, 0, 0};
};

struct NewtonRagDollBone {
    NewtonRagDoll* ragdoll = nullptr;
    NewtonRagDollBone* parent = nullptr;
    NewtonBody* body = nullptr;
    // The bone's pose in the world at construction: the joint at its origin. Children are
    // composed on it, never on the box centre.
    btTransform pose;
    float length = 0.0f; // the box's x extent: the centre sits at pose * (length / 2, 0, 0)
    int id = 0;
    // Limits of the joint to the parent, in the parent's pose frame.
    btVector3 twistAxis{1, 0, 0};
    btVector3 lateralAxis{0, 0, 1};
    float swingSpan = 0.0f;
    float twistSpan = 0.0f;
    bool limited = false;              // without limits the joint is a free ball and socket
    std::unique_ptr<TBoneJoint> joint; // none for the root
};

// A figure's phase; its transitions and what decides them live in figure_phase.cpp.
enum class RagDollState {
    New,      // Begin not called yet
    Building, // between Begin and End
    Moving,   // simulated
    Resting,  // still for a while: its bodies are static until something moving hits it
    Lost,     // left the world: out of the simulation for good
};

struct NewtonRagDoll {
    NewtonWorld* world = nullptr;
    std::size_t index = 0; // in the world's ragdolls
    RagDollState state = RagDollState::New;
    float stillTime = 0.0f;    // how long it has kept still (figure_phase.cpp)
    float stillSlowest = 0.0f; // the slowest its centre of mass went in that time
    // Where each bone's watched points (its centre and a corner) were when it began to keep
    // still, and its centre of mass's velocity smoothed over a few sub-steps.
    std::vector<btVector3> stillFrom;
    btVector3 stillVelocity{0, 0, 0};
    // In free flight as one piece since it was made: its joints are left out of the solver.
    bool inFlight = false;
    // While resting: the figures it lies on or leans against, whose motion would leave it held up
    // by nothing or pinning them. Figures lying on top of it are not among them.
    std::vector<NewtonRagDoll*> supports;
    NewtonForceAndTorqueCallback callback = nullptr;
    std::vector<std::unique_ptr<NewtonRagDollBone>> bones; // in the order they were added
};

// The body held by NewtonWorldGrabBody, if any (newton_grab.cpp; its pull:
// step/held_figure_pull.cpp).
struct NewtonGrab {
    NewtonBody* body = nullptr;    // a ragdoll bone's body; null: nothing held
    btVector3 localPoint{0, 0, 0}; // the held point in the body's centre frame
    btVector3 target{0, 0, 0};     // where it is pulled, in the world
};

// Keeps the bones of one ragdoll from colliding with each other.
struct SameRagDollFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct NewtonWorld {
    NewtonWorld();
    ~NewtonWorld();
    NewtonWorld(const NewtonWorld&) = delete;
    NewtonWorld& operator=(const NewtonWorld&) = delete;

    SameRagDollFilter filter;     // outlives the pair cache that calls it
    SidedBoxContacts boxContacts; // outlives the dispatcher that calls it
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    NewtonDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<NewtonCollision>> collisions;
    std::vector<std::unique_ptr<NewtonBody>> bodies;
    std::vector<std::unique_ptr<NewtonRagDoll>> ragdolls;
    double pendingTime = 0.0;  // simulated time not yet taken by a whole sub-step
    NewtonGrab grab;
    TSubStepBuffers steps; // what a sub-step's context refers to
    TStageProfile profile; // every stage's time, and the sub-steps run, since the world was made
};

// The ragdoll a collision object is a bone of; null for a scene box. The one way from a body to
// its figure.
inline NewtonRagDoll* RagDollOf(const btCollisionObject* object) {
    return static_cast<const NewtonBody*>(object->getUserPointer())->ragdoll;
}

// Conversions between the API's column-major matrices and Bullet transforms.
btTransform ToTransform(const TMatrix4& m);
TMatrix4 ToMatrix(const btTransform& t);

// Adds a dynamic body of the given mass and box collision to the world's records (not yet to
// the simulation) with its centre at centre.
NewtonBody* CreateDynamicBody(NewtonWorld* world, NewtonCollision* collision, float mass,
                              const btTransform& centre);

// Takes every body and joint out of Bullet and empties its broadphase and solver, so that
// PutIntoSimulation can build them again in a fixed order: the scene's static bodies in the
// order they were made, then each ragdoll's bodies and joints as its state has them (moving,
// resting as static bodies, lost: left out).
void TakeOutOfSimulation(NewtonWorld& world);
void PutIntoSimulation(NewtonWorld& world);

// Lets the world forget what its last sub-step found (after a restore).
void ForgetLastContacts(NewtonWorld& world);
