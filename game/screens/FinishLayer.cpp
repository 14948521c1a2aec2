/*
 * Builds the whole finish screen in one pass from the level's two images and its percentage:
 * pictures, score bar, hearts and the OK button. The percentage drives both the bar and the number
 * of hearts, which is kept for the level to read. OK hands control back through gameOver, which
 * removes this layer. The images stay referenced after the sprites are made, so that a return to
 * the foreground can refresh them.
 */
#include "game/screens/FinishLayer.h"

#include "game/level/FinishedLevel.h"
#include "game/screens/PictureView.h"
#include "game/shell/Audio.h"
#include "game/shell/BackgroundLayer.h"
#include "game/shell/GameData.h"
#include "game/shell/MySprite.h"
#include "game/shell/NodePosition.h"
#include "game/shell/SpriteHelpers.h"
#include "game/shell/TouchShield.h"

#include "engine/actions/Actions.h"
#include "engine/progress/FillSprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureStore.h"
#include "engine/resources/Image.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/CharMapLabel.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kSheet = "img/finishLayer.plist";
constexpr const char* kSheetTexture = "img/finishLayer.png";
constexpr const char* kDigits = "img/shuzi_baise.png";
constexpr const char* kHeartSound = "audio/get_heart.wav";
constexpr const char* kDoneSound = "audio/level_done.wav";
constexpr int kPanelZ = 3;
// The panel's rounded rim, which may let the level show through.
constexpr float kPanelBorder = 40.0f;
constexpr int kHeartZ = 10;
constexpr int kDigitGlyphs = 11; // "0" to "9" and ":"
constexpr float kPercentPerHeart = 32.9f;

// The picture scaled to fit the view with a small margin, centred in it.
void fitInView(eng::Sprite* sprite, eng::ui::ScrollView* view) {
    const eng::Size box = view->getContentSize();
    const eng::Size size = sprite->getContentSize();
    // An empty picture would divide by zero, so it keeps its scale. Otherwise the tighter side
    // decides: a 600 by 600 picture in a 300 by 400 view gets 0.97 * 0.5 = 0.485 and is drawn 291
    // wide.
    if (size.width > 0 && size.height > 0) {
        sprite->setScale(0.97f * std::min(box.width / size.width, box.height / size.height));
    }
    sprite->setPosition({box.width / 2, box.height / 2});
    view->addChild(sprite);
}

} // namespace

FinishLayer* FinishLayer::create(FinishedLevel* level) {
    return eng::makeReleasedAtFrameEnd<FinishLayer>(level);
}

bool FinishLayer::init(FinishedLevel* level) {
    if (!BasicLayer::init()) {
        return false;
    }
    m_level = level;
    m_gainHeartNum = 0;
    m_beforeSprite = nullptr;
    m_beforeImage = nullptr;
    m_afterSprite = nullptr;
    m_afterImage = nullptr;
    initView();
    return true;
}

FinishLayer::~FinishLayer() {
    // CameraLayer loads and removes the same sheet and texture, so this layer must be gone before
    // that one opens.
    eng::FrameAtlas::getInstance().removeSheet(kSheet);
    removeTextureAndDelGLMemoryForKey(kSheetTexture);
}

int FinishLayer::heartsForPercentage(float percentage) {
    // The cast cuts off the fraction: 32 percent gives 0 hearts, 98 gives 2 (2.98) and 100 gives 3
    // (3.04). The divisor just under a third lets a score slightly short of 100 earn all three,
    // and up to 100 the result never exceeds the three slots addHearts lays out.
    return static_cast<int>(percentage / kPercentPerHeart);
}

void FinishLayer::initView() {
    // Must come first: the panel, the pictures' frames, the bar, the hearts and OK are all made
    // from frames of this sheet.
    eng::FrameAtlas::getInstance().addSheet(kSheet);

    eng::Sprite* panel = createSp("#tankuang_1.png");
    panel->setPosition(perVec2(0.5f, 0.45f, nullptr));
    addChild(panel, kPanelZ);
    m_panel = panel;

    eng::Sprite* header = createSp("#tankuang_7.png");
    header->setPosition(perVec2(0.5f, 0.87f, panel));
    panel->addChild(header);

    addPictures(panel);

    eng::Sprite* decoration = createSp("#tankuang_3.png");
    decoration->setPosition(perVec2(0.225f, 0.288f, panel));
    panel->addChild(decoration);
    eng::Sprite* decoration2 = createSp("#tankuang_4.png");
    decoration2->setPosition(perVec2(0.225f, 0.171f, panel));
    panel->addChild(decoration2);

    // Without a level the screen is still built, with a score of 0 and no hearts.
    addScore(panel, m_level ? m_level->getPercentage() : 0.0f);
    addHearts(panel);

    if (MySprite* ok = MySprite::create("#tankuang_8.png", [this](MySprite*) {
            // gameOver removes this screen, the button's own parent: keep both to the end of the frame.
            eng::retainUntilFrameEnd(this);
            // What gameOver shows where OK was (the camera button) waits for a new, deliberate tap.
            shieldTouches();
            if (m_level) {
                m_level->gameOver();
            }
        })) {
        ok->setName("okBtn");
        ok->setPosition(perVec2(0.5f, 0.018f, panel));
        panel->addChild(ok);
    }

    BackgroundLayer* background = getBackgroundLayer();
    background->setName("finshBackground");
    background->addSwallowTouches();
    // Played while the layer is being built, not when it enters the scene, so create it only when
    // it is about to be shown.
    Audio::getInstance()->playEffect(kDoneSound, false);
}

eng::Rect FinishLayer::getHiddenRect() const {
    // Only where the panel's picture is opaque inside its rim, as the picture itself says.
    if (m_panel == nullptr || m_panel->getTexture() == nullptr) {
        // An empty rectangle claims that nothing is hidden. It is the answer whenever opacity
        // can't be shown, because claiming too much would leave out parts of the level that are
        // still visible.
        return {};
    }
    const eng::Rect frame = m_panel->getPictureRect();
    // With a rim of 40 on both sides, a picture of 80 or less in either direction has no inside
    // left.
    if (frame.size.width <= 2 * kPanelBorder || frame.size.height <= 2 * kPanelBorder) {
        return {};
    }
    // A frame stored turned a quarter lies across in the sheet.
    const eng::Size stored =
        m_panel->isTextureRectRotated() ? eng::Size(frame.size.height, frame.size.width) : frame.size;
    const eng::Rect inside(frame.origin.x + kPanelBorder, frame.origin.y + kPanelBorder,
                           stored.width - 2 * kPanelBorder, stored.height - 2 * kPanelBorder);
    if (!m_panel->getTexture()->isOpaqueIn(inside)) {
        return {};
    }
    // Where the (possibly trimmed) picture is drawn in the panel's own space, rim taken off.
    const eng::Quad& drawn = m_panel->getLocalQuad();
    // The corners are sorted first, so a flipped picture, whose corners come in the other order,
    // still has its rim taken off inwards. Corners at x 10 and 610 give 50 to 570.
    const float x0 = std::min(drawn.bl.x, drawn.tr.x) + kPanelBorder;
    const float y0 = std::min(drawn.bl.y, drawn.tr.y) + kPanelBorder;
    const float x1 = std::max(drawn.bl.x, drawn.tr.x) - kPanelBorder;
    const float y1 = std::max(drawn.bl.y, drawn.tr.y) - kPanelBorder;
    // Two opposite corners are enough to describe the area only while the panel and its parents
    // are not rotated.
    const eng::Vec2 a = m_panel->toWorld({x0, y0});
    const eng::Vec2 b = m_panel->toWorld({x1, y1});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

void FinishLayer::addPictures(eng::Sprite* panel) {
    eng::Sprite* leftFrame = createSp("#tankuang_2.png");
    leftFrame->setPosition(perVec2(0.29f, 0.55f, panel));
    panel->addChild(leftFrame);
    eng::Sprite* rightFrame = createSp("#tankuang_2.png");
    rightFrame->setPosition(perVec2(0.71f, 0.55f, panel));
    panel->addChild(rightFrame);
    // Both views are made before the test for a level, so the frames and their clipping views
    // exist even when there is nothing to put in them.
    m_leftView = addClippingView(leftFrame, "leftView");
    m_rightView = addClippingView(rightFrame, "rightView");
    if (m_level == nullptr) {
        return;
    }
    if (eng::Image* before = m_level->getUnFinshImage()) {
        m_beforeImage = before;
        if ((m_beforeSprite = createSpriteFromImage(before))) {
            fitInView(m_beforeSprite, m_leftView);
        }
    }
    // A new picture: ours to release.
    m_afterImage = m_level->getFinishImage();
    if (m_afterImage) {
        if ((m_afterSprite = createSpriteFromImage(m_afterImage.get()))) {
            fitInView(m_afterSprite, m_rightView);
        }
    }
}

void FinishLayer::addScore(eng::Sprite* panel, float percentage) {
    eng::Sprite* barBack = createSp("#tankuang_5_2.png");
    barBack->setPosition(perVec2(0.62f, 0.28f, panel));
    panel->addChild(barBack);

    eng::FillSprite* bar = eng::FillSprite::create(createSp("#tankuang_5_1.png"));
    bar->setShape(eng::FillSprite::FillShape::Bar);
    bar->setFillOrigin({0.0f, 1.0f});
    // Only the horizontal axis follows the percentage, so the bar keeps its full height and grows
    // from its left end.
    bar->setFillAxes({1.0f, 0.0f});
    bar->setPosition(perVec2(0.62f, 0.28f, panel));
    bar->setPercentage(percentage);
    panel->addChild(bar);

    eng::Sprite* marker = createSp("#tankuang_5_3.png");
    // The marker is a child of the bar and sits at the filled share of its width: 50 percent gives
    // 0.5. Scores of 1.2 or less are held at 0.012, so that the marker doesn't slide off the left
    // end.
    const float along = percentage > 1.2f ? percentage / 100.0f : 0.012f;
    marker->setPosition(perVec2(along, 1.55f, bar));
    marker->setName("marker");
    bar->addChild(marker);

    int glyphWidth = 0;
    int glyphHeight = 0;
    if (eng::Texture* atlas = eng::TextureStore::getInstance().loadTexture(kDigits)) {
        // The atlas is one row of equal glyphs, so a 220 wide texture gives 20 for each. If it
        // can't be loaded, both sizes stay 0.
        glyphWidth = atlas->getPixelWidth() / kDigitGlyphs;
        glyphHeight = atlas->getPixelHeight();
    }
    char text[32];
    // Rounded to a whole number and followed by ':', which comes right after '9' in ASCII and so
    // is the atlas's eleventh glyph. The hearts use the unrounded score: 98.6 reads "99:" but
    // earns two hearts.
    std::snprintf(text, sizeof text, "%.f:", static_cast<double>(percentage));
    eng::CharMapLabel* score = eng::CharMapLabel::create(text, kDigits, glyphWidth, glyphHeight, '0');
    score->setAnchorPoint({0.5f, 0.5f});
    score->setPosition(perVec2(0.5f, 0.55f, marker));
    score->setName("score");
    marker->addChild(score);
}

void FinishLayer::addHearts(eng::Sprite* panel) {
    for (int i = 0; i < 3; ++i) {
        eng::Sprite* slot = createSp("#tankuang_6_2.png");
        slot->setPosition(perVec2(0.47f + 0.15f * i, 0.171f, panel));
        panel->addChild(slot);
    }
    // Stored for getGainHeartNum as well as for the loop, so the hearts drawn and the hearts
    // reported agree.
    m_gainHeartNum = heartsForPercentage(m_level ? m_level->getPercentage() : 0.0f);
    for (int i = 0; i < m_gainHeartNum; ++i) {
        eng::Sprite* heart = createSp("#tankuang_6_1.png");
        heart->setPosition(perVec2(0.47f + 0.15f * i, 0.171f, panel));
        heart->setScale(5.0f);
        heart->setName("heart");
        panel->addChild(heart, kHeartZ);
        // Each heart is hidden at once, or it would stand at five times its size while waiting.
        // The waits are 0.2, 0.35 and 0.5 seconds and the shrink takes 0.2, so the hearts land,
        // each with its sound, at 0.4, 0.55 and 0.7 seconds.
        heart->startAction(eng::Sequence::create(
            eng::Hide::create(), eng::Wait::create(0.2f + 0.15f * i), eng::Show::create(),
            eng::EaseOut::create(eng::ScaleTo::create(0.2f, 1.0f), 2.0f),
            eng::Call::create([] { Audio::getInstance()->playEffect(kHeartSound, false); })));
    }
}

void FinishLayer::applicationWillEnterForeground() {
    if (!GameData::getInstance()->getIsWp8()) {
        return;
    }
    // Both sprites are refreshed from the images held since addPictures, without asking the level
    // for them again.
    refreshSpriteFromImage(m_beforeSprite, m_beforeImage.get());
    refreshSpriteFromImage(m_afterSprite, m_afterImage.get());
}
