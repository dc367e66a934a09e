// A pile of 300 figures dropped the way a user holding Enter drops them (one every 0.2 s, the
// program's own spawn sequence) comes to rest within 30 simulated seconds of the last drop: the
// figures deep in it shiver in place without keeping each other, or those on them, awake. Every
// figure then rests or has left the world; none is still falling. (A budget in simulated time,
// with room for the pile's chaos: one sub-step more or less before the first drop moves its
// rest by seconds, 17 s after the last drop in physics_bench's run, 20.5 s in this one. The
// cost is physics_bench's to measure.)
#include "physics/start_scene.h"
#include "physics_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(Scale, APileOf300FiguresRestsWithin30SecondsOfTheLastDrop) {
    constexpr int kFigures = 300;
    constexpr int kDropEvery = 12; // sub-steps: 0.2 s
    TScene scene(TScene::StartUp);
    NewtonWorld* world = scene.World.get();
    for (int step = 1; static_cast<int>(scene.RagDolls.size()) < kFigures; ++step) {
        if (step % kDropEvery == 0)
            scene.RagDolls.push_back(DropRagDoll(world));
        NewtonUpdate(world, kNewtonSubStep);
    }
    const auto settled = [&] {
        for (const auto& figure : scene.RagDolls)
            if (NewtonRagDollGetPhase(figure->Handle) == TRagDollPhase::Moving)
                return false;
        return true;
    };
    const float took = RunUntil(world, settled, 30.0f);
    int moving = 0;
    for (const auto& figure : scene.RagDolls)
        moving += NewtonRagDollGetPhase(figure->Handle) == TRagDollPhase::Moving;
    EXPECT_GT(took, 0.0f) << moving << " of " << kFigures << " figures still move 30 s on";
}

} // namespace
