// The debug view over the scene pass: every joint anchor and contact marked over everything, and
// the figures tinted by their phase, blended over their faces.
#include "physics/newton_diagnostics.h"
#include "physics/newton_state.h"
#include "pixel_probe.h"
#include "render/camera.h"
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

    Rgb SpinePixel() const {
        TMatrix4 spine;
        NewtonBodyGetMatrix(ragDolls_[0]->Spine1->Body, &spine);
        const auto [x, y] = Project({spine[12], spine[13], spine[14]});
        return ReadPixel(x, y);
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

    void Frame(bool debug, const TDebugLayers& layers = {}) {
        BeginFrame();
        Render();
        if (debug)
            RenderDebugView(world_.get(), ragDolls_,
                            EyeToScene({rotation_, zoom_, kWidth, kHeight}, {}), layers, memory_);
    }
    TDebugViewMemory memory_;

    // The figure at rest on the floor, seen from the start-up camera.
    void Rest() {
        ASSERT_GT(RunUntil(
                      world_.get(),
                      [&] {
                          return NewtonRagDollGetPhase(ragDolls_[0]->Handle) ==
                                 TRagDollPhase::Resting;
                      },
                      20.0f),
                  0)
            << "the figure never came to rest";
    }

    // Pixels of colour c anywhere in the window.
    static int PixelsOf(const float (&c)[3]) {
        const Rgb want{static_cast<int>(c[0] * 255 + 0.5f), static_cast<int>(c[1] * 255 + 0.5f),
                       static_cast<int>(c[2] * 255 + 0.5f)};
        return CountPixels(0, 0, kWidth, kHeight, [&](const Rgb& got) {
            return std::abs(got[0] - want[0]) <= 2 && std::abs(got[1] - want[1]) <= 2 &&
                   std::abs(got[2] - want[2]) <= 2;
        });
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
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 1.0f);

    // Seen from above, each joint's anchor shows.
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

// The layers one at a time: each draws its own colour and nothing of the others'.
TEST_F(DebugViewTest, EachLayerAloneDrawsOnlyItsOwnMarks) {
    Rest();
    Frame(false);
    const int before[] = {PixelsOf(DebugContactColour), PixelsOf(DebugAnchorColour),
                          PixelsOf(DebugBoundsColour), PixelsOf(DebugCentreColour)};
    for (const int count : before)
        EXPECT_EQ(count, 0) << "the scene alone has none of the marks' colours";
    const struct {
        TDebugLayer layer;
        const float (*colour)[3];
    } layers[] = {{TDebugLayer::Joints, &DebugAnchorColour},
                  {TDebugLayer::Bounds, &DebugBoundsColour},
                  {TDebugLayer::Centres, &DebugCentreColour}};
    for (const auto& only : layers) {
        SCOPED_TRACE(static_cast<int>(only.layer));
        TDebugLayers on;
        on.On.fill(false);
        on.Toggle(only.layer);
        Frame(true, on);
        for (const auto& other : layers)
            if (other.layer == only.layer)
                EXPECT_GT(PixelsOf(*other.colour), 20);
            else
                EXPECT_EQ(PixelsOf(*other.colour), 0);
        ExpectStateOnReturn();
    }
    TDebugLayers none;
    none.On.fill(false);
    Frame(true, none);
    EXPECT_EQ(
        PixelsOf(DebugAnchorColour) + PixelsOf(DebugBoundsColour) + PixelsOf(DebugCentreColour), 0);
}

// A figure at rest keeps no contacts in the sub-steps; the debug view finds them anyway and shows
// them dimmer. Looking them up leaves the world as it was: the same steps run on bit for bit.
TEST_F(DebugViewTest, TheContactsOfARestingFigureShowDimmerAndLookingChangesNothing) {
    Rest();
    std::vector<TContactReading> moving, resting;
    NewtonWorldReadContacts(world_.get(), moving);
    NewtonWorldReadRestingContacts(world_.get(), resting);
    EXPECT_TRUE(moving.empty()) << "its bodies are static now";
    ASSERT_GE(resting.size(), 3u) << "it lies on something";
    for (const TContactReading& c : resting)
        EXPECT_LT(c.Distance, 0.01f);
    TDebugLayers contacts;
    contacts.On.fill(false);
    contacts.Toggle(TDebugLayer::Contacts);
    Frame(true, contacts);
    EXPECT_GT(PixelsOf(DebugRestingContactColour), 10);
    EXPECT_EQ(PixelsOf(DebugContactColour), 0);
    // Looked up once while nothing that lies still moves, again when a figure comes to rest.
    NewtonUpdate(world_.get(), kNewtonSubStep);
    Frame(true, contacts);
    EXPECT_EQ(memory_.Lookups(), 1u);

    // Two worlds alike; one read every sub-step, both woken by a second figure dropped on the
    // first, must stay alike.
    TWorldHandle other = NewWorld();
    TBoxContainer otherBoxes;
    TTextureName otherFloor = 0;
    AddSceneBoxes(otherBoxes, other.get(), &otherFloor);
    std::vector<std::unique_ptr<TRagDoll>> otherFigures;
    otherFigures.push_back(std::make_unique<TRagDoll>(other.get(), TVector3{0, 12, 0}));
    ASSERT_GT(RunUntil(
                  other.get(),
                  [&] {
                      return NewtonRagDollGetPhase(otherFigures[0]->Handle) ==
                             TRagDollPhase::Resting;
                  },
                  20.0f),
              0);
    const auto matrices = [](const std::vector<std::unique_ptr<TRagDoll>>& figures) {
        std::vector<TMatrix4> out;
        for (const auto& figure : figures)
            for (const auto& bone : figure->Bones) {
                TMatrix4 m;
                NewtonBodyGetMatrix(bone->Body, &m);
                out.push_back(m);
            }
        return out;
    };
    ASSERT_EQ(matrices(ragDolls_), matrices(otherFigures)) << "the same rest to start from";
    ragDolls_.push_back(std::make_unique<TRagDoll>(world_.get(), TVector3{0, 16, 0}));
    otherFigures.push_back(std::make_unique<TRagDoll>(other.get(), TVector3{0, 16, 0}));
    for (int step = 0; step < 240; ++step) {
        NewtonWorldReadRestingContacts(world_.get(), resting);
        NewtonWorldReadContacts(world_.get(), moving);
        NewtonUpdate(world_.get(), kNewtonSubStep);
        NewtonUpdate(other.get(), kNewtonSubStep);
    }
    EXPECT_EQ(matrices(ragDolls_), matrices(otherFigures));
    otherFigures.clear();
    ASSERT_GT(RunUntil(
                  world_.get(),
                  [&] {
                      return NewtonRagDollGetPhase(ragDolls_[1]->Handle) != TRagDollPhase::Moving &&
                             NewtonRagDollGetPhase(ragDolls_[0]->Handle) != TRagDollPhase::Moving;
                  },
                  20.0f),
              0);
    Frame(true, contacts);
    EXPECT_EQ(memory_.Lookups(), 2u);
    EXPECT_GT(memory_.RestingContacts(world_.get(), ragDolls_).size(), resting.size() / 2);
}

// Markers have a size in the scene, so farther away they cover fewer pixels, and the floor
// hides them from an eye below it.
TEST_F(DebugViewTest, MarkersShrinkWithDistanceAndWhatStandsInFrontHidesThem) {
    Rest();
    TDebugLayers joints;
    joints.On.fill(false);
    joints.Toggle(TDebugLayer::Joints);
    Frame(true, joints);
    const int near = PixelsOf(DebugAnchorColour);
    zoom_ = -60;
    Frame(true, joints);
    const int far = PixelsOf(DebugAnchorColour);
    EXPECT_GT(far, 0);
    EXPECT_LT(far * 3, near) << "twice as far, a quarter of the pixels or so";

    zoom_ = -30;
    rotation_.x = -30; // from below the floor slab
    Frame(true, joints);
    EXPECT_EQ(PixelsOf(DebugAnchorColour), 0);
}

TEST_F(DebugViewTest, TintsAFigureOnlyOnceItRests) {
    Frame(true);
    const Rgb falling = SpinePixel();
    EXPECT_GT(falling[0], 60);
    EXPECT_EQ(falling[2], 0) << "moving: not tinted";

    Rest();
    Frame(false);
    const Rgb plain = SpinePixel();
    Frame(true);
    const Rgb tinted = SpinePixel();
    // Blended over the red: the tint's blue comes in, the red goes down (how much blue depends
    // on how the face the figure comes to rest with is lit).
    EXPECT_EQ(plain[2], 0);
    EXPECT_GT(tinted[2], 30);
    EXPECT_LT(tinted[0], plain[0]);
    ExpectStateOnReturn();
}


// The tints where nothing else of the debug view is drawn: on the faces of a figure just made
// above the scene (it touches nothing yet), away from its joint anchors. Put into each phase at
// that pose, it is drawn as it is while moving, under the resting tint while it rests and under
// the lost tint once it has left the world: every face pixel the tint blended over the plain
// frame by the tint's alpha.
TEST_F(DebugViewTest, TintsTheFacesOfAFigureByItsPhase) {
    TWorldState moving;
    NewtonWorldGetState(world_.get(), moving);
    TDebugLayers tintOnly; // the tint layer alone: no marker covers a face
    tintOnly.On.fill(false);
    tintOnly.Toggle(TDebugLayer::Tint);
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
        Frame(true, tintOnly);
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
