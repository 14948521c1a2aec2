#include "game/menus/HomeLayer.h"

#include "game/shell/Audio.h"
#include "game/shell/BackgroundLayer.h"
#include "game/shell/MySprite.h"
#include "game/shell/NodePosition.h"
#include "game/shell/SceneManager.h"
#include "game/shell/SpriteHelpers.h"

#include "platform/promotion/CAdMenuButton.h"
#include "platform/rate/CRateButton.h"

#include "engine/base/Log.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Button.h"

namespace {

constexpr const char* kBackground = "img/bg/kaishi_.jpg";

eng::ui::Button* makeSoundButton(const std::string& frame) {
    return eng::ui::Button::create(frame, frame, frame, eng::ui::Widget::PictureSource::PLIST);
}

} // namespace

HomeLayer* HomeLayer::create() {
    return eng::makePooled<HomeLayer>();
}

bool HomeLayer::init() {
    if (!BasicLayer::init()) {
        return false;
    }
    setKeyboardEnabled(true);
    initView();
    return true;
}

HomeLayer::~HomeLayer() {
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

    const bool musicOn = Audio::getInstance()->getMusicCanPlay();
    const eng::Vec2 soundPlace = perVec2(0.106f, 0.056f, nullptr);
    auto callback = [this](eng::RefCounted* sender, eng::ui::Widget::TouchEventType event) {
        music_callBack(sender, event);
    };
    m_soundOnBtn = makeSoundButton("kaishi_2_1.png");
    m_soundOffBtn = makeSoundButton("kaishi_2_2.png");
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
    // Off screen on purpose: it cannot be touched, but it opens the promotion pop-up once the first
    // recommendations arrive.
    if (CAdMenuButton* promotion = CAdMenuButton::create("kaishi_3.png", "")) {
        const eng::Size win = eng::Stage::getInstance().getScreenSize();
        const eng::Size size = promotion->getContentSize();
        promotion->setAnchorPoint({1.0f, 0.0f});
        promotion->setPosition(eng::Vec2(2 * win.width, 2 * win.height) + ratePlace -
                               eng::Vec2(size.width / 2, size.height / 2));
        addChild(promotion, 100);
    }

    Audio::getInstance()->playMusic("", true);
}

void HomeLayer::music_callBack(eng::RefCounted*, eng::ui::Widget::TouchEventType event) {
    if (event != eng::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    eng::log("music_callBack");
    Audio* audio = Audio::getInstance();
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

void HomeLayer::onKeyReleased(eng::KeyCode key, eng::Event*) {
    if (key == eng::KeyCode::Back) {
        SceneManager::getInstance()->exitSystem();
    }
}
