#include "game/levels/LevelTwoLayer.h"

#include "game/hand/Hand.h"
#include "game/hand/ParticleBurst.h"
#include "game/shell/Audio.h"
#include "game/shell/BackgroundLayer.h"
#include "game/shell/NodePosition.h"
#include "game/shell/PButton.h"
#include "game/shell/SceneManager.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/actions/Actions.h"
#include "engine/events/Touch.h"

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

// The tools' tags, in tray order.
enum ToolTag : int { kMask = 11, kCleaner, kRemover, kClipper };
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
    // A child's rotation adds to its parent's, so this is the negative of rotation: -210 + 210
    // leaves the tip at 0 degrees.
    float tipRotation;
};
constexpr std::array<ClipTurn, 3> kClipTurns{{
    {-150.0f, "zhijiadao_3_1.png", 150.0f},
    {-180.0f, "zhijiadao_3_2.png", 180.0f},
    {-210.0f, "zhijiadao_3_2.png", 210.0f},
}};

// Offset of the given length at an angle measured from the upward axis: 0 degrees gives (0,
// length), 90 gives (length, 0), and -30 with length 100 gives about (-50, 86.6).
eng::Vec2 along(float degrees, float length) {
    const float a = eng::degreesToRadians(degrees);
    return {std::sin(a) * length, std::cos(a) * length};
}

} // namespace

// ---- The tool table -----------------------------------------------------------------------------------

struct LevelTwoLayer::ToolRule {
    int tag;
    ToolPictures pictures;
    // The picked picture sits this many of its widths beside the finger (and 0.3 heights above it).
    float holdX;
    // One task each, as relative positions of the hand, in the order of the hand's effects.
    std::vector<eng::Vec2> tipPoints;
    // The reference point lies tipK x the picture's height along its upward axis; 0: its position.
    float tipK;
    // A marker is hit nearer than hitFactor x the width of the marker or of the picture.
    float hitFactor;
    bool measuresMarker;
    void (LevelTwoLayer::*onHit)(const ToolHit&);
    const char* sound; // played by what a hit does
};

const LevelTwoLayer::ToolRule (&LevelTwoLayer::toolTable())[4] {
    // clang-format off
    static const ToolRule table[4] = {
        // tag, {tray frame and place, in-use frame, place and anchor}, held beside the finger
        // tip points
        // hit rule: tip, factor, measured node, what a hit does, its sound
        {kMask, {"shoumo.png", {0.2f, 0.47f}, "shoumo_1_2.png", {0.2319f, 0.419f}, {0.5f, 0.8f}}, -0.7f,
         {{0.5f, 0.32f}},
         0.0f, 0.35f, false, &LevelTwoLayer::putMaskOn, "audio/tool_mask.wav"},
        {kCleaner, {"qingxi.png", {0.4f, 0.47f}, "qingxi_1.png", {0.4106f, 0.4348f}, {0.5f, 0.5f}}, -0.3f,
         {{0.0684f, 0.7225f}, {0.3165f, 0.8999f}, {0.5102f, 0.935f}, {0.7219f, 0.8651f}, {0.9337f, 0.5416f}},
         0.0f, 0.45f, false, &LevelTwoLayer::rubStain, "audio/tool_cleaner.wav"},
        {kRemover, {"qudaoqian.png", {0.6f, 0.47f}, "qudaoqian_1.png", {0.5952f, 0.5104f}, {0.5f, 0.8f}}, -0.7f,
         {{0.0936f, 0.6948f}, {0.326f, 0.8425f}, {0.5119f, 0.8939f}, {0.7233f, 0.8215f}, {0.9186f, 0.508f}},
         0.165f, 0.45f, true, &LevelTwoLayer::pushHangnail, "audio/tool_remover.wav"},
        // The clipper's sound is its own snip, three to a cut.
        {kClipper, {"zhijiadao.png", {0.8f, 0.47f}, "zhijiadao_1.png", {0.7806f, 0.5333f}, {0.5f, 0.8f}}, -0.7f,
         {{0.0481f, 0.7688f}, {0.3104f, 0.958f}, {0.5119f, 1.0003f}, {0.7311f, 0.9314f}, {0.9579f, 0.5889f}},
         0.157f, 0.55f, true, &LevelTwoLayer::clipNail, nullptr},
    };
    // clang-format on
    return table;
}

// ---- Building -----------------------------------------------------------------------------------------

LevelTwoLayer* LevelTwoLayer::create() {
    return eng::makeReleasedAtFrameEnd<LevelTwoLayer>();
}

bool LevelTwoLayer::init() {
    return initLevel(kSheet, kSheetTexture, [this] {
        initData();
        initView();
        initInjursPos();
    });
}

void LevelTwoLayer::initData() {
    m_maskRubbing = false;
    m_clipIndex = 0;
    tray().reset(10);
    for (const ToolRule& tool : toolTable()) {
        tray().addTool(tool.pictures, m_propContainer);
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

    tray().addTrayButtons(
        m_propContainer,
        [this](eng::RefCounted* sender, eng::ui::Widget::TouchPhase event) { prop_callBack(sender, event); });
    // The in-use pictures live in the prop container, above the tray buttons and the hand.
    tray().addInUsePictures(m_propContainer, 1, {});
    if (PButton* tube = tray().pictureOfTag(kMask)) {
        eng::Sprite* drop = createSp("#shoumo_1_1.png");
        drop->setPosition(perVec2(0.4997f, 0.802f, tube));
        drop->setName(kMaskDrop);
        tube->addChild(drop, 10);
    }

    getBackgroundLayer()->setBgSprite("img/bg/beijing_sp_3.jpg");
}

void LevelTwoLayer::initInjursPos() {
    for (const ToolRule& tool : toolTable()) {
        m_totalPointsNum += static_cast<int>(tips().addRelative(tool.tag, tool.tipPoints));
    }
}

// ---- Picking and sending home -------------------------------------------------------------------------

void LevelTwoLayer::prop_callBack(eng::RefCounted* sender, eng::ui::Widget::TouchPhase event) {
    const int tag = ToolTray::pickedTag(sender, event);
    if (tag == 0 || getSelProp() || isLevelEnded() || m_maskRubbing) {
        return;
    }
    setSelProp(pictureOfTag(tag));
    if (getSelProp()) {
        tips().showMarkers(tag);
    }
    Audio::getInstance()->playEffect("audio/sub_button.wav", false);
}

void LevelTwoLayer::setSelProp(PButton* picture) {
    tray().select(picture);
    const ToolRule* rule = picture ? rowOfTag(toolTable(), picture->getTag()) : nullptr;
    if (rule == nullptr) {
        return;
    }
    picture->startAction(
        eng::Together::create(eng::ScaleTo::create(0.3f, 1.0f), eng::RotateTo::create(0.3f, kHeldRotation)));
    picture->setVisible(true);
    // Up and to the left of the finger, so the finger does not hide the tool's working end.
    const eng::Size size = picture->getContentSize();
    picture->setPosition(getLastTouch() - containerOrigin() +
                         eng::Vec2{rule->holdX * size.width, 0.3f * size.height});
}

void LevelTwoLayer::resetPropPos() {
    tray().sendHome(ToolTray::Flight::Shrinking, [this] { tray().arrivedHome(true); });
}

// ---- Touches ------------------------------------------------------------------------------------------

void LevelTwoLayer::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    if (!m_maskRubbing || isLevelEnded()) {
        LevelBaseLayer::onTouchMoved(touch, event);
        return;
    }
    // Moves only rub the mask in.
    setLastTouch(touch->getLocation());
    passToCloseUp(TouchStep::Moved, touch, event);
    rubMask(touch->getLocation());
}

bool LevelTwoLayer::keepsMarkersOnLift() const {
    // While the mask lies on the hand its marker shows where to rub, until the mask is rubbed in.
    return getHand() && getHand()->getShoumoLayer();
}

// ---- Hit test and what a hit does ---------------------------------------------------------------------

eng::Vec2 LevelTwoLayer::containerOrigin() const {
    // The position marks the anchor, so the anchor's share of the size leads back to the corner:
    // position 320, width 640 and anchor 0.5 give 320 - 320 = 0. This holds while the container is
    // neither scaled nor turned.
    const eng::Vec2 anchor = m_propContainer->getAnchorPoint();
    return m_propContainer->getPosition() - perVec2(anchor.x, anchor.y, m_propContainer);
}

eng::Vec2 LevelTwoLayer::tipOffset(const eng::Node* picture, float k) {
    // A clipper 200 high with k 0.157, held at -30 degrees and full scale, has its tip 31.4 along
    // the axis, about (-15.7, 27.2) from its position.
    return along(picture->getRotation(), k * picture->getContentSize().height * picture->getScale());
}

void LevelTwoLayer::placeSelProp() {
    PButton* picture = getSelProp();
    const ToolRule* rule = picture ? rowOfTag(toolTable(), picture->getTag()) : nullptr;
    if (rule == nullptr) {
        return;
    }
    const eng::Vec2 tip = tipOffset(picture, rule->tipK);
    const eng::Vec2 reference = picture->getPosition() + containerOrigin() + tip;
    const auto hit =
        tips().firstMarkerNear(reference, rule->hitFactor, rule->measuresMarker ? nullptr : picture);
    if (hit) {
        tray().playToolSound(rule->sound);
        (this->*rule->onHit)(ToolHit{hit->index, hit->point, reference, tip});
    }
}

void LevelTwoLayer::tickPoint(int tag, std::size_t i) {
    tips().erase(tag, i);
    updateHeartPrograss();
}

void LevelTwoLayer::putMaskOn(const ToolHit&) {
    tray().setBusy(true);
    getSelProp()->removeChildByName(kMaskDrop);
    // The first call lays the still transparent mask and grows the blob.
    getHand()->fadeInShoumo();
    getHand()->startAction(
        eng::Sequence::create(eng::Wait::create(0.2f), eng::Call::create([this] { maskStep(); })));
}

void LevelTwoLayer::rubStain(const ToolHit& hit) {
    const int i = static_cast<int>(hit.index);
    // Each pass only fades the stain a little.
    if (getHand()->fadeOutNailOil(i)) {
        getHand()->delNailOid(i);
        tickPoint(kCleaner, hit.index);
    }
}

void LevelTwoLayer::pushHangnail(const ToolHit& hit) {
    getHand()->delHandTrauma(static_cast<int>(hit.index));
    tickPoint(kRemover, hit.index);
}

void LevelTwoLayer::clipNail(const ToolHit& hit) {
    tray().setBusy(true);
    PButton* clipper = getSelProp();
    // Where the picture's position must go for its tip to reach the marker.
    const eng::Vec2 target = clipper->getPosition() + (hit.marker - hit.reference) - hit.tipOffset;
    tips().erase(kClipper, hit.index);
    m_clipIndex = static_cast<int>(hit.index);
    clipper->setUserData(&m_clipIndex);
    clipper->setExtraPosition(hit.marker);
    const float height = clipper->getContentSize().height;
    clipper->startAction(eng::Sequence::create({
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
    if (!isLevelEnded()) {
        showGuide(perVec2(0.5f, 0.27f, nullptr), perVec2(0.5f, 0.36f, nullptr));
    }
}

void LevelTwoLayer::rubMask(const eng::Vec2& touch) {
    // Only rubbing on the hand spreads the mask.
    Hand* hand = getHand();
    if (hand == nullptr || touch.distance(hand->getPosition()) >= m_handWidth / 2.0f ||
        !hand->fadeInShoumo()) {
        return;
    }
    hand->delShoumo(0);
    hand->delHandCrack();
    m_maskRubbing = false;
    tickPoint(kMask, 0);
    hideGuide();
}

void LevelTwoLayer::clipTurn(std::size_t step) {
    PButton* clipper = getSelProp();
    if (clipper == nullptr || step >= kClipTurns.size()) {
        return;
    }
    const ClipTurn& turn = kClipTurns[step];
    const float height = clipper->getContentSize().height;
    clipper->setRotation(turn.rotation);
    clipper->setPosition(clipper->getExtraPosition() - along(turn.rotation, 0.157f * height) -
                         containerOrigin());
    eng::Sprite* tip = dynamic_cast<eng::Sprite*>(clipper->getChildByName(kNailClip));
    if (step == 0) {
        if (tip) {
            return;
        }
        tip = createSp(std::string("#") + turn.tipFrame);
        tip->setPosition(perVec2(0.5234f, 1.02f, clipper));
        tip->setName(kNailClip);
        clipper->addChild(tip, -1);
    } else if (tip) {
        tip->setAtlasFrame(turn.tipFrame);
    } else {
        return;
    }
    tip->setRotation(turn.tipRotation);
    Audio::getInstance()->playEffect(kClipSound, false);
}

void LevelTwoLayer::clipDone() {
    PButton* clipper = getSelProp();
    if (clipper == nullptr) {
        return;
    }
    if (eng::Node* tip = clipper->getChildByName(kNailClip)) {
        addParticleBurst(clipper, "particle/nail_light.plist", perVec2(0.2729f, 0.7034f, clipper), 0,
                         "nailPatricle");
        // The cut tip drops away from the jaws, upright as it was held.
        eng::Sprite* falling = createSp("#zhijiadao_3_2.png");
        falling->setPosition(toLocal(clipper->toWorld(tip->getPosition())));
        addChild(falling, kFallingTipZ);
        falling->startAction(eng::Sequence::create(
            eng::Together::create(eng::MoveBy::create(0.6f, {0.0f, -80.0f}),
                                  eng::RotateBy::create(0.6f, 120.0f), eng::FadeOut::create(0.6f)),
            eng::DetachTarget::create()));
        tip->detach();
    }
    if (getHand()) {
        getHand()->delNailTrauma(m_clipIndex);
    }
    tray().setBusy(false);
    updateHeartPrograss();
    resetPropPos();
}

// ---- Progress and level end ---------------------------------------------------------------------------

void LevelTwoLayer::updateHeartPrograss() {
    // Once the finish screen has turned the bar into hearts, the bar stays as it was.
    if (isLevelEnded()) {
        return;
    }
    static constexpr int kTags[] = {kMask, kCleaner, kRemover, kClipper};
    showProgress(tips().remaining(kTags));
}

void LevelTwoLayer::next_callBack(eng::Node*) {
    finishShowingHearts();
}

void LevelTwoLayer::gameOver() {
    LevelBaseLayer::gameOver();
    SceneManager::getInstance()->replaceScene("LevelScene", 1.0f);
}
