// Rows of the bone joint: three that hold the two sockets together, then one for the swing cone
// and one for the twist range, each only while its limit is reached, and one for the joint's
// friction while the bones turn about each other.
//
// Angles: xp, xc are the twist axes of the parent's and the child's joint frames in the world.
// The swing is the angle between them. Turning the child's frame back along the shortest arc
// from xc to xp leaves a turn about xp alone: that is the twist, the angle from the child's y
// axis so carried to the parent's y axis.
#include "newton_joint.h"

#include <cmath>

namespace {

// A row that turns the parent about axis, and the child the other way, to undo excess.
void AngularRow(btTypedConstraint::btConstraintInfo2& info, int row, const btVector3& axis,
                btScalar excess, btScalar bias, btScalar lower, btScalar upper) {
    const int at = row * info.rowskip;
    for (int i = 0; i < 3; ++i) {
        info.m_J1angularAxis[at + i] = axis[i];
        info.m_J2angularAxis[at + i] = -axis[i];
    }
    info.m_constraintError[at] = info.fps * bias * excess;
    info.m_lowerLimit[at] = lower;
    info.m_upperLimit[at] = upper;
}

} // namespace

TBoneJoint::TBoneJoint(btRigidBody& parent, btRigidBody& child, const btTransform& frameInParent,
                       const btTransform& frameInChild)
    // A type Bullet has no class for, so that nothing in it takes this for one of its own.
    : btTypedConstraint(MAX_CONSTRAINT_TYPE, parent, child), FrameA(frameInParent),
      FrameB(frameInChild) {}

void TBoneJoint::SetLimits(btScalar swingSpan, btScalar twistSpan, btScalar softness,
                           btScalar bias) {
    Limited = true;
    SwingSpan = swingSpan;
    TwistSpan = twistSpan;
    Softness = softness;
    Bias = bias;
}

void TBoneJoint::FindRows() {
    SwingRow = TwistRow = FrictionRow = false;
    // Friction acts against the turn the solver starts from (this sub-step's forces are in it).
    if (FrictionTorque > 0) {
        const btVector3 turning = m_rbA.getAngularVelocity() - m_rbB.getAngularVelocity();
        const btScalar speed = turning.length();
        if (speed > SIMD_EPSILON) {
            FrictionRow = true;
            FrictionAxis = turning / speed;
        }
    }
    if (!Limited)
        return;
    const btMatrix3x3& parent = m_rbA.getCenterOfMassTransform().getBasis();
    const btMatrix3x3& child = m_rbB.getCenterOfMassTransform().getBasis();
    const btVector3 xp = parent * FrameA.getBasis().getColumn(0);
    const btVector3 xc = child * FrameB.getBasis().getColumn(0);
    // k = xc x xp: its length is the sine of the swing, the dot product its cosine.
    const btVector3 k = xc.cross(xp);
    const btScalar sine = k.length();
    const btScalar cosine = xc.dot(xp);
    const btScalar swing = std::atan2(sine, cosine);
    if (swing > SwingSpan * Softness && sine > SIMD_EPSILON) {
        SwingRow = true;
        SwingAxis = -k / sine; // xp x xc: turns xp towards xc
        SwingExcess = swing - SwingSpan * Softness;
    }
    // Opposite axes leave the shortest arc, and with it the twist, undefined; a limited joint
    // gets there only when torn open, and its swing row turns it back first.
    if (cosine < SIMD_EPSILON - 1)
        return;
    // The child's y axis carried along the shortest arc from xc to xp (Rodrigues' formula for
    // that arc: v cos + k x v + k (k.v) / (1 + cos)).
    const btVector3 yc = child * FrameB.getBasis().getColumn(1);
    const btVector3 carried = yc * cosine + k.cross(yc) + k * (k.dot(yc) / (1 + cosine));
    const btVector3 yp = parent * FrameA.getBasis().getColumn(1);
    const btScalar twist = std::atan2(carried.cross(yp).dot(xp), carried.dot(yp));
    if (std::abs(twist) > TwistSpan * Softness) {
        TwistRow = true;
        TwistAxis = twist > 0 ? -xc : xc;
        TwistExcess = std::abs(twist) - TwistSpan * Softness;
    }
}

void TBoneJoint::getInfo1(btConstraintInfo1* info) {
    FindRows();
    info->m_numConstraintRows = 3 + (SwingRow ? 1 : 0) + (TwistRow ? 1 : 0) + (FrictionRow ? 1 : 0);
    info->nub = 6 - info->m_numConstraintRows;
}

void TBoneJoint::getInfo2(btConstraintInfo2* info) {
    const btTransform& parent = m_rbA.getCenterOfMassTransform();
    const btTransform& child = m_rbB.getCenterOfMassTransform();
    // The sockets, from each body's centre.
    const btVector3 a = parent.getBasis() * FrameA.getOrigin();
    const btVector3 b = child.getBasis() * FrameB.getOrigin();
    const btVector3 gap = (child.getOrigin() + b) - (parent.getOrigin() + a);
    for (int i = 0; i < 3; ++i) {
        const int at = i * info->rowskip;
        btVector3 axis(0, 0, 0);
        axis[i] = 1;
        const btVector3 turnA = a.cross(axis), turnB = b.cross(axis);
        for (int j = 0; j < 3; ++j) {
            info->m_J1linearAxis[at + j] = axis[j];
            info->m_J1angularAxis[at + j] = turnA[j];
            info->m_J2linearAxis[at + j] = -axis[j];
            info->m_J2angularAxis[at + j] = -turnB[j];
        }
        info->m_constraintError[at] = info->fps * (LinearErp < 0 ? info->erp : LinearErp) * gap[i];
        info->m_lowerLimit[at] = -SIMD_INFINITY;
        info->m_upperLimit[at] = SIMD_INFINITY;
    }
    int row = 3;
    // Each limit pushes one way only: back inside.
    if (SwingRow)
        AngularRow(*info, row++, SwingAxis, SwingExcess, Bias, 0, SIMD_INFINITY);
    if (TwistRow)
        AngularRow(*info, row++, TwistAxis, TwistExcess, Bias, 0, SIMD_INFINITY);
    // Friction stops the turn if it can, with at most its torque for the sub-step's time.
    if (FrictionRow) {
        const btScalar most = FrictionTorque / info->fps;
        AngularRow(*info, row++, FrictionAxis, 0, 0, -most, most);
    }
}

void TBoneJoint::setParam(int num, btScalar value, int axis) {
    if (num != BT_CONSTRAINT_ERP && num != BT_CONSTRAINT_STOP_ERP)
        return;
    if (axis >= 0 && axis < 3)
        LinearErp = value;
    else
        Bias = value;
}

btScalar TBoneJoint::getParam(int num, int axis) const {
    if (num != BT_CONSTRAINT_ERP && num != BT_CONSTRAINT_STOP_ERP)
        return 0;
    return axis >= 0 && axis < 3 ? LinearErp : Bias;
}
