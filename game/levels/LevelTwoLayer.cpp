#include "game/levels/LevelTwoLayer.h"

#include "game/hand/Hand.h"
#include "game/hand/ParticleBurst.h"
#include "game/level/FingerBaseLayer.h"
#include "game/shell/Audio.h"
#include "game/shell/BackgroundLayer.h"
#include "game/shell/NodePosition.h"
#include "game/shell/PButton.h"
#include "game/shell/SceneManager.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/progress/FillSprite.h"
#include "engine/resources/Image.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/FrameAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// Index
// - The tool table
// - Building
// - Picking and sending home
// - Touches
// - Hit test and what a hit does
// - Mask and clipper follow-ups
// - Progress and level end

namespace {

constexpr int kMask = 11;
constexpr int kCleaner = 12;
constexpr int kRemover = 13;
constexpr int kClipper = 14;
constexpr int kHandZ = 50;
// The cut nail tip falls in front of the hand.
constexpr int kFallingTipZ = kHandZ + 5;
constexpr float kHeldRotation = -30.0f;
const char* const kSheet = "img/levelLayer2_1.plist";
const char* const kSheetTexture = "img/levelLayer2_1.png";
const char* const kMaskDrop = "shoumo_water";
const char* const kNailClip = "nailClip";
const char* const kClipSound = "audio/nailclip.wav";

// The clipper's three turns round the nail: its rotation, and the nail tip it holds (drawn upright).
struct ClipTurn {
    float rotation;
    const char* tipFrame;
    float tipRotation;
};
constexpr std::array<ClipTurn, 3> kClipTurns{{
    {-150.0f, "zhijiadao_3_1.png", 150.0f},
    {-180.0f, "zhijiadao_3_2.png", 180.0f},
    {-210.0f, "zhijiadao_3_2.png", 210.0f},
}};

eng::Vec2 along(float degrees, float length) {
    const float a = eng::degreesToRadians(degrees);
    return {std::sin(a) * length, std::cos(a) * length};
}

} // namespace

// ---- The tool table -----------------------------------------------------------------------------------

struct LevelTwoLayer::ToolRule {
    int tag;
    const char* trayFrame;
    eng::Vec2 trayPosition; // relative position of the prop container
    const char* inUseFrame;
    eng::Vec2 inUsePosition; // relative position of the prop container
    eng::Vec2 inUseAnchor;
    // The picked picture sits this many of its widths beside the finger (and 0.3 heights above it).
    float holdX;
    // One task each, as relative positions of the hand, in the order of the hand's effects.
    std::vector<eng::Vec2> tipPoints;
    // The reference point lies tipK x the picture's height along its upward axis; 0: its position.
    float tipK;
    // A marker is hit nearer than hitFactor x the width of the marker or of the picture.
    float hitFactor;
    bool measuresMarker;
    void (LevelTwoLayer::*onHit)(const Hit&);
};

const LevelTwoLayer::ToolRule (&LevelTwoLayer::toolTable())[4] {
    // clang-format off
    static const ToolRule table[4] = {
        // tag, tray frame and place, in-use frame, place and anchor, held beside the finger
        // tip points
        // hit rule: tip, factor, measured node, what a hit does
        {kMask, "shoumo.png", {0.2f, 0.47f}, "shoumo_1_2.png", {0.2319f, 0.419f}, {0.5f, 0.8f}, -0.7f,
         {{0.5f, 0.32f}},
         0.0f, 0.35f, false, &LevelTwoLayer::putMaskOn},
        {kCleaner, "qingxi.png", {0.4f, 0.47f}, "qingxi_1.png", {0.4106f, 0.4348f}, {0.5f, 0.5f}, -0.3f,
         {{0.0684f, 0.7225f}, {0.3165f, 0.8999f}, {0.5102f, 0.935f}, {0.7219f, 0.8651f}, {0.9337f, 0.5416f}},
         0.0f, 0.45f, false, &LevelTwoLayer::rubStain},
        {kRemover, "qudaoqian.png", {0.6f, 0.47f}, "qudaoqian_1.png", {0.5952f, 0.5104f}, {0.5f, 0.8f}, -0.7f,
         {{0.0936f, 0.6948f}, {0.326f, 0.8425f}, {0.5119f, 0.8939f}, {0.7233f, 0.8215f}, {0.9186f, 0.508f}},
         0.165f, 0.45f, true, &LevelTwoLayer::pushHangnail},
        {kClipper, "zhijiadao.png", {0.8f, 0.47f}, "zhijiadao_1.png", {0.7806f, 0.5333f}, {0.5f, 0.8f}, -0.7f,
         {{0.0481f, 0.7688f}, {0.3104f, 0.958f}, {0.5119f, 1.0003f}, {0.7311f, 0.9314f}, {0.9579f, 0.5889f}},
         0.157f, 0.55f, true, &LevelTwoLayer::clipNail},
    };
    // clang-format on
    return table;
}

const LevelTwoLayer::ToolRule* LevelTwoLayer::ruleOf(int tag) {
    for (const ToolRule& rule : toolTable()) {
        if (rule.tag == tag) {
            return &rule;
        }
    }
    return nullptr;
}

// ---- Building -----------------------------------------------------------------------------------------

LevelTwoLayer* LevelTwoLayer::create() {
    return eng::makeReleasedAtFrameEnd<LevelTwoLayer>();
}

LevelTwoLayer::~LevelTwoLayer() {}

bool LevelTwoLayer::init() {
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

void LevelTwoLayer::initData() {
    m_propTagBase = 10;
    m_maskRubbing = false;
    m_propVec.clear();
    m_prop2Vec.clear();
    for (const ToolRule& tool : toolTable()) {
        m_propVec.emplace_back(tool.trayFrame,
                               perVec2(tool.trayPosition.x, tool.trayPosition.y, m_propContainer),
                               eng::Vec2{0.5f, 0.5f}, 0.0f, 1.0f, false);
        m_prop2Vec.emplace_back(tool.inUseFrame,
                                perVec2(tool.inUsePosition.x, tool.inUsePosition.y, m_propContainer),
                                tool.inUseAnchor, 0.0f, 0.0f, false);
    }
}

void LevelTwoLayer::initView() {
    Hand* hand = Hand::create();
    hand->setPosition(perVec2(0.5f, 0.41f, nullptr));
    hand->initBedFinger();
    hand->addHandCrack();
    addChild(hand, kHandZ);
    setHand(hand);
    m_handWidth = hand->getContentSize().width;

    addTrayButtons(
        [this](eng::RefCounted* sender, eng::ui::Widget::TouchPhase event) { prop_callBack(sender, event); });

    // The in-use pictures live in the prop container, above the tray buttons and the hand.
    for (std::size_t i = 0; i < m_prop2Vec.size(); ++i) {
        const PropInfo& entry = m_prop2Vec[i];
        PButton* picture =
            PButton::create(entry.name, entry.name, entry.name, eng::ui::Widget::PictureSource::Atlas);
        picture->setEnabled(false);
        picture->setVisible(false);
        picture->setAnchorPoint(entry.anchor);
        picture->setCurAndPrePosition(entry.position);
        picture->setRotation(0.0f);
        picture->setScale(0.0f);
        picture->setTag(m_propTagBase + static_cast<int>(i) + 1);
        m_propContainer->addChild(picture, 1);
        m_propBtnVec.push_back(picture);
        if (picture->getTag() == kMask) {
            eng::Sprite* drop = createSp("#shoumo_1_1.png");
            drop->setPosition(perVec2(0.4997f, 0.802f, picture));
            drop->setName(kMaskDrop);
            picture->addChild(drop, 10);
        }
    }

    getBackgroundLayer()->setBgSprite("img/bg/beijing_sp_3.jpg");
}

void LevelTwoLayer::initInjursPos() {
    if (m_hand == nullptr) {
        return;
    }
    for (const ToolRule& tool : toolTable()) {
        std::vector<eng::Vec2>& points = m_tipPoints[tool.tag];
        for (const eng::Vec2& point : tool.tipPoints) {
            points.push_back(perVec2(point.x, point.y, m_hand));
        }
        m_totalPointsNum += static_cast<int>(tool.tipPoints.size());
    }
}

// ---- Picking and sending home -------------------------------------------------------------------------

void LevelTwoLayer::prop_callBack(eng::RefCounted* sender, eng::ui::Widget::TouchPhase event) {
    if (event != eng::ui::Widget::TouchPhase::Began) {
        return;
    }
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (button == nullptr) {
        return;
    }
    const int tag = button->getTag();
    eng::logDebug("propTag:%d", tag);
    if (m_selProp || levelEnded() || m_maskRubbing) {
        return;
    }
    setSelProp(pictureOfTag(tag));
    if (m_hand && m_selProp) {
        const std::vector<eng::Vec2> points = m_tipPoints[tag];
        m_hand->addTipCircles(points, "tool_tips1.png", true);
    }
    Audio::getInstance()->playEffect("audio/sub_button.wav", false);
}

void LevelTwoLayer::setSelProp(PButton* picture) {
    m_selProp = picture;
    const ToolRule* rule = picture ? ruleOf(picture->getTag()) : nullptr;
    if (rule == nullptr) {
        return;
    }
    picture->startAction(
        eng::Together::create(eng::ScaleTo::create(0.3f, 1.0f), eng::RotateTo::create(0.3f, kHeldRotation)));
    picture->setVisible(true);
    // Up and to the left of the finger, so the finger does not hide the tool's working end.
    const eng::Size size = picture->getContentSize();
    picture->setPosition(m_lastTouch - containerOrigin() +
                         eng::Vec2{rule->holdX * size.width, 0.3f * size.height});
}

void LevelTwoLayer::resetPropPos() {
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
    m_selProp->startAction(eng::RotateTo::create(0.3f, 0.0f));
    m_selProp->setVisible(true);
    Audio::getInstance()->stopAllEffects();
}

void LevelTwoLayer::onToolHome() {
    if (m_selProp) {
        m_selProp->setVisible(false);
    }
    m_selProp = nullptr;
    m_busy = false;
    m_returning = false;
}

void LevelTwoLayer::executeProp(const eng::Vec2&, int) {
    m_busy = true;
}

// ---- Touches ------------------------------------------------------------------------------------------

bool LevelTwoLayer::levelEnded() const {
    return m_gameOver || getChildByName("finishLayer") != nullptr;
}

bool LevelTwoLayer::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    if (levelEnded()) {
        return false;
    }
    if (m_fingerBaseLayer) {
        m_fingerBaseLayer->onTouchBegan(touch, event);
    }
    m_lastTouch = touch->getLocation();
    return true;
}

void LevelTwoLayer::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    m_lastTouch = touch->getLocation();
    if (levelEnded()) {
        return;
    }
    if (m_fingerBaseLayer) {
        m_fingerBaseLayer->onTouchMoved(touch, event);
    }
    if (m_maskRubbing) {
        rubMask(touch->getLocation());
        return;
    }
    if (m_selProp == nullptr || m_busy || m_returning) {
        return;
    }
    m_selProp->setPosition(m_selProp->getPosition() + (touch->getLocation() - touch->getPreviousLocation()));
    placeSelProp();
}

void LevelTwoLayer::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    if (levelEnded()) {
        return;
    }
    if (m_fingerBaseLayer) {
        m_fingerBaseLayer->onTouchEnded(touch, event);
    }
    if (m_selProp && !m_busy && !m_returning) {
        resetPropPos();
    }
    // While the mask lies on the hand its marker shows where to rub, until the mask is rubbed in.
    if (m_hand && m_hand->getShoumoLayer() == nullptr) {
        m_hand->delTipCircles();
    }
}

void LevelTwoLayer::onAcceleration(eng::Acceleration*, eng::Event*) {}

// ---- Hit test and what a hit does ---------------------------------------------------------------------

eng::Vec2 LevelTwoLayer::containerOrigin() const {
    const eng::Vec2 anchor = m_propContainer->getAnchorPoint();
    return m_propContainer->getPosition() - perVec2(anchor.x, anchor.y, m_propContainer);
}

eng::Vec2 LevelTwoLayer::markerInLevel(const eng::Node* marker) const {
    const eng::Vec2 anchor = m_hand->getAnchorPoint();
    return marker->getPosition() + m_hand->getPosition() - perVec2(anchor.x, anchor.y, m_hand);
}

eng::Vec2 LevelTwoLayer::tipOffset(const eng::Node* picture, float k) {
    return along(picture->getRotation(), k * picture->getContentSize().height * picture->getScale());
}

void LevelTwoLayer::placeSelProp() {
    const ToolRule* rule = m_selProp ? ruleOf(m_selProp->getTag()) : nullptr;
    if (rule == nullptr || m_hand == nullptr) {
        return;
    }
    const eng::Vec2 tip = tipOffset(m_selProp, rule->tipK);
    const eng::Vec2 reference = m_selProp->getPosition() + containerOrigin() + tip;
    const std::vector<eng::Sprite*>& markers = m_hand->getTipCircleVec();
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const eng::Node* measured =
            rule->measuresMarker ? static_cast<const eng::Node*>(markers[i]) : m_selProp;
        const eng::Vec2 point = markerInLevel(markers[i]);
        if (point.distance(reference) < rule->hitFactor * measured->getContentSize().width) {
            (this->*rule->onHit)(Hit{i, point, reference, tip});
            return;
        }
    }
}

void LevelTwoLayer::tickPoint(int tag, std::size_t i) {
    std::vector<eng::Vec2>& points = m_tipPoints[tag];
    if (i < points.size()) {
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
    }
    updateHeartPrograss();
}

void LevelTwoLayer::putMaskOn(const Hit&) {
    m_busy = true;
    m_selProp->removeChildByName(kMaskDrop);
    // The first call lays the still transparent mask and grows the blob.
    m_hand->fadeInShoumo();
    m_hand->startAction(
        eng::Sequence::create(eng::Wait::create(0.2f), eng::Call::create([this] { maskStep(); })));
}

void LevelTwoLayer::rubStain(const Hit& hit) {
    const int i = static_cast<int>(hit.index);
    // Each pass only fades the stain a little.
    if (m_hand->fadeOutNailOil(i)) {
        m_hand->delNailOid(i);
        tickPoint(kCleaner, hit.index);
    }
}

void LevelTwoLayer::pushHangnail(const Hit& hit) {
    m_hand->delHandTrauma(static_cast<int>(hit.index));
    tickPoint(kRemover, hit.index);
}

void LevelTwoLayer::clipNail(const Hit& hit) {
    m_busy = true;
    // Where the picture's position must go for its tip to reach the marker.
    const eng::Vec2 target = m_selProp->getPosition() + (hit.marker - hit.reference) - hit.tipOffset;
    std::vector<eng::Vec2>& points = m_tipPoints[kClipper];
    if (hit.index < points.size()) {
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(hit.index));
    }
    m_clipIndex = static_cast<int>(hit.index);
    m_selProp->setUserData(&m_clipIndex);
    m_selProp->setExtraPosition(hit.marker);
    const float height = m_selProp->getContentSize().height;
    m_selProp->startAction(eng::Sequence::create({
        eng::MoveTo::create(0.1f, target),
        eng::MoveBy::create(0.2f, {0.0f, 0.3f * height}),
        eng::Call::create([this] { clipTurn(0); }),
        eng::Wait::create(0.2f),
        eng::Call::create([this] { clipTurn(1); }),
        eng::Wait::create(0.2f),
        eng::Call::create([this] { clipTurn(2); }),
        eng::Wait::create(0.1f),
        eng::Call::create([this] { clipDone(); }),
    }));
}

// ---- Mask and clipper follow-ups ----------------------------------------------------------------------

void LevelTwoLayer::maskStep() {
    resetPropPos();
    m_maskRubbing = true;
    if (!levelEnded()) {
        showGuide(perVec2(0.5f, 0.27f, nullptr), perVec2(0.5f, 0.36f, nullptr));
    }
}

void LevelTwoLayer::rubMask(const eng::Vec2& touch) {
    // Only rubbing on the hand spreads the mask.
    if (m_hand == nullptr || touch.distance(m_hand->getPosition()) >= m_handWidth / 2.0f ||
        !m_hand->fadeInShoumo()) {
        return;
    }
    m_hand->delShoumo(0);
    m_hand->delHandCrack();
    m_maskRubbing = false;
    tickPoint(kMask, 0);
    hideGuide();
}

void LevelTwoLayer::clipTurn(std::size_t step) {
    if (m_selProp == nullptr || step >= kClipTurns.size()) {
        return;
    }
    const ClipTurn& turn = kClipTurns[step];
    const float height = m_selProp->getContentSize().height;
    m_selProp->setRotation(turn.rotation);
    m_selProp->setPosition(m_selProp->getExtraPosition() - along(turn.rotation, 0.157f * height) -
                           containerOrigin());
    eng::Sprite* tip = dynamic_cast<eng::Sprite*>(m_selProp->getChildByName(kNailClip));
    if (step == 0) {
        if (tip) {
            return;
        }
        tip = createSp(std::string("#") + turn.tipFrame);
        tip->setPosition(perVec2(0.5234f, 1.02f, m_selProp));
        tip->setName(kNailClip);
        m_selProp->addChild(tip, -1);
    } else if (tip) {
        tip->setAtlasFrame(turn.tipFrame);
    } else {
        return;
    }
    tip->setRotation(turn.tipRotation);
    Audio::getInstance()->playEffect(kClipSound, false);
}

void LevelTwoLayer::clipDone() {
    if (m_selProp == nullptr) {
        return;
    }
    if (eng::Node* tip = m_selProp->getChildByName(kNailClip)) {
        addParticleBurst(m_selProp, "particle/nail_light.plist", perVec2(0.2729f, 0.7034f, m_selProp), 0,
                         "nailPatricle");
        // The cut tip drops away from the jaws, upright as it was held.
        eng::Sprite* falling = createSp("#zhijiadao_3_2.png");
        falling->setPosition(toLocal(m_selProp->toWorld(tip->getPosition())));
        addChild(falling, kFallingTipZ);
        falling->startAction(eng::Sequence::create(
            eng::Together::create(eng::MoveBy::create(0.6f, {0.0f, -80.0f}),
                                  eng::RotateBy::create(0.6f, 120.0f), eng::FadeOut::create(0.6f)),
            eng::DetachTarget::create()));
        tip->detach();
    }
    if (m_hand) {
        m_hand->delNailTrauma(m_clipIndex);
    }
    m_busy = false;
    updateHeartPrograss();
    resetPropPos();
}

// ---- Progress and level end ---------------------------------------------------------------------------

void LevelTwoLayer::updateHeartPrograss() {
    // Once the finish screen has turned the bar into hearts, the bar stays as it was.
    if (levelEnded()) {
        return;
    }
    std::size_t remaining = 0;
    for (const ToolRule& tool : toolTable()) {
        const auto it = m_tipPoints.find(tool.tag);
        remaining += it == m_tipPoints.end() ? 0 : it->second.size();
    }
    const float total = static_cast<float>(m_totalPointsNum);
    const float percentage =
        total > 0.0f ? std::min((total - static_cast<float>(remaining)) / total * 100.0f, 100.0f) : 0.0f;
    setPercentage(percentage);
    if (m_heartProgress) {
        m_heartProgress->setPercentage(percentage);
    }
    blinkNextBtn();
}

void LevelTwoLayer::next_callBack(eng::Node*) {
    levelFinish();
    if (m_hand) {
        m_hand->setVisible(false);
    }
    visUpContainerChildren(false);
    if (m_heartSp) {
        m_heartSp->setVisible(true);
    }
}

void LevelTwoLayer::gameOver() {
    LevelBaseLayer::gameOver();
    SceneManager::getInstance()->replaceScene("LevelScene", 1.0f);
}

void LevelTwoLayer::home_callBack(eng::Node* sender) {
    if (!m_saving) {
        LevelBaseLayer::home_callBack(sender);
    }
}
