#include "game/level/LevelBaseLayer.h"

#include "game/hand/Hand.h"
#include "game/level/FingerBaseLayer.h"
#include "game/level/LevelRegistry.h"
#include "game/shell/GameData.h"
#include "game/shell/MySprite.h"
#include "game/shell/NodePosition.h"
#include "game/shell/PButton.h"
#include "game/shell/PhotoAlbum.h"
#include "game/shell/SceneManager.h"
#include "game/shell/SpriteHelpers.h"

#include "platform/bridge/CPlatformDelegate.h"
#include "platform/rate/CRateButton.h"

#include "guilib/Classes/gui/kzuPhoto.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/events/KeyCode.h"
#include "engine/progress/FillSprite.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Image.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/sprites/Sprite.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kAlbumButtonName = "albumBtn";
constexpr const char* kAlbumLayerName = "albumLayer";
// Above the photo screen and its flash.
constexpr int kAlbumZ = 400;
constexpr int kPulseTag = 1;
constexpr int kGuideZ = 101;
constexpr float kFullBar = 99.8f;
constexpr int kFinishZ = 200;
constexpr int kRateZ = 100;
constexpr int kFlashZ = 300;
constexpr float kFlashSeconds = 0.3f;
constexpr float kSaveSettleSeconds = 0.1f;
} // namespace

LevelBaseLayer::~LevelBaseLayer() {
    if (!m_levelSheet.empty()) {
        eng::FrameAtlas::getInstance().removeSheet(m_levelSheet);
        removeTextureAndDelGLMemoryForKey(m_levelSheetTexture);
    }
}

void LevelBaseLayer::useLevelSheet(std::string plist, std::string texture) {
    m_levelSheet = std::move(plist);
    m_levelSheetTexture = std::move(texture);
    eng::FrameAtlas::getInstance().addSheet(m_levelSheet);
}

std::vector<PButton*> LevelBaseLayer::addTrayButtons(
    const std::function<void(eng::RefCounted*, eng::ui::Widget::TouchPhase)>& onTouch) {
    std::vector<PButton*> buttons;
    for (std::size_t i = 0; i < m_propVec.size(); ++i) {
        const PropInfo& entry = m_propVec[i];
        PButton* button =
            PButton::create(entry.name, entry.name, entry.name, eng::ui::Widget::PictureSource::Atlas);
        button->setTouchCallback(onTouch);
        button->setAnchorPoint(entry.anchor);
        button->setCurAndPrePosition(entry.position);
        button->setRotation(entry.rotation);
        button->setScale(entry.scale);
        button->setTag(m_propTagBase + static_cast<int>(i) + 1);
        m_propContainer->addChild(button);
        buttons.push_back(button);
    }
    return buttons;
}

void LevelBaseLayer::initUnFinishImg() {
    setUnFinishImg(photographLevel().get());
}

eng::RefPtr<eng::Image> LevelBaseLayer::getFinishImage() {
    return photographLevel();
}

void LevelBaseLayer::setFingerBaseLayer(FingerBaseLayer* layer) {
    m_fingerBaseLayer = layer;
}

eng::Call* LevelBaseLayer::makeSaveDoneCall() {
    // The saver keeps this call until the file is written, which may be after the level was left in
    // the same frame: reach the layer only while it lives.
    m_selfHandle = std::make_shared<LevelBaseLayer*>(this);
    const std::weak_ptr<LevelBaseLayer*> self = m_selfHandle;
    return eng::Call::create([self] {
        if (const auto layer = self.lock()) {
            LevelBaseLayer* level = *layer;
            level->runOnceAfter([level](float dt) { level->saveCallOnce(dt); }, kSaveSettleSeconds,
                                "saveCallOnce");
            level->showAlbumButton();
        }
    });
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
    m_dragNode = nullptr;
    m_propVec.clear();
    m_prop2Vec.clear();
    m_propBtnVec.clear();
    m_tipPoints.clear();
    m_nodeVec.clear();
    m_selProp = nullptr;
    m_lastTouch = {};
    m_gameOver = false;
    m_saving = false;
    m_returning = false;
    m_panelBusy = false;
    m_busy = false;
    m_clipIndex = 0;
    m_propTagBase = 0;
    m_saveDoneCall = makeSaveDoneCall();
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

void LevelBaseLayer::home_callBack(eng::Node* sender) {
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
    if (m_fingerBaseLayer && m_fingerBaseLayer->isVisible()) {
        m_fingerBaseLayer->hideOrDelSelf();
    } else if (eng::Node* camera = getChildByName("cameraLayer")) {
        camera->detach();
    } else if (getChildByName(kAlbumLayerName)) {
        // The album over the level takes the back key itself.
        return;
    } else if (getChildByName("finishLayer")) {
        gameOver();
    } else {
        home_callBack(nullptr);
    }
}

void LevelBaseLayer::showBeneathFinish(bool shown) {
    if (m_hand) {
        m_hand->setVisible(shown);
    }
}

eng::Rect LevelBaseLayer::handWorldBox() const {
    const eng::Size size = m_hand->getContentSize();
    const eng::Vec2 a = m_hand->toWorld({0.0f, 0.0f});
    const eng::Vec2 b = m_hand->toWorld({size.width, size.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

void LevelBaseLayer::gameOver() {
    CPlatformDelegate::getInstance()->doShowInterstitialAd();
    showBeneathFinish(true);
    m_gameOver = true;
    if (eng::Node* finish = getChildByName("finishLayer")) {
        finish->detach();
    }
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
    if (node == nullptr || !node->isVisible() || node->findActionByTag(kPulseTag)) {
        return;
    }
    eng::Action* pulse = eng::RepeatEndlessly::create(
        eng::Sequence::create(eng::EaseOut::create(eng::ScaleTo::create(0.3f, 1.1f), 2.0f),
                              eng::EaseIn::create(eng::ScaleTo::create(0.2f, 0.8f), 2.0f)));
    pulse->setTag(kPulseTag);
    node->startAction(pulse);
}

PButton* LevelBaseLayer::pictureOfTag(int tag) const {
    const int index = tag - m_propTagBase - 1;
    if (index < 0 || static_cast<std::size_t>(index) >= m_propBtnVec.size()) {
        return nullptr;
    }
    return m_propBtnVec[static_cast<std::size_t>(index)];
}

void LevelBaseLayer::setHand(Hand* hand) {
    m_hand = hand;
    if (m_hand) {
        // The hand is our child, so it never calls after this layer has gone.
        m_hand->setNailTapCallback([this](int finger) { addFingerLayer(finger); });
    }
}

void LevelBaseLayer::blinkNextBtn() {
    blinkNode(m_nextBtn);
}

void LevelBaseLayer::levelFinish() {
    eng::logDebug("levelFinish");
    const FinishScreen finish = LevelRegistry::getInstance().createFinishScreen(this);
    if (finish.layer) {
        finish.layer->setName("finishLayer");
        addChild(finish.layer, kFinishZ);
        GameData* data = GameData::getInstance();
        data->setTotalHeartNum(data->getTotalHeartNum() + finish.gainHeartNum);
        updateHeartLabel();
        // Nothing a player could see: the panel covers it (its pictures were taken already).
        const eng::Rect hidden = finish.layer->getHiddenRect();
        const eng::Rect hand = m_hand ? handWorldBox() : eng::Rect{};
        if (m_hand && hidden.containsPoint({hand.getMinX(), hand.getMinY()}) &&
            hidden.containsPoint({hand.getMaxX(), hand.getMaxY()})) {
            showBeneathFinish(false);
        }
    }
    visibleUI(false);
    if (m_upContainer) {
        m_upContainer->setVisible(true);
    }
    eng::Vec2 nextPosition;
    if (m_nextBtn) {
        m_nextBtn->setVisible(false);
        nextPosition = m_nextBtn->getPosition();
    }
    if (m_upContainer) {
        CRateButton* rate = CRateButton::create("pingfen2.png", "pingfen_1.png");
        rate->setPosition(nextPosition);
        m_upContainer->addChild(rate, kRateZ);
    }
}

void LevelBaseLayer::cameraCallBack() {
    if (m_saving) {
        return;
    }
    if (eng::Node* camera = getChildByName("cameraLayer")) {
        camera->detach();
    }
    m_saving = true;
    eng::ColorLayer* flash = eng::ColorLayer::create(eng::Rgba(150, 150, 150, 220));
    addChild(flash, kFlashZ);
    flash->startAction(
        eng::Sequence::create(eng::FadeOut::create(kFlashSeconds), eng::DetachTarget::create()));
    startAction(eng::Sequence::create(eng::Wait::create(kFlashSeconds), eng::Call::create([this] {
                                          visibleUI(false);
                                          kzu_SaveToFile(this, m_saveDoneCall.get(), "", true, true);
                                          visibleUI(true);
                                      })));
}

void LevelBaseLayer::showAlbumButton() {
    eng::Node* camera = m_propContainer ? m_propContainer->getChildByName("cameraBtn") : nullptr;
    if (camera == nullptr || m_propContainer->getChildByName(kAlbumButtonName) ||
        PhotoAlbum::inWritableFolder().read().empty()) {
        return;
    }
    // Its frame is in the platform sheet, loaded since the home screen.
    MySprite* album = MySprite::create("#xiangce_1.png", [this](MySprite*) { openAlbum(); });
    if (album == nullptr) {
        return;
    }
    album->setName(kAlbumButtonName);
    album->setPosition(camera->getPosition() + eng::Vec2(camera->getContentSize().width * 1.6f, 0));
    m_propContainer->addChild(album, camera->getDrawOrder());
}

void LevelBaseLayer::openAlbum() {
    if (getChildByName(kAlbumLayerName) || m_saving) {
        return;
    }
    const std::weak_ptr<LevelBaseLayer*> self = m_selfHandle;
    BasicLayer* album = LevelRegistry::getInstance().createAlbumScreen([self] {
        if (const auto layer = self.lock()) {
            if (eng::Node* open = (*layer)->getChildByName(kAlbumLayerName)) {
                open->detach();
            }
        }
    });
    if (album) {
        album->setName(kAlbumLayerName);
        addChild(album, kAlbumZ);
    }
}

void LevelBaseLayer::saveCallOnce(float) {
    m_saving = false;
}

void LevelBaseLayer::setUnFinishImg(eng::Image* image) {
    if (image == nullptr) {
        return;
    }
    m_unFinishImg = image;
}

eng::RefPtr<eng::Image> LevelBaseLayer::photographLevel() {
    const eng::Size win = eng::Stage::getInstance().getScreenInDesign();
    eng::RefPtr<eng::RenderTexture> target =
        eng::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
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
    for (const eng::Vec2& point : points) {
        if (point.distance(p) < 0.1f) {
            return true;
        }
    }
    return false;
}
