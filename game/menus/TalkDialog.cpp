/*
 * Builds a client with a speech bubble, draws the level and the client at random, and leads a yes
 * into the game scene. The client's role is stored while the view is built, the level only on
 * acceptance. A no is passed to the owner's callback, because the dialog does not detach itself.
 */
#include "game/menus/TalkDialog.h"

#include "game/level/LevelRegistry.h"
#include "game/shell/BackgroundLayer.h"
#include "game/shell/GameData.h"
#include "game/shell/MySprite.h"
#include "game/shell/NodePosition.h"
#include "game/shell/PicturesForWords.h"
#include "game/shell/SceneManager.h"
#include "game/shell/SpriteHelpers.h"

#include "guilib/Classes/gui/kzuText.h"

#include "engine/base/Random.h"
#include "engine/sprites/Sprite.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kClientZ = 10;
// The level's house in the bubble, after its name: the client points at the house the child knows.
constexpr float kHouseScale = 0.28f;

std::string rolePicture(int role) {
    return "img/roles/xuanze_6_2_" + std::to_string(role) + ".png";
}

} // namespace

TalkDialog* TalkDialog::create() {
    return eng::makeReleasedAtFrameEnd<TalkDialog>();
}

bool TalkDialog::init() {
    if (!BasicLayer::init()) {
        return false;
    }
    initData();
    initView();
    return true;
}

TalkDialog::~TalkDialog() {
    // Clears the pictures of roles 1 to 3, whichever was shown, so the bound must cover the
    // highest role that can be drawn.
    for (int role = 1; role <= 3; ++role) {
        removeTextureAndDelGLMemoryForKey(rolePicture(role));
    }
}

void TalkDialog::initData() {
    m_selLevel = 1;
    m_accepted = false;
}

void TalkDialog::initView() {
    eng::Node* bubble = eng::Node::create();
    bubble->setAnchorPoint({0.5f, 0.0f});
    bubble->setPosition(perVec2(0.6f, 0.0f, nullptr));
    addChild(bubble);
    // Two mirrored halves of one picture, one unit of overlap in the middle.
    eng::Sprite* leftHalf = createSp("#xuanze_6_1.png");
    const eng::Size half = leftHalf->getContentSize();
    // The size must be set before anything is placed by fractions of the bubble. With halves 300
    // wide the bubble is 600: the left half covers 1 to 301, the right 300 to 600.
    bubble->setContentSize({2.0f * half.width, half.height});
    leftHalf->setFlippedX(true);
    leftHalf->setAnchorPoint({0.0f, 0.0f});
    leftHalf->setPosition({1.0f, 0.0f});
    bubble->addChild(leftHalf);
    eng::Sprite* rightHalf = createSp("#xuanze_6_1.png");
    rightHalf->setAnchorPoint({1.0f, 0.0f});
    rightHalf->setPosition(perVec2(1.0f, 0.0f, bubble));
    bubble->addChild(rightHalf);

    if (MySprite* ok = MySprite::create("#xuanze_6_3.png", [this](MySprite*) { accept(); })) {
        ok->setPosition(perVec2(0.4f, 0.28f, bubble));
        bubble->addChild(ok);
    }
    if (MySprite* no = MySprite::create("#xuanze_6_4.png", [this](MySprite*) { decline(); })) {
        no->setPosition(perVec2(0.75f, 0.28f, bubble));
        bubble->addChild(no);
    }

    GameData* data = GameData::getInstance();
    std::vector<int> unlocked;
    for (int level = 1; level <= data->getMaxLevel(); ++level) {
        // Only levels this build can open are offered.
        if (data->getLevelIsOpen(level) && LevelRegistry::getInstance().hasLevel(level)) {
            unlocked.push_back(level);
        }
    }
    // With levels 1 and 3 on offer the index is drawn from 0 to 1, and index 1 gives level 3. With
    // none on offer, level 1 from initData() stays.
    if (!unlocked.empty()) {
        m_selLevel = unlocked[eng::randomInt(0, static_cast<int>(unlocked.size()) - 1)];
    }

    // The names start at picture 2, since picture 1 is the opening words: level 3 uses
    // #wenzi_4.png.
    const std::string levelText = "#wenzi_" + std::to_string(m_selLevel + 1) + ".png";
    eng::Sprite* first = createSp("#wenzi_1.png");
    eng::Sprite* name = createSp(levelText);
    if (isChinese()) {
        first->setPosition(perVec2(0.5418f, 0.5908f, bubble));
        name->setPosition(perVec2(0.66f, 0.6469f, bubble));
    } else {
        first->setPosition(perVec2(0.5315f, 0.6378f, bubble));
        // Anchored at its right edge, so a longer name grows to the left and keeps clear of the
        // house.
        name->setAnchorPoint({1.0f, 0.5f});
        name->setPosition(perVec2(0.6159f, 0.5334f, bubble));
    }
    bubble->addChild(first);
    bubble->addChild(name);
    eng::Sprite* house = createLevelHouse(m_selLevel, true);
    house->setName("picture");
    house->setScale(kHouseScale);
    house->setPosition(perVec2(0.87f, 0.6f, bubble));
    bubble->addChild(house);

    // The lower limit of 1 keeps the range valid if no role is reported. The role is stored at
    // once and stays stored after a refusal, until something sets another.
    const int role = eng::randomInt(1, std::max(1, data->getMaxRoleType()));
    data->setSelRole(role);
    eng::Sprite* client = createSp(rolePicture(role));
    client->setAnchorPoint({0.5f, 0.0f});
    client->setPosition(perVec2(0.145f, 0.0f, nullptr));
    addChild(client, kClientZ);

    getBackgroundLayer()->addSwallowTouches();
    playDialogCue();
}

void TalkDialog::accept() {
    // Once: a second tap before the scene has changed must not build a second scene.
    if (m_accepted) {
        return;
    }
    m_accepted = true;
    // Takes the level as it stands now: setSelLevel() after the view is built changes the level
    // entered, not the one pictured.
    GameData::getInstance()->setPassLevel(m_selLevel);
    SceneManager::getInstance()->replaceScene("GameScene");
}

// Without a callback the dialog stays open. The callback may detach this dialog, so nothing here
// touches a member after it.
void TalkDialog::decline() {
    if (m_declineCallback) {
        m_declineCallback();
    }
}
