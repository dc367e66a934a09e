// libFuzzer target: any bytes through the BMP decode step. Refusals and the size errors it
// raises are fine; a decoded image must hold exactly its pixels.
#include "platform/checked_math.h"
#include "textures/bmp_decode.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const TBitmapDecodeResult result = DecodeBitmap({data, size});
        const TDecodedImage& image = result.Image;
        if (result.Fault == TBitmapFault::None
                ? image.BytesPerPixel != 3 ||
                      image.Pixels.size() != std::size_t{image.Width} * image.Height * 3
                : !image.Pixels.empty())
            __builtin_trap();
    } catch (const EIntOverflow&) {
    } catch (const ERangeError&) {
    }
    return 0;
}
