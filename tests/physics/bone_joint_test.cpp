// The bone joint, a private piece of the physics layer: its rows are those of Bullet's own
// cone-twist joint for the same limits, and its friction stops a small swing but not a fall.
#include "newton_joint.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <set>

namespace {

constexpr btScalar kSwingSpan = 0.785f, kTwistSpan = 1.57f, kSoftness = 0.9f, kBias = 0.3f;
constexpr btScalar kSocketErp = 0.8f, kFps = 60;
constexpr int kRowSkip = 8, kMostRows = 6;

// The rows a joint gives for the bodies where they are.
struct Rows {
    int Count = 0;
    btScalar J1Linear[kMostRows * kRowSkip]{}, J1Angular[kMostRows * kRowSkip]{};
    btScalar J2Linear[kMostRows * kRowSkip]{}, J2Angular[kMostRows * kRowSkip]{};
    btScalar Error[kMostRows * kRowSkip]{}, Lower[kMostRows * kRowSkip]{},
        Upper[kMostRows * kRowSkip]{}, Cfm[kMostRows * kRowSkip]{};
};

std::unique_ptr<Rows> RowsOf(btTypedConstraint& joint) {
    auto rows = std::make_unique<Rows>();
    btTypedConstraint::btConstraintInfo1 count{};
    joint.getInfo1(&count);
    rows->Count = count.m_numConstraintRows;
    btTypedConstraint::btConstraintInfo2 info{};
    info.fps = kFps;
    info.erp = 0.2f;
    info.rowskip = kRowSkip;
    info.m_J1linearAxis = rows->J1Linear;
    info.m_J1angularAxis = rows->J1Angular;
    info.m_J2linearAxis = rows->J2Linear;
    info.m_J2angularAxis = rows->J2Angular;
    info.m_constraintError = rows->Error;
    info.m_lowerLimit = rows->Lower;
    info.m_upperLimit = rows->Upper;
    info.cfm = rows->Cfm;
    for (int i = 0; i < kMostRows * kRowSkip; ++i) {
        rows->Lower[i] = -SIMD_INFINITY;
        rows->Upper[i] = SIMD_INFINITY;
    }
    joint.getInfo2(&info);
    return rows;
}

struct Pair {
    btBoxShape Shape{btVector3(0.5f, 0.125f, 0.125f)};
    std::unique_ptr<btRigidBody> Parent, Child;
    Pair(btScalar parentMass) {
        Parent = MakeBody(parentMass, btVector3(0, 0, 0));
        Child = MakeBody(10, btVector3(1, 0, 0));
    }
    std::unique_ptr<btRigidBody> MakeBody(btScalar mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0)
            Shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &Shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        return std::make_unique<btRigidBody>(info);
    }
};

TEST(BoneJoint, GivesTheRowsOfBulletsConeTwistJoint) {
    Pair pair(10);
    std::mt19937 random(7);
    std::uniform_real_distribution<btScalar> unit(-1, 1);
    const auto turn = [&] {
        btQuaternion q(unit(random), unit(random), unit(random), unit(random));
        return q.normalized();
    };
    const auto place = [&] { return btVector3(unit(random), unit(random), unit(random)); };
    std::set<int> counts;
    for (int pose = 0; pose < 2000; ++pose) {
        const btTransform inParent(turn(), place()), inChild(turn(), place());
        pair.Parent->setCenterOfMassTransform(btTransform(turn(), place()));
        pair.Child->setCenterOfMassTransform(btTransform(turn(), place()));
        btConeTwistConstraint bullets(*pair.Parent, *pair.Child, inParent, inChild);
        bullets.setLimit(kSwingSpan, kSwingSpan, kTwistSpan, kSoftness, kBias);
        bullets.setParam(BT_CONSTRAINT_ERP, kSocketErp, 0);
        TBoneJoint ours(*pair.Parent, *pair.Child, inParent, inChild);
        ours.SetLimits(kSwingSpan, kTwistSpan, kSoftness, kBias);
        ours.SetLinearErp(kSocketErp);

        const auto expected = RowsOf(bullets), actual = RowsOf(ours);
        ASSERT_EQ(actual->Count, expected->Count) << "pose " << pose;
        counts.insert(actual->Count);
        for (int row = 0; row < actual->Count; ++row) {
            const int at = row * kRowSkip;
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(actual->J1Linear[at + i], expected->J1Linear[at + i], 1e-5f);
                EXPECT_NEAR(actual->J2Linear[at + i], expected->J2Linear[at + i], 1e-5f);
                EXPECT_NEAR(actual->J1Angular[at + i], expected->J1Angular[at + i], 1e-3f);
                EXPECT_NEAR(actual->J2Angular[at + i], expected->J2Angular[at + i], 1e-3f);
            }
            // Errors are per second: an angle's 1e-3 difference is 0.06 of them at 60 steps/s.
            EXPECT_NEAR(actual->Error[at], expected->Error[at], 0.06f) << "pose " << pose;
            EXPECT_EQ(actual->Lower[at], expected->Lower[at]);
            EXPECT_EQ(actual->Upper[at], expected->Upper[at]);
        }
    }
    // Within both limits, past one of them, past both: every case came up.
    EXPECT_EQ(counts, (std::set<int>{3, 4, 5}));
}

// A limb jointed to a fixed body, let go at angle radians from hanging straight down: its
// largest turning speed from one time to another, seconds.
btScalar FastestSwing(btScalar friction, btScalar angle, btScalar from, btScalar to) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.8f, 0));
    Pair pair(0);
    // The socket at the origin; the limb along -y from it, turned by angle about z.
    pair.Parent->setCenterOfMassTransform(btTransform::getIdentity());
    const btQuaternion hanging(btVector3(0, 0, 1), -SIMD_HALF_PI + angle);
    pair.Child->setCenterOfMassTransform(
        btTransform(hanging, quatRotate(hanging, btVector3(0.5f, 0, 0))));
    pair.Child->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(pair.Parent.get());
    world.addRigidBody(pair.Child.get());
    const btTransform socketInParent(btQuaternion(btVector3(0, 0, 1), -SIMD_HALF_PI));
    const btTransform socketInChild(btQuaternion::getIdentity(), btVector3(-0.5f, 0, 0));
    TBoneJoint joint(*pair.Parent, *pair.Child, socketInParent, socketInChild);
    joint.SetLimits(SIMD_PI, kTwistSpan, kSoftness, kBias); // the swing never reaches its limit
    joint.SetFriction(friction);
    world.addConstraint(&joint, true);
    btScalar fastest = 0;
    for (int step = 1; step <= to * kFps; ++step) {
        world.stepSimulation(1 / kFps, 0, 1 / kFps);
        if (step >= from * kFps)
            fastest = std::max(fastest, pair.Child->getAngularVelocity().length());
    }
    world.removeConstraint(&joint);
    world.removeRigidBody(pair.Child.get());
    world.removeRigidBody(pair.Parent.get());
    return fastest;
}

TEST(BoneJoint, FrictionStopsASmallSwingButHardlySlowsAFall) {
    // Without friction a limb swings on; with it a small swing has died out within 2.5 s (to a
    // creep of about a degree a second, which the solver leaves).
    EXPECT_GT(FastestSwing(0, 0.3f, 2.5f, 3), 0.5f);
    EXPECT_LT(FastestSwing(5, 0.3f, 2.5f, 3), 0.05f);
    // Let go level, it falls through the bottom at 5.4 rad/s without friction, and friction
    // takes little of that: its weight turns it ten times harder than friction holds it.
    EXPECT_GT(FastestSwing(0, SIMD_HALF_PI, 0, 1), 5.2f);
    EXPECT_GT(FastestSwing(5, SIMD_HALF_PI, 0, 1), 4.8f);
}

} // namespace
