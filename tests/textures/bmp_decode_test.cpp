// Decoding BMP bytes: layouts that come out right, faults that are refused, sizes that raise.
#include "image_file_bytes.h"
#include "platform/checked_math.h"
#include "textures/bmp_decode.h"

#include <gtest/gtest.h>

namespace {

// Builds BMP files in memory and checks which of three outcomes DecodeBitmap gives: an image
// without a fault, a fault without pixels, or an exception for sizes out of range. Good cases go
// through GoodFile to BuildBmp, and the result is compared with ExpectedPixels drawn from the same
// DistinctPixel, so file and expectation share one source. Bad cases carry a finished file and the
// fault it must give. The tests at the end also fix the order of the decoder's checks.
struct TGoodBitmap {
    const char* name;
    TBmpFields fields;
    int bytesPerPixel; // as stored: 3 or 4
    std::size_t gap;   // bytes between the colour table and the pixels
};

// The gap is filled with 0xEE in front of the rows, because BuildBmp appends its data right after
// the colour table. A case with a gap must also set OffBits past it, or the filler would count as
// pixels.
TBytes GoodFile(const TGoodBitmap& c) {
    TBytes data(c.gap, 0xEE);
    const TBytes rows = BmpRows(c.fields.Width, c.fields.Height, c.bytesPerPixel, DistinctPixel);
    data.insert(data.end(), rows.begin(), rows.end());
    return BuildBmp(c.fields, data);
}

class BitmapDecodesRight : public testing::TestWithParam<TGoodBitmap> {};

TEST_P(BitmapDecodesRight, RowsBottomUpInRedGreenBlue) {
    const TGoodBitmap& c = GetParam();
    const TBitmapDecodeResult result = DecodeBitmap(GoodFile(c));
    ASSERT_EQ(result.Fault, TBitmapFault::None);
    EXPECT_EQ(result.Image.Width, static_cast<std::uint32_t>(c.fields.Width));
    EXPECT_EQ(result.Image.Height, static_cast<std::uint32_t>(c.fields.Height));
    EXPECT_EQ(result.Image.BytesPerPixel, 3u);
    // Three channels are expected even from 32-bit files: the fourth stored byte is dropped, and
    // so is the row padding. A row of 5 pixels takes 16 bytes in the file and 15 in the image.
    EXPECT_EQ(result.Image.Pixels,
              ExpectedPixels(c.fields.Width, c.fields.Height, 3, DistinctPixel));
}

// 14 bytes of file header and 40 of information header. With two table entries and a gap of 10,
// the pixels start at 54 + 8 + 10 = 72.
constexpr std::uint32_t HeaderEnd = 54;

// A SizeImage that is given counts the padding: 7 pixels x 3 = 21 bytes, padded to 24, x 2 rows =
// 48. A width or height of zero is not a fault and gives an image without pixels.
INSTANTIATE_TEST_SUITE_P(
    Layouts, BitmapDecodesRight,
    testing::Values(
        TGoodBitmap{"64x64_with_size", {.Width = 64, .Height = 64, .SizeImage = 12288}, 3, 0},
        TGoodBitmap{"64x64_size_zero", {.Width = 64, .Height = 64}, 3, 0},
        TGoodBitmap{"colour_table", {.Width = 8, .Height = 4, .ColoursUsed = 5}, 3, 0},
        TGoodBitmap{"no_signature", {.Width = 4, .Height = 2, .Signature = {'X', 'Y'}}, 3, 0},
        // 5 x 3 bytes a row: each row carries one byte of padding.
        TGoodBitmap{"padded_rows_size_zero", {.Width = 5, .Height = 3}, 3, 0},
        TGoodBitmap{"padded_rows_with_size", {.Width = 7, .Height = 2, .SizeImage = 48}, 3, 0},
        TGoodBitmap{"info_header_108", {.Width = 4, .Height = 3, .InfoSize = 108}, 3, 0},
        TGoodBitmap{"info_header_124_and_gap",
                    {.Width = 3, .Height = 3, .InfoSize = 124, .OffBits = 14 + 124 + 6},
                    3,
                    6},
        TGoodBitmap{"gap_after_table",
                    {.Width = 2, .Height = 2, .ColoursUsed = 2, .OffBits = HeaderEnd + 8 + 10},
                    3,
                    10},
        // An offset inside the headers or past the end is a lie: the pixels follow the table.
        TGoodBitmap{"offset_inside_headers", {.Width = 2, .Height = 2, .OffBits = 20}, 3, 0},
        TGoodBitmap{"offset_past_end", {.Width = 2, .Height = 2, .OffBits = 100000}, 3, 0},
        TGoodBitmap{"bits_32", {.Width = 3, .Height = 2, .BitCount = 32}, 4, 0},
        TGoodBitmap{
            "bits_32_header_124", {.Width = 2, .Height = 2, .BitCount = 32, .InfoSize = 124}, 4, 0},
        TGoodBitmap{"height_1", {.Width = 4, .Height = 1}, 3, 0},
        TGoodBitmap{"height_0", {.Width = 4, .Height = 0}, 3, 0},
        TGoodBitmap{"width_0", {.Width = 0, .Height = 4}, 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct TBadBitmap {
    const char* name;
    TBytes file;
    TBitmapFault fault;
};

// Shortens a finished file, so its header still announces what was cut off. A size past the end
// would append zeros instead.
TBytes Cut(TBytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

TBytes WithHeader(TBmpFields fields, const TBytes& data) {
    return BuildBmp(fields, data);
}

class BitmapRefused : public testing::TestWithParam<TBadBitmap> {};

TEST_P(BitmapRefused, WithItsFault) {
    const TBitmapDecodeResult result = DecodeBitmap(GetParam().file);
    EXPECT_EQ(result.Fault, GetParam().fault);
    EXPECT_TRUE(result.Image.Pixels.empty());
}

const TBytes Rows4x4 = BmpRows(4, 4, 3, DistinctPixel); // 48 bytes

// The cases with an unsupported depth or compression hold enough data for their pixels (2 x 2 at
// 48 bits needs 24 of the 48 bytes), so a shortage cannot hide the fault under test. The complete
// 4 x 4 file is 54 + 48 = 102 bytes: cut to 90 it keeps 36 data bytes, cut to 101 it lacks just
// one.
INSTANTIATE_TEST_SUITE_P(
    Faults, BitmapRefused,
    testing::Values(
        TBadBitmap{"empty_file", {}, TBitmapFault::HeaderTruncated},
        TBadBitmap{"ends_in_info_header", Cut(WithHeader({.Width = 4, .Height = 4}, Rows4x4), 40),
                   TBitmapFault::HeaderTruncated},
        TBadBitmap{"info_header_longer_than_file",
                   Cut(WithHeader({.Width = 4, .Height = 4, .InfoSize = 0x10000}, {}), 200),
                   TBitmapFault::HeaderTruncated},
        TBadBitmap{"palette_missing",
                   Cut(WithHeader({.Width = 4, .Height = 4, .ColoursUsed = 3}, {}), HeaderEnd),
                   TBitmapFault::PaletteTruncated},
        TBadBitmap{"data_ends_early", Cut(WithHeader({.Width = 4, .Height = 4}, Rows4x4), 90),
                   TBitmapFault::DataTruncated},
        TBadBitmap{"data_ends_early_with_size",
                   Cut(WithHeader({.Width = 4, .Height = 4, .SizeImage = 48}, Rows4x4), 101),
                   TBitmapFault::DataTruncated},
        // 5 x 4 at 24 bits computes 60 bytes, but the padded rows need 64.
        TBadBitmap{"padded_rows_cut_to_computed_size",
                   WithHeader({.Width = 5, .Height = 4}, Cut(BmpRows(5, 4, 3, DistinctPixel), 60)),
                   TBitmapFault::DataTruncated},
        TBadBitmap{"bits_8", WithHeader({.Width = 4, .Height = 4, .BitCount = 8}, Rows4x4),
                   TBitmapFault::Unsupported},
        TBadBitmap{"bits_16", WithHeader({.Width = 4, .Height = 4, .BitCount = 16}, Rows4x4),
                   TBitmapFault::Unsupported},
        TBadBitmap{"bits_1", WithHeader({.Width = 4, .Height = 4, .BitCount = 1}, Rows4x4),
                   TBitmapFault::Unsupported},
        TBadBitmap{"bits_48", WithHeader({.Width = 2, .Height = 2, .BitCount = 48}, Rows4x4),
                   TBitmapFault::Unsupported},
        TBadBitmap{"run_length_8",
                   WithHeader({.Width = 4, .Height = 4, .BitCount = 8, .Compression = 1}, Rows4x4),
                   TBitmapFault::Unsupported},
        TBadBitmap{"bitfields_32",
                   WithHeader({.Width = 2, .Height = 2, .BitCount = 32, .Compression = 3}, Rows4x4),
                   TBitmapFault::Unsupported},
        TBadBitmap{"size_image_too_small",
                   WithHeader({.Width = 4, .Height = 4, .SizeImage = 12}, Rows4x4),
                   TBitmapFault::DataTooSmall}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BitmapRefused, HugeColourCountIsAShortPaletteNotAnOverflow) {
    TBytes file = BuildBmp({.Width = 4, .Height = 4}, Rows4x4);
    // Patched in afterwards, because BuildBmp would really allocate that table, about 16 GiB. In
    // 32 bits 4 x (2^32 - 1) wraps to -4, which would put the table's end at 50, before its start.
    file[46] = file[47] = file[48] = file[49] = 0xFF; // biClrUsed = 2^32 - 1
    EXPECT_EQ(DecodeBitmap(file).Fault, TBitmapFault::PaletteTruncated);
}

TEST(BitmapSizes, RaiseWhenTheDataSizeOverflowsOrIsNegative) {
    // 2.5e9 pixels are already more than a signed 32-bit integer holds. The file has no pixel
    // data, so the exception must come before the test for short data.
    EXPECT_THROW(DecodeBitmap(BuildBmp({.Width = 50000, .Height = 50000}, {})), EIntOverflow);
    EXPECT_THROW(DecodeBitmap(BuildBmp({.Width = -4, .Height = 4}, Rows4x4)), ERangeError);
    // One more than the largest signed 32-bit value.
    EXPECT_THROW(DecodeBitmap(BuildBmp({.Width = 4, .Height = 4, .SizeImage = 0x80000000u}, {})),
                 ERangeError);
}

TEST(BitmapSizes, RaiseWhenWidthOrHeightLeaves16Bits) {
    // A top-down bitmap whose data is all there, and a width past 65535 with its size given.
    EXPECT_THROW(DecodeBitmap(BuildBmp({.Width = 4, .Height = -4, .SizeImage = 48}, Rows4x4)),
                 ERangeError);
    // 70000 x 1 needs 210000 bytes, yet the range error is expected and not DataTooSmall: the
    // sides are tested before SizeImage is compared with the size needed.
    EXPECT_THROW(DecodeBitmap(BuildBmp({.Width = 70000, .Height = 1, .SizeImage = 48}, Rows4x4)),
                 ERangeError);
}

// The top-down header from the test above, now without its 48 bytes, gives a fault where the
// complete file raises.
TEST(BitmapSizes, AFileEndingInsideTheDataIsRefusedBeforeTheRangeTest) {
    EXPECT_EQ(DecodeBitmap(BuildBmp({.Width = 4, .Height = -4, .SizeImage = 48}, {})).Fault,
              TBitmapFault::DataTruncated);
}

} // namespace
