// JPEG encoding over libjpeg into memory.
#include "textures/jpeg_encode.h"

#include "jpeg_guard.h"

#include <cstdlib>
#include <jerror.h>
#include <stdexcept>
#include <string>

namespace {

// A destination that grows one malloc'ed block as libjpeg fills it. Its callbacks run inside
// libjpeg and may not throw, hence malloc rather than a vector.
struct TMemoryDestination {
    jpeg_destination_mgr Manager; // first member: libjpeg hands back a pointer to it
    unsigned char* Data = nullptr;
    std::size_t Capacity = 0;
};

constexpr std::size_t FirstBlockBytes = 64 * 1024;

TMemoryDestination& DestinationOf(j_compress_ptr info) {
    return *reinterpret_cast<TMemoryDestination*>(info->dest);
}

void FailOutOfMemory(j_compress_ptr info) {
    info->err->msg_code = JERR_OUT_OF_MEMORY;
    (*info->err->error_exit)(reinterpret_cast<j_common_ptr>(info));
}

void StartDestination(j_compress_ptr info) {
    TMemoryDestination& dest = DestinationOf(info);
    dest.Data = static_cast<unsigned char*>(std::malloc(FirstBlockBytes));
    if (!dest.Data)
        FailOutOfMemory(info);
    dest.Capacity = FirstBlockBytes;
    dest.Manager.next_output_byte = dest.Data;
    dest.Manager.free_in_buffer = dest.Capacity;
}

// Called when the block is full (libjpeg's contract: all of it is used).
boolean GrowDestination(j_compress_ptr info) {
    TMemoryDestination& dest = DestinationOf(info);
    auto* grown = static_cast<unsigned char*>(std::realloc(dest.Data, dest.Capacity * 2));
    if (!grown)
        FailOutOfMemory(info);
    dest.Data = grown;
    dest.Manager.next_output_byte = dest.Data + dest.Capacity;
    dest.Manager.free_in_buffer = dest.Capacity;
    dest.Capacity *= 2;
    return TRUE;
}

void FinishDestination(j_compress_ptr) {}

// One libjpeg compressor writing into memory; everything freed on every path.
// It must stay where it was built: libjpeg keeps pointers into it.
class TCompressor {
public:
    TCompressor() {
        Info.err = InitJpegErrors(Errors);
        Destination.Manager.init_destination = StartDestination;
        Destination.Manager.empty_output_buffer = GrowDestination;
        Destination.Manager.term_destination = FinishDestination;
    }
    ~TCompressor() {
        jpeg_destroy_compress(&Info);
        std::free(Destination.Data);
    }
    TCompressor(const TCompressor&) = delete;
    TCompressor& operator=(const TCompressor&) = delete;

    // The bytes written so far.
    std::size_t Size() const { return Destination.Capacity - Destination.Manager.free_in_buffer; }

    jpeg_compress_struct Info{};
    TJpegErrors Errors{};
    TMemoryDestination Destination{};
};

struct TColorLayout {
    int Components;
    J_COLOR_SPACE Space;
};

TColorLayout LayoutOf(TJpegColor color) {
    switch (color) {
    case TJpegColor::Gray:
        return {1, JCS_GRAYSCALE};
    case TJpegColor::Rgb:
        return {3, JCS_RGB};
    case TJpegColor::Cmyk:
        return {4, JCS_CMYK};
    }
    throw std::invalid_argument("EncodeJpeg: unknown colour");
}

} // namespace

std::vector<std::uint8_t> EncodeJpeg(std::uint32_t width, std::uint32_t height, TJpegColor color,
                                     std::span<const std::uint8_t> pixels,
                                     const TJpegEncodeOptions& options) {
    const TColorLayout layout = LayoutOf(color);
    const std::size_t rowBytes = std::size_t{width} * static_cast<std::size_t>(layout.Components);
    if (pixels.size() != rowBytes * height)
        throw std::invalid_argument("EncodeJpeg: pixel buffer does not match the image size");

    TCompressor jpeg;
    jpeg_compress_struct& info = jpeg.Info;
    const bool encoded = RunGuarded(jpeg.Errors, [&] {
        jpeg_create_compress(&info);
        info.dest = &jpeg.Destination.Manager;
        info.image_width = width;
        info.image_height = height;
        info.input_components = layout.Components;
        info.in_color_space = layout.Space;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, options.Quality, TRUE);
        if (options.CmykAsYcck && layout.Space == JCS_CMYK)
            jpeg_set_colorspace(&info, JCS_YCCK);
        if (options.Progressive)
            jpeg_simple_progression(&info);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            // libjpeg only reads the rows it is given, whatever the missing const says.
            JSAMPROW row = const_cast<JSAMPLE*>(pixels.data() + info.next_scanline * rowBytes);
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
    });
    if (!encoded)
        throw std::runtime_error(std::string("JPEG encoding failed: ") + jpeg.Errors.Message);
    return {jpeg.Destination.Data, jpeg.Destination.Data + jpeg.Size()};
}
