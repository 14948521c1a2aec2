// Pictures: any bytes decode or fail; a decoded picture never exceeds the size limits, and a header
// claiming more is refused before its pixels are allocated (libFuzzer's -rss_limit_mb and
// -malloc_limit_mb catch a decoder that does not).
#include "engine/resources/Image.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Image image;
    if (!image.initFromEncoded(data, size)) {
        return 0;
    }
    const auto w = static_cast<std::size_t>(image.getWidth());
    const auto h = static_cast<std::size_t>(image.getHeight());
    if (w == 0 || h == 0 || w > static_cast<std::size_t>(eng::Image::getLargestSide()) ||
        h > static_cast<std::size_t>(eng::Image::getLargestSide()) || w * h > eng::Image::kMaxPixels ||
        image.getDataLen() != w * h * 4) {
        std::abort();
    }
    return 0;
}
