// Physics stress cases, each printed as one line: figures dropped from high up, figures thrown
// down onto the floor and onto the bars, a long run with the program's uneven frame times,
// figures created overlapping (and the same spawns 0.2 s apart), and a settled pile woken all at
// once. For each: bone centres that passed through a static box, the fastest bone, figures that
// ended off the floor's footprint and those already outside it high in the air (or, for the
// woken pile, figures that drop), and the processor time.
// Usage: physics_stress [case ...] (all cases without arguments).
#include "box_crossings.h"
#include "cpu_clock.h"
#include "physics/newton_diagnostics.h"
#include "physics/ragdoll_spawn.h"
#include "physics/start_scene.h"
#include "physics/uniform_random.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr float kStep = kNewtonSubStep;
constexpr float kAboveTheBars = 9.0f; // the highest bar's top is 8.25


TVector3 Centre(const TRagDollBone& bone) {
    TMatrix4 m{};
    NewtonBodyGetMatrix(bone.Body, &m);
    return {m[12], m[13], m[14]};
}

struct Stress {
    TScene Scene;
    NewtonWorld* const World = Scene.World.get();
    TBoxContainer& Boxes = Scene.Boxes;
    std::vector<std::unique_ptr<TRagDoll>>& Figures = Scene.RagDolls;
    std::vector<TVector3> Last;
    int PassedThrough = 0;
    float Fastest = 0;     // units/s, bone centres, over every update
    float Sideways = 0;    // the fastest horizontal bone speed: figures pushed apart
    float FastestHigh = 0; // the same while the bone is above y = 20: separating in the air
    // Per figure: its root was outside the floor's footprint while above the highest bar, so
    // it was moved there in the air, before it touched anything of the scene.
    std::vector<char> LeftInAir;
    double Ms = 0;
    double Simulated = 0;

    Stress() {
        ResetUniformRandom();
        AddSceneBoxes(Boxes, World, &Scene.FloorTexture);
    }

    TRagDoll& Add(const TVector3& at) {
        Figures.push_back(std::make_unique<TRagDoll>(World, at));
        return *Figures.back();
    }
    // The next figure of the program's sequence, at the given height instead of the spawn's.
    TRagDoll& AddAtHeight(float y) {
        TVector3 at = NextSpawnPosition();
        at.y = y;
        return Add(at);
    }
    // Every bone gets downward speed for one sub-step: the force of speed * mass / sub-step.
    static void Throw(TRagDoll& figure, float speed) {
        for (const auto& bone : figure.Bones) {
            const TVector3 force{0, -speed * kRagDollBoneMass / kStep, 0};
            NewtonBodyAddForce(bone->Body, &force);
        }
    }

    void Update(float seconds, TBoxCrossings& crossings) {
        std::vector<TVector3> before;
        for (const auto& f : Figures)
            for (const auto& b : f->Bones)
                before.push_back(Centre(*b));
        const double start = ThreadCpuMs();
        NewtonUpdate(World, seconds);
        Ms += ThreadCpuMs() - start;
        const float advanced = std::min(seconds, 8 * kStep);
        Simulated += advanced;
        std::size_t i = 0;
        for (const auto& f : Figures)
            for (const auto& b : f->Bones) {
                const TVector3 now = Centre(*b), was = before[i++];
                const float speed =
                    std::hypot(now.x - was.x, now.y - was.y, now.z - was.z) / advanced;
                if (std::isfinite(speed) && now.y > -20) {
                    const float sideways = std::hypot(now.x - was.x, now.z - was.z) / advanced;
                    Fastest = std::max(Fastest, speed);
                    Sideways = std::max(Sideways, sideways);
                    if (now.y > 20)
                        FastestHigh = std::max(FastestHigh, sideways);
                }
            }
        PassedThrough += crossings.Update(Figures);
        LeftInAir.resize(Figures.size(), 0);
        for (std::size_t k = 0; k < Figures.size(); ++k) {
            const TVector3 c = Centre(*Figures[k]->Spine0);
            if (c.y > kAboveTheBars &&
                !(std::abs(c.x) < kFloorHalfWidth && std::abs(c.z) < kFloorHalfWidth))
                LeftInAir[k] = 1;
        }
    }

    void Run(float seconds, TBoxCrossings& crossings) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kStep)); i < n; ++i)
            Update(kStep, crossings);
    }

    int OffTheFloor() const {
        int off = 0;
        for (const auto& f : Figures) {
            const TVector3 c = Centre(*f->Spine0);
            off += !(std::abs(c.x) < kFloorHalfWidth && std::abs(c.z) < kFloorHalfWidth &&
                     c.y > kFloorTop);
        }
        return off;
    }

    void Print(const char* name) const {
        std::printf(
            "stress case=%s figures=%zu passed_through=%d fastest_bone=%.1f "
            "fastest_sideways=%.1f fastest_sideways_in_air=%.1f off_floor=%d "
            "off_floor_in_air=%d sim_s=%.1f ms=%.0f\n",
            name, Figures.size(), PassedThrough, Fastest, Sideways, FastestHigh, OffTheFloor(),
            static_cast<int>(std::count(LeftInAir.begin(), LeftInAir.end(), 1)), Simulated, Ms);
        std::fflush(stdout);
    }
};

// Eight figures of the program's sequence from y = 195 (they land at about 62 units/s).
void DropFromHigh() {
    Stress s;
    for (int i = 0; i < 8; ++i)
        s.AddAtHeight(195);
    TBoxCrossings crossings(s.Boxes);
    s.Run(12, crossings);
    s.Print("drop_195");
}

// One figure thrown down onto the open floor beside the bars, or eight thrown onto the bars.
void Throw(float speed, bool ontoBars, const char* name) {
    Stress s;
    if (ontoBars)
        for (int i = 0; i < 8; ++i)
            s.AddAtHeight(12);
    else
        s.Add({6.0f, -2.0f, -6.5f});
    TBoxCrossings crossings(s.Boxes);
    s.Run(0.2f, crossings); // let them start to fall
    for (const auto& f : s.Figures)
        Stress::Throw(*f, speed);
    s.Run(5, crossings);
    s.Print(name);
}

// The program's frame loop with frame times of 1-100 ms (the world steps ten times that): a
// figure dropped every frame until there are 100, then frames go on. Each frame's sub-steps
// are taken one update each, counted as NewtonUpdate counts them (the same motion, bit for
// bit): between frames of up to eight sub-steps a bone can go round a bar, and a straight line
// from where it was to where it is would count that as passing through.
void UnevenFrames(int frames) {
    Stress s;
    TBoxCrossings crossings(s.Boxes);
    std::minstd_rand random(12345);
    std::uniform_real_distribution<float> frameTime(0.001f, 0.1f);
    s.Add(kFirstRagDollPosition);
    double pending = 0; // simulated time not yet taken by a whole sub-step
    for (int i = 0; i < frames; ++i) {
        if (s.Figures.size() < 100) {
            s.Figures.push_back(DropRagDoll(s.World));
        }
        pending += 10 * frameTime(random);
        const double available = pending / kStep + 1e-4;
        int steps = kNewtonMaxSubSteps;
        if (available < kNewtonMaxSubSteps + 1) {
            steps = static_cast<int>(available);
            pending = std::max(0.0, pending - steps * double(kStep));
        } else {
            pending = 0;
        }
        for (int k = 0; k < steps; ++k)
            s.Update(kStep, crossings);
    }
    s.Print("uneven_frames");
}

// Figures created in the same frame: 100 at the program's spawn points, or 20 at one point.
void Overlapping(bool onePoint) {
    Stress s;
    s.Add(kFirstRagDollPosition);
    while (s.Figures.size() < (onePoint ? 20u : 100u)) {
        if (onePoint)
            s.Add(kFirstRagDollPosition);
        else
            s.Figures.push_back(DropRagDoll(s.World));
    }
    TBoxCrossings crossings(s.Boxes);
    s.Run(15, crossings);
    s.Print(onePoint ? "overlap_20_one_point" : "overlap_100_spawns");
}

// The same 100 spawn points as overlap_100_spawns, one figure every 0.2 s as in physics_bench
// (about what a held Enter gives at 60 frames a second), then the same 15 s: how many figures
// end off the floor when they land one after another rather than as one crowd.
void SpawnsApart() {
    Stress s;
    TBoxCrossings crossings(s.Boxes);
    s.Add(kFirstRagDollPosition);
    while (s.Figures.size() < 100u) {
        s.Run(0.2f, crossings);
        s.Figures.push_back(DropRagDoll(s.World));
    }
    s.Run(15, crossings);
    s.Print("spawns_0.2s_apart");
}

// The program's spawn sequence, one figure every 0.2 s, until every figure rests (at most 60 s);
// then every figure is woken at once. Figures that had come to rest out of balance move: those
// with a bone that drops more than 0.3 within 3 s are counted. off_floor: figures off the floor
// once the pile rests.
void WokenPile(const char* name, int count, int skip) {
    Stress s;
    for (int i = 0; i < skip; ++i)
        UniformRandom(); // another part of the sequence
    TBoxCrossings crossings(s.Boxes);
    s.Add(kFirstRagDollPosition);
    while (static_cast<int>(s.Figures.size()) < count) {
        s.Run(0.2f, crossings);
        s.Figures.push_back(DropRagDoll(s.World));
    }
    const auto resting = [&] {
        for (const auto& f : s.Figures)
            for (const auto& b : f->Bones)
                if (NewtonBodyIsAwake(b->Body))
                    return false;
        return true;
    };
    const double lastDrop = s.Simulated;
    for (int i = 0; i < 60 * 60 && !resting(); ++i)
        s.Update(kStep, crossings);
    const double restSeconds = s.Simulated - lastDrop;
    const int offFloor = s.OffTheFloor();
    std::vector<float> heights;
    for (const auto& f : s.Figures)
        for (const auto& b : f->Bones)
            heights.push_back(Centre(*b).y);
    const TVector3 none{0, 0, 0};
    for (const auto& f : s.Figures)
        NewtonBodyAddForce(f->Spine0->Body, &none); // a push of nothing wakes it
    s.Run(3, crossings);
    int dropped = 0;
    std::size_t i = 0;
    for (const auto& f : s.Figures) {
        bool drops = false;
        for (const auto& b : f->Bones)
            drops = (heights[i++] - Centre(*b).y > 0.3f) || drops;
        dropped += drops ? 1 : 0;
    }
    std::printf("stress case=%s figures=%zu dropped=%d rest_after_last_drop_s=%.1f "
                "off_floor=%d passed_through=%d fastest_bone=%.1f sim_s=%.1f ms=%.0f\n",
                name, s.Figures.size(), dropped, restSeconds, offFloor, s.PassedThrough, s.Fastest,
                s.Simulated, s.Ms);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"drop_195", DropFromHigh},
        {"throw_100_floor", [] { Throw(100, false, "throw_100_floor"); }},
        {"throw_200_floor", [] { Throw(200, false, "throw_200_floor"); }},
        {"throw_100_bars", [] { Throw(100, true, "throw_100_bars"); }},
        {"throw_200_bars", [] { Throw(200, true, "throw_200_bars"); }},
        {"uneven_frames", [] { UnevenFrames(3000); }},
        {"overlap_100_spawns", [] { Overlapping(false); }},
        {"overlap_20_one_point", [] { Overlapping(true); }},
        {"spawns_0.2s_apart", SpawnsApart},
    };
    // Ten parts of the spawn sequence: which figures settle out of balance is chaotic.
    for (int part = 0; part < 10; ++part) {
        const std::string name = std::string("woken_pile_") + static_cast<char>('a' + part);
        cases.emplace_back(name, [name, part] { WokenPile(name.c_str(), 100, 1000 * part); });
    }
    for (const auto& [name, run] : cases) {
        bool wanted = argc == 1;
        for (int i = 1; i < argc; ++i)
            wanted = wanted || name == argv[i];
        if (wanted)
            run();
    }
}
