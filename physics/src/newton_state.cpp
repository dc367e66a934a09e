// Saving and restoring the ragdolls' motion and rest state.
#include "physics/newton_state.h"

#include "newton_internal.h"

#include <stdexcept>

namespace {

std::array<float, 3> ToArray(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

btVector3 ToVector(const std::array<float, 3>& a) {
    return {a[0], a[1], a[2]};
}

// Runs before NewtonWorldSetState changes anything, so a throw from here leaves the world as it
// was. It compares the number of ragdolls and the total of their bones: two figures of 10 bones
// need 2 ragdoll entries and 20 bodies.
void CheckShape(const NewtonWorld& world, const TWorldState& state) {
    std::size_t bones = 0;
    for (const auto& ragdoll : world.ragdolls) {
        if (ragdoll->state == RagDollState::New || ragdoll->state == RagDollState::Building)
            throw std::invalid_argument("NewtonWorldSetState: a ragdoll is still being built");
        bones += ragdoll->bones.size();
    }
    if (state.RagDolls.size() != world.ragdolls.size() || state.Bodies.size() != bones)
        throw std::invalid_argument(
            "NewtonWorldSetState: the state was taken from a world with other ragdolls");
}

// The ragdoll simulated again, whatever it was: its bodies and joints back in the world.
void MakeMoving(NewtonRagDoll& ragdoll) {
    // A ragdoll that is already moving is left alone.
    if (ragdoll.state != RagDollState::Moving)
        WakeRagDoll(&ragdoll); // from resting or lost alike
}

} // namespace

// Counts the capacity of the three lists rather than their size, so a state that once held a
// larger world still reports that memory. The object itself is not included.
std::size_t TWorldState::Bytes() const {
    return Bodies.capacity() * sizeof(TBody) + RagDolls.capacity() * sizeof(TRagDoll) +
           Supports.capacity() * sizeof(std::int32_t);
}

// Bodies are stored flat, ragdoll by ragdoll and bone by bone, with no index of their own;
// NewtonWorldSetState must walk them in the same order. Supports are flat too, split by each
// ragdoll's count: counts 2, 0, 1 give three entries, the last belonging to the third ragdoll.
void NewtonWorldGetState(const NewtonWorld* world, TWorldState& state) {
    state.Bodies.clear();
    state.RagDolls.clear();
    state.Supports.clear();
    for (const auto& ragdoll : world->ragdolls) {
        for (const auto& bone : ragdoll->bones) {
            const btRigidBody& rigid = *bone->body->rigid;
            const btQuaternion q = rigid.getWorldTransform().getRotation();
            state.Bodies.push_back({ToArray(rigid.getWorldTransform().getOrigin()),
                                    {q.x(), q.y(), q.z(), q.w()},
                                    ToArray(rigid.getLinearVelocity()),
                                    ToArray(rigid.getAngularVelocity())});
        }
        state.RagDolls.push_back({NewtonRagDollGetPhase(ragdoll.get()), ragdoll->inFlight,
                                  ragdoll->stillTime, ragdoll->stillSlowest,
                                  static_cast<std::uint32_t>(ragdoll->supports.size())});
        // Saved as indices into the world's ragdoll list, which NewtonWorldSetState turns back
        // into pointers.
        for (const NewtonRagDoll* support : ragdoll->supports)
            state.Supports.push_back(static_cast<std::int32_t>(support->index));
    }
    state.PendingTime = world->pendingTime;
}

void NewtonWorldSetState(NewtonWorld* world, const TWorldState& state) {
    CheckShape(*world, state);
    world->grab = {};
    auto body = state.Bodies.begin();
    auto support = state.Supports.begin();
    for (std::size_t r = 0; r < world->ragdolls.size(); ++r) {
        NewtonRagDoll& ragdoll = *world->ragdolls[r];
        const TWorldState::TRagDoll& saved = state.RagDolls[r];
        // Every ragdoll starts from the moving state, so the saved flight and phase below are
        // applied from one known starting point.
        MakeMoving(ragdoll);
        for (const auto& bone : ragdoll.bones) {
            btRigidBody& rigid = *bone->body->rigid;
            const btQuaternion q(body->Rotation[0], body->Rotation[1], body->Rotation[2],
                                 body->Rotation[3]);
            const btTransform placed(q, ToVector(body->Position));
            rigid.setCenterOfMassTransform(placed);
            // Bullet extrapolates the pose it hands to motion states from the interpolation
            // transform and velocities, so they must match the restored motion.
            rigid.setInterpolationWorldTransform(placed);
            rigid.setLinearVelocity(ToVector(body->Linear));
            rigid.setAngularVelocity(ToVector(body->Angular));
            rigid.setInterpolationLinearVelocity(rigid.getLinearVelocity());
            rigid.setInterpolationAngularVelocity(rigid.getAngularVelocity());
            rigid.clearForces();
            bone->body->linearBefore = rigid.getLinearVelocity();
            bone->body->angularBefore = rigid.getAngularVelocity();
            // Contacts remembered from another moment would act on the restored pose.
            world->dynamics.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
                rigid.getBroadphaseHandle(), &world->dispatcher);
            // The broadphase still holds the bounds of the old pose; new pairs are found from
            // these.
            world->dynamics.updateSingleAabb(&rigid);
            ++body;
        }
        if (saved.InFlight != ragdoll.inFlight) {
            if (saved.InFlight)
                StartFlight(ragdoll);
            else
                EndFlight(ragdoll);
        }
        // Written after the waking and flight calls, so nothing those do to the timers outlasts
        // the saved values.
        ragdoll.stillTime = saved.StillTime;
        ragdoll.stillSlowest = saved.StillSlowest;
        // Comes after the poses are set, since resting turns the bodies static where they are. A
        // saved moving phase needs nothing more.
        if (saved.Phase == TRagDollPhase::Resting)
            RestRagDoll(ragdoll);
        else if (saved.Phase == TRagDollPhase::Lost)
            LoseRagDoll(&ragdoll);
        ragdoll.supports.clear();
        // The support iterator runs on from one ragdoll to the next. An index may name a ragdoll
        // not yet restored, as only its pointer is taken; one out of range, negative included,
        // makes at() throw.
        for (std::uint32_t i = 0; i < saved.Supports; ++i, ++support)
            ragdoll.supports.push_back(
                world->ragdolls.at(static_cast<std::size_t>(*support)).get());
    }
    world->pendingTime = state.PendingTime;
}
