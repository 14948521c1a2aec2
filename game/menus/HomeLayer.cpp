/*
 * Builds the home screen once in init and then reacts to its buttons. A tap on start or album
 * replaces the scene, the sound button flips the stored music and sound switches or, when held,
 * works the parental gate, and the corner button opens the parents' panel after the gate's answer.
 * The settings live in Audio, CParentalGate and CPromotionSwitch, so when the corner closes the
 * layer reads them again and brings its buttons into line. Lookups by child name keep the
 * promotion button, the corner and the note from appearing twice.
 */
#include "game/menus/HomeLayer.h"

#include "game/menus/ParentsCorner.h"
#include "game/shell/Audio.h"
#include "game/shell/BackgroundLayer.h"
#include "game/shell/MySprite.h"
#include "game/shell/NodePosition.h"
#include "game/shell/SceneManager.h"
#include "game/shell/SpriteHelpers.h"

#include "platform/gate/CParentalGate.h"
#include "platform/promotion/CAdMenuButton.h"
#include "platform/promotion/CPromotionSwitch.h"
#include "platform/rate/CRateButton.h"

#include "guilib/Classes/gui/CStrinCfg.h"
#include "guilib/Classes/gui/kzuUiGlobalData.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"

namespace {

constexpr const char* kBackground = "img/bg/kaishi_.jpg";
// Names the hold timer: music_callBack starts it and cancels it under this same key.
constexpr const char* kGateHoldKey = "parentalGateHold";
constexpr const char* kGateNoteName = "parentalGateNote";
constexpr const char* kCornerButton = "img/jiazhang_6.png";
constexpr const char* kCornerButtonName = "parentsCornerButton";
constexpr const char* kPromotionButtonName = "promotionButton";

// One frame serves as all three button pictures, so the look changes only by swapping which of the
// two sound buttons is visible.
eng::ui::Button* makeSoundButton(const std::string& frame) {
    return eng::ui::Button::create(frame, frame, frame, eng::ui::Widget::PictureSource::Atlas);
}

} // namespace

HomeLayer* HomeLayer::create() {
    return eng::makeReleasedAtFrameEnd<HomeLayer>();
}

bool HomeLayer::init() {
    if (!BasicLayer::init()) {
        return false;
    }
    // onKeyReleased depends on the keyboard being enabled here.
    setKeyboardEnabled(true);
    initView();
    return true;
}

HomeLayer::~HomeLayer() {
    // The key must stay the path that initView gives to setBgSprite.
    removeTextureAndDelGLMemoryForKey(kBackground);
}

void HomeLayer::initView() {
    getBackgroundLayer()->setBgSprite(kBackground);

    eng::Sprite* title = createSp("#kaishi_1.png");
    title->setPosition(perVec2(0.5f, 0.8f, nullptr) - eng::Vec2(0, 30));
    addChild(title, 100);

    MySprite* start = MySprite::create("#kaishi_5.png", [](MySprite* button) {
        // Hidden is also disabled, so a second tap while the scene changes does nothing.
        button->setVisible(false);
        SceneManager::getInstance()->replaceScene("LevelScene");
    });
    if (start) {
        start->setEnableChangeScale(true, 1.1f);
        start->setPosition(perVec2(0.5f, 0.18f, nullptr));
        addChild(start, 0);
    }

    // The album: the photos the child has taken.
    MySprite* album = MySprite::create("#xiangce_1.png", [](MySprite* button) {
        button->setVisible(false);
        SceneManager::getInstance()->replaceScene("AlbumScene");
    });
    if (album) {
        album->setName("albumButton");
        album->setEnableChangeScale(true, 1.1f);
        album->setPosition(perVec2(0.5f, 0.056f, nullptr));
        addChild(album, 0);
    }

    const bool musicOn = Audio::getInstance()->getMusicCanPlay();
    const eng::Vec2 soundPlace = perVec2(0.106f, 0.056f, nullptr);
    auto callback = [this](eng::RefCounted* sender, eng::ui::Widget::TouchPhase event) {
        music_callBack(sender, event);
    };
    m_soundOnBtn = makeSoundButton("kaishi_2_1.png");
    m_soundOffBtn = makeSoundButton("kaishi_2_2.png");
    // Both buttons lie on the same spot and share one callback; music_callBack ignores its sender,
    // so it does not matter which of them was pressed.
    for (eng::ui::Button* button : {m_soundOnBtn, m_soundOffBtn}) {
        if (button) {
            button->setPosition(soundPlace);
            button->setTouchCallback(callback);
            addChild(button, 0);
        }
    }
    if (m_soundOnBtn) {
        m_soundOnBtn->setVisible(musicOn);
        m_soundOnBtn->setTag(musicOn ? 1 : 0);
    }
    if (m_soundOffBtn) {
        m_soundOffBtn->setVisible(!musicOn);
        m_soundOffBtn->setTag(musicOn ? 0 : 1);
    }

    const eng::Vec2 ratePlace = perVec2(0.897f, 0.056f, nullptr);
    if (CRateButton* rate = CRateButton::create("kaishi_4.png", "kaishi_4.png")) {
        rate->setAnchorPoint({0.5f, 0.0f});
        rate->setPosition(ratePlace);
        addChild(rate, 100);
    }
    placePromotionButton();

    // The grown-ups' corner, behind the gate: a picture, no words, away from the child's buttons.
    MySprite* corner = MySprite::create(kCornerButton, [this](MySprite*) {
        // The question lives on the scene and may outlast this screen: it keeps the layer.
        const eng::RefPtr<HomeLayer> self(this);
        CParentalGate::requestAlways([self] { self->openParentsCorner(); });
    });
    if (corner) {
        corner->setName(kCornerButtonName);
        corner->setPosition(perVec2(0.894f, 0.944f, nullptr));
        addChild(corner, 0);
    }

    Audio::getInstance()->playMusic("", true);
}

// Safe to call repeatedly: it brings the button into line with the promotion switch. Switched off,
// an existing button is detached; switched on, one is made only if none is found by name.
void HomeLayer::placePromotionButton() {
    eng::Node* placed = getChildByName(kPromotionButtonName);
    if (!CPromotionSwitch::isOn()) {
        if (placed) {
            placed->detach();
        }
        return;
    }
    if (placed) {
        return;
    }
    // Off screen on purpose: it cannot be touched, but it opens the promotion pop-up once the first
    // recommendations arrive.
    if (CAdMenuButton* promotion = CAdMenuButton::create("kaishi_3.png", "")) {
        const eng::Vec2 ratePlace = perVec2(0.897f, 0.056f, nullptr);
        const eng::Size win = eng::Stage::getInstance().getScreenInDesign();
        const eng::Size size = promotion->getContentSize();
        promotion->setName(kPromotionButtonName);
        promotion->setAnchorPoint({1.0f, 0.0f});
        // Twice the screen size is added to the rating button's place. For a 640 x 1136 screen,
        // ratePlace (574, 64) and a 100 x 100 button this gives (1804, 2286); with the anchor at
        // the right edge the button spans x 1704 to 1804, well past 640.
        promotion->setPosition(eng::Vec2(2 * win.width, 2 * win.height) + ratePlace -
                               eng::Vec2(size.width / 2, size.height / 2));
        addChild(promotion, 100);
    }
}

void HomeLayer::openParentsCorner() {
    // ParentsCorner::init sets this name, so a second answer to the gate while a corner is still
    // attached opens nothing new.
    if (getChildByName("parentsCorner")) {
        return;
    }
    ParentsCorner* corner = ParentsCorner::create();
    if (corner == nullptr) {
        return;
    }
    // The layer outlives its child; the corner is gone before the layer.
    corner->setClosedCallback([this] { showParentsChoices(); });
    corner->show(this);
}

// Runs from the corner's closed callback. The music switch alone decides which sound button shows,
// even if the corner left music and sound set differently.
void HomeLayer::showParentsChoices() {
    const bool musicOn = Audio::getInstance()->getMusicCanPlay();
    if (m_soundOnBtn) {
        m_soundOnBtn->setVisible(musicOn);
    }
    if (m_soundOffBtn) {
        m_soundOffBtn->setVisible(!musicOn);
    }
    placePromotionButton();
}

// Began starts the hold timer and Moved leaves it running; the phases that end a press cancel it.
// Released after 1 s, the timer has not fired and the sound flips; released after 4 s, it fired at
// 3 s, m_heldForGate is set and the sound stays as it was. A press that ends in another way than
// Ended changes no sound setting.
void HomeLayer::music_callBack(eng::RefCounted*, eng::ui::Widget::TouchPhase event) {
    using Touch = eng::ui::Widget::TouchPhase;
    if (event == Touch::Began) {
        m_heldForGate = false;
        runOnceAfter(
            [this](float) {
                // Set before the gate is switched, so the release that follows is already marked
                // as part of a hold.
                m_heldForGate = true;
                switchParentalGate();
            },
            kGateHoldSeconds, kGateHoldKey);
        return;
    }
    if (event == Touch::Moved) {
        return;
    }
    unschedule(kGateHoldKey);
    if (event != Touch::Ended || m_heldForGate) {
        return;
    }
    eng::logDebug("music_callBack");
    Audio* audio = Audio::getInstance();
    // This is the setting before the tap, hence the negations below: with music on, the "on"
    // button hides, the "off" button shows and both switches are stored as false.
    const bool musicOn = audio->getMusicCanPlay();
    if (m_soundOnBtn) {
        m_soundOnBtn->setVisible(!musicOn);
    }
    if (m_soundOffBtn) {
        m_soundOffBtn->setVisible(musicOn);
    }
    // Both switches always follow the music switch.
    audio->setMusicCanPlay(!musicOn);
    audio->setSoundCanPlay(!musicOn);
    audio->playEffect("audio/sub_button.wav", false);
}

void HomeLayer::switchParentalGate() {
    if (!CParentalGate::isOn()) {
        CParentalGate::setOn(true);
        showGateNote(true);
        return;
    }
    // The answer may come after this screen has been replaced; the captured reference keeps the
    // layer alive for showGateNote.
    const eng::RefPtr<HomeLayer> self(this);
    // The gate is turned off only inside the answer, so a question whose callback does not run
    // leaves it on.
    CParentalGate::request([self] {
        CParentalGate::setOn(false);
        self->showGateNote(false);
    });
}

void HomeLayer::showGateNote(bool on) {
    // An earlier note goes first, so switching twice within its 2.5 seconds does not lay two texts
    // over each other.
    removeChildByName(kGateNoteName);
    const std::string key = on ? "gateOn" : "gateOff";
    const std::string* found = CStrinCfg::getInstance()->find(key);
    // The wording comes from the string table; the English text stands in when the key is missing.
    const std::string words = found ? *found : (on ? "Parental gate on" : "Parental gate off");
    eng::Label* note = eng::Label::createWithFontFile(words, kzuUiGlobalData::getInstance()->m_fontName, 40);
    if (note == nullptr) {
        return;
    }
    note->setName(kGateNoteName);
    note->setTextColor({94, 42, 110, 255});
    note->setPosition(perVec2(0.5f, 0.06f, nullptr));
    addChild(note, 200);
    note->startAction(eng::Sequence::create({eng::Wait::create(2.5f), eng::DetachTarget::create()}));
}

// A corner that is already closing but still attached also takes the key: its close() then returns
// at once, and the game does not quit.
void HomeLayer::onKeyReleased(eng::KeyCode key, eng::Event*) {
    if (key != eng::KeyCode::Back) {
        return;
    }
    // The back key closes the parents' corner first; the game quits only from the home screen itself.
    if (auto* corner = dynamic_cast<ParentsCorner*>(getChildByName("parentsCorner"))) {
        corner->close();
        return;
    }
    SceneManager::getInstance()->exitSystem();
}
