// The handle structs behind the opaque pointers of the physics API, shared by the files that
// implement it. Private to physics/: only the implementation includes Bullet.
#pragma once

#include "newton_joint.h"
#include "physics/newton.h"

#include <btBulletDynamicsCommon.h>
#include <functional>
#include <memory>
#include <vector>

struct NewtonCollision {
    std::unique_ptr<btBoxShape> shape;
};

struct NewtonBody {
    NewtonWorld* world = nullptr;
    NewtonRagDoll* ragdoll = nullptr; // the ragdoll of a bone body
    std::unique_ptr<btRigidBody> rigid;
    float mass = 0.0f; // 0 for a static body
    btVector3 inertia{0, 0, 0};
    // Velocities before the current sub-step: a contact's impact speed, which the solver has
    // already taken away by the time the contact is seen.
    btVector3 linearBefore{0, 0, 0};
    btVector3 angularBefore{0, 0, 0};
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

enum class RagDollState {
    New,      // Begin not called yet
    Building, // between Begin and End
    Moving,   // simulated
    Resting,  // still for a while: its bodies are static until something moving hits it
    Lost,     // left the world: out of the simulation for good
};

struct NewtonRagDoll {
    NewtonWorld* world = nullptr;
    int tag = 0; // 1 + its index in the world's ragdolls; the user index of its bone bodies
    RagDollState state = RagDollState::New;
    float stillTime = 0.0f; // how long every bone has been slow
    // In free flight as one piece since it was made: its joints are left out of the solver
    // (newton_flight.cpp).
    bool inFlight = false;
    // While resting: the figures it lies on or leans against (by tag), whose motion would leave
    // it held up by nothing or pinning them. Figures lying on top of it are not among them.
    std::vector<int> supports;
    NewtonForceAndTorqueCallback callback = nullptr;
    std::vector<std::unique_ptr<NewtonRagDollBone>> bones; // in the order they were added
};

// Bullet's discrete world with three additions. Speculative contacts
// (newton_predictive_contacts.cpp): before the solver runs, each fast body is swept along its
// motion against the static bodies (the scene's boxes and resting figures), and every one it would
// reach within the sub-step gets a contact at the distance left, so the solver stops it at the
// surface instead of letting it tunnel through; moving bodies are left to the ordinary contacts,
// since sweeping them would also throw overlapping figures apart. A guard after the motion
// (newton_box_guard.cpp): no bone centre enters a scene box. A hook between finding the contacts
// and solving (BeforeSolve).
class NewtonDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    ~NewtonDynamicsWorld() override { releasePredictiveContacts(); }
    NewtonDynamicsWorld(const NewtonDynamicsWorld&) = delete;
    NewtonDynamicsWorld& operator=(const NewtonDynamicsWorld&) = delete;

    // Where a sweep first meets a static body.
    struct Hit {
        const btCollisionObject* Object;
        btScalar Fraction;
        btVector3 Normal; // on the static body, towards the moving one
        btVector3 Point;  // on the static body's surface, where the two meet
    };

    // The scene's static boxes (not resting figures), which no bone centre may enter.
    void AddSceneBox(const btCollisionObject* box) { SceneBoxes_.push_back(box); }
    // Runs in every sub-step after the contacts are found and before the solver.
    std::function<void()> BeforeSolve;

protected:
    void internalSingleStepSimulation(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;
    void calculateSimulationIslands() override;

private:
    void AddSpeculativeContacts(btRigidBody& body, const Hit& hit, const btVector3& travel);
    void KeepOutOfSceneBoxes(btRigidBody& body, const btVector3& from);

    std::vector<const btCollisionObject*> SceneBoxes_;
    std::vector<btVector3> StepStart_; // the moving bodies' centres as the sub-step began
    btVector3 SceneMin_, SceneMax_;    // bounds around all the scene's boxes
};

// Contacts between two boxes; those between a moving and a static box remember which side of
// the static one the moving one came from (newton_sided_contacts.cpp).
struct SidedBoxContacts : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
};

// The body held by NewtonWorldGrabBody, if any (newton_grab.cpp).
struct NewtonGrab {
    NewtonBody* body = nullptr;    // a ragdoll bone's body; null: nothing held
    btVector3 localPoint{0, 0, 0}; // the held point in the body's centre frame
    btVector3 target{0, 0, 0};     // where it is pulled, in the world
};

// Keeps the bones of one ragdoll from colliding with each other (tag: the ragdoll's user index).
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
    std::int64_t subSteps = 0; // run since the world was made
    NewtonGrab grab;
};

// Conversions between the API's column-major matrices and Bullet transforms.
btTransform ToTransform(const TMatrix4& m);
TMatrix4 ToMatrix(const btTransform& t);

// Adds a dynamic body of the given mass and box collision to the world's records (not yet to
// the simulation) with its centre at centre.
NewtonBody* CreateDynamicBody(NewtonWorld* world, NewtonCollision* collision, float mass,
                              const btTransform& centre);

// Takes every body and joint of the ragdoll out of the simulation for good; they keep their
// matrices.
void LoseRagDoll(NewtonRagDoll* ragdoll);

// Resting: after each sub-step, puts figures that have been still for a while to rest and
// wakes resting figures that something moving has hit.
void UpdateResting(NewtonWorld& world);
// Makes a resting (or lost) ragdoll move again.
void WakeRagDoll(NewtonRagDoll* ragdoll);
// Turns a moving ragdoll's bodies static and takes its joints out: it rests.
void RestRagDoll(NewtonRagDoll& ragdoll);

// Before each sub-step's callbacks: keeps the held figure, and the resting figures it touches,
// moving, and adds the pull to the held body.
void PullGrabbedBody(NewtonWorld& world);

// Free flight: puts a new ragdoll's joints aside, and before each solve brings back those of
// every ragdoll that touches something other than another ragdoll in flight, or is pulled out
// of shape.
void StartFlight(NewtonRagDoll& ragdoll);
void EndFlight(NewtonRagDoll& ragdoll);
void EndFlights(NewtonWorld& world);

// Moves figures that overlap each other in the air apart as whole pieces, before the solver
// (newton_overlap.cpp).
void SeparateOverlappingFigures(NewtonWorld& world);
