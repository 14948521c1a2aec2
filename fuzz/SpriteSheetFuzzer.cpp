// Sprite sheets: frames of any shape, in any format, on a small texture; every frame kept lies inside it.
#include "engine/render/Texture.h"
#include "engine/resources/Image.h"
#include "engine/resources/PropertyList.h"
#include "engine/sprites/FrameAtlas.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// Turns the input bytes into a property list and stops there if they don't parse. Otherwise it
// adds the sheet to the shared atlas and measures each frame found there against the 64 by 32
// texture. The texture is built on the first parsed input and kept for the whole process, while
// the sheet is removed after every check, so that its frames don't carry over into the next input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto sheet = eng::parsePropertyList(std::string(reinterpret_cast<const char*>(data), size));
    if (!sheet) {
        return 0;
    }
    static eng::Texture* texture = [] {
        std::vector<uint8_t> pixels(64 * 32 * 4, 255);
        eng::Image image;
        image.initFromPixels(pixels.data(), 64, 32, false);
        auto* made = new eng::Texture();
        made->initFromImage(&image);
        return made;
    }();
    eng::FrameAtlas& atlas = eng::FrameAtlas::getInstance();
    atlas.addSheetFrames(*sheet, texture, "fuzz.plist");
    for (const auto& [name, value] : eng::plistGet(*sheet, "frames").asDict()) {
        if (const eng::AtlasFrame* frame = atlas.findFrameQuietly(name)) {
            const eng::Rect& r = frame->getRect();
            // A rotated frame covers its size with width and height swapped: 10 by 40 at x 30
            // reaches x 70 and aborts.
            const float w = frame->isRotated() ? r.size.height : r.size.width;
            const float h = frame->isRotated() ? r.size.width : r.size.height;
            if (r.origin.x < 0 || r.origin.y < 0 || r.origin.x + w > 64 || r.origin.y + h > 32) {
                std::abort(); // a frame outside its texture was let in
            }
        }
    }
    atlas.removeSheet("fuzz.plist");
    return 0;
}
