#!/usr/bin/env python3
"""Writes the BMP and TGA seed corpus (corpus/bmp, corpus/tga) and the hand-made malformed
files of tests/data/malformed. Run from anywhere; the files it writes are committed. Files the
fuzzers found are added to the malformed folder by hand and not made here."""
import os
import random
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
MALFORMED = os.path.join(HERE, "..", "data", "malformed")


def bmp(width, height, bits=24, compression=0, size_image=0, colours=0, info_size=40,
        off_bits=None, pixels=None, gap=b""):
    table_end = 14 + info_size + 4 * colours
    if pixels is None:
        row_bytes = width * bits // 8
        stride = (row_bytes + 3) // 4 * 4  # rows are padded to 4 bytes
        pixels = b"".join(bytes((x * 37 + y * 29) & 0xFF for x in range(row_bytes))
                          .ljust(stride, b"\0") for y in range(max(height, 0)))
    info = struct.pack("<IiiHHIIiiII", info_size, width, height, 1, bits, compression,
                       size_image, 2835, 2835, colours, 0).ljust(info_size, b"\0")
    off = table_end + len(gap) if off_bits is None else off_bits
    header = b"BM" + struct.pack("<IHHI", table_end + len(gap) + len(pixels), 0, 0, off)
    return header + info + bytes(range(4 * colours)) + gap + pixels


def tga(width, height, depth=24, image_type=2, colour_map=0, descriptor=0, image_id=b"",
        data=None):
    if data is None:
        data = bytes((i * 7) & 0xFF for i in range(width * height * depth // 8))
    return struct.pack("<BBBHHBHHHHBB", len(image_id), colour_map, image_type, 0, 0, 0, 0, 0,
                       width, height, depth, descriptor) + image_id + data


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def seeds():
    out = os.path.join(HERE, "corpus", "bmp")
    write(out, "rgb_4x4", bmp(4, 4))
    write(out, "padded_rows_3x2", bmp(3, 2))
    write(out, "size_given_5x3", bmp(5, 3, size_image=48))
    write(out, "colour_table", bmp(2, 2, colours=3))
    write(out, "info_124_gap_32bit", bmp(2, 2, bits=32, info_size=124, gap=b"\xEE" * 8))
    write(out, "bits_8", bmp(4, 2, bits=8))
    write(out, "row_1x1", bmp(1, 1))

    out = os.path.join(HERE, "corpus", "tga")
    write(out, "rgb_3x2", tga(3, 2))
    write(out, "rgba_2x2_top_down", tga(2, 2, depth=32, descriptor=0x28))
    write(out, "rle_rgb", tga(3, 2, image_type=10,
                              data=bytes([0x83, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9])))
    write(out, "rle_rgba_id", tga(4, 2, depth=32, image_type=10, image_id=b"seed",
                                  data=bytes([0x83, 1, 2, 3, 4, 0x03]) + bytes(range(16))))
    write(out, "rle_footer", tga(2, 2, image_type=10, data=bytes([0x83, 9, 8, 7]))
          + b"\0" * 8 + b"TRUEVISION-XFILE.\0")


def malformed():
    rng = random.Random(6)
    good_bmp = bmp(8, 8)
    write(MALFORMED, "bmp_empty.bmp", b"")
    write(MALFORMED, "bmp_cut_in_header.bmp", good_bmp[:30])
    write(MALFORMED, "bmp_cut_in_pixels.bmp", good_bmp[:100])
    write(MALFORMED, "bmp_palette_count_huge.bmp", good_bmp[:46]
          + struct.pack("<I", 0xFFFFFFFF) + good_bmp[50:])
    write(MALFORMED, "bmp_size_image_huge.bmp", bmp(8, 8, size_image=0x7FFFFFFF))
    write(MALFORMED, "bmp_size_image_too_small.bmp", bmp(8, 8, size_image=12))
    write(MALFORMED, "bmp_dimensions_overflow.bmp", bmp(60000, 60000, pixels=b"\0" * 64))
    write(MALFORMED, "bmp_dimensions_huge_size_given.bmp",
          bmp(65535, 65535, size_image=64, pixels=b"\0" * 64))
    write(MALFORMED, "bmp_top_down.bmp", bmp(8, -8, size_image=192, pixels=good_bmp[54:]))
    write(MALFORMED, "bmp_negative_width.bmp", bmp(-8, 8, pixels=b""))
    write(MALFORMED, "bmp_width_past_16_bits.bmp", bmp(70000, 1, size_image=4, pixels=b"\0" * 4))
    write(MALFORMED, "bmp_bits_8.bmp", bmp(8, 8, bits=8))
    write(MALFORMED, "bmp_bits_0.bmp", bmp(8, 8, bits=0, pixels=b"\0" * 64))
    write(MALFORMED, "bmp_run_length.bmp", bmp(8, 8, bits=8, compression=1))
    write(MALFORMED, "bmp_info_size_huge.bmp", bmp(8, 8)[:14] + struct.pack("<I", 0xFFFFFFF0)
          + good_bmp[18:])
    write(MALFORMED, "bmp_offset_past_end.bmp", bmp(8, 8, off_bits=0xFFFFFFFF)[:120])

    good_tga = tga(4, 4)
    write(MALFORMED, "tga_empty.tga", b"")
    write(MALFORMED, "tga_cut_in_header.tga", good_tga[:17])
    write(MALFORMED, "tga_cut_in_pixels.tga", good_tga[:40])
    write(MALFORMED, "tga_rle_cut.tga", tga(4, 4, image_type=10, data=bytes([0x83, 1, 2, 3, 0x05, 1])))
    write(MALFORMED, "tga_rle_lying_size.tga", tga(20000, 20000, image_type=10,
                                                   data=bytes([0xFF, 1, 2, 3]) * 4))
    write(MALFORMED, "tga_rle_header_only.tga", tga(16, 16, depth=32, image_type=10, data=b""))
    write(MALFORMED, "tga_dimensions_overflow.tga", tga(65535, 65535, depth=32, data=b"\0" * 16))
    write(MALFORMED, "tga_image_id_past_end.tga", tga(2, 2, image_id=b"x" * 255)[:100])
    write(MALFORMED, "tga_colour_mapped.tga", tga(4, 4, image_type=1, colour_map=1, depth=8))
    write(MALFORMED, "tga_grey.tga", tga(4, 4, image_type=3, depth=8))
    write(MALFORMED, "tga_depth_16.tga", tga(4, 4, depth=16))

    write(MALFORMED, "jpg_empty.jpg", b"")
    write(MALFORMED, "jpg_soi_only.jpg", b"\xFF\xD8")
    # A start of frame claiming 65535 x 65535, then nothing.
    write(MALFORMED, "jpg_frame_huge_no_scan.jpg",
          b"\xFF\xD8\xFF\xC0\x00\x11\x08\xFF\xFF\xFF\xFF\x03\x01\x22\x00\x02\x11\x00\x03\x11\x00"
          b"\xFF\xD9")
    write(MALFORMED, "jpg_markers_garbage.jpg",
          b"\xFF\xD8" + bytes(rng.randrange(256) for _ in range(300)))

    for i in range(3):
        write(MALFORMED, f"garbage_{i}.bin", bytes(rng.randrange(256) for _ in range(64 << i)))


if __name__ == "__main__":
    seeds()
    malformed()
