// Decoding TGA bytes: uncompressed and run-length pixels, the header's tests in their order,
// and files that lie about their contents.
#include "image_file_bytes.h"
#include "platform/checked_math.h"
#include "textures/tga_decode.h"

#include <gtest/gtest.h>

namespace {

// Feeds DecodeTarga with TGA files built in memory and compares the fault and the decoded image
// with what a table expects; no GL context is needed. One table holds files that decode, the other
// files that are refused, and each row becomes a test of its own, named after the row. BuildTga
// turns header fields and pixel data into the bytes of a file. The tests at the end combine an
// oversized image with other faults to pin the order of the checks: type, colour map, overflow of
// the data size, then depth.
constexpr std::uint8_t RunLength = 10;
// Bit 5 of the descriptor byte says that the first stored row is the top one. With the bit clear
// the first stored row is the bottom one, which is also the order of the decoded pixels.
constexpr std::uint8_t TopDown = 0x20;

struct TGoodTarga {
    const char* name;
    // Fields a row leaves out keep their defaults, and the table relies on these describing an
    // uncompressed 24-bit image without colour map or image ID.
    TTgaFields fields;
    TBytes data;
    TBytes pixels; // expected, bottom row first
};

class TargaDecodesRight : public testing::TestWithParam<TGoodTarga> {};

TEST_P(TargaDecodesRight, ToTheExpectedPixels) {
    const TGoodTarga& c = GetParam();
    const TTargaDecodeResult result = DecodeTarga(BuildTga(c.fields, c.data));
    // A fault ends the test here, since the image is worth comparing only after a successful
    // decode.
    ASSERT_EQ(result.Fault, TTargaFault::None);
    EXPECT_EQ(result.Image.Width, c.fields.Width);
    EXPECT_EQ(result.Image.Height, c.fields.Height);
    EXPECT_EQ(result.Image.BytesPerPixel, c.fields.Depth / 8u);
    // Comparing whole vectors checks the length too, so a packet that writes past the last pixel
    // or trailing data taken for pixels would fail.
    EXPECT_EQ(result.Image.Pixels, c.pixels);
}

TBytes Repeat(const TBytes& unit, int times) {
    TBytes bytes;
    for (int i = 0; i < times; ++i)
        bytes.insert(bytes.end(), unit.begin(), unit.end());
    return bytes;
}

// A braced single value such as {0x83} becomes a vector holding that one byte, not one of 0x83
// elements, so packet headers can stand between pixel values.
TBytes Join(std::initializer_list<TBytes> parts) {
    TBytes bytes;
    for (const TBytes& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// Stored blue, green, red (alpha) values A, B, C and their decoded red, green, blue (alpha).
const TBytes A = {1, 2, 3}, RgbA = {3, 2, 1};
// The nine stored values of A, B and C all differ, so a swapped channel, a shifted byte or a pixel
// in the wrong place changes the result.
const TBytes B = {10, 20, 30}, RgbB = {30, 20, 10};
const TBytes C = {40, 50, 60}, RgbC = {60, 50, 40};

// In a packet header the high bit marks a run and the low seven bits hold the count less one. In
// top_down_run_length_flipped, 0x82 gives three pixels of A and 0x00 one raw B, so the stored rows
// are A A and A B. The first of them is the top row, so bottom first the result is A B A A. The
// names become parts of test names, so they must be unique and use just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Images, TargaDecodesRight,
    testing::Values(
        TGoodTarga{"uncompressed_red",
                   {.Width = 2, .Height = 2},
                   Repeat({0, 0, 255}, 4),
                   Repeat({255, 0, 0}, 4)},
        TGoodTarga{"uncompressed_32_keeps_alpha",
                   {.Width = 2, .Height = 1, .Depth = 32},
                   {1, 2, 3, 4, 5, 6, 7, 8},
                   {3, 2, 1, 4, 7, 6, 5, 8}},
        TGoodTarga{"uncompressed_rows_stay_in_stored_order",
                   {.Width = 1, .Height = 3},
                   Join({A, B, C}),
                   Join({RgbA, RgbB, RgbC})},
        // The run stands for four pixels; the next header sits 5 bytes after the first.
        TGoodTarga{"run_0x83_then_raw",
                   {.ImageType = RunLength, .Width = 5, .Height = 1, .Depth = 32},
                   {0x83, 1, 2, 3, 4, 0x00, 9, 8, 7, 6},
                   Join({Repeat({3, 2, 1, 4}, 4), {7, 8, 9, 6}})},
        // Raw header 1: two values, then the next packet 7 bytes on.
        TGoodTarga{"raw_header_1",
                   {.ImageType = RunLength, .Width = 3, .Height = 1},
                   Join({{0x01}, A, B, {0x80}, C}),
                   Join({RgbA, RgbB, RgbC})},
        TGoodTarga{"run_across_row_end",
                   {.ImageType = RunLength, .Width = 3, .Height = 2},
                   Join({{0x83}, A, {0x01}, B, C}),
                   Join({RgbA, RgbA, RgbA, RgbA, RgbB, RgbC})},
        TGoodTarga{"raw_across_row_end",
                   {.ImageType = RunLength, .Width = 2, .Height = 2},
                   Join({{0x02}, A, B, C, {0x80}, A}),
                   Join({RgbA, RgbB, RgbC, RgbA})},
        TGoodTarga{"single_run_2x2",
                   {.ImageType = RunLength, .Width = 2, .Height = 2},
                   Join({{0x83}, C}),
                   Repeat(RgbC, 4)},
        // Packets that run past the last pixel are cut there.
        TGoodTarga{"run_past_last_pixel",
                   {.ImageType = RunLength, .Width = 2, .Height = 2},
                   Join({{0x81}, A, {0xFF}, B}),
                   Join({RgbA, RgbA, RgbB, RgbB})},
        TGoodTarga{"raw_past_last_pixel",
                   {.ImageType = RunLength, .Width = 2, .Height = 1},
                   Join({{0x7F}, A, B}), // announces 128 values, two are there
                   Join({RgbA, RgbB})},
        TGoodTarga{"trailing_data_left_alone",
                   {.ImageType = RunLength, .Width = 1, .Height = 1},
                   Join({{0x80}, A, Repeat({'T'}, 26)}),
                   RgbA},
        TGoodTarga{"image_id_skipped_uncompressed",
                   {.Width = 2, .Height = 1, .IdLength = 7},
                   Join({A, B}),
                   Join({RgbA, RgbB})},
        TGoodTarga{"image_id_skipped_run_length",
                   {.ImageType = RunLength, .Width = 2, .Height = 1, .IdLength = 255},
                   Join({{0x01}, A, B}),
                   Join({RgbA, RgbB})},
        TGoodTarga{"top_down_uncompressed_flipped",
                   {.Width = 2, .Height = 3, .Descriptor = TopDown},
                   Join({A, A, B, B, C, C}),
                   Join({RgbC, RgbC, RgbB, RgbB, RgbA, RgbA})},
        TGoodTarga{"top_down_run_length_flipped",
                   {.ImageType = RunLength, .Width = 2, .Height = 2, .Descriptor = TopDown},
                   Join({{0x82}, A, {0x00}, B}),
                   Join({RgbA, RgbB, RgbA, RgbA})},
        TGoodTarga{"width_0", {.Width = 0, .Height = 5}, {}, {}},
        TGoodTarga{"height_0_run_length", {.ImageType = RunLength, .Width = 5}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Holds a finished file rather than fields, because a file cut inside its header cannot be
// described by header fields.
struct TBadTarga {
    const char* name;
    TBytes file;
    TTargaFault fault;
};

class TargaRefused : public testing::TestWithParam<TBadTarga> {};

TEST_P(TargaRefused, WithItsFault) {
    const TTargaDecodeResult result = DecodeTarga(GetParam().file);
    EXPECT_EQ(result.Fault, GetParam().fault);
    // This must hold even when the fault shows up late: in second_run_value_one_byte_short the
    // first packet is good and the second is cut, yet no partial image may come back.
    EXPECT_TRUE(result.Image.Pixels.empty());
}

// Four zero bytes are enough for one pixel of up to 32 bits, so the header decides the result and
// not a lack of data. At depth 40 a pixel needs 5 bytes, so depth_40 also shows that the depth is
// tested before the data's length.
TBytes Header(std::uint8_t type, std::uint8_t colourMap, std::uint8_t depth) {
    return BuildTga(
        {.ImageType = type, .ColourMapType = colourMap, .Width = 1, .Height = 1, .Depth = depth},
        {0, 0, 0, 0});
}

// Rows with several faults fix which one is reported: type_1_colour_mapped also has a colour map
// and depth 8, but the type wins; type_10_colour_map_16 has a bad depth too, but the colour map
// wins. The short files miss their size narrowly: uncompressed_short needs 2 x 2 x 3 = 12 bytes
// and has 9. In run_length_lying_size four packets of 128 pixels give at most 512, while the
// claimed 1,200,000,000 bytes still fit a signed 32-bit size, so the fault is truncation and not
// overflow.
INSTANTIATE_TEST_SUITE_P(
    Faults, TargaRefused,
    testing::Values(
        TBadTarga{"header_17_bytes", TBytes(17, 0), TTargaFault::HeaderTruncated},
        TBadTarga{"type_1", Header(1, 0, 24), TTargaFault::NotTrueColour},
        TBadTarga{"type_9", Header(9, 0, 24), TTargaFault::NotTrueColour},
        TBadTarga{"type_3", Header(3, 0, 24), TTargaFault::NotTrueColour},
        TBadTarga{"type_11", Header(11, 0, 24), TTargaFault::NotTrueColour},
        TBadTarga{"type_0", Header(0, 0, 24), TTargaFault::NotTrueColour},
        TBadTarga{"type_1_colour_mapped", Header(1, 1, 8), TTargaFault::NotTrueColour},
        TBadTarga{"type_2_colour_mapped", Header(2, 1, 24), TTargaFault::ColourMapped},
        TBadTarga{"type_10_colour_map_16", Header(10, 1, 16), TTargaFault::ColourMapped},
        TBadTarga{"depth_16", Header(2, 0, 16), TTargaFault::UnsupportedDepth},
        TBadTarga{"depth_40", Header(2, 0, 40), TTargaFault::UnsupportedDepth},
        TBadTarga{"depth_28", Header(10, 0, 28), TTargaFault::UnsupportedDepth},
        TBadTarga{"depth_0", Header(2, 0, 0), TTargaFault::UnsupportedDepth},
        TBadTarga{"uncompressed_short", BuildTga({.Width = 2, .Height = 2}, Repeat(A, 3)),
                  TTargaFault::DataTruncated},
        TBadTarga{"uncompressed_short_after_image_id",
                  BuildTga({.Width = 2, .Height = 1, .IdLength = 3}, Join({A, {1, 2}})),
                  TTargaFault::DataTruncated},
        TBadTarga{"image_id_past_end", BuildTga({.Width = 1, .Height = 1, .IdLength = 200}, {}),
                  TTargaFault::DataTruncated},
        TBadTarga{"run_length_no_packets",
                  BuildTga({.ImageType = RunLength, .Width = 2, .Height = 2}, {}),
                  TTargaFault::DataTruncated},
        TBadTarga{"run_length_too_few_packets",
                  BuildTga({.ImageType = RunLength, .Width = 2, .Height = 2},
                           Join({{0x81}, A, {0x00}, B})),
                  TTargaFault::DataTruncated},
        TBadTarga{"run_value_cut",
                  BuildTga({.ImageType = RunLength, .Width = 2, .Height = 2}, {0x83, 1, 2}),
                  TTargaFault::DataTruncated},
        // Past the size test made before decoding; only the packet's own test can catch it.
        TBadTarga{"second_run_value_one_byte_short",
                  BuildTga({.ImageType = RunLength, .Width = 2, .Height = 1},
                           Join({{0x80}, A, {0x80}, {B[0], B[1]}})),
                  TTargaFault::DataTruncated},
        TBadTarga{
            "raw_values_cut",
            BuildTga({.ImageType = RunLength, .Width = 4, .Height = 1}, Join({{0x03}, A, B, C})),
            TTargaFault::DataTruncated},
        // 20000 x 20000 pixels cannot come from 16 bytes of packets; nothing is allocated.
        TBadTarga{"run_length_lying_size",
                  BuildTga({.ImageType = RunLength, .Width = 20000, .Height = 20000},
                           Repeat({0xFF, 1, 2, 3}, 4)),
                  TTargaFault::DataTruncated}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TargaSizes, OverflowingDataSizeRaisesBeforeTheDepthTest) {
    EXPECT_THROW(DecodeTarga(BuildTga({.Width = 65535, .Height = 65535}, {})), EIntOverflow);
    // Depth 16 alone would give UnsupportedDepth; the exception shows that the size is computed
    // first.
    EXPECT_THROW(DecodeTarga(BuildTga({.Width = 65535, .Height = 65535, .Depth = 16}, {})),
                 EIntOverflow);
    // 40000 x 20000 x 4 is 3,200,000,000, which fits 32 unsigned bits but exceeds 2,147,483,647.
    // Arithmetic widened to unsigned would let this size through.
    EXPECT_THROW(DecodeTarga(BuildTga(
                     {.ImageType = RunLength, .Width = 40000, .Height = 20000, .Depth = 32}, {})),
                 EIntOverflow);
}

// The same dimensions raise EIntOverflow in the test above. Here the decoder must return a fault
// before it multiplies them, so an exception fails the test.
TEST(TargaSizes, TheTypeAndColourMapTestsComeBeforeTheOverflow) {
    EXPECT_EQ(DecodeTarga(BuildTga({.ImageType = 3, .Width = 65535, .Height = 65535}, {})).Fault,
              TTargaFault::NotTrueColour);
    EXPECT_EQ(
        DecodeTarga(BuildTga({.ColourMapType = 1, .Width = 65535, .Height = 65535}, {})).Fault,
        TTargaFault::ColourMapped);
}

} // namespace
