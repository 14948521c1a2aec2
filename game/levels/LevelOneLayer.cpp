#include "game/levels/LevelOneLayer.h"

#include "game/hand/Hand.h"
#include "game/hand/ParticleBurst.h"
#include "game/level/FingerBaseLayer.h"
#include "game/levels/LevelOneMasks.h"
#include "game/shell/Audio.h"
#include "game/shell/BackgroundLayer.h"
#include "game/shell/GameData.h"
#include "game/shell/NodePosition.h"
#include "game/shell/PButton.h"
#include "game/shell/SceneManager.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/events/Touch.h"
#include "engine/progress/FillSprite.h"
#include "engine/resources/Image.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/FrameAtlas.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kSoap = 11;
constexpr int kShower = 12;
constexpr int kTowel = 13;
constexpr int kLotion = 14;
constexpr int kHandZ = 50;
constexpr float kHitRadius = 0.35f;
const char* const kSheet = "img/levelLayer1_1.plist";
const char* const kSheetTexture = "img/levelLayer1_1.png";
const char* const kStrokeKey = "render_hand_move";

struct Tool {
    const char* trayFrame;
    eng::Vec2 trayPosition;
    const char* inUseFrame;
    eng::Vec2 inUsePosition;
    eng::Vec2 inUseAnchor;
};

const std::array<Tool, 4> kTools{{
    {"xiangzao.png", {0.2f, 0.47f}, "xiangzao_3.png", {0.194f, 0.4686f}, {0.5f, 0.5f}},
    {"pengtou.png", {0.4f, 0.47f}, "pengtou_3.png", {0.3847f, 0.4829f}, {0.28f, 0.72f}},
    {"maojing.png", {0.6f, 0.47f}, "maojing_3.png", {0.6142f, 0.5771f}, {0.5f, 0.5f}},
    {"hushouye.png", {0.8f, 0.47f}, "hushouye_3.png", {0.806f, 1.07f}, {0.5f, 0.5f}},
}};

// Where soap and shower act, as relative positions of the hand.
const std::array<eng::Vec2, 17> kWashPoints{{
    {0.0591f, 0.7517f},
    {0.3078f, 0.9219f},
    {0.5083f, 0.9793f},
    {0.7127f, 0.9006f},
    {0.9202f, 0.5623f},
    {0.4085f, 0.5027f},
    {0.2182f, 0.4219f},
    {0.6144f, 0.4836f},
    {0.8172f, 0.3474f},
    {0.6768f, 0.69f},
    {0.5208f, 0.3346f},
    {0.6831f, 0.2134f},
    {0.3024f, 0.2921f},
    {0.3305f, 0.7027f},
    {0.5021f, 0.7134f},
    {0.1308f, 0.5751f},
    {0.4272f, 0.1666f},
}};

const std::array<eng::Vec2, 12> kWaterDropPlaces{{
    {0.269f, 0.415f},
    {0.34f, 0.67f},
    {0.5f, 0.6f},
    {0.65f, 0.5f},
    {0.49f, 0.41f},
    {0.64f, 0.31f},
    {0.39f, 0.3f},
    {0.49f, 0.25f},
    {0.61f, 0.18f},
    {0.78f, 0.27f},
    {0.38f, 0.46f},
    {0.4f, 0.15f},
}};

const eng::Vec2 kLotionPoint{0.5f, 0.32f};

const char* stampFrameOf(int tag) {
    switch (tag) {
    case kSoap:
        return "xiangzao_3.png";
    case kShower:
        return "baidian.png";
    case kTowel:
        return "maojing_3.png";
    default:
        return "mouth.png";
    }
}

} // namespace

LevelOneLayer* LevelOneLayer::create() {
    return eng::makeReleasedAtFrameEnd<LevelOneLayer>();
}

LevelOneLayer::~LevelOneLayer() {
    removeTextureAndDelGLMemoryForKey("img/bg/xiangzao_2.png");
    removeTextureAndDelGLMemoryForKey("img/bg/xiangzao_1.png");
}

bool LevelOneLayer::init() {
    useLevelSheet(kSheet, kSheetTexture);
    if (!LevelBaseLayer::init()) {
        return false;
    }
    initData();
    initView();
    initInjursPos();
    initUnFinishImg();
    return true;
}

// ---- Building -----------------------------------------------------------------------------------------

void LevelOneLayer::initData() {
    m_masks.reset();
    m_renderMode = true;
    m_reSweat = false;
    m_propTagBase = 10;
    m_propVec.clear();
    m_prop2Vec.clear();
    for (const Tool& tool : kTools) {
        m_propVec.emplace_back(tool.trayFrame,
                               perVec2(tool.trayPosition.x, tool.trayPosition.y, m_propContainer),
                               eng::Vec2{0.5f, 0.5f}, 0.0f, 1.0f, false);
        m_prop2Vec.emplace_back(tool.inUseFrame,
                                perVec2(tool.inUsePosition.x, tool.inUsePosition.y, m_propContainer),
                                tool.inUseAnchor, 0.0f, 0.0f, false);
    }
    if (!m_stampSp) {
        m_stampSp = createSp("#mouth.png");
    }
    if (!m_fullFoamSp) {
        m_fullFoamSp = createSp("img/bg/xiangzao_1.png");
    }
}

void LevelOneLayer::initView() {
    Hand* hand = Hand::create();
    hand->setPosition(perVec2(0.5f, 0.41f, nullptr));
    addChild(hand, kHandZ);
    setHand(hand);
    hand->initFinger();
    hand->addWrinklesp();
    m_handWidth = hand->getContentSize().width;
    m_handHeight = hand->getContentSize().height;

    addTrayButtons(
        [this](eng::RefCounted* sender, eng::ui::Widget::TouchPhase event) { prop_callBack(sender, event); });

    // The same place as the tray slot, seen from the level layer.
    const eng::Vec2 containerAnchor = m_propContainer->getAnchorPoint();
    const eng::Vec2 containerOffset =
        m_propContainer->getPosition() - perVec2(containerAnchor.x, containerAnchor.y, m_propContainer);
    for (std::size_t i = 0; i < m_prop2Vec.size(); ++i) {
        const PropInfo& entry = m_prop2Vec[i];
        PButton* picture =
            PButton::create(entry.name, entry.name, entry.name, eng::ui::Widget::PictureSource::Atlas);
        picture->setEnabled(false);
        picture->setVisible(false);
        picture->setAnchorPoint(entry.anchor);
        picture->setRotation(0.0f);
        picture->setScale(0.0f);
        picture->setTag(m_propTagBase + static_cast<int>(i) + 1);
        picture->setCurAndPrePosition(entry.position + containerOffset);
        addChild(picture, m_propContainer->getDrawOrder() + 1);
        m_propBtnVec.push_back(picture);
        if (picture->getTag() == kShower) {
            eng::Sprite* jet = createSp("#pengtou_3_1.png");
            jet->setAnchorPoint({1.0f, 1.0f});
            jet->setPosition(perVec2(1.0f, 0.0f, picture));
            picture->addChild(jet);
        }
    }

    init_zhangshou();
    init_paomo_add();
    init_paomo_sub();
    getBackgroundLayer()->setBgSprite("img/bg/beijing_sp_3.jpg");
}

std::vector<eng::Vec2> LevelOneLayer::drawWaterDrops(int count) const {
    std::vector<eng::Vec2> places(kWaterDropPlaces.begin(), kWaterDropPlaces.end());
    std::shuffle(places.begin(), places.end(), eng::randomTwister());
    places.resize(static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(places.size()))));
    for (eng::Vec2& place : places) {
        place = perVec2(place.x, place.y, m_hand);
    }
    return places;
}

void LevelOneLayer::initInjursPos() {
    if (m_hand == nullptr) {
        return;
    }
    std::vector<eng::Vec2> wash;
    for (const eng::Vec2& point : kWashPoints) {
        wash.push_back(perVec2(point.x, point.y, m_hand));
    }
    m_tipPoints[kSoap] = wash;
    m_tipPoints[kShower] = wash;
    const int drops = eng::randomInt(5, 8);
    m_tipPoints[kTowel] = drawWaterDrops(drops);
    m_hand->setTotalSweatNum(drops);
    m_tipPoints[kLotion] = {perVec2(kLotionPoint.x, kLotionPoint.y, m_hand)};
    m_totalPointsNum += static_cast<int>(wash.size() * 2) + drops + 1;
}

// ---- Tools --------------------------------------------------------------------------------------------

void LevelOneLayer::prop_callBack(eng::RefCounted* sender, eng::ui::Widget::TouchPhase event) {
    if (event != eng::ui::Widget::TouchPhase::Began) {
        return;
    }
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (button == nullptr) {
        return;
    }
    const int tag = button->getTag();
    eng::logDebug("propTag:%d", tag);
    if (m_hand == nullptr || !m_hand->getToothPasteVec().empty() || m_selProp || m_gameOver) {
        return;
    }
    setSelProp(pictureOfTag(tag));
    // No drops yet: the towel has nothing to point at.
    const bool towelWithoutDrops = tag == kTowel && m_hand->getSweatVec().empty();
    if (!towelWithoutDrops) {
        const std::vector<eng::Vec2> points = m_tipPoints[tag];
        m_hand->addTipCircles(points, "tool_tips1.png", true);
    }
    Audio::getInstance()->playEffect("audio/sub_button.wav", false);
}

void LevelOneLayer::setSelProp(PButton* picture) {
    m_selProp = picture;
    if (picture == nullptr) {
        return;
    }
    picture->startAction(eng::ScaleTo::create(0.3f, 1.0f));
    picture->setVisible(true);
    picture->setPosition(m_lastTouch);
    switch (picture->getTag()) {
    case kSoap:
        render_switch(true);
        startStrokeUpdate(GameData::getRenderSpeed());
        break;
    case kShower:
    case kTowel:
        render_switch(false);
        startStrokeUpdate(GameData::getRenderSpeed());
        break;
    default:
        break;
    }
}

void LevelOneLayer::startStrokeUpdate(float interval) {
    schedule([this](float dt) { render_hand_move(dt); }, interval, kStrokeKey);
}

void LevelOneLayer::stopStrokeUpdate() {
    unschedule(kStrokeKey);
}

// ---- Touches ------------------------------------------------------------------------------------------

bool LevelOneLayer::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    if (m_gameOver) {
        return false;
    }
    if (m_fingerBaseLayer) {
        m_fingerBaseLayer->onTouchBegan(touch, event);
    }
    m_lastTouch = touch->getLocation();
    if (m_hand && !m_hand->getToothPasteVec().empty()) {
        if (getChildByName("guideSp")) {
            hideGuide();
            startStrokeUpdate(0.0f);
        }
        return false;
    }
    return true;
}

void LevelOneLayer::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    m_lastTouch = touch->getLocation();
    if (m_gameOver || (m_hand && !m_hand->getToothPasteVec().empty())) {
        return;
    }
    if (m_fingerBaseLayer) {
        m_fingerBaseLayer->onTouchMoved(touch, event);
    }
    if (m_selProp == nullptr || m_busy || m_returning) {
        return;
    }
    m_selProp->setPosition(m_selProp->getPosition() + (touch->getLocation() - touch->getPreviousLocation()));
    placeSelProp();
    if (m_selProp && m_selProp->getTag() == kShower &&
        m_selProp->getChildByName("waterPatricle") == nullptr) {
        // Water sprays while the shower is dragged.
        addParticleBurst(m_selProp, "particle/water.plist", perVec2(0.2729f, 0.7034f, m_selProp), 0,
                         "waterPatricle");
    }
}

void LevelOneLayer::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    if (m_hand && !m_hand->getToothPasteVec().empty()) {
        stopStrokeUpdate();
        render_save_imgInfo();
    }
    if (m_gameOver || (m_hand && !m_hand->getToothPasteVec().empty())) {
        return;
    }
    if (m_fingerBaseLayer) {
        m_fingerBaseLayer->onTouchEnded(touch, event);
    }
    if (m_selProp && !m_busy && !m_returning) {
        resetPropPos();
    }
    if (m_hand) {
        m_hand->delTipCircles();
    }
}

void LevelOneLayer::onAcceleration(eng::Acceleration*, eng::Event*) {}

// ---- Hit test -----------------------------------------------------------------------------------------

eng::Vec2 LevelOneLayer::handPointInLevel(const eng::Vec2& point) const {
    const eng::Vec2 anchor = m_hand->getAnchorPoint();
    return point + m_hand->getPosition() - perVec2(anchor.x, anchor.y, m_hand);
}

eng::Vec2 LevelOneLayer::markerInLevel(const eng::Node* marker) const {
    return handPointInLevel(marker->getPosition());
}

void LevelOneLayer::placeSelProp() {
    if (m_selProp == nullptr || m_hand == nullptr) {
        return;
    }
    const int tag = m_selProp->getTag();
    const float height = m_selProp->getContentSize().height;
    const eng::Vec2 nozzle{0.0f, height / 2.0f * m_selProp->getScale()};
    eng::Vec2 reference = m_selProp->getPosition();
    if (tag == kLotion) {
        reference = reference + nozzle;
    }
    reference = reference - getPosition();
    const float radius = kHitRadius * m_selProp->getContentSize().width;

    std::vector<eng::Sprite*>& markers = m_hand->getTipCircleVec();
    bool inRange = false;
    for (std::size_t i = 0; i < markers.size(); ++i) {
        eng::Sprite* marker = markers[i];
        const eng::Vec2 point = markerInLevel(marker);
        if (point.distance(reference) >= radius) {
            continue;
        }
        inRange = true;
        m_busy = true;
        std::vector<eng::Vec2>& points = m_tipPoints[tag];
        const int index = static_cast<int>(i);
        const bool listed = i < points.size();
        switch (tag) {
        case kSoap:
            m_busy = false;
            if (listed) {
                points.erase(points.begin() + index);
            }
            m_hand->delTipCircle(index);
            updateHeartPrograss();
            break;
        case kShower:
            m_busy = false;
            // A place must be soaped before it can be rinsed.
            if (listed && hasPoint(m_tipPoints[kSoap], points[i])) {
                break;
            }
            m_hand->delTipCircle(index);
            if (listed) {
                points.erase(points.begin() + index);
            }
            updateHeartPrograss();
            break;
        case kTowel:
            if (listed) {
                points.erase(points.begin() + index);
            }
            m_hand->delSweat(index);
            executeProp({0.0f, 0.0f}, 0);
            updateHeartPrograss();
            break;
        case kLotion: {
            // After the moves and the squeeze the upside-down nozzle ends exactly over the marker.
            const eng::Vec2 target = m_selProp->getPosition() + (point - reference) - nozzle;
            m_selProp->setExtraPosition(marker->getPosition());
            m_selProp->setExtraNode(marker);
            if (listed) {
                points.erase(points.begin() + index);
            }
            m_selProp->startAction(eng::Sequence::create(
                eng::MoveTo::create(0.1f, target), eng::MoveBy::create(0.5f, {0.0f, 0.3f * height}),
                eng::Call::create([this] { squeeze(); }), eng::Wait::create(0.5f),
                eng::Call::create([this] { squeezed(); })));
            break;
        }
        default:
            m_busy = false;
            break;
        }
        break;
    }

    if (!inRange && tag == kTowel) {
        // The towel also finishes the rinsing of places that were soaped.
        std::vector<eng::Vec2>& shower = m_tipPoints[kShower];
        bool ticked = false;
        for (std::size_t i = shower.size(); i-- > 0;) {
            const eng::Vec2 point = handPointInLevel(shower[i]);
            if (point.distance(reference) < radius && !hasPoint(m_tipPoints[kSoap], shower[i])) {
                shower.erase(shower.begin() + static_cast<std::ptrdiff_t>(i));
                ticked = true;
            }
        }
        if (ticked) {
            updateHeartPrograss();
        }
    }
}

void LevelOneLayer::squeeze() {
    if (m_selProp == nullptr) {
        return;
    }
    m_selProp->setRotation(180.0f);
    m_selProp->setPosition(m_selProp->getPosition() +
                           eng::Vec2{0.0f, 1.2f * m_selProp->getContentSize().height});
    if (m_hand) {
        m_hand->addToothpaste(m_selProp->getExtraPosition());
    }
}

void LevelOneLayer::squeezed() {
    if (m_selProp == nullptr) {
        return;
    }
    m_selProp->setRotation(0.0f);
    m_selProp->clearExtraNode();
    executeProp(m_selProp->getExtraPosition(), 0);
}

// ---- Follow-up actions --------------------------------------------------------------------------------

void LevelOneLayer::executeProp(const eng::Vec2&, int) {
    m_busy = true;
    if (m_selProp == nullptr) {
        m_busy = false;
        return;
    }
    switch (m_selProp->getTag()) {
    case kLotion:
        execute_toothpaste();
        break;
    case kTowel:
        execute_towel();
        break;
    case kShower:
        execute_shower();
        break;
    default:
        break;
    }
}

void LevelOneLayer::execute_towel() {
    m_busy = false;
}

void LevelOneLayer::execute_shower() {
    m_busy = false;
    if (m_hand == nullptr) {
        return;
    }
    for (const eng::Vec2& point : m_tipPoints[kTowel]) {
        m_hand->addSweat(point);
    }
    showSweat();
}

void LevelOneLayer::execute_toothpaste() {
    resetPropPos();
    showGuide(perVec2(0.5f, 0.27f, nullptr), perVec2(0.5f, 0.36f, nullptr));
}

void LevelOneLayer::resetPropPos() {
    if (m_selProp == nullptr) {
        return;
    }
    m_returning = true;
    const float seconds = m_selProp->getPerPosition().distance(m_selProp->getPosition()) /
                          eng::Stage::getInstance().getScreenInDesign().height * 0.7f;
    m_selProp->stopAllActions();
    m_selProp->startAction(eng::Sequence::create(eng::MoveTo::create(seconds, m_selProp->getPerPosition()),
                                                 eng::Call::create([this] { onToolHome(); })));
    m_selProp->startAction(eng::EaseOut::create(eng::ScaleTo::create(seconds, 0.0f), 0.2f));
    m_selProp->startAction(eng::ScaleTo::create(0.3f, 1.0f));
    m_selProp->setVisible(true);
    const int tag = m_selProp->getTag();
    if (tag == kSoap || tag == kShower || tag == kTowel) {
        stopStrokeUpdate();
        render_save_imgInfo();
    }
    Audio::getInstance()->stopAllEffects();
}

void LevelOneLayer::onToolHome() {
    if (m_selProp && m_selProp->getTag() == kShower) {
        addSweat();
    }
    if (m_selProp) {
        m_selProp->setVisible(false);
    }
    m_selProp = nullptr;
    m_busy = false;
    m_returning = false;
}

void LevelOneLayer::addSweat() {
    if (m_hand == nullptr || !m_hand->getSweatVec().empty()) {
        return;
    }
    std::vector<eng::Vec2>& towel = m_tipPoints[kTowel];
    if (towel.empty()) {
        // Every drop of the first batch was wiped: a second batch that never counts as remaining.
        m_reSweat = true;
        const int drops = eng::randomInt(5, 7);
        m_hand->setTotalSweatNum(drops);
        towel = drawWaterDrops(drops);
        m_totalPointsNum += drops;
    }
    for (const eng::Vec2& point : towel) {
        m_hand->addSweat(point);
    }
    showSweat();
}

void LevelOneLayer::showSweat() {
    if (m_hand == nullptr) {
        return;
    }
    for (const eng::RefPtr<eng::Sprite>& drop : m_hand->getSweatVec()) {
        const eng::Vec2 rest = drop->getPosition();
        drop->setPosition(rest + eng::Vec2{0.0f, drop->getContentSize().height});
        drop->setScale(0.1f);
        drop->setOpacity(210);
        const float scale = 0.8f + 0.2f * static_cast<float>(eng::randomUnit());
        drop->startAction(eng::MoveTo::create(1.0f, rest));
        drop->startAction(eng::ScaleTo::create(0.5f, scale));
        drop->startAction(eng::FadeIn::create(0.5f));
    }
}

// ---- Stroke update and progress -----------------------------------------------------------------------

void LevelOneLayer::render_hand_move(float) {
    if (m_hand == nullptr) {
        return;
    }
    if (m_selProp) {
        m_stampSp->setAtlasFrame(stampFrameOf(m_selProp->getTag()));
        if (m_hand->getToothPasteVec().empty() && m_masks) {
            m_masks->stamp(m_stampSp.get(), m_selProp->getAnchorPoint(), m_lastTouch);
            if (!m_renderMode && m_hand->delZhangShou()) {
                updateHeartPrograss();
            }
        }
        return;
    }
    // Rubbing the lotion in: the finger must stay near the middle of the hand.
    if (m_lastTouch.distance(m_hand->getPosition()) < m_handWidth / 2.0f && m_hand->delToothPatse(0)) {
        m_hand->delWrinkleSp();
        updateHeartPrograss();
        stopStrokeUpdate();
        render_save_imgInfo();
    }
}

void LevelOneLayer::updateHeartPrograss() {
    std::size_t remaining = 0;
    for (const int tag : {kSoap, kShower, kTowel, kLotion}) {
        if (tag == kTowel && m_reSweat) {
            continue;
        }
        const auto it = m_tipPoints.find(tag);
        remaining += it == m_tipPoints.end() ? 0 : it->second.size();
    }
    const float total = static_cast<float>(m_totalPointsNum);
    // A level without points (no hand) has nothing to show.
    const float percentage =
        total > 0.0f ? std::min((total - static_cast<float>(remaining)) / total * 100.0f, 100.0f) : 0.0f;
    setPercentage(percentage);
    if (m_heartProgress) {
        m_heartProgress->setPercentage(percentage);
    }
    blinkNextBtn();
}

// ---- Masks --------------------------------------------------------------------------------------------

void LevelOneLayer::init_zhangshou() {
    if (m_hand == nullptr) {
        return;
    }
    if (!m_masks) {
        m_masks = std::make_unique<LevelOneMasks>(this, m_hand, m_fullFoamSp.get());
    }
    m_masks->initDirt(GameData::getInstance()->getIsWp8());
}

void LevelOneLayer::init_paomo_add() {
    if (m_masks) {
        m_masks->initFoam();
    }
}

void LevelOneLayer::init_paomo_sub() {
    if (m_masks) {
        m_masks->initRinse();
    }
}

void LevelOneLayer::render_switch(bool mode) {
    if (mode == m_renderMode) {
        return;
    }
    m_renderMode = mode;
    if (m_masks) {
        m_masks->switchMode(mode);
    }
}

void LevelOneLayer::render_save_imgInfo() {
    if (m_masks && GameData::getInstance()->getIsWp8()) {
        m_masks->saveImages();
    }
}

void LevelOneLayer::removeAndCopy_paomo_add() {
    if (m_masks) {
        m_masks->rebuildFoam();
    }
}

void LevelOneLayer::removeAndCopy_paomo_sub() {
    if (m_masks) {
        m_masks->rebuildRinse();
    }
}

// ---- Level end and application ------------------------------------------------------------------------

void LevelOneLayer::next_callBack(eng::Node*) {
    levelFinish();
    if (m_hand) {
        m_hand->setVisible(false);
    }
    visUpContainerChildren(false);
    if (m_heartSp) {
        m_heartSp->setVisible(true);
    }
}

void LevelOneLayer::gameOver() {
    LevelBaseLayer::gameOver();
    SceneManager::getInstance()->replaceScene("LevelScene", 1.0f);
}

void LevelOneLayer::showBeneathFinish(bool shown) {
    LevelBaseLayer::showBeneathFinish(shown);
    // The foam, dirt and rinse lie on the hand.
    if (m_masks) {
        m_masks->setHidden(!shown);
    }
}

void LevelOneLayer::home_callBack(eng::Node* sender) {
    if (!m_saving) {
        LevelBaseLayer::home_callBack(sender);
    }
}

void LevelOneLayer::applicationDidEnterBackground() {
    eng::logDebug("applicationDidEnterBackground");
}

void LevelOneLayer::applicationWillEnterForeground() {
    eng::logDebug("applicationWillEnterForeground");
    if (GameData::getInstance()->getIsWp8()) {
        removeAndCopy_paomo_add();
        removeAndCopy_paomo_sub();
    }
}
