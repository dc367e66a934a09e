// Physics benchmark: drops figures onto the program's scene the way a user holding Enter does
// (one every 0.2 simulated seconds, through the program's own spawn sequence), steps at 1/60 s
// and prints per phase the cost and the state of the pile, against the same bodies and joints
// in plain Bullet (bench/bullet_baseline.h). Phases, counted from the last figure's drop so that
// they mean the same for any number of figures: fall 0-5 s, impact from 5 s until 20 s after
// the last drop, settled 10 s from 30 s after it, and wake: one more figure dropped onto the
// settled pile, until every figure rests again (at most 30 s). rest_s is the simulated time from
// the last figure's landing until every figure first rests.
#include "physics/bone_digest.h"
#include "box_crossings.h"
#include "cpu_clock.h"
#include "bullet_baseline.h"
#include "physics/newton_diagnostics.h"
#include "physics/ragdoll_spawn.h"
#include "physics/start_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <numbers>
#include <optional>
#include <vector>

namespace {

constexpr float kStep = kNewtonSubStep;
constexpr int kStepsPerSecond = 60;
constexpr int kSpawnEverySteps = 12; // 0.2 s
constexpr int kWakeLimit = 30 * kStepsPerSecond;

struct Phase {
    const char* Name;
    int FirstStep, EndStep; // the wake phase ends when the pile rests again
};
enum { kFall, kImpact, kSettled, kWake, kPhaseCount };
using Phases = std::array<Phase, kPhaseCount>;

// The phases of a run that drops count figures.
Phases PhasesFor(int count) {
    const int lastDrop = (count - 1) * kSpawnEverySteps;
    const int wakeStart = lastDrop + 40 * kStepsPerSecond;
    return {{{"fall", 0, 5 * kStepsPerSecond},
             {"impact", 5 * kStepsPerSecond, lastDrop + 20 * kStepsPerSecond},
             {"settled", lastDrop + 30 * kStepsPerSecond, wakeStart},
             {"wake", wakeStart, wakeStart + kWakeLimit}}};
}

// The state of the figures at one moment.
struct PileState {
    float MaxGap = 0;
    float MaxOvershootDeg = 0; // beyond the swing or twist limit
    int BelowFloor = 0;        // bone centres under the floor top inside its footprint
    int NaN = 0;               // bone matrices with a NaN or infinity
    int Awake = 0;
    int OffFloor = 0; // figures with no bone centre above the floor's footprint

    void Merge(const PileState& s) {
        MaxGap = std::max(MaxGap, s.MaxGap);
        MaxOvershootDeg = std::max(MaxOvershootDeg, s.MaxOvershootDeg);
        BelowFloor = std::max(BelowFloor, s.BelowFloor);
        NaN = std::max(NaN, s.NaN);
        Awake = std::max(Awake, s.Awake);
        OffFloor = std::max(OffFloor, s.OffFloor);
    }
};

struct PhaseStats {
    int Steps = 0;
    double Ms = 0;         // processor time spent stepping
    double BaselineMs = 0; // the same in plain Bullet
    double SlowestStepMs = 0;
    long long AwakeBoneSteps = 0; // awake bones summed over the phase's steps
    long long ContactSteps = 0;   // touching contact points summed over the phase's steps
    int PassedThrough = 0;
    std::vector<double> StageMs; // per entry of the layer's stage profile (steady clock)
    PileState End;   // at the phase's last step
    PileState Worst; // the worst of every step, impacts included
};

bool AboveTheFloor(const TMatrix4& m) {
    return std::abs(m[12]) < kFloorHalfWidth && std::abs(m[14]) < kFloorHalfWidth;
}

PileState Sample(const std::vector<std::unique_ptr<TRagDoll>>& figures) {
    PileState state;
    for (const auto& figure : figures) {
        bool onFloor = false;
        for (const TJointReading& j : NewtonRagDollReadJoints(figure->Handle)) {
            if (!j.HasJoint)
                continue;
            state.MaxGap = std::max(state.MaxGap, j.Gap);
            const float over = std::max({0.0f, j.Swing - j.SwingLimit, j.Twist - j.TwistLimit});
            state.MaxOvershootDeg =
                std::max(state.MaxOvershootDeg, over * 180 / std::numbers::pi_v<float>);
        }
        for (const auto& bone : figure->Bones) {
            TMatrix4 m{};
            NewtonBodyGetMatrix(bone->Body, &m);
            state.Awake += NewtonBodyIsAwake(bone->Body) ? 1 : 0;
            if (!std::all_of(m.begin(), m.end(), [](float v) { return std::isfinite(v); }))
                ++state.NaN;
            else if (m[13] < kFloorTop && AboveTheFloor(m))
                ++state.BelowFloor;
            onFloor = onFloor || AboveTheFloor(m);
        }
        state.OffFloor += onFloor ? 0 : 1;
    }
    return state;
}

float RootHeight(const TRagDoll& figure) {
    TMatrix4 m{};
    NewtonBodyGetMatrix(figure.Spine0->Body, &m);
    return m[13];
}

// The step at which a falling figure first meets something: its root stops gaining speed.
class LandingWatch {
public:
    void Watch(const TRagDoll* figure) {
        Figure_ = figure;
        Last_ = RootHeight(*figure);
        LastDrop_ = 0;
        Landed_ = -1;
    }
    void Update(int step) {
        if (Figure_ == nullptr || Landed_ >= 0)
            return;
        const float height = RootHeight(*Figure_), drop = Last_ - height;
        if (drop < LastDrop_ - 1e-4f)
            Landed_ = step;
        Last_ = height;
        LastDrop_ = drop;
    }
    int Landed() const { return Landed_; } // -1: not yet

private:
    const TRagDoll* Figure_ = nullptr;
    float Last_ = 0, LastDrop_ = 0;
    int Landed_ = -1;
};

bool AllResting(const std::vector<std::unique_ptr<TRagDoll>>& figures) {
    for (const auto& figure : figures)
        for (const auto& bone : figure->Bones)
            if (NewtonBodyIsAwake(bone->Body))
                return false;
    return true;
}

int PhaseOf(const Phases& phases, int step) {
    for (int p = 0; p < kPhaseCount; ++p)
        if (step >= phases[p].FirstStep && step < phases[p].EndStep)
            return p;
    return -1;
}

struct RunResult {
    PhaseStats Phases[kPhaseCount];
    std::vector<const char*> StageNames; // the layer's stages, in the profile's order
    std::optional<double> RestSeconds; // from the last landing until every figure rests
    std::uint64_t Digest = 0;          // of every bone matrix, once a simulated second
};

// Steps the layer's world and the baseline side by side, one step each in turn, so that both
// see the same machine load; only the stepping itself is timed.
RunResult Run(int count, const Phases& phases, bool withBaseline) {
    RunResult result;
    const int wakeStart = phases[kWake].FirstStep;
    TScene scene(TScene::StartUp);
    NewtonWorld* world = scene.World.get();
    std::vector<std::unique_ptr<TRagDoll>>& figures = scene.RagDolls;
    TBulletBaseline baseline;
    auto watchBaseline = [&](const TRagDoll& figure) {
        const TMatrix4& root = figure.Spine0->Matrix;
        baseline.AddFigure({root[12], root[13], root[14]});
    };
    auto drop = [&](std::unique_ptr<TRagDoll> figure) {
        watchBaseline(*figure);
        figures.push_back(std::move(figure));
    };
    watchBaseline(*figures.front()); // the start-up figure, before the boxes as in the layer
    for (const TStaticBox& box : scene.Boxes.Boxes)
        baseline.AddBox(box);
    TBoxCrossings crossings(scene.Boxes);
    LandingWatch landing;
    landing.Watch(figures.back().get());
    std::vector<TContactReading> contacts;
    TBoneDigest digest;
    std::vector<double> lastStageMs; // the profile's reading after the last step

    for (int step = 0;; ++step) {
        if (step > 0 && step % kSpawnEverySteps == 0 && static_cast<int>(figures.size()) < count) {
            drop(DropRagDoll(world));
            landing.Watch(figures.back().get());
        }
        if (step == wakeStart)
            drop(DropRagDoll(world)); // one more onto the settled pile
        const int phase = PhaseOf(phases, step);
        if (phase < 0 && step >= wakeStart)
            break;

        double start = ThreadCpuMs();
        NewtonUpdate(world, kStep);
        const double ms = ThreadCpuMs() - start;
        const TStageProfile& profile = NewtonWorldGetStageProfile(world);
        std::vector<double> stageMs(profile.Stages.size());
        for (std::size_t i = 0; i < profile.Stages.size(); ++i) {
            stageMs[i] = profile.Stages[i].Ms - (i < lastStageMs.size() ? lastStageMs[i] : 0);
            lastStageMs.resize(profile.Stages.size());
            lastStageMs[i] = profile.Stages[i].Ms;
        }
        result.StageNames.resize(profile.Stages.size());
        for (std::size_t i = 0; i < profile.Stages.size(); ++i)
            result.StageNames[i] = profile.Stages[i].Name;
        double baselineMs = 0;
        if (withBaseline) {
            start = ThreadCpuMs();
            baseline.Step();
            baselineMs = ThreadCpuMs() - start;
        }

        if (step % kStepsPerSecond == 0)
            digest.Add(figures);
        const int passed = crossings.Update(figures);
        landing.Update(step);
        const bool resting = AllResting(figures);
        if (!result.RestSeconds && resting && landing.Landed() >= 0 && step < wakeStart &&
            static_cast<int>(figures.size()) == count)
            result.RestSeconds = double(step + 1 - landing.Landed()) / kStepsPerSecond;
        if (phase < 0)
            continue;
        PhaseStats& s = result.Phases[phase];
        ++s.Steps;
        s.Ms += ms;
        s.BaselineMs += baselineMs;
        s.SlowestStepMs = std::max(s.SlowestStepMs, ms);
        s.PassedThrough += passed;
        s.StageMs.resize(stageMs.size());
        for (std::size_t i = 0; i < stageMs.size(); ++i)
            s.StageMs[i] += stageMs[i];
        const PileState state = Sample(figures);
        s.AwakeBoneSteps += state.Awake;
        NewtonWorldReadContacts(world, contacts);
        s.ContactSteps += static_cast<long long>(contacts.size());
        s.Worst.Merge(state);
        s.End = state;
        if (phase == kWake && resting)
            break;
    }
    digest.Add(figures);
    result.Digest = digest.Value();
    return result;
}

void Report(int count, bool withBaseline) {
    const Phases phases = PhasesFor(count);
    const RunResult r = Run(count, phases, withBaseline);
    for (int p = 0; p < kPhaseCount; ++p) {
        const PhaseStats& s = r.Phases[p];
        const double seconds = double(s.Steps) / kStepsPerSecond;
        const double ms = s.Ms / seconds, baseline = s.BaselineMs / seconds;
        // What one awake bone costs in one sub-step: flat as figures are added, unless
        // something grows with their square.
        const double usPerAwakeBone = s.AwakeBoneSteps > 0 ? s.Ms * 1e3 / s.AwakeBoneSteps : 0;
        // How crowded the awake bones are: in a deeper pile each touches more others and costs
        // more to solve. A cost per awake bone that grows faster than this grows with something
        // else.
        const double contactsPerAwakeBone =
            s.AwakeBoneSteps > 0 ? double(s.ContactSteps) / double(s.AwakeBoneSteps) : 0;
        const PileState& e = s.End;
        const PileState& w = s.Worst; // every step's, impacts in flight included
        std::printf("physics ragdolls=%d phase=%s sim_s=%.2f ms_per_sim_s=%.2f "
                    "baseline_ms_per_sim_s=%.2f ratio=%.3f us_per_awake_bone_step=%.3f "
                    "contacts_per_awake_bone=%.2f max_joint_gap=%.4f max_limit_overshoot_deg=%.2f "
                    "worst_joint_gap=%.4f worst_limit_overshoot_deg=%.2f below_floor=%d nan=%d "
                    "awake=%d off_floor=%d passed_through=%d\n",
                    count, phases[p].Name, seconds, ms, baseline,
                    baseline > 0 ? ms / baseline : 0.0, usPerAwakeBone, contactsPerAwakeBone,
                    e.MaxGap, e.MaxOvershootDeg, w.MaxGap, w.MaxOvershootDeg, e.BelowFloor, w.NaN,
                    e.Awake, e.OffFloor, s.PassedThrough);
        std::fprintf(stderr, "  worst step: below_floor=%d awake=%d slowest_step_ms=%.2f\n",
                     w.BelowFloor, w.Awake, s.SlowestStepMs);
        // Where the phase's time went: each stage's steady-clock milliseconds per simulated
        // second, in the order a sub-step runs them.
        std::printf("physics ragdolls=%d phase=%s", count, phases[p].Name);
        for (std::size_t i = 0; i < s.StageMs.size(); ++i)
            std::printf(" stage_%s_ms=%.3f", r.StageNames[i], s.StageMs[i] / seconds);
        std::printf("\n");
    }
    if (r.RestSeconds)
        std::printf("physics ragdolls=%d rest_s=%.2f\n", count, *r.RestSeconds);
    else
        std::printf("physics ragdolls=%d rest_s=never\n", count);
    std::printf("physics ragdolls=%d digest=%016llx\n", count,
                static_cast<unsigned long long>(r.Digest));
    std::fflush(stdout);
}

} // namespace

// With no arguments: 1, 10 and 100 figures; otherwise the figure counts given.
// --no-baseline leaves plain Bullet out (its ratio then reads 0): for large counts it costs far
// more than the layer and tells nothing about how the layer's cost grows.
int main(int argc, char** argv) {
    std::vector<int> counts;
    bool withBaseline = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-baseline") == 0)
            withBaseline = false;
        else
            counts.push_back(std::max(1, std::atoi(argv[i])));
    }
    if (counts.empty())
        counts = {1, 10, 100};
    for (int count : counts)
        Report(count, withBaseline);
}
