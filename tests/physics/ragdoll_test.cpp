#include "physics/newton_diagnostics.h"
#include "physics/uniform_random.h"
#include "physics_fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

constexpr float kTol = 1e-5f;

void ExpectNear(const TVector3& actual, const TVector3& expected, float tol,
                const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tol) << what;
    EXPECT_NEAR(actual.y, expected.y, tol) << what;
    EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

class RagDollAtSixty : public ::testing::Test {
protected:
    void SetUp() override {
        ResetUniformRandom();
        RagDoll = std::make_unique<TRagDoll>(World.get(), TVector3{0, 60, 0});
    }
    TWorldHandle World = NewWorld();
    std::unique_ptr<TRagDoll> RagDoll;
};

TEST_F(RagDollAtSixty, BonesHaveTheirIdsNamesFieldsAndBodies) {
    const TRagDoll& r = *RagDoll;
    const std::pair<const TRagDollBone*, const char*> expected[] = {
        {r.Spine0, "Spine0_Bone"},       {r.Spine1, "Spine1_Bone"},
        {r.Head, "head_Bone"},           {r.RUpperArm, "rUpperArm_Bone"},
        {r.RLowerArm, "rLowerArm_Bone"}, {r.LUpperArm, "lUpperArm_Bone"},
        {r.LLowerArm, "lLowerArm_Bone"}, {r.RUpperLeg, "rUpperleg_Bone"},
        {r.RLowerLeg, "rLowerleg_Bone"}, {r.LUpperLeg, "lUpperleg_Bone"},
        {r.LLowerLeg, "lLowerleg_Bone"},
    };
    ASSERT_EQ(r.Bones.size(), std::size(expected));
    for (std::size_t i = 0; i < r.Bones.size(); ++i) {
        EXPECT_EQ(r.Bones[i].get(), expected[i].first) << i;
        EXPECT_EQ(r.Bones[i]->ID, static_cast<std::int32_t>(i));
        EXPECT_EQ(r.Bones[i]->Name, expected[i].second);
        EXPECT_NE(r.Bones[i]->Body, nullptr) << i;
        EXPECT_EQ(r.Bones[i]->Texture, nullptr) << i;
        float mass = 0, ixx = 0, iyy = 0, izz = 0;
        NewtonBodyGetMassMatrix(r.Bones[i]->Body, &mass, &ixx, &iyy, &izz);
        EXPECT_EQ(mass, 10.0f) << i;
        EXPECT_GT(ixx, 0.0f);
    }
    EXPECT_NE(r.Handle, nullptr);
}

TEST_F(RagDollAtSixty, ChildrenFollowTheAttachmentOrder) {
    const TRagDoll& r = *RagDoll;
    using Kids = std::vector<TRagDollBone*>;
    EXPECT_EQ(r.Spine0->Children, (Kids{r.Spine1, r.RUpperLeg, r.LUpperLeg}));
    EXPECT_EQ(r.Spine1->Children, (Kids{r.Head, r.RUpperArm, r.LUpperArm}));
    EXPECT_EQ(r.RUpperArm->Children, Kids{r.RLowerArm});
    EXPECT_EQ(r.LUpperArm->Children, Kids{r.LLowerArm});
    EXPECT_EQ(r.RUpperLeg->Children, Kids{r.RLowerLeg});
    EXPECT_EQ(r.LUpperLeg->Children, Kids{r.LLowerLeg});
    for (const TRagDollBone* leaf : {r.Head, r.RLowerArm, r.LLowerArm, r.RLowerLeg, r.LLowerLeg})
        EXPECT_TRUE(leaf->Children.empty()) << leaf->Name;
}

TEST_F(RagDollAtSixty, FirstFigureTakesTheGeneratorsFirstColour) {
    const TVector3 c{2.3283064e-10f, 0.031379940f, 0.86104846f};
    const TVector3 k{0.95f, 0.8f, 0.95f};
    const TRagDoll& r = *RagDoll;
    for (const TRagDollBone* b :
         {r.Spine0, r.Spine1, r.RUpperArm, r.LUpperArm, r.RUpperLeg, r.LUpperLeg})
        ExpectNear(b->Color, c, 1e-7f, b->Name);
    for (const TRagDollBone* b : {r.Head, r.RLowerArm, r.LLowerArm, r.RLowerLeg, r.LLowerLeg})
        ExpectNear(b->Color, k, 0.0f, b->Name);
}

// The figure lies on its side: spine along +z, arms along -x, legs along -z.
TEST_F(RagDollAtSixty, JointsAndBoneDirectionsReadBackFromTheBodies) {
    const TRagDoll& r = *RagDoll;
    const TVector3 up{0, 0, 1}, arm{-1, 0, 0}, leg{0, 0, -1};
    const struct {
        const TRagDollBone* Bone;
        TVector3 Joint, Direction;
    } expected[] = {
        {r.Spine0, {0, 60, 0}, up},
        {r.Spine1, {0, 60, 1}, up},
        {r.Head, {0, 60, 2}, up},
        {r.RUpperArm, {0, 60.55f, 2}, arm},
        {r.RLowerArm, {-0.75f, 60.55f, 2}, arm},
        {r.LUpperArm, {0, 59.45f, 2}, arm},
        {r.LLowerArm, {-0.75f, 59.45f, 2}, arm},
        {r.RUpperLeg, {0, 60.35f, 0}, leg},
        {r.RLowerLeg, {0, 60.35f, -1}, leg},
        {r.LUpperLeg, {0, 59.65f, 0}, leg},
        {r.LLowerLeg, {0, 59.65f, -1}, leg},
    };
    for (const auto& e : expected) {
        ExpectNear(BoneJoint(*e.Bone), e.Joint, kTol, e.Bone->Name);
        const TMatrix4 m = BodyMatrix(e.Bone->Body);
        ExpectNear({m[0], m[1], m[2]}, e.Direction, kTol, e.Bone->Name + " direction");
        EXPECT_EQ(m[3], 0.0f);
        EXPECT_EQ(m[15], 1.0f);
    }
}

// Each joint's twist axis A = (m0, m4, m8) and lateral axis B = (m2, m6, m10) of the bone's
// pose relative to its parent, read in the parent's frame: x and z turned by MatrixRotateVector,
// the transpose of the pose's own turn. So A is the bone's x axis only for a half turn or none;
// for the upper arms it is the shoulder line (Spine1's z), and for the root world up.
TEST_F(RagDollAtSixty, JointLimitsUseTheTurnedBoneAxes) {
    const TVector3 x{1, 0, 0}, z{0, 0, 1};
    const struct {
        TVector3 Twist, Lateral;
    } expected[] = {
        {{0, 1, 0}, {1, 0, 0}},
        {x, z},
        {x, z},
        {{0, 0, 1}, {0, -1, 0}},
        {x, z},
        {{0, 0, -1}, {0, 1, 0}},
        {x, z},
        {{-1, 0, 0}, z},
        {x, z},
        {{-1, 0, 0}, z},
        {x, z},
    };
    const auto readings = NewtonRagDollReadJoints(RagDoll->Handle);
    ASSERT_EQ(readings.size(), std::size(expected));
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const TJointReading& j = readings[i];
        const std::string what = RagDoll->Bones[i]->Name;
        EXPECT_EQ(j.BoneID, static_cast<std::int32_t>(i));
        EXPECT_EQ(j.HasJoint, i != 0) << what;
        ExpectNear(j.TwistAxis, expected[i].Twist, 1e-6f, what + " twist axis");
        ExpectNear(j.LateralAxis, expected[i].Lateral, 1e-6f, what + " lateral axis");
        EXPECT_FLOAT_EQ(j.SwingLimit, 0.7853982f) << what;
        EXPECT_FLOAT_EQ(j.TwistLimit, 1.5707964f) << what;
        // Built in its construction pose: joined, unbent.
        EXPECT_LT(j.Gap, 1e-5f) << what;
        EXPECT_LT(j.Swing, 1e-3f) << what;
        EXPECT_LT(j.Twist, 1e-3f) << what;
    }
}

TEST(RagDoll, LaterFiguresContinueTheGeneratorSequence) {
    ResetUniformRandom();
    TWorldHandle world = NewWorld();
    TRagDoll first(world.get(), {0, 60, 0});
    for (int i = 0; i < 4; ++i) // a spawn position
        UniformRandom();
    const float red = static_cast<float>(UniformRandom());
    ResetUniformRandom(static_cast<std::uint32_t>(0));
    for (int i = 0; i < 7; ++i)
        UniformRandom();
    TRagDoll second(world.get(), {0, 60, 0});
    EXPECT_EQ(second.Spine0->Color.x, red);
    EXPECT_NE(second.Spine0->Color.x, first.Spine0->Color.x);
}

// Gravity comes from the callback, once per sub-step: forces do not pile up across the
// sub-steps of one update.
// Gravity comes from the callback, once per sub-step: forces do not pile up across the
// sub-steps of one update, and every bone falls alike.
TEST(ApplyGravity, ActsOncePerSubStep) {
    TWorldHandle world = NewWorld();
    TRagDoll figure(world.get(), {0, 60, 0});
    std::vector<float> before;
    for (const auto& bone : figure.Bones)
        before.push_back(BodyCentre(bone->Body).y);
    const float h = kNewtonSubStep;
    NewtonUpdate(world.get(), 3 * h);
    // Semi-implicit Euler: after n sub-steps of h the drop is g h^2 n (n + 1) / 2.
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(before[i] - BodyCentre(figure.Bones[i]->Body).y, 9.8f * h * h * 6, 1e-5f)
            << figure.Bones[i]->Name;
}

} // namespace
