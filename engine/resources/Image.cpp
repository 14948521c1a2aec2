/*
 * Turns PNG and JPEG bytes into tightly packed RGBA rows, top row first, and writes such pixels
 * back out as PNG. Encoded data is recognised by its leading bytes, and both decoders check the
 * size in the header against a shared limit before making the pixel buffer. They set the image's
 * fields only once decoding has succeeded. Raw pixels come in by two other ways that skip the size
 * limit. The premultiplied flag stays with the pixels, and the encoder relies on it to restore
 * straight colours.
 */
#include "engine/resources/Image.h"

#include "engine/base/Log.h"
#include "engine/resources/ResourceBytes.h"

#include <png.h>

#include <atomic>
// libjpeg's header needs stdio's FILE declared first.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

namespace eng {

namespace {
// Atomic, so one thread may change the limit while another decodes.
std::atomic<int> g_largestSide{Image::kDefaultLargestSide};
} // namespace

void Image::setLargestSide(int pixels) {
    if (pixels > 0) {
        g_largestSide = pixels;
    }
}

int Image::getLargestSide() {
    return g_largestSide;
}

// An empty result means the size fits. The sides are compared first, so the product is formed only
// from values within an int's range and cannot overflow 64 bits.
std::string Image::checkSize(uint64_t width, uint64_t height) {
    const auto largest = static_cast<uint64_t>(getLargestSide());
    if (width <= largest && height <= largest && width * height <= kMaxPixels) {
        return {};
    }
    return std::to_string(width) + " x " + std::to_string(height) + " is larger than the largest texture (" +
           std::to_string(largest) + " a side, " + std::to_string(kMaxPixels) + " pixels)";
}

Image* Image::create() {
    return makeReleasedAtFrameEnd<Image>();
}

Image::Image() = default;

bool Image::initFromFile(const std::string& filename) {
    const std::optional<Bytes> data = readResourceFile(filename);
    // An unreadable file returns before anything is reset, so an earlier picture stays; bytes that
    // fail to decode leave the image empty instead.
    if (!data) {
        return false;
    }
    return initFromEncoded(data->data(), data->size());
}

bool Image::initFromEncoded(const uint8_t* data, std::size_t length) {
    _pixels.clear();
    _width = _height = 0;
    _premultiplied = false;
    _failure.clear();
    // The signature comparison below reads 8 bytes, so shorter data must be turned away first.
    if (data == nullptr || length < 8) {
        return false;
    }
    static const uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(data, pngSignature, 8) == 0) {
        return decodePNG(data, length);
    }
    // These two bytes are the JPEG start-of-image marker; the rest is left for the decoder to
    // judge.
    if (data[0] == 0xff && data[1] == 0xd8) {
        return decodeJPEG(data, length);
    }
    return false;
}

bool Image::initFromPixels(const uint8_t* rgba, int width, int height, bool premultipliedAlpha) {
    if (rgba == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    _width = width;
    _height = height;
    _premultiplied = premultipliedAlpha;
    // The pixels are copied, so the caller keeps its buffer. It must hold width x height x 4
    // bytes, which cannot be checked here.
    _pixels.assign(rgba, rgba + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    return true;
}

bool Image::initFromBottomUpPixels(const uint8_t* rgba, int width, int height, bool premultipliedAlpha) {
    if (rgba == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    _width = width;
    _height = height;
    _premultiplied = premultipliedAlpha;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    _pixels.resize(rowBytes * static_cast<std::size_t>(height));
    // Flips the rows: with height 3, row 0 is taken from source row 2, row 1 from row 1 and row 2
    // from row 0.
    for (int y = 0; y < height; ++y) {
        std::memcpy(_pixels.data() + rowBytes * static_cast<std::size_t>(y),
                    rgba + rowBytes * static_cast<std::size_t>(height - 1 - y), rowBytes);
    }
    return true;
}

Rgba Image::getPixel(int x, int y) const {
    // Outside points read as transparent black. An empty image has zero sides, so every point is
    // outside and the buffer is not touched.
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return {0, 0, 0, 0};
    }
    const uint8_t* p = _pixels.data() + (static_cast<std::size_t>(y) * _width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool Image::decodePNG(const uint8_t* data, std::size_t length) {
    png_image image;
    // libpng's simplified API expects a zeroed structure with the version set before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, length)) {
        return false;
    }
    _failure = checkSize(image.width, image.height);
    if (!_failure.empty()) {
        // The read was begun but will not be finished, so libpng's state has to be freed by hand.
        png_image_free(&image);
        return false;
    }
    // Asks libpng to convert whatever the file holds to 8-bit RGBA. It must come before
    // PNG_IMAGE_SIZE, which works out the buffer size from this format.
    image.format = PNG_FORMAT_RGBA;
    Bytes pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    _width = static_cast<int>(image.width);
    _height = static_cast<int>(image.height);
    _pixels = std::move(pixels);
    _premultiplied = false;
    return true;
}

namespace {
// The manager must stay the first member: libjpeg hands back a pointer to it, and onJpegError
// casts that to the whole structure to reach the jump buffer.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg does not expect error_exit to return, and its default one ends the process. Jumping back
// to decodeJpegInto turns the error into a plain false.
void onJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Warnings about damaged data would go to stderr; the caller already hears about failures.
void onJpegMessage(j_common_ptr) {}

// Decodes into `out` (RGBA); no C++ objects with destructors live across the setjmp. A picture too
// large is refused after its header (width and height then say its size).
bool decodeJpegInto(const uint8_t* data, std::size_t length, Bytes& out, int& width, int& height,
                    bool& tooLarge) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = onJpegError;
    error.manager.output_message = onJpegMessage;
    // Returns 0 when set and 1 when onJpegError jumps here. It stands before
    // jpeg_create_decompress because that call can already report an error.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // libjpeg reads straight from the caller's bytes, so they must stay alive until decoding ends.
    jpeg_mem_src(&info, data, static_cast<unsigned long>(length));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Before start_decompress, which may already take buffers of the whole picture's size.
    width = static_cast<int>(info.image_width);
    height = static_cast<int>(info.image_height);
    tooLarge = !Image::checkSize(info.image_width, info.image_height).empty();
    if (tooLarge) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Has to be set after the header is read, which fills in defaults, and before decompression
    // starts. It gives the three bytes per pixel that the row loop counts on.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    out.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    uint8_t* row = new uint8_t[static_cast<std::size_t>(width) * 3];
    while (info.output_scanline < info.output_height) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        const std::size_t y = info.output_scanline;
        JSAMPROW rows[1] = {row};
        jpeg_read_scanlines(&info, rows, 1);
        uint8_t* dst = out.data() + y * static_cast<std::size_t>(width) * 4;
        for (int x = 0; x < width; ++x) {
            dst[x * 4 + 0] = row[x * 3 + 0];
            dst[x * 4 + 1] = row[x * 3 + 1];
            dst[x * 4 + 2] = row[x * 3 + 2];
            // JPEG carries no alpha, so each pixel is made opaque.
            dst[x * 4 + 3] = 255;
        }
    }
    delete[] row;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}
} // namespace

bool Image::decodeJPEG(const uint8_t* data, std::size_t length) {
    Bytes pixels;
    int width = 0, height = 0;
    bool tooLarge = false;
    if (!decodeJpegInto(data, length, pixels, width, height, tooLarge) || width <= 0 || height <= 0) {
        if (tooLarge) {
            // The header's width and height survive the refusal, so the same check can be run
            // again for its message.
            _failure = checkSize(static_cast<uint64_t>(width), static_cast<uint64_t>(height));
        }
        return false;
    }
    _width = width;
    _height = height;
    _pixels = std::move(pixels);
    // With alpha 255 throughout, straight and premultiplied colours are the same.
    _premultiplied = false;
    return true;
}

std::optional<Bytes> Image::encodePNG(bool toRGB) const {
    if (isEmpty()) {
        return std::nullopt;
    }
    // PNG stores straight alpha: undo premultiplication, or saved pictures come out darker.
    const std::size_t count = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height);
    Bytes straight(count * (toRGB ? 3 : 4));
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t* src = _pixels.data() + i * 4;
        uint8_t rgba[4] = {src[0], src[1], src[2], src[3]};
        // Alpha 0 would divide by zero and has no colour left to recover; alpha 255 needs no
        // change.
        if (_premultiplied && rgba[3] != 0 && rgba[3] != 255) {
            for (int c = 0; c < 3; ++c) {
                // Adding half the alpha rounds to nearest: colour 64 at alpha 128 gives (16320 +
                // 64) / 128 = 128. A colour above its alpha, such as 200 at 100, gives 510 and is
                // clamped, since the cast would wrap it.
                const unsigned value = (rgba[c] * 255u + rgba[3] / 2u) / rgba[3];
                rgba[c] = static_cast<uint8_t>(value > 255 ? 255 : value);
            }
        }
        if (toRGB) {
            // Alpha is simply dropped, not blended against a background, so transparent pixels
            // keep their stored colour.
            std::memcpy(straight.data() + i * 3, rgba, 3);
        } else {
            std::memcpy(straight.data() + i * 4, rgba, 4);
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(_width);
    image.height = static_cast<png_uint_32>(_height);
    image.format = toRGB ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    // Room for the worst case, so the pixels are compressed once (asking for the size first compresses
    // them twice).
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    Bytes encoded(size);
    // size goes in as the buffer's capacity and comes back as the bytes written, which the resize
    // below trims to.
    if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, straight.data(), 0, nullptr)) {
        return std::nullopt;
    }
    encoded.resize(size);
    return encoded;
}

bool Image::writePng(const std::string& fullPath, bool toRGB) const {
    const std::optional<Bytes> png = encodePNG(toRGB);
    // An empty image or a failed encoding stops here, before the target file is touched.
    if (!png) {
        return false;
    }
    return ResourceFiles::getInstance().writeBytes(*png, fullPath);
}

} // namespace eng
