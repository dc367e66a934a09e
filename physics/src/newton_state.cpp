// Saving and restoring the ragdolls' motion and rest state. A restore takes everything out of
// Bullet and puts it back in one fixed order, so that nothing of the world's past (its pairs and
// their contact points, the order in which rest and waking left its bodies and joints, the
// broadphase's tree) carries into what follows.
#include "physics/newton_state.h"

#include "figure_phase.h"
#include "newton_internal.h"

#include <cmath>
#include <stdexcept>

namespace {

std::array<float, 3> ToArray(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

btVector3 ToVector(const std::array<float, 3>& a) {
    return {a[0], a[1], a[2]};
}

// The first loop reads five float triples through plain pointers, the second the nine basis
// entries, so one NaN or infinity anywhere in a body refuses the whole state.
bool AllFinite(const TWorldState::TBody& body) {
    for (const auto* values : {body.Position.data(), body.Linear.data(), body.Angular.data(),
                               body.StillFrom.data(), body.StillCornerFrom.data()})
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(values[i]))
                return false;
    for (const float v : body.Basis)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Everything the restore reads, checked before anything changes.
void CheckState(const NewtonWorld& world, const TWorldState& state) {
    // Bodies is one flat list over all ragdolls, so its length must equal the sum of their bone
    // counts: two ragdolls of eleven bones need 22 entries.
    std::size_t bones = 0;
    for (const auto& ragdoll : world.ragdolls) {
        if (ragdoll->state == RagDollState::New || ragdoll->state == RagDollState::Building)
            throw std::invalid_argument("NewtonWorldSetState: a ragdoll is still being built");
        bones += ragdoll->bones.size();
    }
    if (state.RagDolls.size() != world.ragdolls.size() || state.Bodies.size() != bones)
        throw std::invalid_argument(
            "NewtonWorldSetState: the state was taken from a world with other ragdolls");
    std::size_t supports = 0;
    for (const TWorldState::TRagDoll& ragdoll : state.RagDolls) {
        // StateOf turns anything it does not recognise into Moving, so an unknown phase has to be
        // refused here.
        if (ragdoll.Phase != TRagDollPhase::Moving && ragdoll.Phase != TRagDollPhase::Resting &&
            ragdoll.Phase != TRagDollPhase::Lost)
            throw std::invalid_argument("NewtonWorldSetState: a ragdoll's phase is unknown");
        // Each ragdoll stores only how many supports it has; the indices follow one another in a
        // single list. Counts of 2, 0 and 1 need exactly three entries, or the restore's iterator
        // would run past the end or leave some unread.
        supports += ragdoll.Supports;
        if (!std::isfinite(ragdoll.StillTime) || !std::isfinite(ragdoll.StillSlowest) ||
            !std::isfinite(ragdoll.StillVelocity[0]) || !std::isfinite(ragdoll.StillVelocity[1]) ||
            !std::isfinite(ragdoll.StillVelocity[2]))
            throw std::invalid_argument("NewtonWorldSetState: a ragdoll's stillness is not finite");
    }
    if (supports != state.Supports.size())
        throw std::invalid_argument("NewtonWorldSetState: the supports do not add up");
    // These values become subscripts into world.ragdolls during the restore.
    for (const std::int32_t support : state.Supports)
        if (support < 0 || static_cast<std::size_t>(support) >= world.ragdolls.size())
            throw std::invalid_argument("NewtonWorldSetState: a support is not a ragdoll");
    for (const TWorldState::TBody& body : state.Bodies)
        if (!AllFinite(body))
            throw std::invalid_argument("NewtonWorldSetState: a body's pose or velocity is not "
                                        "finite");
    if (state.Grab.Held && state.Grab.Body >= state.Bodies.size())
        throw std::invalid_argument("NewtonWorldSetState: the held body is not a bone");
    // Both comparisons are negated so that NaN, which fails every ordered comparison, is refused
    // too. Zero is allowed, a full sub-step is not.
    if (!(state.PendingTime >= 0) || !(state.PendingTime < kNewtonSubStep))
        throw std::invalid_argument("NewtonWorldSetState: the pending time is not within a "
                                    "sub-step");
}

RagDollState StateOf(TRagDollPhase phase) {
    switch (phase) {
    case TRagDollPhase::Resting:
        return RagDollState::Resting;
    case TRagDollPhase::Lost:
        return RagDollState::Lost;
    default:
        return RagDollState::Moving;
    }
}

} // namespace

// Counts capacity rather than size, so room kept from an earlier, larger save is included; the
// struct itself is not.
std::size_t TWorldState::Bytes() const {
    return Bodies.capacity() * sizeof(TBody) + RagDolls.capacity() * sizeof(TRagDoll) +
           Supports.capacity() * sizeof(std::int32_t);
}

// Reads the world without changing it. Bodies carry no identifier: their place in the walk,
// ragdolls in world order and bones in ragdoll order, is what NewtonWorldSetState matches them by,
// so both walks must stay the same. Clearing keeps the vectors' storage, so a reused state need
// not allocate again.
void NewtonWorldGetState(const NewtonWorld* world, TWorldState& state) {
    state.Bodies.clear();
    state.RagDolls.clear();
    state.Supports.clear();
    state.Grab = {};
    for (const auto& ragdoll : world->ragdolls) {
        for (std::size_t b = 0; b < ragdoll->bones.size(); ++b) {
            const NewtonRagDollBone* bone = ragdoll->bones[b].get();
            const btRigidBody& rigid = *bone->body->rigid;
            const btMatrix3x3& basis = rigid.getWorldTransform().getBasis();
            TWorldState::TBody& saved = state.Bodies.emplace_back();
            saved.Position = ToArray(rigid.getWorldTransform().getOrigin());
            // Row by row: row 1, column 2 lands at index 5, the order in which the restore hands
            // the nine values to btMatrix3x3.
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 3; ++column)
                    saved.Basis[static_cast<std::size_t>(row * 3 + column)] = basis[row][column];
            saved.Linear = ToArray(rigid.getLinearVelocity());
            saved.Angular = ToArray(rigid.getAngularVelocity());
            // A figure still being built keeps no stillness yet.
            const bool kept = 2 * b + 1 < ragdoll->stillFrom.size();
            // Two points per bone lie side by side: bone 3 uses entries 6 and 7, and zeros stand
            // in where the list is too short.
            saved.StillFrom = ToArray(kept ? ragdoll->stillFrom[2 * b] : btVector3(0, 0, 0));
            saved.StillCornerFrom =
                ToArray(kept ? ragdoll->stillFrom[2 * b + 1] : btVector3(0, 0, 0));
            // The bone was just appended, so its index is the size less one. A grab on a lost
            // figure is left out, as the restore would drop it as well.
            if (world->grab.body == bone->body && ragdoll->state != RagDollState::Lost)
                state.Grab = {true, static_cast<std::uint32_t>(state.Bodies.size() - 1),
                              ToArray(world->grab.localPoint), ToArray(world->grab.target)};
        }
        state.RagDolls.push_back({NewtonRagDollGetPhase(ragdoll.get()), ragdoll->inFlight,
                                  ragdoll->stillTime, ragdoll->stillSlowest,
                                  ToArray(ragdoll->stillVelocity),
                                  static_cast<std::uint32_t>(ragdoll->supports.size())});
        // Pointers are saved as indices, which the restore looks up in world->ragdolls; index must
        // therefore equal the ragdoll's position there.
        for (const NewtonRagDoll* support : ragdoll->supports)
            state.Supports.push_back(static_cast<std::int32_t>(support->index));
    }
    state.PendingTime = world->pendingTime;
}

// The check may throw, so it comes before the first change and a refused state leaves the world as
// it was. The bodies are then rewritten while out of Bullet, and put back once every figure has
// its state.
void NewtonWorldSetState(NewtonWorld* world, const TWorldState& state) {
    CheckState(*world, state);
    TakeOutOfSimulation(*world);
    auto saved = state.Bodies.begin();
    auto support = state.Supports.begin();
    NewtonBody* held = nullptr;
    for (std::size_t r = 0; r < world->ragdolls.size(); ++r) {
        NewtonRagDoll& ragdoll = *world->ragdolls[r];
        const TWorldState::TRagDoll& figure = state.RagDolls[r];
        // Remembers where this figure's bodies begin, because the bone loop moves saved past them
        // and the stillness points need a second pass.
        const auto first = saved;
        for (const auto& bone : ragdoll.bones) {
            const auto& b = saved->Basis;
            const btTransform placed(btMatrix3x3(b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7],
                                                 b[8]),
                                     ToVector(saved->Position));
            btRigidBody& rigid = *bone->body->rigid;
            rigid.setLinearVelocity(ToVector(saved->Linear));
            rigid.setAngularVelocity(ToVector(saved->Angular));
            rigid.setCenterOfMassTransform(placed); // with the velocities as the interpolation's
            // Forces are not part of the state; any left from before would otherwise push the
            // restored body in its next sub-step.
            rigid.clearForces();
            if (state.Grab.Held &&
                state.Grab.Body == static_cast<std::uint32_t>(saved - state.Bodies.begin()))
                held = bone->body;
            ++saved;
        }
        ragdoll.state = StateOf(figure.Phase);
        ragdoll.inFlight = figure.InFlight;
        ragdoll.stillTime = figure.StillTime;
        ragdoll.stillSlowest = figure.StillSlowest;
        ragdoll.stillVelocity = ToVector(figure.StillVelocity);
        ragdoll.stillFrom.clear();
        for (auto body = first; body != saved; ++body) {
            ragdoll.stillFrom.push_back(ToVector(body->StillFrom));
            ragdoll.stillFrom.push_back(ToVector(body->StillCornerFrom));
        }
        ragdoll.supports.clear();
        // The support iterator runs on from figure to figure: with counts 2, 0 and 1, the third
        // figure reads entry 2.
        for (std::uint32_t i = 0; i < figure.Supports; ++i, ++support)
            ragdoll.supports.push_back(world->ragdolls[static_cast<std::size_t>(*support)].get());
    }
    // Must follow the loop: it reads the restored state and inFlight to leave lost figures out,
    // make resting ones static, and add the moving ones' joints, disabled while in flight.
    PutIntoSimulation(*world);
    world->grab = {};
    if (held != nullptr && held->ragdoll->state != RagDollState::Lost)
        world->grab = {held, ToVector(state.Grab.Local), ToVector(state.Grab.Target)};
    // The records describe touches from before the restore, which the next sub-step must not take
    // for its own.
    ForgetLastContacts(*world);
    // With the leftover time restored, later updates split into sub-steps at the same points: half
    // a sub-step pending plus another half runs one.
    world->pendingTime = state.PendingTime;
}
