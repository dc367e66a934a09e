#include "gl_test_window.h"
#include "physics/newton_diagnostics.h"
#include "physics/ragdoll.h"
#include "physics/static_box.h"
#include "physics/uniform_random.h"
#include "pixel_probe.h"
#include "render/camera.h"
#include "render/debug_view.h"
#include "render/frame_capture.h"
#include "render/scene_pass.h"
#include "render_fixture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr int kWidth = 640, kHeight = 480;

struct QuadricDeleter {
    void operator()(GLUquadric* q) const { gluDeleteQuadric(q); }
};

// The start-up frame: a 640 x 480 window with the program's fixed state, the sky quadric with
// texture coordinates, a blue sky, a yellow floor texture, the camera at (45, 45, 0), -30.
class ScenePassTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window_ = std::make_unique<GLTestWindow>(kWidth, kHeight, true);
    }
    static void TearDownTestSuite() { window_.reset(); }

    void SetUp() override {
        SetFixedGLState();
        gluQuadricTexture(quadric_.get(), GL_TRUE);
        sky_ = MakeSolidTexture(0, 0, 255);
        floor_ = MakeSolidTexture(255, 255, 0);
    }
    void TearDown() override {
        ragDolls_.clear(); // before the world goes
        glDeleteTextures(1, &sky_);
        glDeleteTextures(1, &floor_);
    }

    // What the frame loop does before the scene pass.
    static void BeginFrame() {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glViewport(0, 0, kWidth, kHeight);
        gluPerspective(SceneFieldOfView, static_cast<double>(kWidth) / kHeight, SceneNearPlane,
                       SceneFarPlane);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    void Render() { RenderScene(rotation_, zoom_, sky_, quadric_.get(), ragDolls_, boxes_); }

    // Eye-space position of scene point p: T(0, -5, zoom) * Rx(rotation.x) * Ry(rotation.y) * p.
    std::array<double, 3> ToEye(const TVector3& p) const {
        const double ax = rotation_.x * std::numbers::pi / 180;
        const double ay = rotation_.y * std::numbers::pi / 180;
        const double x1 = p.x * std::cos(ay) + p.z * std::sin(ay);
        const double z1 = -p.x * std::sin(ay) + p.z * std::cos(ay);
        const double y2 = p.y * std::cos(ax) - z1 * std::sin(ax);
        const double z2 = p.y * std::sin(ax) + z1 * std::cos(ax);
        return {x1, y2 - 5, z2 + zoom_};
    }

    // Window pixel where the 60-degree perspective puts scene point p.
    std::array<int, 2> Project(const TVector3& p) const {
        const auto e = ToEye(p);
        const double f = 1 / std::tan(30 * std::numbers::pi / 180);
        const double aspect = static_cast<double>(kWidth) / kHeight;
        const double ndcX = f / aspect * e[0] / -e[2];
        const double ndcY = f * e[1] / -e[2];
        return {static_cast<int>((ndcX + 1) / 2 * kWidth),
                static_cast<int>((ndcY + 1) / 2 * kHeight)};
    }

    static std::unique_ptr<GLTestWindow> window_;
    TWorldHandle world_ = NewWorld();
    std::unique_ptr<GLUquadric, QuadricDeleter> quadric_{gluNewQuadric()};
    TTextureName sky_ = 0, floor_ = 0;
    TVector3 rotation_{45, 45, 0};
    float zoom_ = -30;
    std::vector<std::unique_ptr<TRagDoll>> ragDolls_;
    TBoxContainer boxes_;
};

std::unique_ptr<GLTestWindow> ScenePassTest::window_;

// What every pass leaves for the overlay, whatever it drew.
void ExpectStateOnReturn() {
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[1], 1.0f);
    EXPECT_EQ(colour[2], 1.0f);
    EXPECT_TRUE(IsIdentity(GL_TEXTURE_MATRIX));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_EQ(ModelviewStackDepth(), 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Lit by the white light, a yellow-textured white box shows r = g, no blue, above ambient.
bool IsLitBox(const Rgb& p) {
    return std::abs(p[0] - p[1]) <= 2 && p[2] == 0 && p[0] > 60;
}
bool IsSky(const Rgb& p) {
    return p == Rgb{0, 0, 255};
}

TEST_F(ScenePassTest, EmptySceneLeavesTheCameraOnTheModelviewAndTheLightInEyeSpace) {
    BeginFrame();
    Render();
    ExpectStateOnReturn();
    // The camera transform stays: scene point p goes where ToEye puts it.
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    for (const TVector3& p : {TVector3{0, 0, 0}, TVector3{1, 2, 3}, TVector3{-4, 0, 7}}) {
        const auto e = ToEye(p);
        for (int row = 0; row < 3; ++row)
            EXPECT_NEAR(m[row] * p.x + m[4 + row] * p.y + m[8 + row] * p.z + m[12 + row], e[row],
                        1e-4);
    }
    GLfloat light[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, light);
    EXPECT_EQ(light[0], 0.0f);
    EXPECT_EQ(light[1], 10.0f);
    EXPECT_EQ(light[2], 0.0f);
    EXPECT_EQ(light[3], 1.0f);
    // Only the sky dome was drawn, all round the eye.
    EXPECT_EQ(CountPixels(0, 0, kWidth, kHeight, IsSky), kWidth * kHeight);
}

TEST_F(ScenePassTest, StartUpFrameShowsTheBoxesWhereTheCameraPutsThem) {
    ResetUniformRandom();
    ragDolls_.push_back(std::make_unique<TRagDoll>(world_.get(), TVector3{0, 60, 0}));
    AddSceneBoxes(boxes_, world_.get(), &floor_);
    BeginFrame();
    Render();
    ExpectStateOnReturn();

    // Top faces of the floor slab, the highest bar and two corner blocks.
    for (const TVector3& p : {TVector3{6, -4.5f, -5}, TVector3{8, -1.5f, 8}, TVector3{0, 8.25f, 0},
                              TVector3{-8, -1.5f, -8}}) {
        const auto [x, y] = Project(p);
        ASSERT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << p.x << "," << p.y;
        const Rgb pixel = ReadPixel(x, y);
        EXPECT_TRUE(IsLitBox(pixel)) << "at scene (" << p.x << ", " << p.y << ", " << p.z
                                     << "): " << pixel[0] << " " << pixel[1] << " " << pixel[2];
    }
    // Far above the scene, beyond the floor's edge, only the sky shows.
    EXPECT_TRUE(IsSky(ReadPixel(5, kHeight - 5)));
    EXPECT_TRUE(IsSky(ReadPixel(kWidth - 5, kHeight - 5)));
    // Boxes cover a good part of the view, the sky the rest: no pixel keeps the clear colour.
    EXPECT_GT(CountPixels(0, 0, kWidth, kHeight, IsLitBox), kWidth * kHeight / 10);
    EXPECT_EQ(CountPixels(0, 0, kWidth, kHeight, IsBlack), 0);
    // Every box's matrix was refreshed from its body: the floor's centre.
    EXPECT_EQ(boxes_.Boxes[0].Matrix[13], -5.0f);
}

TEST_F(ScenePassTest, RagdollsAreDrawnLitInTheirColourOverTheBoxes) {
    ragDolls_.push_back(std::make_unique<TRagDoll>(world_.get(), TVector3{0, 10, 0}));
    for (const auto& bone : ragDolls_[0]->Bones)
        bone->Color = {1, 0, 0};
    AddSceneBoxes(boxes_, world_.get(), &floor_);
    BeginFrame();
    Render();
    ExpectStateOnReturn();

    TMatrix4 spine;
    NewtonBodyGetMatrix(ragDolls_[0]->Spine0->Body, &spine);
    const auto [x, y] = Project({spine[12], spine[13], spine[14]});
    const Rgb pixel = ReadPixel(x, y);
    EXPECT_GT(pixel[0], 60);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);
}

TEST_F(ScenePassTest, ZoomMovesTheBodiesButNotTheSky) {
    AddSceneBoxes(boxes_, world_.get(), &floor_);
    BeginFrame();
    Render();
    const int nearCount = CountPixels(0, 0, kWidth, kHeight, IsLitBox);
    zoom_ = -60;
    BeginFrame();
    Render();
    const int farCount = CountPixels(0, 0, kWidth, kHeight, IsLitBox);
    EXPECT_LT(farCount, nearCount / 2);
    // The dome stays round the eye: every pixel the boxes leave is still sky.
    const auto skyOrBox = [](const Rgb& p) { return IsSky(p) || p[2] == 0; };
    EXPECT_EQ(CountPixels(0, 0, kWidth, kHeight, skyOrBox), kWidth * kHeight);
    EXPECT_EQ(CountPixels(0, 0, kWidth, kHeight, IsBlack), 0);
}

// The dome turns with the camera about the scene's X axis after its vertical one, and the sky
// image's top (t = 1) is its top pole. A red top quarter shows where that pole is.
TEST_F(ScenePassTest, TheSkysTopPoleFollowsTheCameraTilt) {
    glDeleteTextures(1, &sky_);
    sky_ = MakeTexture(1, 4, {0, 0, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0});
    // A quarter turn about the vertical, then a tilt of 70 degrees up: the pole stands 20
    // degrees above the middle of the view, straight ahead. Turned the other way round, it
    // would be off to the left, out of sight.
    rotation_ = {-70, 90, 0};
    BeginFrame();
    Render();
    const Rgb red{255, 0, 0};
    const double rowsPerTangent = kHeight / 2 / std::tan(30 * std::numbers::pi / 180);
    const int poleRow =
        kHeight / 2 +
        static_cast<int>(std::lround(rowsPerTangent * std::tan(20 * std::numbers::pi / 180)));
    EXPECT_EQ(ReadPixel(kWidth / 2, poleRow), red);
    EXPECT_TRUE(IsSky(ReadPixel(kWidth / 2, 5))) << "the bottom of the view is far from the pole";
    // The red cap is centred left to right.
    const std::vector<Rgb> row = ReadRegion(0, poleRow, kWidth, poleRow + 1);
    const auto first = std::find(row.begin(), row.end(), red);
    const auto last = std::find(row.rbegin(), row.rend(), red);
    ASSERT_NE(first, row.end());
    EXPECT_NEAR((first - row.begin()) + (row.rend() - 1 - last), kWidth - 1, 4);
}

TEST_F(ScenePassTest, ABoneWithoutBodyEndsThePassWithTheStackBalanced) {
    ragDolls_.push_back(std::make_unique<TRagDoll>(world_.get(), TVector3{0, 10, 0}));
    ragDolls_[0]->Head->Body = nullptr;
    AddSceneBoxes(boxes_, world_.get(), &floor_);
    BeginFrame();
    try {
        Render();
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Body = nil for head_Bone");
    }
    EXPECT_EQ(ModelviewStackDepth(), 1);
    EXPECT_EQ(CountPixels(0, 0, kWidth, kHeight, IsLitBox), 0) << "no box drawn after it";

    // The next pass does not depend on the aborted one.
    ragDolls_.clear();
    BeginFrame();
    Render();
    ExpectStateOnReturn();
    EXPECT_GT(CountPixels(0, 0, kWidth, kHeight, IsLitBox), 0);
}

// The debug view over the scene: a red figure, its spine's pixel as the scene pass draws it and
// as the debug view leaves it.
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

TEST_F(ScenePassTest, TheBackBufferIsReadTopRowFirst) {
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, kHeight - 10, 20, 10); // the top left corner, counted from the bottom
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);

    const std::vector<std::uint8_t> pixels = ReadBackBuffer(kWidth, kHeight);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth) * kHeight * 3);
    const auto at = [&](int x, int y) { // y from the top
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 3;
        return Rgb{pixels[i], pixels[i + 1], pixels[i + 2]};
    };
    EXPECT_EQ(at(0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(19, 9), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(20, 0), (Rgb{0, 0, 255}));
    EXPECT_EQ(at(0, 10), (Rgb{0, 0, 255}));
    EXPECT_EQ(at(0, kHeight - 1), (Rgb{0, 0, 255}));
    EXPECT_TRUE(ReadBackBuffer(0, kHeight).empty());
}

} // namespace
