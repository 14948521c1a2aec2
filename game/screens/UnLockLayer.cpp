/*
 * Shows a dialog in two stages: init() loads the sheet and sets the panel, then the caller picks a
 * level and addOtherView() fills the panel with the offer or the hint. Confirming the offer leads
 * to bindCallBack(), which starts the level, leaves the offer up, or empties the panel for the
 * not-enough-hearts view. Each view ends up in showPicture(), which sounds the cue. The views
 * reach the panel through getPanel() and keep no pointers to what they add.
 */
#include "game/screens/UnLockLayer.h"

#include "game/level/LevelRegistry.h"
#include "game/shell/BackgroundLayer.h"
#include "game/shell/GameData.h"
#include "game/shell/MySprite.h"
#include "game/shell/NodePosition.h"
#include "game/shell/PicturesForWords.h"
#include "game/shell/SaveFailedNotice.h"
#include "game/shell/SceneManager.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/actions/Actions.h"
#include "engine/base/Color.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/sprites/Sprite.h"

#include <string>
#include <vector>

namespace {
constexpr const char* kSheet = "img/unlockLayer.plist";
constexpr const char* kSheetTexture = "img/unlockLayer.png";
constexpr int kPanelZ = 10;
// The picture stands on the dim background above the panel, clear of its texts and buttons.
constexpr float kPictureY = 1.36f;
constexpr float kHouseScale = 0.7f;
constexpr float kColumnX = 140.0f;
} // namespace

UnLockLayer* UnLockLayer::create() {
    return eng::makeReleasedAtFrameEnd<UnLockLayer>();
}

bool UnLockLayer::init() {
    if (!BasicLayer::init()) {
        return false;
    }
    // The sheet has to be loaded first, because initView() makes the panel from one of its frames.
    initData();
    initView();
    return true;
}

UnLockLayer::~UnLockLayer() {
    eng::FrameAtlas::getInstance().removeSheet(kSheet);
    removeTextureAndDelGLMemoryForKey(kSheetTexture);
}

void UnLockLayer::initData() {
    eng::FrameAtlas::getInstance().addSheet(kSheet);
    m_selLevel = 1;
    m_confirmed = false;
}

void UnLockLayer::initView() {
    BackgroundLayer* background = getBackgroundLayer();
    eng::Sprite* panel = createSp("#jiesuotankuang_1.png");
    panel->setPosition(perVec2Center(nullptr));
    // The first sprite given to a background layer is adopted as it is, so the panel made here is
    // the one getPanel() returns. It is added at the background's own z-order, which is why the
    // draw order is set afterwards.
    background->setBgSprite(panel);
    panel->setDrawOrder(kPanelZ);
    background->setRgba(eng::Rgba(0, 0, 0, 200));
    addSwallowTouches();
}

// Null until initView() has run; the views use it unchecked.
eng::Sprite* UnLockLayer::getPanel() {
    return getBackgroundLayer()->getBgSprite();
}

// The level before the selected one decides the view. With level 3 selected, level 2 unlocked
// brings the offer with price frame 6_3; level 2 locked brings hint frame qingjiesuo_1, as hints
// are numbered from the selected level minus 2. Texts and buttons already on the panel are not
// removed, so this is meant for one call per dialog.
void UnLockLayer::addOtherView() {
    eng::Sprite* panel = getPanel();
    GameData* data = GameData::getInstance();
    if (data->getLevelIsUnlocked(m_selLevel - 1)) {
        eng::Sprite* tip = createSp("#jiesuotankuang_7.png");
        tip->setName("tip");
        tip->setPosition(perVec2(0.5f, 0.77f, panel));
        panel->addChild(tip);

        eng::Sprite* priceBox = createSp("#jiesuotankuang_5.png");
        priceBox->setPosition(perVec2(0.5f, 0.47f, panel));
        panel->addChild(priceBox);
        eng::Sprite* price = createSp("#jiesuotankuang_6_" + std::to_string(m_selLevel) + ".png");
        price->setPosition(perVec2Center(priceBox));
        priceBox->addChild(price);

        showPicture(offerPicture());
        addCloseButton("#jiesuotankuang_2.png", 0.27f);
        if (MySprite* confirm = MySprite::create("#jiesuotankuang_3.png",
                                                 [this](MySprite* sender) { bindCallBack(sender); })) {
            confirm->setPosition(perVec2(0.73f, 0.04f, panel));
            panel->addChild(confirm);
        }
    } else {
        eng::Sprite* hint = createSp("#qingjiesuo_" + std::to_string(m_selLevel - 2) + ".png");
        hint->setPosition(perVec2(0.5f, 0.54f, panel));
        panel->addChild(hint);
        showPicture(unlockFirstPicture());
        // The frame that confirms in the offer is reused here as the only button, and closes the
        // dialog.
        addCloseButton("#jiesuotankuang_3.png", 0.5f);
    }
}

void UnLockLayer::bindCallBack(eng::Node*) {
    // Once: a second touch before the scene has changed charges nothing and builds no second scene.
    if (m_confirmed) {
        return;
    }
    // A level this build cannot open is never charged for or entered.
    if (!LevelRegistry::getInstance().hasLevel(m_selLevel)) {
        return;
    }
    GameData* data = GameData::getInstance();
    // A level that is already unlocked is entered without spending hearts.
    const bool alreadyUnlocked = data->getLevelIsUnlocked(m_selLevel);
    if (alreadyUnlocked || data->canUnLockLevel(m_selLevel)) {
        if (!alreadyUnlocked && !data->unlockWithHearts(m_selLevel)) {
            // Nothing was spent and the level stays locked; the offer stays open to try again.
            showProgressNotSaved();
            return;
        }
        // Set only once the unlock has gone through, so a failed save leaves the confirm button
        // working.
        m_confirmed = true;
        data->setPassLevel(m_selLevel);
        data->setSelRole(1);
        SceneManager::getInstance()->replaceScene("GameScene", 1.0f);
        return;
    }

    eng::Sprite* panel = getPanel();
    // The confirm button that called us is among these children: keep them alive to the end of the frame.
    std::vector<eng::Node*> old(panel->getChildren().begin(), panel->getChildren().end());
    for (eng::Node* child : old) {
        eng::retainUntilFrameEnd(child);
    }
    // Drops the old picture along with the texts and buttons, so showPicture() finds none to
    // replace.
    panel->clearChildren();
    eng::Sprite* notEnough = createSp("#jiesuotankuang_4.png");
    notEnough->setPosition(perVec2(0.5f, 0.58f, panel));
    panel->addChild(notEnough);
    showPicture(notEnoughPicture());
    addCloseButton("#jiesuotankuang_3.png", 0.5f);
}

void UnLockLayer::showPicture(eng::Node* picture) {
    eng::Sprite* panel = getPanel();
    if (eng::Node* old = panel->getChildByName("picture")) {
        old->detach();
    }
    picture->setName("picture");
    picture->setPosition(perVec2(0.5f, kPictureY, panel));
    panel->addChild(picture);
    playDialogCue();
}

// The locked house, and what it costs on the heart counter.
eng::Node* UnLockLayer::offerPicture() const {
    eng::Node* picture = eng::Node::create();
    eng::Sprite* house = createLevelHouse(m_selLevel, false);
    house->setScale(kHouseScale);
    // Offsets count from the picture's own origin, which showPicture() places at the middle of the
    // panel's width: the house stands 140 to the left, the price 140 to the right.
    house->setPosition(-kColumnX, 0.0f);
    picture->addChild(house);
    eng::Sprite* price = createHeartCounter(GameData::getInstance()->getNeedHeartNumByUnLock(m_selLevel));
    price->setPosition(kColumnX, 0.0f);
    picture->addChild(price);
    return picture;
}

// The locked house before this one, bobbing, and an arrow from it to this one.
eng::Node* UnLockLayer::unlockFirstPicture() const {
    eng::Node* picture = eng::Node::create();
    eng::Sprite* first = createLevelHouse(m_selLevel - 1, false);
    first->setScale(kHouseScale);
    first->setPosition(-kColumnX - 20.0f, 0.0f);
    // Grows from 0.7 to 0.756 and back in half a second each way; ending on the starting scale
    // lets the loop repeat without a jump.
    first->startAction(eng::RepeatEndlessly::create(eng::Sequence::create(
        eng::ScaleTo::create(0.5f, kHouseScale * 1.08f), eng::ScaleTo::create(0.5f, kHouseScale))));
    picture->addChild(first);
    eng::Sprite* arrow = createPointingArrow();
    picture->addChild(arrow);
    eng::Sprite* then = createLevelHouse(m_selLevel, false);
    // 0.7 of 0.7 is 0.49, and 170 of 255 is about two thirds, so this house looks smaller and
    // fainter than the one to unlock first.
    then->setScale(kHouseScale * 0.7f);
    then->setOpacity(170);
    then->setPosition(kColumnX + 20.0f, -20.0f);
    picture->addChild(then);
    return picture;
}

// The locked house beside the hearts owned, the bar they fill and the hearts needed.
eng::Node* UnLockLayer::notEnoughPicture() const {
    GameData* data = GameData::getInstance();
    // Read once, so the counters and the gauge show the same two numbers.
    const int owned = data->getTotalHeartNum();
    const int needed = data->getNeedHeartNumByUnLock(m_selLevel);
    eng::Node* picture = eng::Node::create();
    eng::Sprite* house = createLevelHouse(m_selLevel, false);
    house->setScale(kHouseScale);
    house->setPosition(-kColumnX, 0.0f);
    picture->addChild(house);
    eng::Sprite* have = createHeartCounter(owned);
    have->setName("owned");
    have->setScale(0.8f);
    have->setPosition(kColumnX, 70.0f);
    picture->addChild(have);
    eng::Sprite* gauge = createHeartGauge(owned, needed);
    gauge->setScale(0.7f);
    gauge->setPosition(kColumnX, 0.0f);
    picture->addChild(gauge);
    eng::Sprite* need = createHeartCounter(needed);
    need->setName("needed");
    need->setScale(0.8f);
    need->setPosition(kColumnX, -70.0f);
    picture->addChild(need);
    return picture;
}

void UnLockLayer::addCloseButton(const char* picture, float fx) {
    eng::Sprite* panel = getPanel();
    if (MySprite* button = MySprite::create(picture, [this](MySprite*) { close(); })) {
        button->setPosition(perVec2(fx, 0.04f, panel));
        panel->addChild(button);
    }
}

void UnLockLayer::close() {
    // The button that called us lives in this layer: keep the layer to the end of the frame.
    eng::retainUntilFrameEnd(this);
    // The parent lets go here; once the last hold ends, the destructor runs and releases the
    // sheet.
    detach();
}
