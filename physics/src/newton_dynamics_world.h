// The world's sub-step: Bullet's discrete world, stepped by SubStep (newton_sub_step.cpp), which
// names every stage in the order it runs and calls Bullet's own pieces between ours:
//  1. the held figure's pull (newton_grab.cpp)       8. separation in the air (newton_separation)
//  2. the force-and-torque callbacks                 9. Bullet: the solver (joints: newton_joint)
//  3. Bullet: motion prediction                     10. Bullet: integration
//  4. sweeps against static bodies (static_sweeps)  11. box guard, position pass, guard again
//  5. Bullet: broadphase, narrowphase (sided)           (newton_box_guard, newton_position_pass)
//  6. the one contact pass (newton_contact_pass)    12. resting and waking (newton_rest)
//  7. the end of flight (newton_flight)             13. escaped figures (newton_escape)
#pragma once

#include <btBulletDynamicsCommon.h>
#include <vector>

struct NewtonWorld;

class NewtonDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    NewtonDynamicsWorld(NewtonWorld& world, btDispatcher* dispatcher,
                        btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                        btCollisionConfiguration* config);
    ~NewtonDynamicsWorld() override { releasePredictiveContacts(); }
    NewtonDynamicsWorld(const NewtonDynamicsWorld&) = delete;
    NewtonDynamicsWorld& operator=(const NewtonDynamicsWorld&) = delete;

    // One fixed sub-step of kSubStep.
    void SubStep();

    // The speculative contacts of the last sub-step's sweeps go.
    void ForgetSpeculativeContacts() { releasePredictiveContacts(); }

    // The scene's static boxes, which no bone centre may enter.
    void AddSceneBox(const btCollisionObject* box);
    // A static body was added, removed or moved (a box placed, a figure come to rest or woken):
    // the bounds the sweeps and the box guard test against are worked out again.
    void StaticBodiesChanged() { StaticBoundsKnown_ = false; }

    // Where a sweep first meets a static body.
    struct Hit {
        const btCollisionObject* Object;
        btScalar Fraction;
        btVector3 Normal; // on the static body, towards the moving one
        btVector3 Point;  // on the static body's surface, where the two meet
    };

private:
    // Bullet's pieces, as its own single step calls them.
    void PredictMotion();
    void FindContacts();
    void Solve();
    void Integrate();
    // The stages of ours that need the world's protected parts.
    void SweepAgainstStaticBodies(); // newton_static_sweeps.cpp
    bool KeepBonesOutOfBoxes();      // newton_box_guard.cpp; true when it moved a bone
    void AddSpeculativeContacts(btRigidBody& body, const Hit& hit, const btVector3& travel);
    bool KeepOutOfSceneBoxes(btRigidBody& body, const btVector3& from);
    bool InsideSceneBox(const btVector3& point) const;
    void UpdateStaticBounds();

    NewtonWorld& World_;
    std::vector<const btCollisionObject*> SceneBoxes_;
    std::vector<btVector3> StepStart_; // the moving bodies' centres as the sub-step began
    std::vector<btCollisionObject*> SolverBodies_; // the moving bodies, for the solver
    bool StaticBoundsKnown_ = false;
    btVector3 SceneMin_, SceneMax_;   // around the scene's boxes
    btVector3 StaticMin_, StaticMax_; // around every static body: the boxes and resting figures
};

// Contacts between two boxes; those between a moving and a static box remember which side of
// the static one the moving one came from (newton_sided_contacts.cpp).
struct SidedBoxContacts : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
};
