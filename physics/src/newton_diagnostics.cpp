// Joint and activity readings over the Bullet objects behind the handles.
#include "physics/newton_diagnostics.h"

#include "newton_internal.h"

#include <algorithm>
#include <cmath>

namespace {

TVector3 ToVector(const btVector3& v) {
    return MakeVector3(v.x(), v.y(), v.z());
}

// Works only for a bone that has both a joint and a parent, since it dereferences both without a
// check. It overwrites the two axes the caller filled in from the bone.
void ReadJoint(const NewtonRagDollBone& bone, TJointReading& reading) {
    const TBoneJoint& joint = *bone.joint;
    const btTransform& parent = bone.parent->body->rigid->getWorldTransform();
    const btTransform& child = bone.body->rigid->getWorldTransform();
    // Each side's joint frame is carried into world space by its own body. In a closed joint the
    // two origins coincide and the gap is 0; any drift between the bones shows as their distance.
    const btTransform a = parent * joint.FrameInParent();
    const btTransform b = child * joint.FrameInChild();
    reading.Gap = (a.getOrigin() - b.getOrigin()).length();
    reading.AnchorOnParent = ToVector(a.getOrigin());
    reading.AnchorOnChild = ToVector(b.getOrigin());

    // The child's joint frame seen from the parent's: its x axis gives the swing, the rest of
    // the rotation about that axis the twist.
    const btQuaternion relative = a.getRotation().inverse() * b.getRotation();
    const btVector3 childX = quatRotate(relative, btVector3(1, 0, 0));
    // The x component of the turned axis is the cosine of the swing. The clamp matters because
    // rounding can push it just past 1, where acos returns NaN.
    reading.Swing = std::acos(std::clamp(childX.x(), btScalar(-1), btScalar(1)));
    // A quaternion and its negative are the same rotation, so both parts are taken without sign;
    // the twist comes out unsigned, from 0 to pi. A quarter turn about x has x = w = 0.707: atan2
    // gives pi/4, doubled pi/2. A pure swing has x = 0 and reads as no twist.
    reading.Twist = 2.0f * std::atan2(std::abs(relative.x()), std::abs(relative.w()));

    const btMatrix3x3& frame = joint.FrameInParent().getBasis();
    // These axes stay in the parent body's own space, unlike the anchors above, which are in the
    // world.
    reading.TwistAxis = ToVector(frame.getColumn(0));
    reading.LateralAxis = ToVector(frame.getColumn(2));
}

} // namespace

// One reading per bone in the figure's bone order, bones without a joint included; HasJoint tells
// which readings carry a measured gap, swing and twist.
std::vector<TJointReading> NewtonRagDollReadJoints(const NewtonRagDoll* ragdoll) {
    std::vector<TJointReading> readings;
    for (const auto& bone : ragdoll->bones) {
        TJointReading& reading = readings.emplace_back();
        reading.BoneID = bone->id;
        reading.HasJoint = bone->joint != nullptr;
        // For a bone without a joint these are the final axes; ReadJoint replaces them where there
        // is one.
        reading.TwistAxis = ToVector(bone->twistAxis.normalized());
        reading.LateralAxis = ToVector(bone->lateralAxis);
        reading.SwingLimit = bone->swingSpan;
        reading.TwistLimit = bone->twistSpan;
        if (reading.HasJoint)
            ReadJoint(*bone, reading);
    }
    return readings;
}

// All three tests are needed: a static body has zero inverse mass, a body taken out of the world
// may still have mass, and Bullet may have put a dynamic one to sleep.
bool NewtonBodyIsAwake(const NewtonBody* body) {
    const btRigidBody& rigid = *body->rigid;
    return rigid.getInvMass() > 0 && rigid.isInWorld() && rigid.isActive();
}

// Flight is a flag beside the state and not a state itself, so a figure in flight reads as Moving.
TRagDollPhase NewtonRagDollGetPhase(const NewtonRagDoll* ragdoll) {
    switch (ragdoll->state) {
    case RagDollState::Resting:
        return TRagDollPhase::Resting;
    case RagDollState::Lost:
        return TRagDollPhase::Lost;
    default:
        return TRagDollPhase::Moving;
    }
}

void NewtonWorldReadContacts(const NewtonWorld* world, std::vector<TContactReading>& into) {
    // Closer than this counts as touching: points a manifold keeps a little apart are not shown.
    constexpr btScalar kTouching = 0.01f;
    into.clear();
    const btDispatcher& dispatcher = world->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        // btDispatcher offers this access only as non-const; the cast is for reading alone.
        const btPersistentManifold& m =
            *const_cast<btDispatcher&>(dispatcher).getManifoldByIndexInternal(i);
        for (int p = 0; p < m.getNumContacts(); ++p) {
            const btManifoldPoint& point = m.getContactPoint(p);
            // Distance is negative when shapes overlap, so deep contacts pass: -0.02 is kept, 0.03
            // is not. The test also leaves out speculative points still well ahead of a surface.
            if (point.getDistance() < kTouching)
                into.push_back({ToVector(point.getPositionWorldOnB()),
                                ToVector(point.m_normalWorldOnB), point.getDistance()});
        }
    }
}

const TStageProfile& NewtonWorldGetStageProfile(const NewtonWorld* world) {
    return world->profile;
}

namespace {

// The touching points of one body with every body that is not simulated (boxes, figures at rest
// or lost), its own figure's excepted: the default query would leave static bodies out.
struct RestingContacts : btCollisionWorld::ContactResultCallback {
    RestingContacts(const NewtonRagDoll* figure, btScalar touching,
                    std::vector<TContactReading>& into)
        : figure_(figure), touching_(touching), into_(into) {}

    // Replaces Bullet's filter of collision groups. A box belongs to no figure, so it passes the
    // first test. The cast needs every collision object in the world to carry its NewtonBody as
    // user pointer.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return RagDollOf(object) != figure_ &&
               !NewtonBodyIsAwake(static_cast<const NewtonBody*>(object->getUserPointer()));
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() < touching_)
            into_.push_back({ToVector(point.getPositionWorldOnB()),
                             ToVector(point.m_normalWorldOnB), point.getDistance()});
        // Bullet's contact test makes no use of this value.
        return 0;
    }

private:
    const NewtonRagDoll* figure_;
    btScalar touching_;
    std::vector<TContactReading>& into_;
};

} // namespace

// Tests the shapes afresh for each resting bone instead of reading the dispatcher's manifolds, so
// its cost grows with the number of resting bones. A touch between two resting figures is reported
// twice, once from each side.
void NewtonWorldReadRestingContacts(const NewtonWorld* world, std::vector<TContactReading>& into) {
    constexpr btScalar kTouching = 0.01f; // as NewtonWorldReadContacts counts touching
    into.clear();
    auto& dynamics = const_cast<NewtonDynamicsWorld&>(world->dynamics);
    for (const auto& figure : world->ragdolls) {
        if (figure->state != RagDollState::Resting)
            continue;
        for (const auto& bone : figure->bones) {
            // Every bone gets its own collector, but all append to the same list. Passing the
            // figure keeps its neighbouring bones from being reported against each other.
            RestingContacts found(figure.get(), kTouching, into);
            dynamics.contactTest(bone->body->rigid.get(), found);
        }
    }
}

std::int64_t NewtonWorldGetSubStepCount(const NewtonWorld* world) {
    return world->profile.SubSteps;
}
