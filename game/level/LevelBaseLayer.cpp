/*
 * Runs a level from loading its sheet to leaving it. initLevel loads the frames, builds the top
 * bar, lets the level add its own things and then takes the before picture. Touches go first to
 * the close-up, if one is set, and then to the tray, whose drags and releases end in hooks that
 * levels override. Progress fills the heart bar, and the bar starts the pulse of the next button.
 * The end of the level and its photo are handed to m_finish.
 */
#include "game/level/LevelBaseLayer.h"

#include "game/hand/Hand.h"
#include "game/level/FingerBaseLayer.h"
#include "game/level/HeartCount.h"
#include "game/shell/ConfirmTap.h"
#include "game/shell/MySprite.h"
#include "game/shell/NodePosition.h"
#include "game/shell/SceneManager.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/actions/Actions.h"
#include "engine/events/KeyCode.h"
#include "engine/events/Touch.h"
#include "engine/progress/FillSprite.h"
#include "engine/resources/Image.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/sprites/RenderTexture.h"
#include "engine/sprites/Sprite.h"

namespace {

constexpr int kPulseTag = 1;
constexpr int kGuideZ = 101;
// Leaves room for rounding below 100; with 100 tasks, one still open gives 99 and does not count
// as full.
constexpr float kFullBar = 99.8f;
} // namespace

// The frames go before the texture they are cut from. A layer that never reached initLevel has no
// sheet name and removes nothing.
LevelBaseLayer::~LevelBaseLayer() {
    if (!m_levelSheet.empty()) {
        eng::FrameAtlas::getInstance().removeSheet(m_levelSheet);
        removeTextureAndDelGLMemoryForKey(m_levelSheetTexture);
    }
}

bool LevelBaseLayer::initLevel(const std::string& plist, const std::string& texture,
                               const std::function<void()>& build) {
    m_levelSheet = plist;
    m_levelSheetTexture = texture;
    // The frames must be in before init, because initView builds its buttons from them. The name
    // is already stored, so the destructor removes the sheet even when init fails.
    eng::FrameAtlas::getInstance().addSheet(m_levelSheet);
    // Named with its class, so a level whose own init calls initLevel does not end up in itself
    // again.
    if (!LevelBaseLayer::init()) {
        return false;
    }
    build();
    // Comes after build, so the before picture shows what the level has just put in place.
    initUnFinishImg();
    return true;
}

void LevelBaseLayer::initUnFinishImg() {
    // The temporary reference lives until the call returns, long enough for m_finish to take its
    // own.
    setUnFinishImg(photographLevel().get());
}

eng::RefPtr<eng::Image> LevelBaseLayer::getFinishImage() {
    return photographLevel();
}

void LevelBaseLayer::setFingerBaseLayer(FingerBaseLayer* layer) {
    m_fingerBaseLayer = layer;
}

bool LevelBaseLayer::init() {
    if (!CanvasLayer::init()) {
        return false;
    }
    LevelBaseLayer::initData();
    LevelBaseLayer::initView();
    return true;
}

void LevelBaseLayer::initData() {
    m_fingerBaseLayer = nullptr;
    m_selFingerTag = 1;
    m_hand = nullptr;
    m_lastTouch = {};
    m_tray.reset(0);
    m_tips.setHand(nullptr);
    m_tips.clear();
    m_finish.reset();
    setBackKeyEnabled(true);
}

void LevelBaseLayer::initView() {
    m_homeBtn = MySprite::create("#anniu_zhuye.png", [this](MySprite* sender) { home_callBack(sender); });
    m_homeBtn->setPosition(perVec2(0.18f, 0.32f, m_upContainer));
    m_upContainer->addChild(m_homeBtn);
    m_nextBtn = MySprite::create("#anniu_xiayiye.png", [this](MySprite* sender) { next_callBack(sender); });
    m_nextBtn->setPosition(perVec2(0.82f, 0.32f, m_upContainer));
    m_upContainer->addChild(m_nextBtn);
}

// The back key passes no sender, so that way out leaves the button visible. Without work to lose,
// confirmSecondTap is not asked and the first press leaves.
void LevelBaseLayer::home_callBack(eng::Node* sender) {
    if (isSaving()) {
        return;
    }
    // A stray tap must not throw the child's work away. The home button keeps the first press (its
    // wiggle), whether it came from the button or from the back key.
    if (holdsWork() && !confirmSecondTap(m_homeBtn)) {
        return;
    }
    if (sender) {
        // Hiding a sprite button also disables it: a second tap cannot leave twice.
        sender->setVisible(false);
    }
    SceneManager::getInstance()->replaceScene("LevelScene");
}

void LevelBaseLayer::onKeyReleased(eng::KeyCode key, eng::Event*) {
    if (key != eng::KeyCode::Back) {
        return;
    }
    // One press deals with one thing, tried in this order: a visible close-up, the photo screen,
    // the album, the finish screen. Only when none is there does the key act as the home button.
    if (m_fingerBaseLayer && m_fingerBaseLayer->isVisible()) {
        m_fingerBaseLayer->hideOrDelSelf();
    } else if (eng::Node* camera = getChildByName("cameraLayer")) {
        camera->detach();
    } else if (getChildByName(FinishFlow::kAlbumLayerName)) {
        // The album over the level takes the back key itself.
        return;
    } else if (getChildByName("finishLayer")) {
        gameOver();
    } else {
        home_callBack(nullptr);
    }
}

bool LevelBaseLayer::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    if (isLevelEnded()) {
        return false;
    }
    passToCloseUp(TouchStep::Began, touch, event);
    m_lastTouch = touch->getLocation();
    return true;
}

void LevelBaseLayer::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    // Stored before the check, so the last touch stays current even when the level ends in the
    // middle of a drag.
    m_lastTouch = touch->getLocation();
    if (isLevelEnded()) {
        return;
    }
    passToCloseUp(TouchStep::Moved, touch, event);
    // Works on the distance moved since the previous event, so the tool keeps its offset from the
    // finger instead of jumping under it.
    if (m_tray.dragBy(touch->getLocation() - touch->getPreviousLocation())) {
        placeSelProp();
    }
}

void LevelBaseLayer::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    if (isLevelEnded()) {
        return;
    }
    passToCloseUp(TouchStep::Ended, touch, event);
    if (m_tray.isFree()) {
        releaseSelProp();
    }
    if (!keepsMarkersOnLift()) {
        m_tips.clearMarkers();
    }
}

// The flag alone would come too late: it is set at the finish screen's OK, so until then the open
// screen is looked up by its name.
bool LevelBaseLayer::isLevelEnded() const {
    return isGameOver() || getChildByName("finishLayer") != nullptr;
}

void LevelBaseLayer::passToCloseUp(TouchStep step, eng::Touch* touch, eng::Event* event) {
    if (m_fingerBaseLayer == nullptr) {
        return;
    }
    switch (step) {
    case TouchStep::Began:
        m_fingerBaseLayer->onTouchBegan(touch, event);
        break;
    case TouchStep::Moved:
        m_fingerBaseLayer->onTouchMoved(touch, event);
        break;
    case TouchStep::Ended:
        m_fingerBaseLayer->onTouchEnded(touch, event);
        break;
    }
}

void LevelBaseLayer::showBeneathFinish(bool shown) {
    if (m_hand) {
        m_hand->setVisible(shown);
    }
}

void LevelBaseLayer::gameOver() {
    m_finish.gameOver();
}

void LevelBaseLayer::levelFinish() {
    m_finish.levelFinish();
}

void LevelBaseLayer::finishShowingHearts() {
    levelFinish();
    if (m_hand) {
        m_hand->setVisible(false);
    }
    visUpContainerChildren(false);
    // The call above hides the heart along with the rest of the bar, so it has to be shown again
    // afterwards.
    if (m_heartSp) {
        m_heartSp->setVisible(true);
    }
}

void LevelBaseLayer::cameraCallBack() {
    m_finish.takePhoto();
}

void LevelBaseLayer::saveCallOnce(float) {
    m_finish.saveDone();
}

// The order counts: blinkNextBtn reads the percentage back from the bar sprite, so the sprite must
// have the new value first. The level's total must be set before this, since a total of 0 keeps
// the bar at 0.
void LevelBaseLayer::showProgress(std::size_t remaining) {
    const float percentage = progressPercentage(m_totalPointsNum, remaining);
    setPercentage(percentage);
    if (m_heartProgress) {
        m_heartProgress->setPercentage(percentage);
    }
    blinkNextBtn();
}

void LevelBaseLayer::showGuide(const eng::Vec2& from, const eng::Vec2& to) {
    if (m_guideSp == nullptr) {
        m_guideSp = createSp("#shou_dh_1.png");
        m_guideSp->setName("guideSp");
        // The fingertip of the picture.
        m_guideSp->setAnchorPoint({0.15f, 0.89f});
        m_guideSp->setScale(0.9f);
        addChild(m_guideSp, kGuideZ);
    }
    m_guideSp->stopAllActions();
    m_guideSp->setVisible(true);
    m_guideSp->setOpacity(255);
    m_guideSp->setPosition(from);
    // Time follows distance, which keeps the speed the same for short and long ways: 320 across a
    // window 640 wide takes half a second.
    const float seconds = from.distance(to) / eng::Stage::getInstance().getScreenInDesign().width;
    m_guideSp->startAction(eng::RepeatEndlessly::create(
        eng::Sequence::create(eng::MoveTo::create(seconds, to), eng::Wait::create(0.1f),
                              eng::MoveTo::create(seconds, from), eng::Wait::create(0.2f))));
}

void LevelBaseLayer::hideGuide() {
    if (m_guideSp) {
        m_guideSp->setVisible(false);
    }
}

void LevelBaseLayer::blinkNode(eng::Node* node) {
    if (m_heartProgress == nullptr || m_heartProgress->getPercentage() <= kFullBar) {
        return;
    }
    // Progress can be reported many times with a full bar; the tag finds a pulse already running,
    // so a second is not stacked on it.
    if (node == nullptr || !node->isVisible() || node->findActionByTag(kPulseTag)) {
        return;
    }
    eng::Action* pulse = eng::RepeatEndlessly::create(
        eng::Sequence::create(eng::EaseOut::create(eng::ScaleTo::create(0.3f, 1.1f), 2.0f),
                              eng::EaseIn::create(eng::ScaleTo::create(0.2f, 0.8f), 2.0f)));
    pulse->setTag(kPulseTag);
    node->startAction(pulse);
}

void LevelBaseLayer::setHand(Hand* hand) {
    m_hand = hand;
    m_tips.setHand(hand);
    if (m_hand) {
        // The hand is our child, so it never calls after this layer has gone.
        m_hand->setNailTapCallback([this](int finger) { addFingerLayer(finger); });
    }
}

void LevelBaseLayer::blinkNextBtn() {
    blinkNode(m_nextBtn);
}

eng::RefPtr<eng::Image> LevelBaseLayer::photographLevel() {
    const eng::Size win = eng::Stage::getInstance().getScreenInDesign();
    eng::RefPtr<eng::RenderTexture> target =
        eng::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    // Leaves before the frame is hidden; a return after visibleUI(false) would leave the level
    // without its frame.
    if (!target) {
        return nullptr;
    }
    target->setPosition(win.width / 2.0f, win.height / 2.0f);
    visibleUI(false);
    target->beginCleared(0, 0, 0, 0);
    target->drawNode(this);
    target->end();
    visibleUI(true);
    return target->copyToImage();
}

bool LevelBaseLayer::hasPoint(const std::vector<eng::Vec2>& points, const eng::Vec2& p) {
    return TipPoints::hasPoint(points, p);
}
