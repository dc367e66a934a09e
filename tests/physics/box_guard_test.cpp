// The box guard's geometry, a private piece of the physics layer: where a bone centre's path in
// one sub-step first enters the scene's boxes, and where the centre is put back.
#include "step/box_guard.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

constexpr btScalar kGap = 0.001f;

// Axis-aligned boxes with their centres and half extents, not in any world.
struct Boxes {
    std::vector<std::unique_ptr<btBoxShape>> Shapes;
    std::vector<std::unique_ptr<btCollisionObject>> Objects;
    std::vector<const btCollisionObject*> List;

    void Add(const btVector3& centre, const btVector3& half) {
        Shapes.push_back(std::make_unique<btBoxShape>(half));
        Shapes.back()->setMargin(0);
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(Shapes.back().get());
        object->setWorldTransform(btTransform(btMatrix3x3::getIdentity(), centre));
        List.push_back(object.get());
        Objects.push_back(std::move(object));
    }
};

void ExpectNear(const btVector3& got, const btVector3& want) {
    EXPECT_NEAR(got.x(), want.x(), 1e-5f);
    EXPECT_NEAR(got.y(), want.y(), 1e-5f);
    EXPECT_NEAR(got.z(), want.z(), 1e-5f);
}

const btVector3 kBar(2.5f, 0.25f, 0.25f); // half extents of a bar

// A centre that came from above and ended below the bar's middle goes back on top, where it
// came in, however deep it got.
TEST(BoxGuard, PutsTheCentreBackOnTheFaceItCameInBy) {
    Boxes boxes;
    boxes.Add({0, 0, 0}, kBar);
    const auto entry = FirstEntry({0.5f, 1, 0}, {1, -0.2f, 0}, boxes.List, kGap);
    ASSERT_TRUE(entry.has_value());
    ExpectNear(entry->Outward, {0, 1, 0});
    ExpectNear(entry->Slide, {1, 0.25f + kGap, 0}); // where the sideways motion took it
    ExpectNear(entry->Stop, {0.5f + 0.5f * 0.75f / 1.2f, 0.25f + kGap, 0}); // where it entered
    EXPECT_NEAR(entry->Fraction, 0.75f / 1.2f, 1e-5f);
}

// Two bars on the path: the one it enters first stops it, whatever their order.
TEST(BoxGuard, TheFirstBoxThePathEntersStopsIt) {
    Boxes boxes;
    boxes.Add({0, -2, 0}, kBar); // farther along the path, listed first
    boxes.Add({0, 0, 0}, kBar);
    const auto entry = FirstEntry({0, 1, 0}, {0, -2.1f, 0}, boxes.List, kGap);
    ASSERT_TRUE(entry.has_value());
    ExpectNear(entry->Stop, {0, 0.25f + kGap, 0});
}

// Nothing to do for a path that misses every box, or one that starts inside a box.
TEST(BoxGuard, LeavesPathsThatEnterNoBox) {
    Boxes boxes;
    boxes.Add({0, 0, 0}, kBar);
    EXPECT_FALSE(FirstEntry({0, 1, 0}, {0, 0.3f, 0}, boxes.List, kGap).has_value());
    EXPECT_FALSE(FirstEntry({3, 1, 0}, {3, -1, 0}, boxes.List, kGap).has_value());
    EXPECT_FALSE(FirstEntry({0, 0.1f, 0}, {0, -1, 0}, boxes.List, kGap).has_value());
    EXPECT_FALSE(FirstEntry({0, 1, 0}, {0, 1, 0}, boxes.List, kGap).has_value());
}

} // namespace
