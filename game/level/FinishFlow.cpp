/*
 * Takes a level from its finish panel to the saved photograph and the album. levelFinish puts the
 * panel over the level and books the hearts, and gameOver takes the panel away again. The camera
 * button then leads to the photo screen, and takePhoto saves a picture of the level; when the file
 * is written, a stored call schedules the level's saveCallOnce and offers the album button.
 * m_saving blocks a second photo, the photo screen and the album meanwhile. reset has to run
 * before the first photo, since it creates that stored call.
 */
#include "game/level/FinishFlow.h"

#include "game/hand/Hand.h"
#include "game/level/LevelBaseLayer.h"
#include "game/level/LevelRegistry.h"
#include "game/shell/Audio.h"
#include "game/shell/BasicLayer.h"
#include "game/shell/GameData.h"
#include "game/shell/MySprite.h"
#include "game/shell/NodePosition.h"
#include "game/shell/PhotoAlbum.h"
#include "game/shell/SaveFailedNotice.h"

#include "platform/bridge/CPlatformDelegate.h"
#include "platform/rate/CRateButton.h"

#include "guilib/Classes/gui/kzuPhoto.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/ColorLayer.h"

#include <algorithm>
#include <cmath>

namespace {
// The finish panel, flash, photo screen and album are ordered among the level's children, where
// the bars have 101. The rate and camera values count only inside the bar that holds the button.
constexpr int kFinishZ = 200;
constexpr int kRateZ = 100;
constexpr int kFlashZ = 300;
constexpr int kPhotoScreenZ = 300;
constexpr int kCameraButtonZ = 10;
constexpr float kFlashSeconds = 0.3f;
constexpr float kSaveSettleSeconds = 0.1f;
// Above the photo screen and its flash.
constexpr int kAlbumZ = 400;

// The hand's box in world coordinates.
eng::Rect worldBox(const eng::Node* node) {
    // Two opposite corners are enough for a node that is moved, scaled or mirrored. A mirrored
    // node swaps them: x values 500 and 300 still give a left edge of 300 and a width of 200.
    const eng::Size size = node->getContentSize();
    const eng::Vec2 a = node->toWorld({0.0f, 0.0f});
    const eng::Vec2 b = node->toWorld({size.width, size.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// Both boxes are upright, so two opposite corners of inner inside outer mean that all of inner is
// inside.
bool covers(const eng::Rect& outer, const eng::Rect& inner) {
    return outer.containsPoint({inner.getMinX(), inner.getMinY()}) &&
           outer.containsPoint({inner.getMaxX(), inner.getMaxY()});
}
} // namespace

void FinishFlow::reset() {
    m_gameOver = false;
    m_saving = false;
    // Making a new call also replaces the handle, so weak handles given out earlier expire and
    // their callbacks do nothing.
    m_saveDoneCall = makeSaveDoneCall();
}

eng::Call* FinishFlow::makeSaveDoneCall() {
    // The saver keeps this call until the file is written, which may be after the level was left in
    // the same frame: reach the level only while it lives.
    m_selfHandle = std::make_shared<FinishFlow*>(this);
    const std::weak_ptr<FinishFlow*> self = m_selfHandle;
    return eng::Call::create([self] {
        if (const auto flow = self.lock()) {
            LevelBaseLayer* level = &(*flow)->m_level;
            level->runOnceAfter([level](float dt) { level->saveCallOnce(dt); }, kSaveSettleSeconds,
                                "saveCallOnce");
            (*flow)->showAlbumButton();
        }
    });
}

void FinishFlow::levelFinish() {
    eng::logDebug("levelFinish");
    const FinishScreen finish = LevelRegistry::getInstance().createFinishScreen(&m_level);
    if (finish.layer) {
        finish.layer->setName("finishLayer");
        m_level.addChild(finish.layer, kFinishZ);
        // The hearts are added only when a finish layer was created, and before the label is
        // refreshed, which reads the new total. A failed save brings up the notice but does not
        // stop the finish.
        if (!GameData::getInstance()->addHeartNum(finish.gainHeartNum)) {
            showProgressNotSaved();
        }
        m_level.updateHeartLabel();
        // Nothing a player could see: the panel covers it (its pictures were taken already).
        const Hand* hand = m_level.getHand();
        if (hand && covers(finish.layer->getHiddenRect(), worldBox(hand))) {
            m_level.showBeneathFinish(false);
        }
    }
    // Hides all three parts of the frame, then brings back the top bar alone, because it carries
    // the rate button.
    m_level.visibleUI(false);
    eng::Node* top = m_level.getUpContainer();
    if (top) {
        top->setVisible(true);
    }
    // The rate button takes over the place of the hidden next button; without a next button it
    // sits at the bar's origin.
    eng::Vec2 nextPosition;
    if (MySprite* next = m_level.getNextBtn()) {
        next->setVisible(false);
        nextPosition = next->getPosition();
    }
    if (top) {
        CRateButton* rate = CRateButton::create("pingfen2.png", "pingfen_1.png");
        rate->setPosition(nextPosition);
        top->addChild(rate, kRateZ);
    }
}

void FinishFlow::gameOver() {
    CPlatformDelegate::getInstance()->doShowInterstitialAd();
    // Undoes the hiding levelFinish may have done, so the level is visible again once the panel is
    // gone.
    m_level.showBeneathFinish(true);
    m_gameOver = true;
    if (eng::Node* finish = m_level.getChildByName("finishLayer")) {
        finish->detach();
    }
}

// A second call does nothing while the button exists. onTap must hold a function, as the tap calls
// it unchecked.
void FinishFlow::showCameraButton(std::function<void()> onTap) {
    eng::Node* bar = m_level.getPropContainer();
    if (bar == nullptr || bar->getChildByName("cameraBtn")) {
        return;
    }
    MySprite* camera = MySprite::create("#paizhao_1.png", [tap = std::move(onTap)](MySprite*) { tap(); });
    // The photo screen plays the shutter instead of the button's click.
    camera->setEndablePlayDefaultSound(false);
    camera->setPosition(perVec2(0.5f, 0.47f, bar));
    camera->setName("cameraBtn");
    m_level.visUpContainerChildren(true);
    // Must come before the button is added: it hides the children present at that moment, and the
    // camera would be hidden with them.
    m_level.visPropContainerChildren(false);
    bar->addChild(camera, kCameraButtonZ);
    m_level.visiblePropContainer(true);
    if (MySprite* next = m_level.getNextBtn()) {
        next->setVisible(false);
    }
}

void FinishFlow::openPhotoScreen() {
    if (m_saving || m_level.getChildByName("cameraLayer")) {
        return;
    }
    if (BasicLayer* camera = LevelRegistry::getInstance().createCameraScreen(&m_level)) {
        camera->setName("cameraLayer");
        m_level.addChild(camera, kPhotoScreenZ);
        Audio::getInstance()->playEffect("audio/paizhao.wav", false);
    }
}

void FinishFlow::takePhoto() {
    if (m_saving) {
        return;
    }
    // The photo screen is a child of the level being photographed, so it has to go first.
    if (eng::Node* camera = m_level.getChildByName("cameraLayer")) {
        camera->detach();
    }
    m_saving = true;
    eng::ColorLayer* flash = eng::ColorLayer::create(eng::Rgba(150, 150, 150, 220));
    m_level.addChild(flash, kFlashZ);
    flash->startAction(
        eng::Sequence::create(eng::FadeOut::create(kFlashSeconds), eng::DetachTarget::create()));
    LevelBaseLayer* level = &m_level;
    // The call is only borrowed here, so m_saveDoneCall must keep it until the wait is over.
    eng::Call* done = m_saveDoneCall.get();
    level->startAction(
        eng::Sequence::create(eng::Wait::create(kFlashSeconds), eng::Call::create([level, done] {
                                  level->visibleUI(false);
                                  kzu_SaveToFile(level, done, "", true, true);
                                  level->visibleUI(true);
                              })));
}

void FinishFlow::showAlbumButton() {
    eng::Node* tray = m_level.getPropContainer();
    eng::Node* camera = tray ? tray->getChildByName("cameraBtn") : nullptr;
    // The camera test comes first because it also covers a missing tray. The album folder is read
    // last, and an empty album gets no button.
    if (camera == nullptr || tray->getChildByName(kAlbumButtonName) ||
        PhotoAlbum::inWritableFolder().read().empty()) {
        return;
    }
    // Its frame is in the platform sheet, loaded since the home screen.
    MySprite* album = MySprite::create("#xiangce_1.png", [this](MySprite*) { openAlbum(); });
    if (album == nullptr) {
        return;
    }
    album->setName(kAlbumButtonName);
    // Centres lie 1.6 camera widths apart: a camera 100 wide at x 320 puts the album button at
    // 480.
    album->setPosition(camera->getPosition() + eng::Vec2(camera->getContentSize().width * 1.6f, 0));
    tray->addChild(album, camera->getDrawOrder());
}

void FinishFlow::openAlbum() {
    if (m_level.getChildByName(kAlbumLayerName) || m_saving) {
        return;
    }
    const std::weak_ptr<FinishFlow*> self = m_selfHandle;
    // The close callback looks the album up by name through the weak handle, so it does nothing
    // when the flow or the layer is already gone.
    BasicLayer* album = LevelRegistry::getInstance().createAlbumScreen([self] {
        if (const auto flow = self.lock()) {
            if (eng::Node* open = (*flow)->m_level.getChildByName(kAlbumLayerName)) {
                open->detach();
            }
        }
    });
    if (album) {
        album->setName(kAlbumLayerName);
        m_level.addChild(album, kAlbumZ);
    }
}

void FinishFlow::setUnfinishedImage(eng::Image* image) {
    // Null keeps the earlier image, so this method cannot be used to clear it.
    if (image == nullptr) {
        return;
    }
    m_unfinishedImage = image;
}
