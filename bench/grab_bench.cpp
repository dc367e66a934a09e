// Grab benchmark: a figure held by one point of a bone and pulled about the program's scene, as
// a right drag of the mouse does. Prints, per case, how fast the held point reaches its target,
// how far it overshoots, the worst joint gap and limit overshoot while held, the lowest any bone
// reaches against the floor, and what holding costs per sub-step.
//
//   grab_bench           every case
#include "physics/bone_digest.h"
#include "cpu_clock.h"
#include "physics/newton_diagnostics.h"
#include "physics/ragdoll.h"
#include "physics/start_scene.h"
#include "physics/static_box.h"
#include "physics/uniform_random.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr float kStep = kNewtonSubStep;
constexpr int kStepsPerSecond = 60;

// Every case's bone matrices as its world ends, for a change that must leave the physics as it is.
TBoneDigest gDigest;

struct Vec {
    double x = 0, y = 0, z = 0;
};

double Distance(const Vec& a, const Vec& b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

TMatrix4 Matrix(const NewtonBody* body) {
    TMatrix4 m{};
    NewtonBodyGetMatrix(body, &m);
    return m;
}

Vec Transform(const TMatrix4& m, const Vec& p) {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// The body-local coordinates of world point p (the matrix is a rotation and a translation).
Vec InverseTransform(const TMatrix4& m, const Vec& p) {
    const Vec d{p.x - m[12], p.y - m[13], p.z - m[14]};
    return {m[0] * d.x + m[1] * d.y + m[2] * d.z, m[4] * d.x + m[5] * d.y + m[6] * d.z,
            m[8] * d.x + m[9] * d.y + m[10] * d.z};
}

// The lowest point of a bone's box.
double BoneBottom(const TRagDollBone& bone) {
    const TMatrix4 m = Matrix(bone.Body);
    double low = 1e9;
    for (int c = 0; c < 8; ++c) {
        const Vec corner{((c & 1) ? 0.5 : -0.5) * bone.Size.x, ((c & 2) ? 0.5 : -0.5) * bone.Size.y,
                         ((c & 4) ? 0.5 : -0.5) * bone.Size.z};
        low = std::min(low, Transform(m, corner).y);
    }
    return low;
}

// The program's boxes, and the figures a case makes.
struct World : TScene {
    NewtonWorld* const Handle = TScene::World.get();

    World() { AddSceneBoxes(Boxes, Handle, &FloorTexture); }
    ~World() { gDigest.Add(RagDolls); }

    void Run(int steps) {
        for (int i = 0; i < steps; ++i)
            NewtonUpdate(Handle, kStep);
    }
};

struct Held {
    const TRagDollBone* Bone;
    Vec Local; // the held point in the bone's centre frame
    Vec Point() const { return Transform(Matrix(Bone->Body), Local); }
};

// Takes hold of bone at the point (fx, fy, fz) of its box, each -1..1 along its half extents.
Held Grab(World& world, const TRagDollBone& bone, Vec f) {
    const Vec local{f.x * bone.Size.x / 2, f.y * bone.Size.y / 2, f.z * bone.Size.z / 2};
    const Vec p = Transform(Matrix(bone.Body), local);
    const TVector3 point{float(p.x), float(p.y), float(p.z)};
    NewtonWorldGrabBody(world.Handle, bone.Body, &point);
    return {&bone, InverseTransform(Matrix(bone.Body), p)};
}

void SetTarget(World& world, const Vec& t) {
    const TVector3 target{float(t.x), float(t.y), float(t.z)};
    NewtonWorldSetGrabTarget(world.Handle, &target);
}

// Whether point p lies inside one of the scene's boxes (they are not turned).
bool InsideABox(const TBoxContainer& boxes, const Vec& p) {
    for (const TStaticBox& box : boxes.Boxes) {
        TMatrix4 m{};
        NewtonBodyGetMatrix(box.Body, &m);
        if (std::abs(p.x - m[12]) < box.Size.x / 2 && std::abs(p.y - m[13]) < box.Size.y / 2 &&
            std::abs(p.z - m[14]) < box.Size.z / 2)
            return true;
    }
    return false;
}

struct Worst {
    double Gap = 0, OvershootDeg = 0, Bottom = 1e9;
    int Inside = 0; // bone centres found inside a box, over all steps
    double GapSum = 0, OvershootSum = 0;
    int Reads = 0;
    double MeanGap() const { return GapSum / Reads; }
    double MeanOvershootDeg() const { return OvershootSum / Reads; }
    void Read(const TRagDoll& ragDoll, const TBoxContainer& boxes) {
        double gap = 0, overshoot = 0;
        for (const TJointReading& j : NewtonRagDollReadJoints(ragDoll.Handle)) {
            if (!j.HasJoint)
                continue;
            gap = std::max(gap, double(j.Gap));
            const double over = std::max(j.Swing - j.SwingLimit, j.Twist - j.TwistLimit);
            overshoot = std::max(overshoot, over * 180 / std::numbers::pi);
        }
        Gap = std::max(Gap, gap);
        OvershootDeg = std::max(OvershootDeg, overshoot);
        GapSum += gap;
        OvershootSum += overshoot;
        ++Reads;
        for (const auto& bone : ragDoll.Bones) {
            Bottom = std::min(Bottom, BoneBottom(*bone));
            const TMatrix4 m = Matrix(bone->Body);
            Inside += InsideABox(boxes, {m[12], m[13], m[14]});
        }
    }
};

// A figure lying still on the floor beside the bars, away from every other box.
TRagDoll& LyingFigure(World& world) {
    world.RagDolls.push_back(std::make_unique<TRagDoll>(world.Handle, TVector3{5.5f, -3.5f, 0}));
    world.Run(2 * kStepsPerSecond);
    return *world.RagDolls.back();
}

struct Hold {
    const char* Name;
    int Bone;
    Vec At; // on the bone's box, each -1..1
};

// Lifting 3 units straight up, held by one bone after another.
void LiftCases() {
    const Hold holds[] = {
        {"spine centre", 0, {0, 0, 0}},   {"spine corner", 1, {1, 1, 1}},
        {"head top", 2, {1, 0, 0}},       {"hand (lower arm end)", 4, {1, 0, 0}},
        {"hand corner", 6, {1, -1, 1}},   {"foot (lower leg end)", 8, {1, 0, 0}},
        {"upper arm side", 3, {0, 1, 0}},
    };
    std::printf("lift 3 units up (target fixed): distance to target after 0.5/1/2/3 s, "
                "overshoot, shake (RMS step-to-step change of the held point's velocity, "
                "units/s, over 2-3 s), worst joint gap and limit overshoot while held:\n");
    std::printf("  %-22s %6s %6s %6s %6s %9s %6s %7s %8s\n", "held at", "0.5s", "1s", "2s", "3s",
                "overshoot", "shake", "gap", "limit");
    for (const Hold& h : holds) {
        World world;
        TRagDoll& figure = LyingFigure(world);
        const Held held = Grab(world, *figure.Bones[std::size_t(h.Bone)], h.At);
        const Vec start = held.Point();
        const Vec target{start.x, start.y + 3, start.z};
        SetTarget(world, target);
        Worst worst;
        double at[4] = {};
        double overshoot = 0, shake = 0;
        Vec before = start, last = start;
        for (int step = 1; step <= 3 * kStepsPerSecond; ++step) {
            world.Run(1);
            worst.Read(figure, world.Boxes);
            const Vec p = held.Point();
            overshoot = std::max(overshoot, p.y - target.y);
            if (step > 2 * kStepsPerSecond) {
                const Vec change{p.x - 2 * last.x + before.x, p.y - 2 * last.y + before.y,
                                 p.z - 2 * last.z + before.z};
                shake += (change.x * change.x + change.y * change.y + change.z * change.z) /
                         (kStep * kStep);
            }
            before = last;
            last = p;
            if (step == kStepsPerSecond / 2)
                at[0] = Distance(p, target);
            if (step % kStepsPerSecond == 0)
                at[step / kStepsPerSecond] = Distance(p, target);
        }
        shake = std::sqrt(shake / kStepsPerSecond);
        std::printf("  %-22s %6.3f %6.3f %6.3f %6.3f %9.3f %6.3f %7.4f %7.2fd\n", h.Name, at[0],
                    at[1], at[2], at[3], overshoot, shake, worst.Gap, worst.OvershootDeg);
    }
}

// Dragging fast: the target runs round a circle of radius 4 in a vertical plane, 1 and 2 turns
// a second (25 and 50 units/s), then jumps between two points 10 units apart every 0.25 s.
void FastDragCases() {
    std::printf("dragging, 4 s each, held in turn by the hand, the head, the foot and the spine "
                "(worst of the four): worst joint gap (and mean), limit overshoot (and mean), "
                "lowest bone bottom (floor top %.1f), bone centres seen inside a box (all steps, "
                "all four), mean lag of the held point behind the target:\n",
                kFloorTop);
    const struct {
        const char* Name;
        std::function<Vec(double)> Target;
    } cases[] = {
        {"circle r3 in the air, 1/s",
         [](double t) {
             return Vec{3 * std::cos(2 * std::numbers::pi * t),
                        10 + 3 * std::sin(2 * std::numbers::pi * t), 0};
         }},
        {"circle r4, 1 turn/s",
         [](double t) {
             return Vec{4 * std::cos(2 * std::numbers::pi * t),
                        2 + 4 * std::sin(2 * std::numbers::pi * t), 0};
         }},
        {"circle r4, 2 turns/s",
         [](double t) {
             return Vec{4 * std::cos(4 * std::numbers::pi * t),
                        2 + 4 * std::sin(4 * std::numbers::pi * t), 0};
         }},
        {"jumps of 10, 4 a second",
         [](double t) {
             return Vec{(int(t * 4) % 2) ? 5.0 : -5.0, 3, 5};
         }},
        {"sweeps through the bars",
         [](double t) {
             return Vec{0, 2 + 5 * std::sin(2 * std::numbers::pi * t),
                        6 * std::cos(std::numbers::pi * t)};
         }},
        {"slowly across the bars",
         [](double t) {
             return Vec{6 - 3 * t, 5, 0.5};
         }},
    };
    const Hold holds[] = {{"hand", 4, {1, 0, 0}},
                          {"head", 2, {1, 0, 0}},
                          {"foot", 8, {1, 0, 0}},
                          {"spine", 0, {0, 0, 0}}};
    for (const auto& c : cases) {
        Worst worst;
        double lag = 0;
        int samples = 0;
        for (const Hold& h : holds) {
            World world;
            TRagDoll& figure = LyingFigure(world);
            const Held held = Grab(world, *figure.Bones[std::size_t(h.Bone)], h.At);
            for (int step = 1; step <= 4 * kStepsPerSecond; ++step) {
                const Vec target = c.Target(step * double(kStep));
                SetTarget(world, target);
                world.Run(1);
                worst.Read(figure, world.Boxes);
                if (step > kStepsPerSecond) {
                    lag += Distance(held.Point(), target);
                    ++samples;
                }
            }
        }
        std::printf("  %-26s gap %6.4f (%6.4f)  limit %5.1fd (%4.1fd)  bottom %7.3f  inside %3d  "
                    "lag %5.2f\n",
                    c.Name, worst.Gap, worst.MeanGap(), worst.OvershootDeg,
                    worst.MeanOvershootDeg(), worst.Bottom, worst.Inside, lag / samples);
    }
}

// Pulled down into the floor, and across a bar: no bone may end up inside or beyond a box.
void PushIntoBoxCases() {
    std::printf("pulled into the boxes for 2 s: lowest bone bottom (floor top %.1f), bone centres "
                "seen inside a box, worst gap:\n",
                kFloorTop);
    const struct {
        const char* Name;
        Vec Target;
    } cases[] = {{"3 under the floor top", {5.5, kFloorTop - 3, 0}},
                 {"20 under the floor top", {5.5, kFloorTop - 20, 0}}};
    for (const auto& c : cases) {
        World world;
        TRagDoll& figure = LyingFigure(world);
        Grab(world, *figure.Spine0, {0, 0, 0});
        SetTarget(world, c.Target);
        Worst worst;
        for (int step = 0; step < 2 * kStepsPerSecond; ++step) {
            world.Run(1);
            worst.Read(figure, world.Boxes);
        }
        std::printf("  %-24s bottom %7.3f  inside %d  gap %7.4f\n", c.Name, worst.Bottom,
                    worst.Inside, worst.Gap);
    }
}

// What holding costs, in processor time per sub-step.
//  - In the air: one figure held still high above the scene against the same figure falling
//    free beside it, neither touching anything; the difference is the pull itself.
//  - On a pile: figures dropped onto the scene and come to rest, then one of them held and
//    dragged across the others for 6 s (waking those it touches) against the pile left alone.
void CostCases() {
    std::printf("cost per sub-step (processor time):\n");
    {
        constexpr int kRuns = 200, kSteps = kStepsPerSecond;
        double ms[2] = {};
        for (int run = 0; run < kRuns; ++run)
            for (const bool holding : {false, true}) {
                World world;
                world.RagDolls.push_back(
                    std::make_unique<TRagDoll>(world.Handle, TVector3{0, 150, 0}));
                if (holding) {
                    Grab(world, *world.RagDolls.back()->Head, {0, 0, 0});
                    SetTarget(world, {0, 150, 0});
                }
                const double start = ThreadCpuMs();
                world.Run(kSteps);
                ms[holding] += (ThreadCpuMs() - start) / (kRuns * kSteps);
            }
        std::printf("  one figure in the air: falling %.4f ms, held %.4f ms, the pull %+.4f ms\n",
                    ms[0], ms[1], ms[1] - ms[0]);
    }
    for (const int figures : {10, 30}) {
        double ms[2] = {};
        for (const bool holding : {false, true}) {
            World world;
            ResetUniformRandom();
            for (int i = 0; i < figures; ++i) {
                const float x = float(8 * UniformRandom() - 4), z = float(8 * UniformRandom() - 4);
                world.RagDolls.push_back(
                    std::make_unique<TRagDoll>(world.Handle, TVector3{x, 12, z}));
                world.Run(kStepsPerSecond / 2);
            }
            world.Run(15 * kStepsPerSecond);
            const TRagDoll& figure = *world.RagDolls.back();
            if (holding)
                Grab(world, *figure.Head, {0, 0, 0});
            constexpr int kSteps = 6 * kStepsPerSecond;
            const double start = ThreadCpuMs();
            for (int step = 0; step < kSteps; ++step) {
                const double t = step * double(kStep);
                SetTarget(world, {4 * std::cos(t), 4 + std::sin(2 * t), 4 * std::sin(t)});
                world.Run(1);
            }
            ms[holding] = (ThreadCpuMs() - start) / kSteps;
        }
        std::printf("  %d figures at rest: left alone %.3f ms, one dragged across the others "
                    "%.3f ms\n",
                    figures, ms[0], ms[1]);
    }
}

} // namespace

int main() {
    LiftCases();
    FastDragCases();
    PushIntoBoxCases();
    CostCases();
    std::printf("digest=%016llx\n", static_cast<unsigned long long>(gDigest.Value()));
    return 0;
}
