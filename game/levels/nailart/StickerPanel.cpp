#include "game/levels/nailart/StickerPanel.h"

#include "game/levels/nailart/NailArtPictures.h"
#include "game/levels/nailart/NailCanvas.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/sprites/Sprite.h"

#include <string>

namespace {
constexpr int kSticker = 2;
const char* const kSound = "audio/tool_sticker.wav";
} // namespace

StickerPanel::StickerPanel(NailArtDesk& desk)
    : NailArtPanel(desk, kSticker) {}

// Sticker pictures are numbered from 1.
eng::Node* StickerPanel::makeCard(int index) const {
    return createSp("#meijia_qhw_1_" + std::to_string(index + 1) + ".png");
}

bool StickerPanel::draw(int index) {
    return drawPictureOnNail(desk().canvas().polishSurface(), nailStickerPicture(index + 1), false, kSound);
}

NailArtPanel::Report StickerPanel::choose(int index) {
    return draw(index) ? Report::Work : Report::Bar;
}
