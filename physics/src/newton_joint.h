// The joint between a bone and its parent: a ball and socket with a symmetric swing cone about
// a twist axis, a symmetric twist range about it and some friction, as solver rows for Bullet's
// sequential impulse solver.
//
// Bullet's own cone-twist joint gives the same rows, but works out the joint's angles twice in
// every sub-step (once to count the rows, once to fill them) through quaternions taken from
// matrices; with ten joints a figure that was a tenth of the cost of a tumbling pile. This one
// works them out once, from the frames' axes, when the solver counts the rows, and fills the
// rows from that; a joint without limits skips them altogether.
#pragma once

#include <btBulletDynamicsCommon.h>

// The angles of a joint whose frames lie at parentFrame and childFrame in the world (x: the
// twist axis). xp, xc are the two frames' twist axes; the swing is the angle between them.
// Turning the child's frame back along the shortest arc from xc to xp leaves a turn about xp
// alone: that is the twist, the angle from the child's y axis so carried to the parent's y axis.
struct TJointAngles {
    btVector3 ParentAxis{0, 0, 0}, ChildAxis{0, 0, 0}; // xp, xc
    // Unit xp x xc: turning the child about it opens the swing further (zero when xc = xp).
    btVector3 Opening{0, 0, 0};
    btScalar Swing = 0;    // 0..pi
    btScalar Twist = 0;    // -pi..pi; turning the child about xc the positive way lowers it
    bool HasTwist = false; // false while the axes point opposite ways
};
TJointAngles JointAngles(const btMatrix3x3& parentFrame, const btMatrix3x3& childFrame);

class TBoneJoint : public btTypedConstraint {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    // A type Bullet has no class for, so that nothing in it takes this for one of its own.
    static constexpr btTypedConstraintType kType = MAX_CONSTRAINT_TYPE;

    // frameInParent and frameInChild: the joint's frame in each body's own frame, the same
    // place and axes in the world at construction; x is the twist axis.
    TBoneJoint(btRigidBody& parent, btRigidBody& child, const btTransform& frameInParent,
               const btTransform& frameInChild);

    // The swing cone's half angle and the twist's largest angle either way, radians. The
    // limits resist from softness times them on, correcting bias of the excess per sub-step.
    void SetLimits(btScalar swingSpan, btScalar twistSpan, btScalar softness, btScalar bias);
    // The largest torque the joint's friction puts against the bones turning about each other
    // (0: none).
    void SetFriction(btScalar torque) { FrictionTorque = torque; }
    // The fraction of the sockets' separation closed per sub-step (until set: the solver's).
    void SetLinearErp(btScalar erp) { LinearErp = erp; }
    // The length of the sub-step the solver is about to take: a limit that the bones' turn would
    // pass within it is enforced from now, so that no single sub-step carries a joint far past it
    // (0, until it is set: only once past it).
    void SetStepLength(btScalar seconds) { LookAhead = seconds; }

    const btTransform& FrameInParent() const { return FrameA; }
    const btTransform& FrameInChild() const { return FrameB; }
    btRigidBody& Parent() { return m_rbA; }
    btRigidBody& Child() { return m_rbB; }

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;
    // Only BT_CONSTRAINT_ERP / BT_CONSTRAINT_STOP_ERP: axes 0-2 the sockets', others the limits'.
    void setParam(int num, btScalar value, int axis = -1) override;
    btScalar getParam(int num, int axis = -1) const override;

private:
    // The limit and friction rows this sub-step needs, worked out in getInfo1 and used by getInfo2,
    // which the solver calls right after it with the bodies where they were.
    void FindRows();

    btTransform FrameA, FrameB;
    bool Limited = false;
    btScalar SwingSpan = 0, TwistSpan = 0, Softness = 1, Bias = 0.3f, LinearErp = -1;

    btScalar FrictionTorque = 0;
    btScalar LookAhead = 0;
    bool SwingRow = false, TwistRow = false;
    int FrictionRows = 0;
    // World axes of the friction rows: the parent's turn relative to the child, or all three.
    btVector3 FrictionAxes[3];
    // World axes; turning the parent about them, and the child the other way, undoes the excess
    // (past softness times the span, radians; negative: the room left before the limit).
    btVector3 SwingAxis{0, 0, 0}, TwistAxis{0, 0, 0};
    btScalar SwingExcess = 0, TwistExcess = 0;
};
