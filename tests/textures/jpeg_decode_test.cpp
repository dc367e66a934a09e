// Decoding JPEG bytes: orientation, colour handling, refusals and hostile data.
#include "jpeg_test_images.h"
#include "textures/jpeg_decode.h"
#include "textures/jpeg_encode.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

constexpr TRgb Red{220, 30, 30};
constexpr TRgb Blue{20, 40, 200};

TEST(JpegDecode, BottomRowComesFirst) {
    const auto image = DecodeJpeg(HalvesJpeg(16, 16, 8, Red, Blue));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width, 16u);
    EXPECT_EQ(image->Height, 16u);
    EXPECT_EQ(image->BytesPerPixel, 4u);
    ASSERT_EQ(image->Pixels.size(), 16u * 16u * 4u);
    EXPECT_TRUE(IsNear(image->Pixels, 0, Blue));          // bottom-left
    EXPECT_TRUE(IsNear(image->Pixels, 15 * 16, Red));     // top-left
    EXPECT_TRUE(IsNear(image->Pixels, 16 * 16 - 1, Red)); // top-right
}

TEST(JpegDecode, OddSizesKeepRowsApart) {
    // 13 x 7 with only the top row white (luma only: no colour bleeds between rows): the flip
    // must move exactly that row to the end.
    constexpr TRgb White{255, 255, 255};
    constexpr TRgb Black{0, 0, 0};
    const auto image = DecodeJpeg(HalvesJpeg(13, 7, 1, White, Black));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->Pixels.size(), 13u * 7u * 4u);
    for (std::size_t x = 0; x < 13; ++x) {
        EXPECT_TRUE(IsNear(image->Pixels, 6 * 13 + x, White, 40)) << "column " << x;
        EXPECT_TRUE(IsNear(image->Pixels, 5 * 13 + x, Black, 40)) << "column " << x;
        EXPECT_TRUE(IsNear(image->Pixels, x, Black, 40)) << "column " << x;
    }
}

TEST(JpegDecode, GrayscaleGivesEqualChannelsAndOpaqueAlpha) {
    const auto image = DecodeJpeg(GrayRampJpeg(32, 8));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->Pixels.size(), 32u * 8u * 4u);
    for (std::size_t i = 0; i < image->Pixels.size(); i += 4) {
        ASSERT_EQ(image->Pixels[i], image->Pixels[i + 1]) << "pixel " << i / 4;
        ASSERT_EQ(image->Pixels[i], image->Pixels[i + 2]) << "pixel " << i / 4;
        ASSERT_EQ(image->Pixels[i + 3], 255) << "pixel " << i / 4;
    }
    EXPECT_LT(image->Pixels[0], 20);       // dark at the left
    EXPECT_GT(image->Pixels[31 * 4], 235); // bright at the right
}

TEST(JpegDecode, CmykAndYcckAreReadAsInvertedAdobeInk) {
    // Stored values 255 mean "no ink": no cyan, full magenta and yellow, no black -> red.
    // The lower half: no colour ink, half black -> mid gray.
    std::vector<std::uint8_t> cmyk;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            cmyk.insert(cmyk.end(), y < 8
                                        ? std::initializer_list<std::uint8_t>{255, 0, 0, 255}
                                        : std::initializer_list<std::uint8_t>{255, 255, 255, 128});
    for (const bool ycck : {false, true}) {
        const auto image = DecodeJpeg(
            EncodeJpeg(16, 16, TJpegColor::Cmyk, cmyk, {.Quality = 100, .CmykAsYcck = ycck}));
        ASSERT_TRUE(image) << "YCCK " << ycck;
        EXPECT_TRUE(IsNear(image->Pixels, 0, TRgb{128, 128, 128})) << "YCCK " << ycck;
        EXPECT_TRUE(IsNear(image->Pixels, 16 * 16 - 1, TRgb{255, 0, 0})) << "YCCK " << ycck;
    }
}

TEST(JpegDecode, ProgressiveDecodesLikeBaseline) {
    const auto baseline = DecodeJpeg(NoiseJpeg(40, 24, false));
    const auto progressive = DecodeJpeg(NoiseJpeg(40, 24, true));
    ASSERT_TRUE(baseline);
    ASSERT_TRUE(progressive);
    ASSERT_EQ(progressive->Pixels.size(), baseline->Pixels.size());
    int worst = 0;
    for (std::size_t i = 0; i < baseline->Pixels.size(); ++i)
        worst = std::max(worst, std::abs(baseline->Pixels[i] - progressive->Pixels[i]));
    EXPECT_LE(worst, 8); // the same image, quantised the same way
}

TEST(JpegDecode, NotAJpegIsRefused) {
    const std::vector<TJpegBytes> notJpegs = {
        {},
        {0xFF},
        {0xFF, 0xD8},                              // start of image and nothing else
        {'B', 'M', 0x36, 0, 0, 0, 0, 0, 0, 0, 54}, // a bitmap's first bytes
        TJpegBytes(300, 0x00),
    };
    for (std::size_t i = 0; i < notJpegs.size(); ++i)
        EXPECT_FALSE(DecodeJpeg(notJpegs[i])) << "case " << i;
}

TEST(JpegDecode, ASideLongerThan4096PixelsIsRefused) {
    // Small files whose frame header declares the size: the decoder would fill in the rest.
    const TJpegBytes small = HalvesJpeg(16, 16, 8, Red, Blue);
    const struct {
        std::uint16_t width, height;
        bool accepted;
    } cases[] = {
        {4096, 16, true},  {16, 4096, true},    {4097, 16, false},
        {16, 4097, false}, {8192, 4096, false}, {65500, 65500, false},
    };
    for (const auto& c : cases) {
        const auto image = DecodeJpeg(WithDeclaredSize(small, c.width, c.height));
        EXPECT_EQ(image.has_value(), c.accepted) << c.width << " x " << c.height;
        if (image) {
            EXPECT_EQ(image->Pixels.size(), std::size_t{c.width} * c.height * 4);
        }
    }
    EXPECT_FALSE(DecodeJpeg(WithDeclaredSize(NoiseJpeg(16, 16, true), 4097, 16))) << "progressive";
}

TEST(JpegDecode, MoreThan100ScansAreRefused) {
    const TJpegBytes progressive = NoiseJpeg(8, 8, true);
    EXPECT_TRUE(DecodeJpeg(WithScans(progressive, 100)));
    EXPECT_FALSE(DecodeJpeg(WithScans(progressive, 101)));
    EXPECT_FALSE(DecodeJpeg(WithScans(progressive, 5000)));

    // The scans of a thumbnail inside an application segment are not the file's own.
    TJpegBytes thumbnails = {0xFF, 0xE1, 0x00, 0x00};
    for (int i = 0; i < 200; ++i)
        thumbnails.insert(thumbnails.end(), {0xFF, 0xDA, 0x00, 0x02});
    thumbnails[2] = static_cast<std::uint8_t>((thumbnails.size() - 2) >> 8);
    thumbnails[3] = static_cast<std::uint8_t>((thumbnails.size() - 2) & 0xFF);
    TJpegBytes withThumbnails = WithScans(progressive, 100);
    withThumbnails.insert(withThumbnails.begin() + 2, thumbnails.begin(), thumbnails.end());
    EXPECT_TRUE(DecodeJpeg(withThumbnails));
}

// Every prefix of a valid file: refused, decoded with the missing part filled in, or a decoder
// error; never a crash (the sanitizer build runs this too).
TEST(JpegDecode, EveryTruncationIsHandled) {
    for (const bool progressive : {false, true}) {
        const TJpegBytes jpeg = NoiseJpeg(24, 16, progressive);
        for (std::size_t length = 0; length < jpeg.size(); ++length) {
            const std::span<const std::uint8_t> cut(jpeg.data(), length);
            try {
                if (const auto image = DecodeJpeg(cut)) {
                    ASSERT_EQ(image->Pixels.size(), 24u * 16u * 4u) << length;
                    for (std::size_t i = 3; i < image->Pixels.size(); i += 4)
                        ASSERT_EQ(image->Pixels[i], 255) << length;
                }
            } catch (const EJpegDecodeError&) {
            }
        }
    }
}

TEST(JpegDecode, CutAfterTheHeaderStillDecodes) {
    const TJpegBytes jpeg = NoiseJpeg(24, 16, false);
    const std::size_t scan = FindMarker(jpeg, 0xDA);
    const std::span<const std::uint8_t> cut(jpeg.data(), scan + 40);
    const auto image = DecodeJpeg(cut); // data ending early is only a warning
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Pixels.size(), 24u * 16u * 4u);
}

TEST(JpegDecode, FatalErrorAfterTheHeaderRaisesWithTheDecodersText) {
    // A progressive file gets a second frame header between its scans.
    TJpegBytes jpeg = NoiseJpeg(24, 16, true);
    const std::size_t frame = FindMarker(jpeg, 0xC2);
    const std::size_t frameLength = 2 + (std::size_t{jpeg[frame + 2]} << 8 | jpeg[frame + 3]);
    const TJpegBytes frameHeader(jpeg.begin() + frame, jpeg.begin() + frame + frameLength);
    const std::size_t secondScan = FindMarker(jpeg, 0xDA, FindMarker(jpeg, 0xDA) + 2);
    jpeg.insert(jpeg.begin() + secondScan, frameHeader.begin(), frameHeader.end());
    try {
        DecodeJpeg(jpeg);
        FAIL() << "no error";
    } catch (const EJpegDecodeError& e) {
        EXPECT_NE(std::string(e.what()).find("SOF"), std::string::npos) << e.what();
    }
}

} // namespace
