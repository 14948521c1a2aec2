/*
 * Builds the two bars, the heart bar and the heart counter once, during init, and afterwards only
 * switches their visibility or refreshes the counter. Later nodes are measured against earlier
 * ones: the heart bar needs the top bar's height, the label sits on the heart, and the filling
 * sits on the heart bar. The heart and its label hang in the top bar, while the heart bar is a
 * child of the layer itself. The visibility and label methods test their nodes for null, so
 * calling them before initView changes nothing.
 */
#include "game/level/CanvasLayer.h"

#include "game/shell/GameData.h"
#include "game/shell/NodePosition.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/progress/FillSprite.h"
#include "engine/render/TextureStore.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/CharMapLabel.h"

#include <initializer_list>
#include <string>

namespace {

constexpr int kBarZ = 101;
const char* const kDigitStrip = "img/shuzi_zise.png";

// A bar of two mirrored halves of one picture meeting in the middle with one unit of overlap.
eng::Node* makeBar(const std::string& frame, const eng::Vec2& anchor) {
    eng::Sprite* left = createSp(frame);
    left->setName("leftSp");
    left->setFlippedX(true);
    left->setAnchorPoint({0.0f, 0.0f});
    eng::Sprite* right = createSp(frame);
    right->setName("rightSp");
    right->setAnchorPoint({1.0f, 0.0f});

    // The size must be set before the halves are placed, because their positions are taken from
    // the bar's centre. With halves 400 wide the bar is 800 wide: leftSp has its left edge at 399
    // and rightSp its right edge at 400, which gives the shared unit.
    eng::Node* bar = eng::Node::create();
    const eng::Size half = left->getContentSize();
    bar->setContentSize({2.0f * half.width, half.height});
    bar->setAnchorPoint(anchor);
    left->setPosition(perVec2(0.5f, 0.0f, bar) - eng::Vec2{1.0f, 0.0f});
    right->setPosition(perVec2(0.5f, 0.0f, bar));
    bar->addChild(left, -1);
    bar->addChild(right, -1);
    return bar;
}

// Names in keep end up visible whatever flag says, and a name without a child is skipped. Only
// direct children are switched.
void setChildrenVisible(eng::Node* container, bool flag, std::initializer_list<const char*> keep) {
    if (container == nullptr) {
        return;
    }
    for (eng::Node* child : container->getChildren()) {
        child->setVisible(flag);
    }
    for (const char* name : keep) {
        if (eng::Node* child = container->getChildByName(name)) {
            child->setVisible(true);
        }
    }
}

} // namespace

bool CanvasLayer::init() {
    if (!BasicLayer::init()) {
        return false;
    }
    // The qualified calls run this class's versions even when a subclass declares methods of the
    // same names.
    CanvasLayer::initData();
    CanvasLayer::initView();
    return true;
}

void CanvasLayer::initData() {
    m_percentage = 0.0f;
    m_totalPointsNum = 0;
    m_curPointsNum = 0;
}

void CanvasLayer::initView() {
    const eng::Size win = eng::Stage::getInstance().getScreenInDesign();

    m_propContainer = makeBar("#youxijiemian_3.png", {0.5f, 0.0f});
    m_propContainer->setPosition(perVec2(0.5f, 0.0f, nullptr));
    addChild(m_propContainer, kBarZ);

    // The top 75 units of the top bar lie above the screen.
    m_upContainer = makeBar("#youxijiemian_2.png", {0.5f, 1.0f});
    m_upContainer->setPosition(perVec2(0.5f, 1.0f, nullptr) + eng::Vec2{0.0f, 75.0f});
    addChild(m_upContainer, kBarZ);

    m_heartBar = createSp("#xin_jdt_2.png");
    m_heartBar->setAnchorPoint({0.0f, 0.5f});
    // Measured from the screen's top, not from the raised bar: with a top bar 200 high, that bar
    // ends 125 below the top and the heart bar's middle lies 220 below it.
    m_heartBar->setPosition(0.04f * win.width, win.height - 1.1f * m_upContainer->getContentSize().height);
    addChild(m_heartBar, kBarZ);

    m_heartSp = createSp("#youxijiemian_4.png");
    m_heartSp->setPosition(perVec2(0.5f, 0.32f, m_upContainer));
    m_heartSp->setName("heartSp");
    m_upContainer->addChild(m_heartSp);

    // The digit strip holds "0" to "9" in ten equal cells.
    int cellWidth = 0;
    int cellHeight = 0;
    // The division is in whole pixels: a strip 300 wide gives cells of 30. Both sizes stay 0 when
    // the strip cannot be loaded.
    if (eng::Texture* strip = eng::TextureStore::getInstance().loadTexture(kDigitStrip)) {
        cellWidth = strip->getPixelWidth() / 10;
        cellHeight = strip->getPixelHeight();
    }
    m_heartLabel = eng::CharMapLabel::create(std::to_string(GameData::getInstance()->getTotalHeartNum()),
                                             kDigitStrip, cellWidth, cellHeight, '0');
    m_heartLabel->setAnchorPoint({0.5f, 0.5f});
    m_heartLabel->setPosition(perVec2(0.68f, 0.45f, m_heartSp));
    m_heartSp->addChild(m_heartLabel);

    m_heartProgress = eng::FillSprite::create(createSp("#xin_jdt_1.png"));
    m_heartProgress->setShape(eng::FillSprite::FillShape::Bar);
    // Origin at the left edge and change along x only: the filling grows rightwards at full
    // height, so 50 percent shows the left half.
    m_heartProgress->setFillOrigin({0.0f, 0.5f});
    m_heartProgress->setFillAxes({1.0f, 0.0f});
    m_heartProgress->setAnchorPoint({0.0f, 0.5f});
    m_heartProgress->setPosition(perVec2(0.2236f, 0.5f, m_heartBar));
    m_heartProgress->setPercentage(0.0f);
    m_heartBar->addChild(m_heartProgress);
}

// The label holds a copy of the total as text, so this has to be called after each change of the
// heart number.
void CanvasLayer::updateHeartLabel() {
    if (m_heartLabel) {
        m_heartLabel->setString(std::to_string(GameData::getInstance()->getTotalHeartNum()));
    }
}

void CanvasLayer::visibleUI(bool flag) {
    visibleupConatainer(flag);
    visibleCurHeartSp(flag);
    visiblePropContainer(flag);
}

void CanvasLayer::visibleupConatainer(bool flag) {
    if (m_upContainer) {
        m_upContainer->setVisible(flag);
    }
}

void CanvasLayer::visibleCurHeartSp(bool flag) {
    if (m_heartBar) {
        m_heartBar->setVisible(flag);
    }
}

void CanvasLayer::visiblePropContainer(bool flag) {
    if (m_propContainer) {
        m_propContainer->setVisible(flag);
    }
}

void CanvasLayer::visUpContainerChildren(bool flag) {
    setChildrenVisible(m_upContainer, flag, {"leftSp", "rightSp", "heartSp"});
}

void CanvasLayer::visPropContainerChildren(bool flag) {
    setChildrenVisible(m_propContainer, flag, {"leftSp", "rightSp"});
}
