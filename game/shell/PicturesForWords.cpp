/*
 * Composes small pictures by creating sprites from named frames and placing child sprites at
 * fractions of their parent's size. The house maker takes its frames and sign position from a
 * table, while the two heart makers turn numbers into a digit label or a fill percentage. The cue
 * functions share one sound path, so the preloaded effect is the one played.
 */
#include "game/shell/PicturesForWords.h"

#include "game/shell/Audio.h"
#include "game/shell/NodePosition.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/progress/FillSprite.h"
#include "engine/render/TextureStore.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/CharMapLabel.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kDigitStrip = "img/shuzi_zise.png";
constexpr const char* kDialogCue = "audio/ui_dialog.wav";

// Where each house wears its sign, as on the level selection.
struct HouseLook {
    const char* picture;
    // Fractions of the house picture's width and height, passed to perVec2; a value above 1 puts
    // the sign's anchor beyond the edge.
    float signX;
    float signY;
    // Selects the sign frame with the "_1" suffix; nothing is flipped in code.
    bool mirrored;
};
constexpr HouseLook kHouses[] = {{"#xuanze_2.png", 0.2517f, 0.7848f, false},
                                 {"#xuanze_3.png", 0.64f, 0.8036f, true},
                                 {"#xuanze_4.png", 0.3373f, 0.5764f, false},
                                 {"#xuanze_5.png", 0.3577f, 1.0103f, true}};

} // namespace

eng::Sprite* createLevelHouse(int level, bool unlocked) {
    // Out-of-range levels use the nearest house, and the number follows: level 0 shows house 1,
    // level 9 shows house 4.
    const int index = std::clamp(level, 1, static_cast<int>(std::size(kHouses))) - 1;
    const HouseLook& look = kHouses[index];
    eng::Sprite* house = createSp(look.picture);
    // For example, unlocked level 2 gives "#fangzixuanze_2_1.png" and locked level 1 gives
    // "#fangzixuanze_1.png".
    const std::string sign =
        std::string("#fangzixuanze_") + (unlocked ? "2" : "1") + (look.mirrored ? "_1" : "") + ".png";
    eng::Sprite* plaque = createSp(sign);
    plaque->setPosition(perVec2(look.signX, look.signY, house));
    house->addChild(plaque);
    eng::Sprite* number = createSp("#xuanze_7_" + std::to_string(index + 1) + ".png");
    number->setPosition(perVec2Center(plaque));
    // A child of the sign, not of the house, because its position is in the sign's own space.
    plaque->addChild(number);
    return house;
}

eng::Sprite* createHeartCounter(int hearts) {
    eng::Sprite* counter = createSp("#youxijiemian_4.png");
    int cellWidth = 0;
    int cellHeight = 0;
    // Ten equal cells, "0" to "9", as the top bar uses.
    if (eng::Texture* strip = eng::TextureStore::getInstance().loadTexture(kDigitStrip)) {
        cellWidth = strip->getPixelWidth() / 10;
        cellHeight = strip->getPixelHeight();
    }
    // A negative count shows as 0, since the strip has digits only. The last argument is the
    // character of the first cell.
    eng::CharMapLabel* digits = eng::CharMapLabel::create(std::to_string(std::max(hearts, 0)), kDigitStrip,
                                                          cellWidth, cellHeight, '0');
    digits->setAnchorPoint({0.5f, 0.5f});
    digits->setPosition(perVec2(0.68f, 0.45f, counter));
    counter->addChild(digits);
    return counter;
}

eng::Sprite* createHeartGauge(int owned, int needed) {
    eng::Sprite* bar = createSp("#xin_jdt_2.png");
    eng::FillSprite* fill = eng::FillSprite::create(createSp("#xin_jdt_1.png"));
    fill->setShape(eng::FillSprite::FillShape::Bar);
    // Origin at the left edge and change along x only: the bar grows rightwards at full height.
    fill->setFillOrigin({0.0f, 0.5f});
    fill->setFillAxes({1.0f, 0.0f});
    fill->setAnchorPoint({0.0f, 0.5f});
    fill->setPosition(perVec2(0.2236f, 0.5f, bar));
    // 3 of 4 gives 75 percent and 5 of 4 is capped at 100. A need of 0 or less counts as full,
    // which also avoids dividing by zero; negative owned counts as 0.
    const float share =
        needed > 0 ? static_cast<float>(std::max(owned, 0)) / static_cast<float>(needed) : 1.0f;
    fill->setPercentage(100.0f * std::min(share, 1.0f));
    bar->addChild(fill);
    return bar;
}

eng::Sprite* createPointingArrow() {
    return createSp("#xuanze_jiantou.png");
}

void preloadDialogCue() {
    Audio::getInstance()->preloadEffect(kDialogCue);
}

void playDialogCue() {
    Audio::getInstance()->playEffect(kDialogCue, false);
}
