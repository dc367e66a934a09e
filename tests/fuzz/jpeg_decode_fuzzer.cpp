// libFuzzer target: any bytes through the JPEG decode step. A refused header and the decoder's
// fatal errors are fine; a decoded image must hold exactly its opaque RGBA pixels.
#include "textures/jpeg_decode.h"

#include <cstddef>
#include <cstdint>

// Images up to the decoder's own limit take many seconds each under the sanitizers and starve
// the search; a lower limit keeps it fast and still takes the refusal path for larger headers.
constexpr TJpegLimits FuzzLimits{.MaxSide = 1024};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const std::optional<TDecodedImage> image = DecodeJpeg({data, size}, FuzzLimits);
        if (!image)
            return 0;
        if (image->BytesPerPixel != 4 ||
            image->Pixels.size() != std::size_t{image->Width} * image->Height * 4)
            __builtin_trap();
        for (std::size_t i = 3; i < image->Pixels.size(); i += 4)
            if (image->Pixels[i] != 255)
                __builtin_trap();
    } catch (const EJpegDecodeError&) {
    }
    return 0;
}
