// Rows of the bone joint: three that hold the two sockets together, then one for the swing cone
// and one for the twist range, each only while its limit is reached, and one for the joint's
// friction while the bones turn about each other.
//
#include "newton_joint.h"

#include "newton_settings.h"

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
    // Past the limit, bias of the excess is undone per sub-step; short of it, the row lets the
    // bones turn up to the limit within the sub-step.
    info.m_constraintError[at] = info.fps * (excess > 0 ? bias * excess : excess);
    info.m_lowerLimit[at] = lower;
    info.m_upperLimit[at] = upper;
}

} // namespace

TJointAngles JointAngles(const btMatrix3x3& parentFrame, const btMatrix3x3& childFrame) {
    TJointAngles angles;
    const btVector3& xp = angles.ParentAxis = parentFrame.getColumn(0);
    const btVector3& xc = angles.ChildAxis = childFrame.getColumn(0);
    // k = xc x xp: its length is the sine of the swing, the dot product its cosine.
    const btVector3 k = xc.cross(xp);
    const btScalar sine = k.length();
    const btScalar cosine = xc.dot(xp);
    angles.Swing = std::atan2(sine, cosine);
    if (sine > SIMD_EPSILON)
        angles.Opening = -k / sine;
    // Opposite axes leave the shortest arc, and with it the twist, undefined; a limited joint
    // gets there only when torn open, and its swing row turns it back first.
    angles.HasTwist = cosine >= SIMD_EPSILON - 1;
    if (!angles.HasTwist)
        return angles;
    // The child's y axis carried along the shortest arc from xc to xp (Rodrigues' formula for
    // that arc: v cos + k x v + k (k.v) / (1 + cos)).
    const btVector3 yc = childFrame.getColumn(1);
    const btVector3 carried = yc * cosine + k.cross(yc) + k * (k.dot(yc) / (1 + cosine));
    const btVector3 yp = parentFrame.getColumn(1);
    angles.Twist = std::atan2(carried.cross(yp).dot(xp), carried.dot(yp));
    return angles;
}

TBoneJoint::TBoneJoint(btRigidBody& parent, btRigidBody& child, const btTransform& frameInParent,
                       const btTransform& frameInChild)
    : btTypedConstraint(kType, parent, child), FrameA(frameInParent),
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
    SwingRow = TwistRow = false;
    // Friction acts against the turn the solver starts from (this sub-step's forces are in it);
    // a joint that hardly turns is held in all three directions, as static friction holds it.
    FrictionRows = 0;
    if (FrictionTorque > 0) {
        const btVector3 turning = m_rbA.getAngularVelocity() - m_rbB.getAngularVelocity();
        const btScalar speed = turning.length();
        if (speed > newton_settings::kStaticFrictionTurn) {
            FrictionRows = 1;
            FrictionAxes[0] = turning / speed;
        } else {
            FrictionRows = 3;
            FrictionAxes[0] = btVector3(1, 0, 0);
            FrictionAxes[1] = btVector3(0, 1, 0);
            FrictionAxes[2] = btVector3(0, 0, 1);
        }
    }
    if (!Limited)
        return;
    const TJointAngles angles =
        JointAngles(m_rbA.getCenterOfMassTransform().getBasis() * FrameA.getBasis(),
                    m_rbB.getCenterOfMassTransform().getBasis() * FrameB.getBasis());
    // The child's turn relative to the parent: a limit it would pass within the look-ahead gets
    // its row now, which lets it come up to the limit and no further.
    const btVector3 turn = m_rbB.getAngularVelocity() - m_rbA.getAngularVelocity();
    if (!angles.Opening.isZero()) {
        const btScalar coming =
            angles.Swing + std::max(btScalar(0), turn.dot(angles.Opening)) * LookAhead;
        if (std::max(angles.Swing, coming) > SwingSpan * Softness) {
            SwingRow = true;
            SwingAxis = angles.Opening;
            SwingExcess = angles.Swing - SwingSpan * Softness;
        }
    }
    if (!angles.HasTwist)
        return;
    // The child turning about its own axis against the parent turns the twist back.
    const btScalar coming = angles.Twist - turn.dot(angles.ParentAxis) * LookAhead;
    const btScalar limit = TwistSpan * Softness;
    if (std::abs(angles.Twist) > limit || std::abs(coming) > limit) {
        // The side it is past, else the one it is heading for.
        const btScalar side = std::abs(angles.Twist) > limit ? angles.Twist : coming;
        TwistRow = true;
        TwistAxis = side > 0 ? -angles.ChildAxis : angles.ChildAxis;
        TwistExcess = (side > 0 ? angles.Twist : -angles.Twist) - limit;
    }
}

void TBoneJoint::getInfo1(btConstraintInfo1* info) {
    FindRows();
    info->m_numConstraintRows = 3 + (SwingRow ? 1 : 0) + (TwistRow ? 1 : 0) + FrictionRows;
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
    const btScalar most = FrictionTorque / info->fps;
    for (int i = 0; i < FrictionRows; ++i)
        AngularRow(*info, row++, FrictionAxes[i], 0, 0, -most, most);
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
