// The spin cap: no body turns by more than kMaxTurnPerSubStep (an eighth of a turn) in one
// sub-step, as other engines cap it. A hand clipped by a bar's edge would otherwise spin at
// 100 rad/s and wrench its joints past their limits.
#include "newton_settings.h"
#include "stages.h"

using namespace newton_settings;

void RunSpinCap(TSubStep& step) {
    const btScalar fastestTurn = kMaxTurnPerSubStep / step.Length;
    for (std::size_t i = 0; i < step.MovingBodies.size(); ++i) {
        btRigidBody& body = step.Moving(i);
        const btScalar turn = body.getAngularVelocity().length();
        if (turn > fastestTurn)
            body.setAngularVelocity(body.getAngularVelocity() * (fastestTurn / turn));
    }
}
