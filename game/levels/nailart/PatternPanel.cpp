#include "game/levels/nailart/PatternPanel.h"

#include "game/levels/nailart/NailArtPictures.h"
#include "game/levels/nailart/NailCanvas.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/sprites/Sprite.h"

#include <string>

namespace {
constexpr int kPattern = 1;
const char* const kSound = "audio/tool_pattern.wav";
} // namespace

PatternPanel::PatternPanel(NailArtDesk& desk)
    : NailArtPanel(desk, kPattern) {}

eng::Node* PatternPanel::makeCard(int index) const {
    return createSp("#meijia_bhw_1_" + std::to_string(index) + ".png");
}

bool PatternPanel::draw(int index) {
    return drawPictureOnNail(desk().canvas().patternSurface(), nailPatternPicture(index), true, kSound);
}

NailArtPanel::Report PatternPanel::choose(int index) {
    const bool drawn = draw(index);
    // The plain pattern is no work on the nail.
    if (index == 0) {
        return Report::Nothing;
    }
    // Only what was really drawn counts (a nail without surfaces takes nothing).
    return drawn ? Report::Work : Report::Bar;
}
