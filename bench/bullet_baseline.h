// The benchmarks' yardstick: the same boxes, bones and joints as the program's physics layer,
// in plain Bullet with its default settings (Bullet's gravity and island sleeping, 1/60 s steps,
// no resting scheme, no continuous collision).
#pragma once

#include "physics/static_box.h"
#include "physics/vector_math.h"

#include <btBulletDynamicsCommon.h>
#include <memory>
#include <vector>

class TBulletBaseline {
public:
    TBulletBaseline();
    ~TBulletBaseline();
    TBulletBaseline(const TBulletBaseline&) = delete;
    TBulletBaseline& operator=(const TBulletBaseline&) = delete;

    void AddBox(const TStaticBox& box);
    // A figure built from the skeleton's rows, mass and limits, its root joint at position:
    // boxes along their pose's +x from the joint, cone-twist joints at the joint.
    void AddFigure(const TVector3& position);
    void Step();

private:
    btRigidBody* AddBody(const TVector3& size, float mass, const btTransform& centre);

    btDefaultCollisionConfiguration Config;
    btCollisionDispatcher Dispatcher{&Config};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    btDiscreteDynamicsWorld World{&Dispatcher, &Broadphase, &Solver, &Config};
    std::vector<std::unique_ptr<btBoxShape>> Shapes;
    std::vector<std::unique_ptr<btRigidBody>> Bodies;
    std::vector<std::unique_ptr<btConeTwistConstraint>> Joints;
};
