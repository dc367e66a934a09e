// Physics benchmark: drops figures onto the program's scene the way a user holding Enter does
// (one every 0.2 simulated seconds, spawn points from the program's generator), steps at 1/60 s
// for 25 simulated seconds, and prints per phase the cost and the state of the pile, against
// the same bodies and joints in plain Bullet with its default settings.
#include "physics/newton_diagnostics.h"
#include "physics/ragdoll.h"
#include "physics/static_box.h"
#include "physics/uniform_random.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr float kStep = 1.0f / 60;
constexpr int kStepsPerSecond = 60;
constexpr int kSpawnEverySteps = 12; // 0.2 s
constexpr int kTotalSteps = 25 * kStepsPerSecond;
constexpr float kFloorTop = -4.5f;
constexpr float kFloorHalfWidth = 10.0f;

struct Phase {
    const char* Name;
    int FirstStep, EndStep;
};
constexpr Phase kPhases[] = {{"fall", 0, 5 * kStepsPerSecond},
                             {"impact", 5 * kStepsPerSecond, 20 * kStepsPerSecond},
                             {"settled", 20 * kStepsPerSecond, kTotalSteps}};

// The state of the figures at one moment.
struct PileState {
    float MaxGap = 0;
    float MaxOvershootDeg = 0; // beyond the swing or twist limit
    int BelowFloor = 0;        // bone centres under the floor top inside its footprint
    int NaN = 0;               // bone matrices with a NaN or infinity
    int Awake = 0;

    void Merge(const PileState& s) {
        MaxGap = std::max(MaxGap, s.MaxGap);
        MaxOvershootDeg = std::max(MaxOvershootDeg, s.MaxOvershootDeg);
        BelowFloor = std::max(BelowFloor, s.BelowFloor);
        NaN = std::max(NaN, s.NaN);
        Awake = std::max(Awake, s.Awake);
    }
};

struct PhaseStats {
    double Ms = 0;         // processor time spent stepping
    double BaselineMs = 0; // the same in plain Bullet
    double SlowestStepMs = 0;
    PileState End;   // at the phase's last step
    PileState Worst; // the worst of every step, impacts included
};

// This thread's processor time: steadier than the wall clock on a shared machine.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// The spawn points of the program: the start-up figure at (0, 60, 0), then each Enter draws
// x and z in (-5, 5) and the new figure draws its colour.
std::vector<TVector3> SpawnPoints(int count) {
    ResetUniformRandom();
    std::vector<TVector3> points{{0, 60, 0}};
    for (int i = 0; i < 3; ++i)
        UniformRandom();
    while (static_cast<int>(points.size()) < count) {
        const double a = UniformRandom(), b = UniformRandom();
        const double c = UniformRandom(), d = UniformRandom();
        points.push_back(
            {static_cast<float>(5 * a - 5 * b), 60, static_cast<float>(5 * c - 5 * d)});
        for (int i = 0; i < 3; ++i)
            UniformRandom();
    }
    return points;
}

int PhaseOf(int step) {
    int p = 0;
    while (step >= kPhases[p].EndStep)
        ++p;
    return p;
}

// ---- The program's physics layer ----

PileState Sample(const std::vector<std::unique_ptr<TRagDoll>>& figures) {
    PileState state;
    for (const auto& figure : figures) {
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
            else if (m[13] < kFloorTop && std::abs(m[12]) < kFloorHalfWidth &&
                     std::abs(m[14]) < kFloorHalfWidth)
                ++state.BelowFloor;
        }
    }
    return state;
}

// ---- The same bodies and joints in plain Bullet, default settings ----

class BaselineWorld {
public:
    BaselineWorld() { World.setGravity(btVector3(0, -9.8f, 0)); }
    ~BaselineWorld() {
        for (auto& joint : Joints)
            World.removeConstraint(joint.get());
        for (auto& body : Bodies)
            World.removeRigidBody(body.get());
    }
    BaselineWorld(const BaselineWorld&) = delete;
    BaselineWorld& operator=(const BaselineWorld&) = delete;

    void AddBox(const TStaticBox& box) {
        btRigidBody* body = AddBody(box.Size, 0, btTransform::getIdentity());
        btTransform pose;
        pose.setFromOpenGLMatrix(box.Matrix.data());
        body->setWorldTransform(pose);
        World.addRigidBody(body);
    }

    // Bones of a figure built like the layer builds them: boxes along their pose's +x from the
    // joint, cone-twist joints at the joint with the same frames and limits.
    void AddFigure(const TRagDoll& skeleton, const TVector3& position) {
        AddBone(*skeleton.Spine0, nullptr, btTransform::getIdentity(), position);
    }

    void Step() { World.stepSimulation(kStep, 1, kStep); }

private:
    btRigidBody* AddBody(const TVector3& size, float mass, const btTransform& pose) {
        Shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
        btVector3 inertia(0, 0, 0);
        if (mass > 0)
            Shapes.back()->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, Shapes.back().get(), inertia);
        info.m_startWorldTransform = pose;
        Bodies.push_back(std::make_unique<btRigidBody>(info));
        return Bodies.back().get();
    }

    void AddBone(const TRagDollBone& bone, btRigidBody* parentBody, const btTransform& parentPose,
                 const TVector3& position) {
        btTransform relative;
        relative.setFromOpenGLMatrix(bone.Matrix.data());
        if (parentBody == nullptr)
            relative.setOrigin(btVector3(position.x, position.y, position.z));
        const btTransform pose = parentPose * relative;
        const btTransform centre = pose * AlongX(bone.Size.x / 2);
        btRigidBody* body = AddBody(bone.Size, 10.0f, centre);
        World.addRigidBody(body);
        if (parentBody != nullptr) {
            TVector3 a = MakeVector3(1, 0, 0), b = MakeVector3(0, 0, 1);
            MatrixRotateVector(bone.Matrix, a);
            MatrixRotateVector(bone.Matrix, b);
            const btVector3 x = btVector3(a.x, a.y, a.z).normalized();
            const btVector3 z =
                (btVector3(b.x, b.y, b.z) - x * x.dot(btVector3(b.x, b.y, b.z))).normalized();
            const btVector3 y = z.cross(x);
            const btTransform jointInParentPose(
                btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z()),
                relative.getOrigin());
            const btTransform jointInWorld = parentPose * jointInParentPose;
            Joints.push_back(std::make_unique<btConeTwistConstraint>(
                *parentBody, *body, parentBody->getWorldTransform().inverse() * jointInWorld,
                centre.inverse() * jointInWorld));
            Joints.back()->setLimit(std::numbers::pi_v<float> / 4, std::numbers::pi_v<float> / 4,
                                    std::numbers::pi_v<float> / 2);
            World.addConstraint(Joints.back().get(), true);
        }
        for (const TRagDollBone* child : bone.Children)
            AddBone(*child, body, pose, position);
    }

    static btTransform AlongX(float x) {
        return btTransform(btMatrix3x3::getIdentity(), btVector3(x, 0, 0));
    }

    btDefaultCollisionConfiguration Config;
    btCollisionDispatcher Dispatcher{&Config};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    btDiscreteDynamicsWorld World{&Dispatcher, &Broadphase, &Solver, &Config};
    std::vector<std::unique_ptr<btBoxShape>> Shapes;
    std::vector<std::unique_ptr<btRigidBody>> Bodies;
    std::vector<std::unique_ptr<btConeTwistConstraint>> Joints;
};

// Steps the layer's world and the baseline side by side, one step each in turn, so that both
// see the same machine load; only the stepping itself is timed.
void Run(const std::vector<TVector3>& spawns, PhaseStats (&stats)[3]) {
    NewtonWorld* world = NewtonCreate(nullptr, nullptr);
    TTextureName floorTexture = 0;
    TBoxContainer boxes;
    AddSceneBoxes(boxes, world, &floorTexture);
    std::vector<std::unique_ptr<TRagDoll>> figures;

    BaselineWorld baseline;
    for (const TStaticBox& box : boxes.Boxes)
        baseline.AddBox(box);
    NewtonWorld* scratch = NewtonCreate(nullptr, nullptr); // holds the skeleton's template
    const auto skeleton = std::make_unique<TRagDoll>(scratch, TVector3{0, 0, 0});

    for (int step = 0; step < kTotalSteps; ++step) {
        const std::size_t spawn = static_cast<std::size_t>(step / kSpawnEverySteps);
        if (step % kSpawnEverySteps == 0 && spawn < spawns.size()) {
            figures.push_back(std::make_unique<TRagDoll>(world, spawns[spawn]));
            baseline.AddFigure(*skeleton, spawns[spawn]);
        }
        PhaseStats& s = stats[PhaseOf(step)];
        double start = CpuMs();
        NewtonUpdate(world, kStep);
        const double ms = CpuMs() - start;
        s.Ms += ms;
        s.SlowestStepMs = std::max(s.SlowestStepMs, ms);
        start = CpuMs();
        baseline.Step();
        s.BaselineMs += CpuMs() - start;

        const PileState state = Sample(figures);
        s.Worst.Merge(state);
        if (step + 1 == kPhases[PhaseOf(step)].EndStep)
            s.End = state;
    }
    figures.clear();
    NewtonDestroy(world);
    NewtonDestroy(scratch);
}

void Report(int count) {
    const std::vector<TVector3> spawns = SpawnPoints(count);
    PhaseStats stats[3];
    Run(spawns, stats);
    for (int p = 0; p < 3; ++p) {
        const double seconds = double(kPhases[p].EndStep - kPhases[p].FirstStep) / kStepsPerSecond;
        const double ms = stats[p].Ms / seconds, baseline = stats[p].BaselineMs / seconds;
        const PileState& e = stats[p].End;
        std::printf("physics ragdolls=%d phase=%s ms_per_sim_s=%.2f baseline_ms_per_sim_s=%.2f "
                    "ratio=%.3f max_joint_gap=%.4f max_limit_overshoot_deg=%.2f below_floor=%d "
                    "nan=%d awake=%d\n",
                    count, kPhases[p].Name, ms, baseline, ms / baseline, e.MaxGap,
                    e.MaxOvershootDeg, e.BelowFloor, stats[p].Worst.NaN, e.Awake);
        std::fflush(stdout);
        // The worst moment of the phase (impacts in flight), for whoever tunes the solver.
        const PileState& w = stats[p].Worst;
        std::fprintf(stderr,
                     "  worst step: max_joint_gap=%.4f max_limit_overshoot_deg=%.2f "
                     "below_floor=%d awake=%d slowest_step_ms=%.2f\n",
                     w.MaxGap, w.MaxOvershootDeg, w.BelowFloor, w.Awake, stats[p].SlowestStepMs);
    }
}

} // namespace

// With no arguments: 1, 10 and 100 figures; otherwise the figure counts given.
int main(int argc, char** argv) {
    std::vector<int> counts{1, 10, 100};
    if (argc > 1) {
        counts.clear();
        for (int i = 1; i < argc; ++i)
            counts.push_back(std::max(1, std::atoi(argv[i])));
    }
    for (int count : counts)
        Report(count);
}
