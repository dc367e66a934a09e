// Ragdolls: bones as box bodies jointed to their parents by bone joints (newton_joint.h) at the
// pose origin, built between Begin and End, and frozen when they leave the world.
#include "figure_phase.h"
#include "newton_internal.h"
#include "newton_settings.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// A pure shift along the local x axis. Multiplied on the right of a pose, it moves along the bone,
// whichever way the bone points in the world.
btTransform AlongX(float x) {
    return btTransform(btMatrix3x3::getIdentity(), btVector3(x, 0, 0));
}

// An orthonormal basis whose x axis is twistAxis and whose z axis lies in the plane of
// twistAxis and lateralAxis (any perpendicular when the two are parallel).
btMatrix3x3 JointBasis(const btVector3& twistAxis, const btVector3& lateralAxis) {
    // Needs an axis of non-zero length: the bone's default is a unit vector, and
    // NewtonRagDollBoneSetLimits rejects a near-zero one.
    const btVector3 x = twistAxis.normalized();
    // Taking away the part along x leaves the perpendicular part: twist (1, 0, 0) with lateral (1,
    // 0, 1) gives z = (0, 0, 1).
    btVector3 z = lateralAxis - x * x.dot(lateralAxis);
    // A zero lateral axis ends up here too, and normalizing so short a remainder would give a
    // meaningless direction.
    if (z.length2() < 1e-12f) {
        btVector3 unused;
        btPlaneSpace1(x, unused, z);
    }
    z.normalize();
    // The order z cross x keeps the basis right-handed, so it is a pure rotation.
    const btVector3 y = z.cross(x);
    // The constructor takes its values row by row, so the axes land in the columns, where
    // JointAngles reads them.
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

// Called both when limits are set and when the joint is made, so either may come first; until
// there is a joint, the limits wait in the bone.
void ApplyLimits(NewtonRagDollBone& bone) {
    if (bone.joint != nullptr && bone.limited)
        bone.joint->SetLimits(bone.swingSpan, bone.twistSpan, newton_settings::kLimitSoftness,
                              newton_settings::kLimitBias);
}

// The joint between bone and its parent, at bone's pose origin. Both frames are taken from the
// construction pose, so the figure starts with every joint at the middle of its limits.
void CreateJoint(NewtonRagDollBone& bone) {
    const NewtonRagDollBone& parent = *bone.parent;
    // The twist and lateral axes are already in the parent's pose frame; only the joint's position
    // has to be brought there from the world.
    const btTransform jointInParentPose(JointBasis(bone.twistAxis, bone.lateralAxis),
                                        parent.pose.invXform(bone.pose.getOrigin()));
    const btTransform jointInWorld = parent.pose * jointInParentPose;
    // A body's frame sits at the box centre, half a length along x from the pose. With a parent of
    // length 2, a joint at x = 2 in the pose is at x = 1 in the body.
    const btTransform frameInParent = AlongX(-0.5f * parent.length) * jointInParentPose;
    // Read from the body's present transform, so the body must still be where NewtonRagDollAddBone
    // put it, or the sockets would not start together.
    const btTransform frameInChild = bone.body->rigid->getWorldTransform().inverse() * jointInWorld;
    bone.joint = std::make_unique<TBoneJoint>(*parent.body->rigid, *bone.body->rigid, frameInParent,
                                              frameInChild);
    ApplyLimits(bone);
    bone.joint->SetLinearErp(newton_settings::kJointErp);
    bone.joint->SetFriction(newton_settings::kJointFriction);
}

} // namespace

NewtonRagDoll* NewtonCreateRagDoll(NewtonWorld* world) {
    auto ragdoll = std::make_unique<NewtonRagDoll>();
    ragdoll->world = world;
    // Taken before the push, so it equals the slot the figure is about to get.
    ragdoll->index = world->ragdolls.size();
    world->ragdolls.push_back(std::move(ragdoll));
    return world->ragdolls.back().get();
}

void NewtonRagDollBegin(NewtonRagDoll* ragdoll) {
    if (ragdoll->state != RagDollState::New)
        throw std::logic_error("NewtonRagDollBegin: the ragdoll is already built");
    ragdoll->state = RagDollState::Building;
}

void NewtonRagDollEnd(NewtonRagDoll* ragdoll) {
    if (ragdoll->state != RagDollState::Building)
        throw std::logic_error("NewtonRagDollEnd without NewtonRagDollBegin");
    btDiscreteDynamicsWorld& dynamics = ragdoll->world->dynamics;
    // A parent must exist before its child can be added, so this order has the parent's body in
    // the world before the joint that needs it.
    for (const auto& bone : ragdoll->bones) {
        dynamics.addRigidBody(bone->body->rigid.get());
        if (bone->parent != nullptr) {
            CreateJoint(*bone);
            dynamics.addConstraint(bone->joint.get(),
                                   /*disableCollisionsBetweenLinkedBodies=*/true);
        }
    }
    ragdoll->state = RagDollState::Moving;
    StartFlight(*ragdoll);
    ragdoll->stillVelocity = btVector3(0, 0, 0);
    ForgetStillness(*ragdoll);
}

void NewtonRagDollSetForceAndTorqueCallback(NewtonRagDoll* ragdoll,
                                            NewtonForceAndTorqueCallback callback) {
    ragdoll->callback = callback;
}

NewtonRagDollBone* NewtonRagDollAddBone(NewtonRagDoll* ragdoll, NewtonRagDollBone* parent,
                                        void* userData, float mass, const TMatrix4* matrix,
                                        const TVector3* size) {
    if (ragdoll->state != RagDollState::Building)
        throw std::logic_error("NewtonRagDollAddBone outside NewtonRagDollBegin/End");
    if (userData != nullptr)
        throw std::invalid_argument("NewtonRagDollAddBone: user data is not supported");
    if (parent != nullptr && parent->ragdoll != ragdoll)
        throw std::invalid_argument("NewtonRagDollAddBone: the parent is in another ragdoll");
    // Written as a negated comparison so that NaN fails as well; the second test stops infinity.
    if (!(mass > 0.0f) || !std::isfinite(mass))
        throw std::invalid_argument("NewtonRagDollAddBone: the mass must be positive");

    auto bone = std::make_unique<NewtonRagDollBone>();
    bone->ragdoll = ragdoll;
    bone->parent = parent;
    // The matrix is relative to the parent's pose, or to the world for a bone without a parent.
    bone->pose = parent != nullptr ? parent->pose * ToTransform(*matrix) : ToTransform(*matrix);
    bone->length = size->x;
    NewtonCollision* box = NewtonCreateBox(ragdoll->world, size->x, size->y, size->z, nullptr);
    bone->body = CreateDynamicBody(ragdoll->world, box, mass, bone->pose * AlongX(0.5f * size->x));
    // Ties the body to its figure for RagDollOf; left null, it would pass for a scene box.
    bone->body->ragdoll = ragdoll;
    ragdoll->bones.push_back(std::move(bone));
    // The pointer stays good as more bones are added, since the vector moves only the owning
    // pointers.
    return ragdoll->bones.back().get();
}

void NewtonRagDollBoneSetID(NewtonRagDollBone* bone, int id) {
    bone->id = id;
}

void NewtonRagDollBoneSetLimits(NewtonRagDollBone* bone, const TVector3* coneDir,
                                float minConeAngle, float maxConeAngle, float maxTwistAngle,
                                const TVector3* lateralConeDir, float negativeBilateralConeAngle,
                                float positiveBilateralConeAngle) {
    const btVector3 twistAxis(coneDir->x, coneDir->y, coneDir->z);
    // The negated test also catches NaN, and the second an infinite or overflowing length.
    if (!(twistAxis.length2() > 1e-12f) || !std::isfinite(twistAxis.length2()))
        throw std::invalid_argument("NewtonRagDollBoneSetLimits: the cone direction is zero");
    const btVector3 lateralAxis(lateralConeDir->x, lateralConeDir->y, lateralConeDir->z);
    if (!std::isfinite(lateralAxis.length2()) || !std::isfinite(minConeAngle) ||
        !std::isfinite(maxConeAngle) || !std::isfinite(maxTwistAngle))
        throw std::invalid_argument("NewtonRagDollBoneSetLimits: limits must be finite");
    // Every check comes before the first write, so a rejected call leaves the bone's earlier
    // limits as they were.
    if (negativeBilateralConeAngle != 0.0f || positiveBilateralConeAngle != 0.0f)
        throw std::invalid_argument(
            "NewtonRagDollBoneSetLimits: a planar swing range is not supported");
    bone->twistAxis = twistAxis;
    bone->lateralAxis = lateralAxis;
    // The cone is symmetric about the twist axis and the twist range about zero: the angles
    // count by their size, whatever their sign.
    bone->swingSpan = std::max(std::abs(minConeAngle), std::abs(maxConeAngle));
    // One size serves both ways: -0.4 allows a twist from -0.4 to 0.4.
    bone->twistSpan = std::abs(maxTwistAngle);
    bone->limited = true;
    // On a bone already jointed this changes the spans at once, but the axes are read only when
    // CreateJoint runs.
    ApplyLimits(*bone);
}

NewtonBody* NewtonRagDollBoneGetBody(NewtonRagDollBone* bone) {
    return bone->body;
}
