// Image: RGBA 8-bit pixels in memory, row 0 at the top. Decodes PNG and JPEG, encodes PNG.
//
// Pixels decoded from files are straight alpha. Pixels read back from the GPU are premultiplied
// (hasPremultipliedAlpha); saving un-premultiplies so saved pictures do not darken.
//
// Size limits: a file is outside input, so a picture whose header claims a side longer than the largest
// texture the renderer can make, or more than kMaxPixels pixels, is refused before any pixel memory is
// taken (init fails, as for a broken file; getFailure says why).
#pragma once

#include "engine/base/Color.h"
#include "engine/base/RefCounted.h"
#include "engine/resources/ResourceFiles.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {

class Image : public RefCounted {
public:
    static constexpr std::size_t kMaxPixels = std::size_t{4096} * 4096;
    static constexpr int kDefaultLargestSide = 16384;

    static Image* create();
    Image();
    bool init() { return true; }

    // Through ResourceFiles (search paths and decode hook). False, with the image left empty, on failure.
    bool initFromFile(const std::string& filename);
    // PNG or JPEG, told apart by the signature.
    bool initFromEncoded(const uint8_t* data, std::size_t length);
    // Copies width * height * 4 bytes, row 0 at the top.
    bool initFromPixels(const uint8_t* rgba, int width, int height, bool premultipliedAlpha);
    // The same from rows as GL keeps them, the bottom row first (turned upright here).
    bool initFromBottomUpPixels(const uint8_t* rgba, int width, int height, bool premultipliedAlpha);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    bool isEmpty() const { return _pixels.empty(); }
    const uint8_t* getData() const { return _pixels.data(); }
    uint8_t* getMutableData() { return _pixels.data(); }
    std::size_t getDataLen() const { return _pixels.size(); }
    bool hasPremultipliedAlpha() const { return _premultiplied; }
    // (0, 0) is the top-left pixel. Out of range gives transparent black.
    Rgba getPixel(int x, int y) const;

    // PNG with alpha (straight), or RGB when toRGB.
    std::optional<Bytes> encodePNG(bool toRGB = false) const;
    bool writePng(const std::string& fullPath, bool toRGB = false) const;

    // Why the last init failed when the decoder can tell (a picture too large); "" otherwise.
    const std::string& getFailure() const { return _failure; }

    // The longest side accepted: the renderer sets it from its context's largest texture; until then
    // kDefaultLargestSide (a common GL maximum), with the pixel cap guarding memory. Any thread.
    static void setLargestSide(int pixels);
    static int getLargestSide();
    // "" when a picture of that size may be decoded, else why not.
    static std::string checkSize(uint64_t width, uint64_t height);

private:
    bool decodePNG(const uint8_t* data, std::size_t length);
    bool decodeJPEG(const uint8_t* data, std::size_t length);

    int _width = 0;
    int _height = 0;
    bool _premultiplied = false;
    Bytes _pixels;
    std::string _failure;
};

} // namespace eng
