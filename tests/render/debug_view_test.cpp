// The debug view over the scene pass: every joint anchor and contact marked over everything, and
// the figures tinted by their phase, blended over their faces.
#include "physics/newton_diagnostics.h"
#include "physics/newton_state.h"
#include "pixel_probe.h"
#include "render/debug_view.h"
#include "scene_fixture.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class DebugViewTest : public ScenePassTest {
protected:
    void SetUp() override {
        ScenePassTest::SetUp();
        AddSceneBoxes(boxes_, world_.get(), &floor_);
        ragDolls_.push_back(std::make_unique<TRagDoll>(world_.get(), TVector3{0, 12, 0}));
        for (const auto& bone : ragDolls_[0]->Bones)
            bone->Color = {1, 0, 0};
    }

    // The pixels of the 7 x 7 square around scene point p that are of the colour c.
    int PixelsNear(const TVector3& p, const float (&c)[3]) const {
        const auto [x, y] = Project(p);
        const Rgb want{static_cast<int>(c[0] * 255 + 0.5f), static_cast<int>(c[1] * 255 + 0.5f),
                       static_cast<int>(c[2] * 255 + 0.5f)};
        return CountPixels(x - 3, y - 3, x + 4, y + 4, [&](const Rgb& got) {
            return std::abs(got[0] - want[0]) <= 2 && std::abs(got[1] - want[1]) <= 2 &&
                   std::abs(got[2] - want[2]) <= 2;
        });
    }

    void Frame(bool debug) {
        BeginFrame();
        Render();
        if (debug)
            RenderDebugView(world_.get(), ragDolls_);
    }
};

TEST_F(DebugViewTest, MarksEveryJointAnchorAndTheContactsOfAFigureLanding) {
    std::vector<TContactReading> contacts;
    ASSERT_GT(RunUntil(
                  world_.get(),
                  [&] {
                      NewtonWorldReadContacts(world_.get(), contacts);
                      return contacts.size() >= 2;
                  },
                  5.0f),
              0)
        << "the figure never touched the boxes";
    Frame(true);
    ExpectStateOnReturn();
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, GL_LESS);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLfloat size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(size, 1.0f);

    // Anchors come last, over everything: each joint's shows.
    int joints = 0;
    for (const TJointReading& j : NewtonRagDollReadJoints(ragDolls_[0]->Handle))
        if (j.HasJoint) {
            ++joints;
            EXPECT_GT(PixelsNear(j.AnchorOnParent, DebugAnchorColour), 4) << "bone " << j.BoneID;
        }
    EXPECT_EQ(joints, 10);
    // Contact points show where no anchor covers them; the normals' yellow is there too.
    int shown = 0;
    for (const TContactReading& c : contacts)
        shown += PixelsNear(c.Point, DebugContactColour) > 0;
    EXPECT_GT(shown, 0) << contacts.size() << " contacts";
    int normals = 0;
    for (const TContactReading& c : contacts)
        normals += PixelsNear({c.Point.x + c.Normal.x * DebugNormalLength / 2,
                               c.Point.y + c.Normal.y * DebugNormalLength / 2,
                               c.Point.z + c.Normal.z * DebugNormalLength / 2},
                              DebugNormalColour) > 0;
    EXPECT_GT(normals, 0);
}

// The tints where nothing else of the debug view is drawn: on the faces of a figure just made
// above the scene (it touches nothing yet), away from its joint anchors. Put into each phase at
// that pose, it is drawn as it is while moving, under the resting tint while it rests and under
// the lost tint once it has left the world: every face pixel the tint blended over the plain
// frame by the tint's alpha.
TEST_F(DebugViewTest, TintsTheFacesOfAFigureByItsPhase) {
    TWorldState moving;
    NewtonWorldGetState(world_.get(), moving);
    zoom_ = -20; // nearer: the figure, just made above the scene, fills more of the view

    // The figure's faces: where the frame without it differs, less everything within 4 pixels
    // of an anchor (drawn as a point 5 pixels wide).
    std::vector<std::unique_ptr<TRagDoll>> figure;
    figure.swap(ragDolls_);
    Frame(false);
    const std::vector<Rgb> without = ReadRegion(0, 0, kWidth, kHeight);
    figure.swap(ragDolls_);
    Frame(false);
    const std::vector<Rgb> plain = ReadRegion(0, 0, kWidth, kHeight);
    std::vector<std::array<int, 2>> marks;
    for (const TJointReading& j : NewtonRagDollReadJoints(ragDolls_[0]->Handle))
        if (j.HasJoint) {
            marks.push_back(Project(j.AnchorOnParent));
            marks.push_back(Project(j.AnchorOnChild));
        }
    std::vector<std::size_t> faces;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * kWidth + x;
            const bool nearMark = std::any_of(marks.begin(), marks.end(), [&](const auto& m) {
                return std::abs(m[0] - x) <= 4 && std::abs(m[1] - y) <= 4;
            });
            if (plain[i] != without[i] && !nearMark)
                faces.push_back(i);
        }
    ASSERT_GT(faces.size(), 1000u) << "too little of the figure in view: " << faces.size();

    const float kNoTint[4] = {0, 0, 0, 0};
    const struct {
        const char* name;
        TRagDollPhase phase;
        const float (&tint)[4];
    } phases[] = {{"resting", TRagDollPhase::Resting, DebugRestingTint},
                  {"moving", TRagDollPhase::Moving, kNoTint},
                  {"lost", TRagDollPhase::Lost, DebugLostTint}};
    for (const auto& p : phases) {
        SCOPED_TRACE(p.name);
        TWorldState state = moving;
        state.RagDolls[0].Phase = p.phase;
        NewtonWorldSetState(world_.get(), state);
        ASSERT_EQ(NewtonRagDollGetPhase(ragDolls_[0]->Handle), p.phase);
        Frame(true);
        ExpectStateOnReturn();
        const std::vector<Rgb> shown = ReadRegion(0, 0, kWidth, kHeight);
        std::size_t blended = 0;
        for (const std::size_t i : faces) {
            bool near = true;
            for (int c = 0; c < 3; ++c) {
                const float want =
                    p.tint[3] * p.tint[c] * 255 + (1 - p.tint[3]) * static_cast<float>(plain[i][c]);
                near = near && std::abs(static_cast<float>(shown[i][c]) - want) <= 3;
            }
            blended += near;
        }
        EXPECT_EQ(blended, faces.size()) << "face pixels blended as the phase's tint";
    }
}

} // namespace
