// libFuzzer target: any bytes through the TGA decode step. Refusals and the overflow it raises
// are fine; a decoded image must hold exactly its pixels.
#include "platform/checked_math.h"
#include "textures/tga_decode.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const TTargaDecodeResult result = DecodeTarga({data, size});
        const TDecodedImage& image = result.Image;
        const bool sound = result.Fault == TTargaFault::None
                               ? (image.BytesPerPixel == 3 || image.BytesPerPixel == 4) &&
                                     image.Pixels.size() == std::size_t{image.Width} *
                                                                image.Height * image.BytesPerPixel
                               : image.Pixels.empty();
        if (!sound)
            __builtin_trap();
    } catch (const EIntOverflow&) {
    }
    return 0;
}
