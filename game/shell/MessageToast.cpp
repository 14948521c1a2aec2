/*
 * Shows a short message as a card on the running scene and takes it away again. present replaces
 * an earlier toast, builds a new one, adds it to the scene and starts popIn, whose action sequence
 * ends in dismiss; a tap on the card reaches dismiss sooner. dismiss fades the toast and detaches
 * it, and a flag makes it act once. preload does the slow loading ahead of time and draws one
 * toast off-screen that never joins a scene.
 */
#include "game/shell/MessageToast.h"

#include "game/shell/NodePosition.h"
#include "game/shell/PicturesForWords.h"
#include "game/shell/SpriteHelpers.h"

#include "guilib/Classes/gui/kzuText.h"
#include "guilib/Classes/gui/kzuUiGlobalData.h"

#include "engine/actions/Actions.h"
#include "engine/events/EventRouter.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchListener.h"
#include "engine/render/TextureStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/RenderTexture.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/FontCache.h"
#include "engine/text/Label.h"

#include <algorithm>

namespace {
constexpr const char* kName = "messageToast";
constexpr const char* kCard = "img/tishi_1.png";
constexpr const char* kSavedPicture = "img/tishi_2.png";
constexpr const char* kNotSavedPicture = "img/tishi_3.png";
constexpr const char* kOtherPicture = "img/tishi_4.png";
// Above every screen and dialog of the game.
constexpr int kToastZ = 10000;
constexpr float kFontSize = 30.0f;
constexpr float kFadeSeconds = 0.3f;
// The card keeps this share of the visible width free at its sides on a narrow screen.
constexpr float kSideRoom = 0.94f;
} // namespace

MessageToast* MessageToast::create(const std::string& text) {
    return eng::makeReleasedAtFrameEnd<MessageToast>(text);
}

void MessageToast::preload() {
    eng::TextureStore& textures = eng::TextureStore::getInstance();
    for (const char* picture : {kCard, kSavedPicture, kNotSavedPicture, kOtherPicture}) {
        textures.loadTexture(picture);
    }
    eng::FontCache::getInstance().facesFor(kzuUiGlobalData::getInstance()->m_fontName);
    preloadDialogCue();

    // Drawn once off-screen in each look it takes (growing, shown, fading): the rasteriser makes its
    // programs for them now, not in the frame the first message comes.
    if (eng::Stage::getInstance().getRenderer() == nullptr) {
        return;
    }
    MessageToast* toast = create(getLocalString("saveTip"));
    // init has registered a touch listener, but this toast is only a drawing sample and must not
    // take touches.
    eng::Stage::getInstance().getEventRouter().removeListenersOf(toast);
    const eng::Size size = toast->getContentSize();
    // A card without a picture may measure 0 x 0; the page is kept at least 1 x 1.
    eng::RefPtr<eng::RenderTexture> page(eng::RenderTexture::create(
        std::max(1, static_cast<int>(size.width)), std::max(1, static_cast<int>(size.height))));
    if (!page) {
        return;
    }
    toast->setPosition(perVec2Center(page.get()));
    // The scales and opacities follow popIn and dismiss: 0.9 is where the growth starts, 128
    // stands for the middle of the fade. A new look there needs an entry here.
    const struct {
        float scale;
        uint8_t opacity;
    } looks[] = {{0.9f, 255}, {1.0f, 255}, {1.0f, 128}};
    for (const auto& look : looks) {
        toast->setScale(look.scale);
        toast->setOpacity(look.opacity);
        page->beginCleared(0.0f, 0.0f, 0.0f, 0.0f);
        page->drawNode(toast);
        page->end();
    }
}

std::string MessageToast::pictureFor(const std::string& text) {
    // The text is compared with the translated strings, so a caller has to pass exactly what
    // getLocalString gives for these keys; any other wording gets the general picture.
    if (text == getLocalString("saveTip")) {
        return kSavedPicture;
    }
    if (text == getLocalString("saveFaild")) {
        return kNotSavedPicture;
    }
    return kOtherPicture;
}

bool MessageToast::init(const std::string& text) {
    if (!eng::Node::init()) {
        return false;
    }
    // present finds the toast still showing by this name.
    setName(kName);
    // Lets the fade, which runs on the toast itself, reach the card, the picture and the words.
    setOpacityInherited(true);
    eng::Sprite* card = createSp(kCard);
    const eng::Size size = card->getContentSize();
    setContentSize(size);
    setAnchorPoint({0.5f, 0.5f});
    card->setPosition(perVec2Center(this));
    addChild(card);

    eng::Sprite* picture = createSp(pictureFor(text));
    picture->setName("picture");
    picture->setPosition(perVec2(0.14f, 0.5f, this));
    addChild(picture);

    // The width first, so the text is laid out and drawn once.
    if (eng::Label* words =
            eng::Label::createWithFontFile("", kzuUiGlobalData::getInstance()->m_fontName, kFontSize)) {
        words->setTextColor({92, 59, 102, 255});
        // Leaves room for the picture beside the words: a card 500 wide gives lines of at most
        // 330.
        words->setMaxLineWidth(0.66f * size.width);
        words->setString(text);
        words->setAnchorPoint({0.0f, 0.5f});
        words->setPosition(perVec2(0.27f, 0.5f, this));
        addChild(words);
    }

    // A tap on the card sends it away; touches beside it go on to the game.
    eng::TouchListener* listener = eng::TouchListener::create();
    listener->setConsumesTouches(true);
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        const eng::Size own = getContentSize();
        // The touch is converted to the toast's own space, so the unscaled size is the right one
        // to test even while the card is drawn smaller.
        return eng::Rect(0.0f, 0.0f, own.width, own.height).containsPoint(toLocal(touch->getLocation()));
    };
    listener->onTouchEnded = [this](eng::Touch*, eng::Event*) {
        dismiss();
    };
    eng::Stage::getInstance().getEventRouter().addListenerForNode(listener, this);

    return true;
}

void MessageToast::popIn(float scale) {
    // Starts at nine tenths of the final size: for a scale of 0.8 it grows from 0.72 to 0.8 in
    // 0.15 s, rests for 3 s and then dismisses itself.
    setScale(0.9f * scale);
    startAction(
        eng::Sequence::create({eng::EaseOut::create(eng::ScaleTo::create(0.15f, scale), 2.0f),
                               eng::Wait::create(kShowSeconds), eng::Call::create([this] { dismiss(); })}));
}

void MessageToast::dismiss() {
    // The timer and a tap both lead here; a second call during the fade would start it afresh.
    if (m_dismissing) {
        return;
    }
    m_dismissing = true;
    // Drops the waiting timer when a tap came first. It has to come before startAction, or it
    // would stop the fade as well.
    stopAllActions();
    // From here on the fading card no longer catches touches meant for the game.
    eng::Stage::getInstance().getEventRouter().removeListenersOf(this);
    startAction(eng::Sequence::create({eng::FadeOut::create(kFadeSeconds), eng::DetachTarget::create()}));
}

bool MessageToast::present(const std::string& text, const std::string&) {
    eng::Scene* scene = eng::Stage::getInstance().getScene();
    if (scene == nullptr) {
        return false;
    }
    if (eng::Node* earlier = scene->getChildByName(kName)) {
        // The earlier toast goes at once, without its fade, so two cards never overlap.
        earlier->detach();
    }
    MessageToast* toast = create(text);
    if (toast == nullptr) {
        return false;
    }
    const eng::Size screen = eng::Stage::getInstance().getScreenInDesign();
    const float width = toast->getContentSize().width;
    toast->setPosition(perVec2(0.5f, 0.78f, nullptr));
    scene->addChild(toast, kToastZ);
    // Shrinks a card that is too wide but never enlarges one: on a screen 480 wide, a card of 600
    // gets 451.2 / 600 = 0.752, while one of 400 stays at 1. The test for zero avoids a division
    // by zero.
    toast->popIn(width > 0.0f ? std::min(1.0f, kSideRoom * screen.width / width) : 1.0f);
    playDialogCue();
    return true;
}
