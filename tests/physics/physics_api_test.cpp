// The physics API's contract: misuse is reported with an error instead of corrupting the world.
#include "physics_fixture.h"

#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

namespace {

// Each call breaks one rule and must throw; the setup calls stand outside EXPECT_THROW, so an
// exception from them fails the test.
TEST(PhysicsApi, MisuseIsReportedWithAnError) {
    TWorldHandle world = NewWorld();
    int notNull = 0;
    TMatrix4 m{};
    MatrixSetIdentity(m);
    const TVector3 size{1, 1, 1};
    // Never begun, so adding a bone to it or ending it must fail.
    NewtonRagDoll* unopened = NewtonCreateRagDoll(world.get());
    NewtonRagDoll* open = NewtonCreateRagDoll(world.get());
    NewtonRagDollBegin(open);
    NewtonRagDollBone* bone = NewtonRagDollAddBone(open, nullptr, nullptr, 10, &m, &size);
    const TVector3 zero{0, 0, 0}, x{1, 0, 0}, z{0, 0, 1};
    EXPECT_THROW(NewtonCreate(&notNull, nullptr), std::invalid_argument);
    EXPECT_THROW(NewtonCreateBox(world.get(), 1, 1, 1, &m), std::invalid_argument);
    // The matrix is null here, so only the zero size can cause the error.
    EXPECT_THROW(NewtonCreateBox(world.get(), 1, 0, 1, nullptr), std::invalid_argument);
    // std::invalid_argument derives from std::logic_error, so this check would accept either.
    EXPECT_THROW(NewtonRagDollAddBone(unopened, nullptr, nullptr, 10, &m, &size), std::logic_error);
    EXPECT_THROW(NewtonRagDollEnd(unopened), std::logic_error);
    EXPECT_THROW(NewtonRagDollAddBone(open, nullptr, &notNull, 10, &m, &size),
                 std::invalid_argument);
    EXPECT_THROW(NewtonRagDollAddBone(open, bone, nullptr, 0, &m, &size), std::invalid_argument);
    EXPECT_THROW(NewtonRagDollBoneSetLimits(bone, &zero, -1, 1, 1, &z, 0, 0),
                 std::invalid_argument);
    // Both axes are valid here; what differs from the zero-axis call is the last pair, -0.5 to 0.5
    // instead of 0, 0.
    EXPECT_THROW(NewtonRagDollBoneSetLimits(bone, &x, -1, 1, 1, &z, -0.5f, 0.5f),
                 std::invalid_argument);
    // NaN compares false with everything, so a plain min > max test would let it through.
    EXPECT_THROW(NewtonRagDollBoneSetLimits(bone, &x, std::numeric_limits<float>::quiet_NaN(), 1, 1,
                                            &z, 0, 0),
                 std::invalid_argument);
    // Must succeed despite the rejected calls above; after it, the ragdoll cannot be begun again.
    NewtonRagDollEnd(open);
    EXPECT_THROW(NewtonRagDollBegin(open), std::logic_error);
}

} // namespace
