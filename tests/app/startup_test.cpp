// Start-up builds the window, the GL state and the scene; tear-down takes them down again.
#include "app_fixture.h"
#include "platform/file_name.h"
#include "platform/file_read.h"
#include "texture_probe.h"
#include "textures/decoded_image.h"
#include "textures/jpeg_decode.h"

#include <GL/gl.h>
#include <cmath>
#include <filesystem>
#include <optional>
#include <unistd.h>

TEST_F(GLFormTest, StartUpOpensTheWindowAndBuildsTheScene) {
    Start();
    EXPECT_EQ(form->Caption(), "Vorrix");
    EXPECT_EQ(form->ClientWidth(), 640);
    EXPECT_EQ(form->ClientHeight(), 480);

    const TProgramState& s = form->State;
    // The ASSERT checks come before the lines that follow the pointers: a missing world or ragdoll
    // ends the test here instead of crashing it.
    ASSERT_NE(s.World, nullptr);
    ASSERT_EQ(s.RagDolls.size(), 1u);
    ASSERT_NE(s.RagDolls[0], nullptr);
    TMatrix4 root;
    // Elements 12 to 14 of the matrix hold the body's position. The distance from (0, 60, 0) is
    // measured whatever the direction, so 0.5 fits a spine of length 1 however it is turned.
    NewtonBodyGetMatrix(s.RagDolls[0]->Spine0->Body, &root);
    // The spine's centre lies half its length from the spawn point (0, 60, 0).
    EXPECT_NEAR(std::hypot(root[12], root[13] - 60.0f, root[14]), 0.5f, 1e-5f);
    EXPECT_EQ(s.BoxContainer.Boxes.size(), 21u);
    // Each box holds the address of the FloorTexture variable, not a copy of the texture name, so
    // State must stay where it is for as long as the boxes are used.
    for (const TStaticBox& box : s.BoxContainer.Boxes)
        EXPECT_EQ(box.Texture, &s.FloorTexture);
    EXPECT_EQ(s.CameraRotation.x, 45.0f);
    EXPECT_EQ(s.CameraRotation.y, 45.0f);
    EXPECT_EQ(s.CameraRotation.z, 0.0f);
    EXPECT_EQ(s.CameraZoom, -30.0f);
    EXPECT_GT(s.PerfFrequency, 0);
    EXPECT_NE(s.SkyQuadric, nullptr);
    EXPECT_EQ(form->FPS, 0.0f);
    EXPECT_EQ(form->FrameCount, 0);
    EXPECT_TRUE(app.OnIdle) << "the frame loop is bound";

    // The context is current, with the fixed state of the whole run.
    EXPECT_EQ(SDL_GL_GetCurrentContext(), form->RC);
    EXPECT_EQ(form->DC, form->Handle());
    for (GLenum cap : {GL_DEPTH_TEST, GL_COLOR_MATERIAL, GL_NORMALIZE, GL_VERTEX_ARRAY,
                       GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY})
        EXPECT_TRUE(glIsEnabled(cap)) << cap;
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, GL_LESS);
    GLfloat clear[4] = {1, 1, 1, 1};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    // Starting from ones, a query that wrote nothing would sum to 4 and fail; components that are
    // not negative sum to 0 only when all four are 0.
    EXPECT_EQ(clear[0] + clear[1] + clear[2] + clear[3], 0.0f);
    // The font's display lists are numbered by character code from the base, so 'A' is list base +
    // 65.
    EXPECT_TRUE(glIsList(form->Drawing->FontBase() + 'A')) << "the bitmap font is built";
}

TEST_F(GLFormTest, StartUpLoadsEachImageIntoItsOwnVariable) {
    Start();
    EXPECT_TRUE(messages.empty());
    const struct {
        TTextureName name;
        const char* file;
    } images[] = {{form->State.FloorTexture, "data/textures/floor.jpg"},
                  {form->State.LogoTexture, "data/textures/newtonstrip.jpg"},
                  {form->State.SkyTexture, "data/textures/skydome.jpg"}};
    for (const auto& image : images) {
        SCOPED_TRACE(image.file);
        // This has to come before the bind: binding an unused name creates a texture, after which
        // the check would pass for any nonzero name.
        ASSERT_TRUE(glIsTexture(image.name));
        glBindTexture(GL_TEXTURE_2D, image.name);
        const std::vector<std::uint8_t> texels = ReadBoundTexture(GL_TEXTURE_2D);
        // The expected texels come from decoding the same file again, so an image loaded into
        // another image's variable shows up as a difference.
        const std::optional<TDecodedImage> decoded =
            DecodeJpeg(ReadWholeFile(image.file, MaxImageFileBytes));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(texels,
                  GluLevel0(static_cast<int>(decoded->Width), static_cast<int>(decoded->Height),
                            GL_RGBA, decoded->Pixels.data()));
    }
}

// Started where there is no data folder (and with none beside the test program either): each
// image is reported by the JPEG reader, in load order, its variable stays 0, and frames are
// drawn all the same.
TEST_F(GLFormTest, StartUpWithoutTheImagesReportsEachAndStillDraws) {
    // Path is initialised before the constructor's body runs, so the folder can be created and
    // then entered. As a local object it is also undone when an ASSERT leaves the test early.
    struct TEmptyWorkingFolder {
        const std::filesystem::path Path = std::filesystem::temp_directory_path() /
                                           ("vorrix-no-data-" + std::to_string(::getpid()));
        TEmptyWorkingFolder() {
            std::filesystem::create_directories(Path);
            std::filesystem::current_path(Path);
        }
        ~TEmptyWorkingFolder() {
            // The working folder is left before it is removed, and later tests find their relative
            // data/textures paths again.
            std::filesystem::current_path(VORRIX_SOURCE_DIR);
            std::filesystem::remove_all(Path);
        }
    } const folder;
    ASSERT_TRUE(ProgramDataDirectory().empty()) << "no data directory beside the test program";
    Start();
    const std::string caption = "BMP Unit";
    // Comparing the whole vector checks the count and order of the messages as well as their text.
    EXPECT_EQ(messages, (std::vector<std::pair<std::string, std::string>>{
                            {caption, "Couldn't load JPG - \"data\\textures\\floor.jpg\""},
                            {caption, "Couldn't load JPG - \"data\\textures\\newtonstrip.jpg\""},
                            {caption, "Couldn't load JPG - \"data\\textures\\skydome.jpg\""}}));
    // Name 0 is OpenGL's default texture, so binding it is legal and raises no error.
    EXPECT_EQ(form->State.FloorTexture, 0u);
    EXPECT_EQ(form->State.LogoTexture, 0u);
    EXPECT_EQ(form->State.SkyTexture, 0u);

    // glGetError hands out one recorded error per call, so start-up's errors are drained until
    // none is left; the check after the frame then sees only that frame's errors.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Starting from true, the flag proves that the handler itself cleared it.
    bool done = true;
    form->ApplicationEventsIdle(done);
    EXPECT_FALSE(done);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLFormTest, TearDownFreesEveryRagdollAndTheWorldAndReleasesTheContext) {
    Start();
    char32_t enter = 13;
    form->FormKeyPress(enter);
    form->FormKeyPress(enter);
    // One ragdoll from start-up and one for each Enter.
    ASSERT_EQ(form->State.RagDolls.size(), 3u);

    // Called directly, so that the form outlives its tear-down and its State can still be
    // examined.
    form->FormDestroy();
    EXPECT_EQ(form->State.RagDolls.size(), 3u) << "the array keeps its length";
    for (const auto& ragDoll : form->State.RagDolls)
        EXPECT_EQ(ragDoll, nullptr);
    EXPECT_EQ(form->State.World, nullptr);
    EXPECT_EQ(form->State.SkyQuadric, nullptr);
    EXPECT_EQ(form->RC, nullptr);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    EXPECT_FALSE(app.OnIdle) << "no frame without the context";
    form.reset(); // the destructor's FormDestroy finds nothing left to do
}
