// Bullet's discrete world as the sub-step drives it (sub_step.cpp): Bullet's own single step
// (btDiscreteDynamicsWorld::internalSingleStepSimulation) is not used; its pieces are called one
// by one, under the names Bullet gives them, between the stages of this layer. Besides them the
// world keeps what the stages share across sub-steps: the scene's boxes, the bounds around the
// static bodies, the speculative contacts of the sweeps.
#pragma once

#include <btBulletDynamicsCommon.h>
#include <vector>

struct TSubStep;

class NewtonDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    NewtonDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                        btConstraintSolver* solver, btCollisionConfiguration* config);
    ~NewtonDynamicsWorld() override { releasePredictiveContacts(); }
    NewtonDynamicsWorld(const NewtonDynamicsWorld&) = delete;
    NewtonDynamicsWorld& operator=(const NewtonDynamicsWorld&) = delete;

    // Bullet's pieces of a step, for the step's length.
    // Where each moving body would go unhindered (into its interpolation transform).
    void PredictUnconstraintMotion(const TSubStep& step);
    // The broadphase's pairs, then every pair's contacts.
    void PerformDiscreteCollisionDetection(const TSubStep& step);
    // Contacts, joints and their limits of the step's moving bodies, in one solver group, as
    // Bullet's own step does once its islands are not split; but without its island bookkeeping,
    // which goes through every body in the world, the resting figures' too, in every sub-step.
    void SolveConstraints(const TSubStep& step);
    // The moving bodies move by their velocities.
    void IntegrateTransforms(const TSubStep& step);

    // The speculative contacts of the sweeps: a new manifold between a moving and a static body,
    // released by ForgetSpeculativeContacts (at the next sweep, or a restore).
    btPersistentManifold* NewSpeculativeManifold(const btCollisionObject* moving,
                                                 const btCollisionObject* fixed);
    void ForgetSpeculativeContacts() { releasePredictiveContacts(); }

    // The scene's static boxes, which no bone centre may enter.
    void AddSceneBox(const btCollisionObject* box);
    const std::vector<const btCollisionObject*>& SceneBoxes() const { return SceneBoxes_; }
    bool InsideSceneBox(const btVector3& point) const;

    // Bounds around the scene's boxes, and around every static body (the boxes and the resting
    // figures). A static body was added, removed or moved (a box placed, a figure come to rest or
    // woken): StaticBodiesChanged, and the next reading works them out again.
    struct TBounds {
        btVector3 Min, Max;
    };
    void StaticBodiesChanged() { StaticBoundsKnown_ = false; }
    const TBounds& SceneBounds() { return UpdateStaticBounds().Scene; }
    const TBounds& StaticBounds() { return UpdateStaticBounds().Static; }

private:
    struct TStaticBounds {
        TBounds Scene, Static;
    };
    const TStaticBounds& UpdateStaticBounds();

    std::vector<const btCollisionObject*> SceneBoxes_;
    bool StaticBoundsKnown_ = false;
    TStaticBounds Bounds_;
};

// Contacts between two boxes; those between a moving and a static box remember which side of
// the static one the moving one came from (newton_sided_contacts.cpp).
struct SidedBoxContacts : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
};
