// The frames the program draws, pixel for pixel: a fixed sequence of frames (figures laid out in
// fixed places, camera, frame rate and count lines) drawn by the main window at three client
// sizes, compared with the pictures in tests/data/frames/. Those were drawn by the frame code as
// it stood before the drawing was made faster, so a faster way of drawing has to give the very
// same pixels. The figures are placed, not simulated, so a change to the physics leaves the
// pictures as they are.
//
// VORRIX_FRAMES_WRITE=DIR writes the frames drawn now into DIR (as the reference files are named)
// instead of comparing; a frame that differs is written beside the test's temporary files, and
// the failure says where.
#include "app/world_control.h"
#include "app_fixture.h"
#include "platform/gl_context.h"
#include "render/frame_capture.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <png.h>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kReferenceFolder = VORRIX_SOURCE_DIR "/tests/data/frames";

struct TPicture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgb; // top row first
};

bool WritePng(const std::filesystem::path& path, const TPicture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.Width);
    image.height = static_cast<png_uint_32>(picture.Height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, picture.Rgb.data(), 0, nullptr) != 0;
}

// The picture in a PNG file, as 8-bit RGB; empty when it cannot be read.
TPicture ReadPng(const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    image.format = PNG_FORMAT_RGB;
    TPicture picture{static_cast<int>(image.width), static_cast<int>(image.height),
                     std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    if (!png_image_finish_read(&image, nullptr, picture.Rgb.data(), 0, nullptr))
        return {};
    return picture;
}

// Column-major 4 x 4 product a * b.
TMatrix4 Multiply(const TMatrix4& a, const TMatrix4& b) {
    TMatrix4 out{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + row] * b[column * 4 + k];
            out[column * 4 + row] = sum;
        }
    return out;
}

TMatrix4 Placement(float yawDeg, float rollDeg, TVector3 at) {
    TMatrix4 m;
    MatrixSetRotation(m, MakeVector3(0, yawDeg, rollDeg));
    MatrixSetTranslation(m, MakeVector4(at.x, at.y, at.z));
    return m;
}

// Lays the figures out as a pile: each one as built (its bones in their start pose), turned
// about the vertical by its own angle, laid on its side or tilted, and put down where it was
// dropped (x and z), in layers eight figures to a layer, the first on the floor.
void LayOutFigures(const std::vector<std::unique_ptr<TRagDoll>>& ragDolls) {
    for (std::size_t i = 0; i < ragDolls.size(); ++i) {
        const auto& bones = ragDolls[i]->Bones;
        TMatrix4 root;
        NewtonBodyGetMatrix(bones.front()->Body, &root);
        TMatrix4 back;
        MatrixSetIdentity(back);
        MatrixSetTranslation(back, MakeVector4(-root[12], -root[13], -root[14]));
        const float layer = static_cast<float>(i / 8);
        const TMatrix4 place = Placement(static_cast<float>(i) * 47.0f, i % 3 == 2 ? 35.0f : 90.0f,
                                         {root[12] * 0.8f, 0.6f + 0.7f * layer, root[14] * 0.8f});
        const TMatrix4 move = Multiply(place, back);
        for (const auto& bone : bones) {
            TMatrix4 m;
            NewtonBodyGetMatrix(bone->Body, &m);
            const TMatrix4 placed = Multiply(move, m);
            NewtonBodySetMatrix(bone->Body, &placed);
        }
    }
}

// One frame of the sequence.
struct TFixedFrame {
    const char* Name; // of its reference picture, with the size

    std::size_t Figures; // the scene built with this many, laid out by LayOutFigures
    TVector3 CameraRotation;
    float CameraZoom;
    float FPS;
};

// In this order: the start-up view, the same text over a turned camera, a pile of 100 under a
// new frame rate and count, the pile from low down (mostly sky), looking up at the sky's top
// pole from far below, far away from above, a close view into the pile, and the start-up view
// again (its picture is the first one's).
const TFixedFrame kSequence[] = {
    {"start", 1, {45, 45, 0}, -30, 0.0f},       {"turned", 1, {20, 110, 0}, -30, 0.0f},
    {"pile", 100, {45, 45, 0}, -30, 59.88024f}, {"low", 100, {-8, 200, 0}, -24, 274.5f},
    {"up", 100, {-85, 30, 0}, -200, 274.5f},    {"far", 100, {60, 300, 0}, -160, 1234567.875f},
    {"close", 100, {35, 10, 0}, -6, 91.25f},    {"start", 1, {45, 45, 0}, -30, 0.0f},
};

struct TClientSize {
    int Width, Height;
};

// The designed client area, a wide one larger than it, and a small odd one.
constexpr TClientSize kSizes[] = {{640, 480}, {960, 540}, {333, 247}};

std::string FileName(const TFixedFrame& frame, const TClientSize& size) {
    return std::string(frame.Name) + "-" + std::to_string(size.Width) + "x" +
           std::to_string(size.Height) + ".png";
}

class FramePicturesTest : public GLFormTest {
protected:
    // The client area at size, with the driver's buffers at that size too (a frame presented).
    void Resize(const TClientSize& size) {
        SDL_SetWindowPosition(form->Handle(), 0, 0);
        SDL_SetWindowSize(form->Handle(), size.Width, size.Height);
        SDL_PumpEvents();
        ASSERT_EQ(form->ClientWidth(), size.Width);
        ASSERT_EQ(form->ClientHeight(), size.Height);
        form->DrawFrame();
        SwapGLBuffers(form->DC);
    }

    // Draws frame as the frame loop would, reads it back and presents it.
    TPicture Draw(const TFixedFrame& frame) {
        if (laidOut_ != frame.Figures) {
            BuildScene(form->State, frame.Figures);
            LayOutFigures(form->State.RagDolls);
            laidOut_ = frame.Figures;
        }
        form->State.CameraRotation = frame.CameraRotation;
        form->State.CameraZoom = frame.CameraZoom;
        form->FPS = frame.FPS;
        form->DrawFrame();
        TPicture picture{form->ClientWidth(), form->ClientHeight(),
                         ReadBackBuffer(form->ClientWidth(), form->ClientHeight())};
        SwapGLBuffers(form->DC);
        return picture;
    }

private:
    std::size_t laidOut_ = 0; // the figures LayOutFigures placed last
};

} // namespace

TEST_F(FramePicturesTest, EveryFrameOfTheFixedSequenceIsTheReferencePictureAtThreeSizes) {
    FakeClock clock; // stands still: nothing moves but what the sequence sets
    Start(&clock);
    const char* const writeTo = std::getenv("VORRIX_FRAMES_WRITE");
    const std::filesystem::path failedFolder =
        std::filesystem::temp_directory_path() / "vorrix-frame-pictures";
    for (const TClientSize& size : kSizes) {
        Resize(size);
        for (const TFixedFrame& frame : kSequence) {
            const std::string name = FileName(frame, size);
            SCOPED_TRACE(name);
            const TPicture drawn = Draw(frame);
            ASSERT_EQ(drawn.Rgb.size(), static_cast<std::size_t>(size.Width * size.Height * 3));
            if (writeTo) {
                EXPECT_TRUE(WritePng(std::filesystem::path(writeTo) / name, drawn));
                continue;
            }
            const TPicture reference = ReadPng(kReferenceFolder / name);
            ASSERT_EQ(reference.Width, size.Width) << "no reference picture " << name;
            ASSERT_EQ(reference.Height, size.Height);
            std::size_t differing = 0;
            int left = size.Width, top = size.Height, right = -1, bottom = -1;
            for (int y = 0; y < size.Height; ++y)
                for (int x = 0; x < size.Width; ++x) {
                    const std::size_t at = (static_cast<std::size_t>(y) * size.Width + x) * 3;
                    if (std::equal(&drawn.Rgb[at], &drawn.Rgb[at] + 3, &reference.Rgb[at]))
                        continue;
                    ++differing;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            if (differing != 0) {
                std::filesystem::create_directories(failedFolder);
                WritePng(failedFolder / name, drawn);
            }
            EXPECT_EQ(differing, 0u)
                << "pixels differ from " << (kReferenceFolder / name) << " within x " << left
                << ".." << right << ", y " << top << ".." << bottom
                << " (from the top); drawn: " << (failedFolder / name);
        }
    }
}
