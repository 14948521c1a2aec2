/*
 * Builds the houses from the tables below and turns a tap on one into the game scene or an unlock
 * dialog, while a per-frame timer brings up talk dialogs. The tables share one index, the level
 * minus one, so their rows must stay in step. A house carries its level as its tag, and the tap
 * handler uses it to ask the registry and the game data again. A talk dialog reports a refusal
 * back here, where it is detached and the timer restarted; an acceptance it handles itself.
 */
#include "game/menus/SelectLevelLayer.h"

#include "game/level/LevelRegistry.h"
#include "game/menus/TalkDialog.h"
#include "game/screens/UnLockLayer.h"
#include "game/shell/BackgroundLayer.h"
#include "game/shell/GameData.h"
#include "game/shell/MySprite.h"
#include "game/shell/NodePosition.h"
#include "game/shell/PropInfo.h"
#include "game/shell/SceneManager.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/base/Log.h"
#include "engine/events/KeyCode.h"
#include "engine/render/TextureStore.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/sprites/Sprite.h"

#include <array>
#include <string>

namespace {

constexpr const char* kBackground = "img/bg/xuanze_1.jpg";
constexpr const char* kSheet = "img/gameScene.plist";
constexpr const char* kSheetTexture = "img/gameScene.png";
constexpr const char* kTalkTimerKey = "showTalkDialog";
constexpr int kLevelCount = 4;
// Orders the houses among the background's children, while the two values below order children of
// this layer: 200 over 100 puts an unlock dialog in front of a talk dialog that is still open.
constexpr int kHouseZ = 1;
constexpr int kTalkDialogZ = 100;
constexpr int kUnlockDialogZ = 200;

// Houses: picture, position on the background, anchor.
const std::array<PropInfo, kLevelCount> kHouses{{
    {"#xuanze_2.png", {0.6195f, 0.1207f}, {0.5f, 0.0f}, 0, 1, false},
    {"#xuanze_3.png", {0.3043f, 0.2464f}, {0.5f, 0.0f}, 0, 1, false},
    {"#xuanze_4.png", {0.6723f, 0.39f}, {0.48f, 0.05f}, 0, 1, false},
    {"#xuanze_5.png", {0.3342f, 0.5583f}, {0.5f, 0.2f}, 0, 1, false},
}};
// Signs: position on the house; the scale says plain (+1) or mirrored (-1) and is not applied.
const std::array<PropInfo, kLevelCount> kSigns{{
    {"", {0.2517f, 0.7848f}, {0.5f, 0.5f}, 0, 1, false},
    {"", {0.64f, 0.8036f}, {0.5f, 0.5f}, 0, -1, false},
    {"", {0.3373f, 0.5764f}, {0.5f, 0.5f}, 0, 1, false},
    {"", {0.3577f, 1.0103f}, {0.5f, 0.5f}, 0, -1, false},
}};
// Numbers: picture, centred on the sign.
const std::array<PropInfo, kLevelCount> kNumbers{{
    {"#xuanze_7_1.png", {0.5f, 0.5f}, {0.5f, 0.5f}, 0, 1, false},
    {"#xuanze_7_2.png", {0.5f, 0.5f}, {0.5f, 0.5f}, 0, 1, false},
    {"#xuanze_7_3.png", {0.5f, 0.5f}, {0.5f, 0.5f}, 0, 1, false},
    {"#xuanze_7_4.png", {0.5f, 0.5f}, {0.5f, 0.5f}, 0, 1, false},
}};

std::string signPicture(bool unlocked, bool mirrored) {
    if (unlocked) {
        return mirrored ? "#fangzixuanze_2_1.png" : "#fangzixuanze_2.png";
    }
    return mirrored ? "#fangzixuanze_1_1.png" : "#fangzixuanze_1.png";
}

} // namespace

SelectLevelLayer* SelectLevelLayer::create() {
    return eng::makeReleasedAtFrameEnd<SelectLevelLayer>();
}

bool SelectLevelLayer::init() {
    eng::FrameAtlas::getInstance().addSheet(kSheet);
    if (!CanvasLayer::init()) {
        return false;
    }
    SelectLevelLayer::initData();
    SelectLevelLayer::initView();
    return true;
}

SelectLevelLayer::~SelectLevelLayer() {
    removeTextureAndDelGLMemoryForKey(kBackground);
}

void SelectLevelLayer::initData() {
    setKeyboardEnabled(true);
    m_talkDialog = nullptr;
    // Starting at 7 of 10 brings the first dialog after about 3 s; later rounds count from 0.
    m_talkTimer = 7.0f;
    m_talkInterval = 10.0f;
    m_starting = false;
}

void SelectLevelLayer::initView() {
    getBackgroundLayer()->setBgSprite(kBackground);
    eng::Sprite* background = getBackgroundLayer()->getBgSprite();
    // Only the top bar with the heart counter.
    visibleUI(false);
    visibleupConatainer(true);

    MySprite* back = MySprite::create("#meijia_fanhui.png", [](MySprite* sender) {
        // Hidden is also disabled: a second tap cannot leave twice.
        sender->setVisible(false);
        SceneManager::getInstance()->replaceScene("HomeScene");
    });
    if (back && getUpContainer()) {
        back->setPosition(perVec2(0.18f, 0.32f, getUpContainer()));
        getUpContainer()->addChild(back);
    }

    GameData* data = GameData::getInstance();
    for (int i = 0; i < kLevelCount; ++i) {
        const int level = i + 1;
        MySprite* house =
            MySprite::create(kHouses[i].name, [this](MySprite* sender) { level_callBack(sender); });
        if (house == nullptr || background == nullptr) {
            continue;
        }
        house->setEnableChangeScale(true, 0.95f);
        house->setAnchorPoint(kHouses[i].anchor);
        house->setPosition(perVec2(kHouses[i].position.x, kHouses[i].position.y, background));

        const bool mirrored = kSigns[i].scale < 0;
        // A level this build cannot open looks locked and is never sold.
        const bool playable = LevelRegistry::getInstance().hasLevel(level);
        // Both tests must hold: a level marked open but not registered gets the locked sign, which
        // matches level_callBack() ignoring a tap on it.
        eng::Sprite* sign = createSp(signPicture(playable && data->getLevelIsOpen(level), mirrored));
        sign->setPosition(perVec2(kSigns[i].position.x, kSigns[i].position.y, house));
        house->addChild(sign);

        eng::Sprite* number = createSp(kNumbers[i].name);
        number->setPosition(perVec2(kNumbers[i].position.x, kNumbers[i].position.y, sign));
        sign->addChild(number);

        // The tag is what level_callBack() reads back, so it must be the level (1 to 4), not the
        // index.
        background->addChild(house, kHouseZ, level);
    }

    eng::logDebug("level description:%s", eng::TextureStore::getInstance().describeCache().c_str());
    schedule([this](float dt) { showTalkDialog(dt); }, 0.0f, kTalkTimerKey);
}

// Goes by the state at the moment of the tap, not by the sign drawn in initView(). The order
// matters: a start under way blocks everything, an unregistered level does nothing, an open one
// starts, and what remains is locked.
void SelectLevelLayer::level_callBack(MySprite* sender) {
    eng::logDebug("level callBack");
    if (m_starting || sender == nullptr) {
        return;
    }
    const int level = sender->getTag();
    if (!LevelRegistry::getInstance().hasLevel(level)) {
        return;
    }
    GameData* data = GameData::getInstance();
    // Every level open (a parent's choice) enters without hearts and never shows the unlock dialog.
    if (data->getLevelIsOpen(level)) {
        // Set first, so a further tap returns at the top. Level and role are stored before the
        // scene change is requested, so the game scene finds them whenever it is built; role 1
        // replaces any client a talk dialog had drawn.
        m_starting = true;
        data->setPassLevel(level);
        data->setSelRole(1);
        SceneManager::getInstance()->replaceScene("GameScene");
        return;
    }
    // One dialog at a time: a second tap on a locked house behind the dialog cannot reach it anyway
    // (the dialog swallows touches), but a tap in the same frame could.
    if (getChildByName("unLockLayer")) {
        return;
    }
    if (UnLockLayer* dialog = UnLockLayer::create()) {
        dialog->setSelLevel(level);
        dialog->addOtherView();
        dialog->setName("unLockLayer");
        addChild(dialog, kUnlockDialogZ);
    }
}

// The test is strict and comes before the addition: with 0.5 s a frame, the call that finds 10
// does nothing and the next, finding 10.5, opens the dialog. While a dialog is open the timer
// still wraps to 0, but no second one is added.
void SelectLevelLayer::showTalkDialog(float dt) {
    if (m_talkTimer > m_talkInterval) {
        m_talkTimer = 0.0f;
        // The reference held here can outlast the dialog's place in the scene graph, so the parent
        // is what tells whether it is still showing.
        const bool open = m_talkDialog && m_talkDialog->getParent() == this;
        if (!open) {
            m_talkDialog = TalkDialog::create();
            if (m_talkDialog) {
                m_talkDialog->setDeclineCallback([this] { canCelService(); });
                addChild(m_talkDialog.get(), kTalkDialogZ);
            }
        }
    }
    m_talkTimer += dt;
}

void SelectLevelLayer::canCelService() {
    if (m_talkDialog) {
        // Held while it leaves: the decline button that called us lives inside it.
        eng::RefPtr<TalkDialog> closing = m_talkDialog;
        // The local reference ends with this function, yet decline() and the button's handler
        // still have to return into the dialog; the hold until the end of the frame covers them.
        closing->detach();
        eng::retainUntilFrameEnd(closing.get());
        m_talkDialog = nullptr;
    }
    // Gives a full interval after the close, whatever the timer had reached while the dialog was
    // open.
    m_talkTimer = 0.0f;
}

void SelectLevelLayer::onKeyReleased(eng::KeyCode key, eng::Event*) {
    if (key != eng::KeyCode::Back) {
        return;
    }
    if (eng::Node* dialog = getChildByName("unLockLayer")) {
        dialog->detach();
        return;
    }
    eng::FrameAtlas::getInstance().removeSheet(kSheet);
    removeTextureAndDelGLMemoryForKey(kSheetTexture);
    SceneManager::getInstance()->replaceScene("HomeScene");
}
