// One sub-step, stage by stage: the one place where the stages and Bullet's pieces between them
// are listed, in the order they run. Each is timed into the world's profile under its name (this
// layer's stages by their files' names, Bullet's pieces as Bullet names them).
#include "sub_step.h"

#include "newton_internal.h"
#include "newton_settings.h"
#include "step/stages.h"
#include "sub_step_checks.h"

#include <chrono>

using namespace newton_settings;

namespace {

// Adds the time of each stage run through it to the profile's entry of that name. One reading
// of the clock ends a stage and starts the next (a reading costs about 20 ns, a resting pile's
// whole sub-step a few microseconds): what runs between two stages counts to the later one.
class TStageClock {
public:
    explicit TStageClock(TStageProfile& profile)
        : Profile_(profile), Last_(std::chrono::steady_clock::now()) {}

    template <class Stage> void operator()(const char* name, Stage&& stage) {
        stage();
        const auto now = std::chrono::steady_clock::now();
        Entry(name).Ms += std::chrono::duration<double, std::milli>(now - Last_).count();
        Last_ = now;
    }

private:
    TStageTime& Entry(const char* name) {
        for (TStageTime& entry : Profile_.Stages)
            if (entry.Name == name)
                return entry;
        return Profile_.Stages.emplace_back(TStageTime{name, 0});
    }

    TStageProfile& Profile_;
    std::chrono::steady_clock::time_point Last_;
};

} // namespace

TSubStep::TSubStep(NewtonWorld& world, btScalar length, TSubStepBuffers& buffers)
    : World(world), Length(length), MovingBodies(buffers.MovingBodies),
      StartCentres(buffers.StartCentres), StartVelocities(buffers.StartVelocities),
      Guarded(buffers.Guarded), Contacts(buffers.Records[1 - buffers.Latest]),
      LastContacts(buffers.Records[buffers.Latest]) {
    buffers.Latest = 1 - buffers.Latest;
    Contacts.FigureTouches.clear();
    Contacts.HardHits.clear();
    Contacts.Figures.clear();
}

void TSubStep::TakeStart() {
    const btAlignedObjectArray<btRigidBody*>& moving = World.dynamics.getNonStaticRigidBodies();
    MovingBodies.clear();
    StartCentres.clear();
    StartVelocities.resize(World.bodies.size());
    Guarded.assign(World.bodies.size(), 0);
    for (int i = 0; i < moving.size(); ++i) {
        btRigidBody* body = moving[i];
        MovingBodies.push_back(body);
        StartCentres.push_back(body->getWorldTransform().getOrigin());
        StartVelocities[static_cast<const NewtonBody*>(body->getUserPointer())->index] = {
            body->getLinearVelocity(), body->getAngularVelocity()};
    }
}

void SubStep(TSubStep& step) {
    NewtonDynamicsWorld& dynamics = step.World.dynamics;
    TStageClock run(step.World.profile);
    // The held figure's spring toward the cursor, from the last sub-step's touches; it may wake
    // figures, so the moving bodies are taken after it.
    run("held_figure_pull", [&] { RunHeldFigurePull(step); });
    step.TakeStart();
    // Gravity, through each moving ragdoll's callback.
    run("force_callbacks", [&] { RunForceCallbacks(step); });
    // Bullet: where each body would go unhindered.
    run("predictUnconstraintMotion", [&] { dynamics.PredictUnconstraintMotion(step); });
    // Speculative contacts where fast bodies would reach a static body within the sub-step.
    run("static_sweeps", [&] { RunStaticSweeps(step); });
    // Bullet: broadphase pairs, then the box contacts (sided against static boxes).
    run("performDiscreteCollisionDetection",
        [&] { dynamics.PerformDiscreteCollisionDetection(step); });
    // The one pass over the contacts: who touches whom, hard hits, depth into the boxes.
    run("contact_pass", [&] { RunContactPass(step); });
    // Figures that touched something solve their joints again.
    run("flight_end", [&] { RunFlightEnd(step); });
    // Figures inside each other in the air are moved apart whole.
    run("separation", [&] { RunSeparation(step); });
    if constexpr (kCheckSubSteps)
        CheckBeforeSolver(step);
    // Bullet: contacts, joints and their limits, in one solver group.
    run("solveConstraints", [&] { dynamics.SolveConstraints(step); });
    // No body turns more than an eighth of a turn; then Bullet: the bodies move.
    run("spin_cap", [&] { RunSpinCap(step); });
    run("integrateTransforms", [&] { dynamics.IntegrateTransforms(step); });
    // No bone centre into a scene box; then the joints the solver left open are closed by moving
    // the bones, those the guard put back held where it put them. The position pass can move a
    // centre into a box too: the guard again, and the pass again for the figures it touched, until
    // the guard finds nothing (a few rounds at most); the guard has the last word.
    run("box_guard", [&] { RunBoxGuard(step); });
    step.OnlyGuardedFigures = false;
    run("position_pass", [&] { RunPositionPass(step); });
    step.OnlyGuardedFigures = true;
    for (int round = 0; round < kGuardRounds; ++round) {
        run("box_guard", [&] { RunBoxGuard(step); });
        if (!step.GuardMoved)
            break;
        run("position_pass", [&] { RunPositionPass(step); });
    }
    if (step.GuardMoved)
        run("box_guard", [&] { RunBoxGuard(step); });
    if constexpr (kCheckSubSteps)
        CheckAfterBoxGuard(step);
    // Wake what was hit or lost its support; put the still to rest.
    run("resting", [&] { RunResting(step); });
    // Figures that left the world stop for good.
    run("escape", [&] { RunEscape(step); });
    // Bullet: forces act for one sub-step.
    run("clearForces", [&] { dynamics.clearForces(); });
    ++step.World.profile.SubSteps;
}
