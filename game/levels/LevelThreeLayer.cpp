/*
 * Runs the manicure level: the player picks a nail shape, decorates nails one by one in a
 * close-up, dries them under a lamp and takes a photo. Rows of ToolRule drive the shape tray and
 * the lamp button, and useTool hands each tap to its row's handler. Opening a nail moves its node
 * out of the hand into a close-up layer beside this one; delFingerLayer flattens it and puts it
 * back. Task flags and finger flags together give the remaining points, which updateHeartPrograss
 * shows. While the lamp moves or the stopwatch runs, the tray's returning and busy states lock the
 * lamp stage's handlers.
 */
#include "game/levels/LevelThreeLayer.h"

#include "game/hand/Hand.h"
#include "game/hand/NailFlash.h"
#include "game/hand/NailShape.h"
#include "game/level/ToolTable.h"
#include "game/levels/FingerLayer2.h"
#include "game/levels/nailart/NailArtPictures.h"
#include "game/levels/nailart/ThumbCopy.h"
#include "game/screens/CameraLayer.h"
#include "game/shell/Audio.h"
#include "game/shell/BackgroundLayer.h"
#include "game/shell/ConfirmTap.h"
#include "game/shell/GameData.h"
#include "game/shell/MySprite.h"
#include "game/shell/NodePosition.h"
#include "game/shell/PButton.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/node/StencilClip.h"
#include "engine/progress/FillSprite.h"
#include "engine/resources/Image.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/AnimationLibrary.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/sprites/PlayFrames.h"
#include "engine/sprites/RenderTexture.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Must stay between 1 and 60, the orders of the lamp's back and front halves, so that the hand
// appears inside the lamp.
constexpr int kHandZ = 50;
constexpr int kHintZ = 100;
// An order within this layer's parent, because the close-up is a sibling of the level and not its
// child.
constexpr int kCloseUpZ = 200;
constexpr int kCameraZ = 300;
// Five fingers plus the two tasks of kOpenTasks; change them together, since updateHeartPrograss
// counts down from this sum to 0.
constexpr int kTotalPoints = 7;
constexpr int kOpenTasks = 2;
constexpr int kThumb = 5;
// The close-up never edits nail 5 itself: addFingerLayer swaps it for this sixth nail, and
// copyThumb carries the result over to the thumb.
constexpr int kHiddenNail = 6;
constexpr float kLampHandScale = 0.9f;
// A fraction of the hand's content height, not of the screen.
constexpr float kLampHandDrop = 0.05f;

const char* const kCommonSheet = "img/levelLayer3_2.plist";
const char* const kCloseUpSheet = "img/levelLayer3_1.plist";
const char* const kLampSheet = "img/levelLayer3_8.plist";
const char* const kLampTexture = "img/levelLayer3_8.png";
const char* const kLowResourceNails = "img/levelLayer3_wp8_nail";
const char* const kBackground = "img/bg/beijing_sp_3.jpg";
const char* const kHintAnimation = "handSpClick";
const char* const kShapeSound = "audio/sub_button.wav";
const char* const kLampSound = "audio/tool_lamp.wav";

// Fractions of the hand's size; initInjursPos turns them into points in the hand, where the hints
// and the tip circles go.
constexpr std::array<eng::Vec2, 5> kNailPoints{{
    {0.0684f, 0.7325f},
    {0.312f, 0.9037f},
    {0.5127f, 0.9489f},
    {0.7206f, 0.8765f},
    {0.9341f, 0.5506f},
}};

// "img/levelLayer3_%d" with shape + 2: the sheet of one nail shape, without its extension.
std::string shapeSheet(int shape) {
    // Shape 1 gives levelLayer3_3 and shape 5 gives levelLayer3_7, between the common sheet (2)
    // and the lamp sheet (8).
    return "img/levelLayer3_" + std::to_string(shape + 2);
}

// Keeps an index inside m_fingerDone, which has five flags: -1 becomes 0 and 5 becomes 4.
int clampFinger(int index) {
    return std::clamp(index, 0, 4);
}

// One set flag is enough; an empty list counts as not set, so its task stays open.
bool anySet(const std::vector<bool>& flags) {
    return std::find(flags.begin(), flags.end(), true) != flags.end();
}

// Frames not found in the atlas are skipped, and with none found nothing is registered; the hints
// then stay still pictures. The common sheet has to be loaded first.
void buildHintAnimation() {
    std::vector<eng::AtlasFrame*> frames;
    for (int i = 1; i <= 2; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "shou_dh_%d.png", i);
        if (eng::AtlasFrame* frame = eng::FrameAtlas::getInstance().findFrame(name)) {
            frames.push_back(frame);
        }
    }
    if (!frames.empty()) {
        eng::AnimationLibrary::getInstance().addAnimation(eng::Animation::createWithFrames(frames, 0.5f),
                                                          kHintAnimation);
    }
}

} // namespace

// ---- The tool table -----------------------------------------------------------------------------------

struct LevelThreeLayer::ToolRule {
    // The tray tag (11 to 15, in tray order); 0: the lamp stage's tool, not in the tray.
    int tag;
    // An atlas frame name, so the sheet holding it must be loaded before the button is made.
    const char* frame;
    eng::Vec2 position; // relative to the prop container
    // Hit rule: a touch down on its button. A tap that would wipe work on the nails asks a second one.
    bool asksOverWork;
    // A tap points the hints at the nails again (where a shape sends the player next).
    bool hintsNails;
    int shape; // the nail shape it puts on the hand; 0: none
    // Called by useTool through the member pointer; the button is passed on so that a handler can
    // ask for a second tap on that same button.
    void (LevelThreeLayer::*onTap)(const ToolRule&, eng::Node* button);
    // The task its use counts for.
    int task;
    const char* sound;
};

// The table is built once, on the first call, and lives until the program ends, so references to
// its rows stay valid. The return type fixes the size at six: a new row means changing both sizes
// and the index in lampRule.
const LevelThreeLayer::ToolRule (&LevelThreeLayer::toolTable())[6] {
    // clang-format off
    static const ToolRule table[6] = {
        // tag, frame, place; asks over work, hints the nails; shape; what a tap does; task; sound
        {11, "meijia_y.png", {0.22f, 0.47f}, true, true, 1, &LevelThreeLayer::putShape, kShapeTask, kShapeSound},
        {12, "meijia_fy.png", {0.36f, 0.47f}, true, true, 2, &LevelThreeLayer::putShape, kShapeTask, kShapeSound},
        {13, "meijia_f.png", {0.5f, 0.47f}, true, true, 3, &LevelThreeLayer::putShape, kShapeTask, kShapeSound},
        {14, "meijia_ty.png", {0.64f, 0.47f}, true, true, 4, &LevelThreeLayer::putShape, kShapeTask, kShapeSound},
        {15, "meijia_j.png", {0.78f, 0.47f}, true, true, 5, &LevelThreeLayer::putShape, kShapeTask, kShapeSound},
        {0, "zhuangshi_anniu_zwx.png", {0.5f, 0.5f}, false, false, 0, &LevelThreeLayer::runLamp, kDryTask, kLampSound},
    };
    // clang-format on
    return table;
}

const LevelThreeLayer::ToolRule& LevelThreeLayer::lampRule() {
    // The lamp is the last row.
    return toolTable()[5];
}

// ---- Building -----------------------------------------------------------------------------------------

LevelThreeLayer* LevelThreeLayer::create() {
    return eng::makeReleasedAtFrameEnd<LevelThreeLayer>();
}

// Drops the sheets of all shapes and of both resource modes, whichever were in use. Sheets 1 to 8
// cover the close-up, the common pictures, the five shapes and the lamp.
LevelThreeLayer::~LevelThreeLayer() {
    eng::FrameAtlas& frames = eng::FrameAtlas::getInstance();
    for (int sheet = 1; sheet <= 8; ++sheet) {
        const std::string base = "img/levelLayer3_" + std::to_string(sheet);
        frames.removeSheet(base + ".plist");
        removeTextureAndDelGLMemoryForKey(base + ".png");
    }
    frames.removeSheet(std::string(kLowResourceNails) + ".plist");
    removeTextureAndDelGLMemoryForKey(std::string(kLowResourceNails) + ".png");
    for (int role = 1; role <= 3; ++role) {
        removeTextureAndDelGLMemoryForKey("img/bg/meijia_shouzhi_" + std::to_string(role) + ".png");
    }
    releaseNailArtPictures();
    // The close-up hangs on this layer's parent, so it would stay on screen after the level if it
    // were not detached here. The stored pointer is cleared with it.
    if (FingerBaseLayer* closeUp = getFingerBaseLayer()) {
        closeUp->detach();
        setFingerBaseLayer(nullptr);
    }
}

bool LevelThreeLayer::init() {
    // The base builds the home and next buttons from this sheet.
    eng::FrameAtlas::getInstance().addSheet(kCommonSheet);
    // The containers that initData and initView place things in come from the base, so its set-up
    // has to succeed first.
    if (!LevelBaseLayer::init()) {
        return false;
    }
    initData();
    initView();
    // The before picture shows the hand without hints.
    initUnFinishImg();
    initInjursPos();
    // Comes last because it reads the task and finger flags that initInjursPos has just reset; the
    // first count is 5 + 2 = 7.
    updateHeartPrograss();
    return true;
}

// Fills the tray's tool list and loads the sheet of the first shape; both must be ready before
// initView builds the hand and the tray buttons.
void LevelThreeLayer::initData() {
    eng::FrameAtlas& frames = eng::FrameAtlas::getInstance();
    if (GameData::getInstance()->getIsWp8()) {
        frames.addSheet(std::string(kLowResourceNails) + ".plist");
    } else {
        frames.addSheet(shapeSheet(1) + ".plist");
    }
    tray().reset(10);
    setSelFingerTag(1);
    m_shapeNum = 1;
    // Only a start value: updateHeartPrograss at the end of init replaces it with the number of
    // open tasks.
    m_curPointsNum = 5;
    for (const ToolRule& tool : toolTable()) {
        if (tool.tag != 0) {
            // The row's tag is not handed over, yet prop_callBack finds the row by the button's
            // tag, so the rows must stay in tag order. The lamp row, tag 0, is left out and gets
            // its button in addLampNodes.
            tray().addTool(PropInfo(tool.frame, perVec2(tool.position.x, tool.position.y, m_propContainer),
                                    eng::Vec2{0.5f, 0.5f}, 0.0f, 1.0f, false));
        }
    }
}

void LevelThreeLayer::initView() {
    Hand* hand = Hand::create();
    hand->setPosition(perVec2(0.5f, 0.41f, nullptr));
    hand->initShapeFinger();
    hand->addNailListener();
    addChild(hand, kHandZ);
    setHand(hand);

    tray().addTrayButtons(
        m_propContainer,
        [this](eng::RefCounted* sender, eng::ui::Widget::TouchPhase event) { prop_callBack(sender, event); });
    getBackgroundLayer()->setBgSprite(kBackground);
}

// Resets all progress and puts one hint on each nail. Without a hand it does nothing, as both the
// points and the hints are relative to the hand.
void LevelThreeLayer::initInjursPos() {
    if (getHand() == nullptr) {
        return;
    }
    m_totalPointsNum = kTotalPoints;
    m_taskMap.clear();
    // Five flags, one per shape, but completeTask sets them all at once and anySet needs just one,
    // so a single chosen shape closes the task.
    m_taskMap[kShapeTask] = std::vector<bool>(5, false);
    m_taskMap[kDryTask] = std::vector<bool>(1, false);
    m_fingerDone.fill(false);
    m_nailPoints.clear();
    for (const eng::Vec2& point : kNailPoints) {
        m_nailPoints.push_back(perVec2(point.x, point.y, getHand()));
    }
    buildHintAnimation();
    eng::Animation* animation = eng::AnimationLibrary::getInstance().getAnimation(kHintAnimation);
    for (const eng::Vec2& point : m_nailPoints) {
        eng::Sprite* hint = createSp("#shou_dh_1.png");
        if (animation) {
            hint->startAction(eng::RepeatEndlessly::create(eng::PlayFrames::create(animation)));
        }
        // The picture's top-left corner sits on the nail point, so the hint hangs down and to the
        // right of it.
        hint->setAnchorPoint({0.0f, 1.0f});
        hint->setPosition(point);
        hint->setVisible(false);
        // As children of the hand the hints follow its moves and scaling and need no placing of
        // their own.
        getHand()->addChild(hint, kHintZ);
        m_clickTips.push_back(hint);
    }
    showClickTip();
}

// ---- Hints and touches --------------------------------------------------------------------------------

void LevelThreeLayer::showClickTip() {
    for (eng::Sprite* hint : m_clickTips) {
        hint->setVisible(true);
    }
    if (getHand()) {
        // One set of markers, however often the hints come back.
        getHand()->delTipCircles();
        getHand()->addTipCircles(m_nailPoints, "tool_tips1.png", true);
    }
}

void LevelThreeLayer::hideClickTip() {
    for (eng::Sprite* hint : m_clickTips) {
        hint->setVisible(false);
    }
    if (getHand()) {
        getHand()->delTipCircles();
    }
}

// A touch takes the hints away until a tool with hintsNails brings them back. Once the game is
// over, hints and last touch are left as they are, but the touch is still accepted.
bool LevelThreeLayer::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (!isGameOver()) {
        hideClickTip();
        setLastTouch(touch->getLocation());
    }
    return true;
}

void LevelThreeLayer::onTouchMoved(eng::Touch* touch, eng::Event*) {
    setLastTouch(touch->getLocation());
}

void LevelThreeLayer::onTouchEnded(eng::Touch*, eng::Event*) {}

// ---- Shapes -------------------------------------------------------------------------------------------

void LevelThreeLayer::prop_callBack(eng::RefCounted* sender, eng::ui::Widget::TouchPhase event) {
    if (event != eng::ui::Widget::TouchPhase::Began) {
        return;
    }
    auto* button = dynamic_cast<eng::Node*>(sender);
    const ToolRule* rule = button ? rowOfTag(toolTable(), button->getTag()) : nullptr;
    if (rule) {
        useTool(*rule, button);
    }
}

// The hints come back before the handler runs, so they show even when the tap only asks for
// confirmation and the shape does not change yet.
void LevelThreeLayer::useTool(const ToolRule& rule, eng::Node* button) {
    if (rule.hintsNails) {
        showClickTip();
    }
    (this->*rule.onTap)(rule, button);
}

void LevelThreeLayer::putShape(const ToolRule& rule, eng::Node* button) {
    eng::logDebug("propTag:%d", rule.tag);
    // A new shape wipes every nail: with work on the hand, a second tap confirms it.
    if (rule.shape != m_shapeNum && (!rule.asksOverWork || !anyFingerDone() || confirmSecondTap(button))) {
        applyShape(rule.shape);
    }
    Audio::getInstance()->playEffect(rule.sound, false);
}

// Ignores taps while the lamp moves or the stopwatch runs, so a second run cannot start on top of
// the first.
void LevelThreeLayer::runLamp(const ToolRule& rule, eng::Node*) {
    if (isBusy() || isReturning()) {
        return;
    }
    Audio::getInstance()->playEffect(rule.sound, false);
    uitraviolet_pop(true);
}

// Sets every flag of the task but leaves the display alone; callers follow it with
// updateHeartPrograss.
void LevelThreeLayer::completeTask(int task) {
    std::vector<bool>& flags = m_taskMap[task];
    std::fill(flags.begin(), flags.end(), true);
}

// Puts a shape, counted from 1, on the hand. The finger flags stay set, so points already earned
// are not taken back; only m_paintSinceShape is cleared, and the next change of shape needs no
// confirmation until something is painted again.
void LevelThreeLayer::applyShape(int shape) {
    m_shapeNum = shape;
    if (!GameData::getInstance()->getIsWp8()) {
        // The new sheet goes in before the hand looks for its frames. In low-resource mode one
        // sheet, loaded in initData, serves instead, so nothing is swapped.
        eng::FrameAtlas::getInstance().addSheet(shapeSheet(shape) + ".plist");
        removeFrameAndTexture(shape);
    }
    if (getHand()) {
        // The hand counts shapes from 0: shape 4 here is 3 there.
        getHand()->updateShapeFinger(shape - 1);
    }
    completeTask(kShapeTask);
    m_paintSinceShape = false;
    updateHeartPrograss();
}

// Despite its parameter, it removes every shape's sheet except the given one. For shape 2 it keeps
// levelLayer3_4 and drops levelLayer3_3, levelLayer3_5 and so on, so that one shape's texture is
// held at a time.
void LevelThreeLayer::removeFrameAndTexture(int shape) {
    for (int other = 1; other <= kNailShapeCount; ++other) {
        if (other == shape) {
            continue;
        }
        const std::string base = shapeSheet(other);
        eng::FrameAtlas::getInstance().removeSheet(base + ".plist");
        removeTextureAndDelGLMemoryForKey(base + ".png");
    }
}

// Does not look at m_fingerDone, because those flags outlive a change of shape; this tells whether
// the nails now on the hand carry work that could be lost.
bool LevelThreeLayer::anyFingerDone() const {
    return m_paintSinceShape;
}

// ---- Finger done flags --------------------------------------------------------------------------------

void LevelThreeLayer::setFingerClicked(int index) {
    m_fingerDone[static_cast<std::size_t>(clampFinger(index))] = true;
    m_paintSinceShape = true;
}

bool LevelThreeLayer::getFingerHasClicked(int index) const {
    return m_fingerDone[static_cast<std::size_t>(clampFinger(index))];
}

void LevelThreeLayer::setAllFingerClicked() {
    m_fingerDone.fill(true);
    m_paintSinceShape = true;
}

int LevelThreeLayer::getHasNotClickedFingerNum() const {
    return static_cast<int>(std::count(m_fingerDone.begin(), m_fingerDone.end(), false));
}

// ---- The close-up -------------------------------------------------------------------------------------

FingerLayer2* LevelThreeLayer::getCloseUp() const {
    return static_cast<FingerLayer2*>(getFingerBaseLayer());
}

// Opens the close-up on a nail by lending it the hand's own node, not a copy. The layer is made on
// first use and afterwards only shown and hidden. With no such nail or no parent, the level stays
// as it is.
void LevelThreeLayer::addFingerLayer(int tag) {
    eng::logDebug("fingerTag:%d", tag);
    eng::FrameAtlas::getInstance().addSheet(kCloseUpSheet);
    // Tapping the thumb opens the sixth nail: tag 5 becomes 6, while 1 to 4 stay. The changed
    // number is also what delFingerLayer uses to find the nail's place again.
    const int finger = tag == kThumb ? kHiddenNail : tag;
    NailFlash* nail = getHand() ? getHand()->getNailFlash(finger) : nullptr;
    if (nail == nullptr || getParent() == nullptr) {
        return;
    }
    setSelFingerTag(finger);
    FingerLayer2* closeUp = getCloseUp();
    if (closeUp == nullptr) {
        closeUp = FingerLayer2::create();
        if (closeUp == nullptr) {
            return;
        }
        setFingerBaseLayer(closeUp);
        // Added to the parent because this layer is hidden below, and hiding it would hide its
        // children too.
        getParent()->addChild(closeUp, kCloseUpZ);
    }
    // Holds a reference over the move: detach may drop the last one before addNail puts the node
    // into the close-up.
    const eng::RefPtr<NailFlash> moving(nail);
    // On the hand the nail is scaled and turned to fit its finger; the close-up starts from the
    // plain picture. delFingerLayer sets the layout values again.
    nail->setScale(1.0f);
    nail->setRotation(0.0f);
    nail->detach();
    nail->setVisible(true);
    closeUp->addNail(nail, finger, m_shapeNum);

    // Both numbers must be handed over before the close-up refreshes its own progress display.
    closeUp->setTotalPointsNum(m_totalPointsNum);
    closeUp->setLevelCurPointsNum(m_curPointsNum);
    closeUp->resetHadClickMap();
    closeUp->updateHeartPrograss();
    setVisible(false);
    closeUp->setVisible(true);
}

// Closes the close-up and brings the nail home. The level is shown again first, so it reappears
// even when there is no close-up to close.
void LevelThreeLayer::delFingerLayer() {
    setVisible(true);
    FingerLayer2* closeUp = getCloseUp();
    if (closeUp == nullptr) {
        return;
    }
    closeUp->setVisible(false);
    updateHeartPrograss();
    if (getHand() == nullptr) {
        return;
    }
    const std::vector<PropInfo>& layout = getHand()->getNailInfoInfoVec();
    NailFlash* nail = closeUp->getNailFlash();
    // The selected tag counts from 1 and the layout from 0: the sixth nail uses entry 5. An index
    // outside the layout skips the move.
    const int index = getSelFingerTag() - 1;
    if (nail && index >= 0 && static_cast<std::size_t>(index) < layout.size()) {
        const eng::RefPtr<NailFlash> moving(nail);
        // What served only the editing is taken off and the layers are flattened before the nail
        // goes back among the others.
        nail->delBottomSp();
        nail->delDecorateListener();
        nail->flattenLayers();
        const PropInfo& entry = layout[static_cast<std::size_t>(index)];
        nail->setAnchorPoint(entry.anchor);
        nail->setPosition(entry.position);
        nail->setRotation(entry.rotation);
        nail->setScale(entry.scale);
        nail->detach();
        getHand()->addChild(nail, 0);
        // Lets go of the nail once the hand has it; applicationWillEnterForeground would otherwise
        // still take it for the one being edited and skip it.
        closeUp->setNailFlash(nullptr);
    }
    // Runs after every close-up, whichever nail was edited, and only after the sixth nail is back
    // on the hand.
    copyThumb();
}

// Shows the sixth nail's work on the visible thumb and hides the sixth. The caller must have
// checked that there is a hand; missing nails or a layout of fewer than six entries end it early.
void LevelThreeLayer::copyThumb() {
    NailFlash* sixth = getHand()->getNailFlash(kHiddenNail);
    NailFlash* thumb = getHand()->getNailFlash(kThumb);
    const std::vector<PropInfo>& layout = getHand()->getNailInfoInfoVec();
    if (sixth == nullptr || thumb == nullptr || layout.size() < static_cast<std::size_t>(kHiddenNail)) {
        return;
    }
    sixth->setVisible(false);
    // The sixth nail's own place, so the copy can take its rotation and scale into account.
    const PropInfo& sixthPlace = layout[static_cast<std::size_t>(kHiddenNail - 1)];
    // Low-resource phones skip the pattern.
    copySixthNailToThumb(sixth, thumb, {sixthPlace.rotation, sixthPlace.scale}, m_shapeNum,
                         !GameData::getInstance()->getIsWp8());
}

// ---- Progress -----------------------------------------------------------------------------------------

void LevelThreeLayer::updateHeartPrograss() {
    int open = kOpenTasks;
    for (const auto& [key, flags] : m_taskMap) {
        (void)key;
        if (anySet(flags)) {
            --open;
        }
    }
    m_curPointsNum = open;
    showProgress(static_cast<std::size_t>(getHasNotClickedFingerNum() + m_curPointsNum));
    if (m_upContainer) {
        blinkNode(m_upContainer->getChildByName("finishBtn"));
    }
}

// ---- The lamp -----------------------------------------------------------------------------------------

void LevelThreeLayer::next_callBack(eng::Node*) {
    switchToUltraviolet();
    updateHeartPrograss();
}

// The move is relative, so each call with true needs exactly one with false to bring the hand
// back. Both take the same drop: at a content height of 800 the hand goes 40 down and later 40 up.
void LevelThreeLayer::moveHandForLamp(bool lampOut) {
    if (getHand() == nullptr) {
        return;
    }
    const float drop = kLampHandDrop * getHand()->getContentSize().height;
    getHand()->setScale(lampOut ? kLampHandScale : 1.0f);
    getHand()->setPositionY(getHand()->getPositionY() + (lampOut ? -drop : drop));
}

void LevelThreeLayer::switchToUltraviolet() {
    // Hiding has to come before showLampNodes(true): the lamp's buttons are children of the same
    // two containers and would be hidden along with the rest.
    visUpContainerChildren(false);
    visPropContainerChildren(false);
    hideClickTip();
    if (getHand()) {
        // Nails must not react to taps during the lamp stage; uitraviolet_back puts the listener
        // back.
        getHand()->delNailListener();
    }
    moveHandForLamp(true);
    if (m_lampNodes.empty()) {
        addLampNodes();
    }
    showLampNodes(true);
}

// Runs once, on the first visit to the lamp stage. The containers hold the three buttons, and
// m_lampNodes lists them so that later visits can simply show or hide them.
void LevelThreeLayer::addLampNodes() {
    using TouchPhase = eng::ui::Widget::TouchPhase;
    const ToolRule& rule = lampRule();
    eng::ui::Button* lamp =
        eng::ui::Button::create(rule.frame, rule.frame, rule.frame, eng::ui::Widget::PictureSource::Atlas);
    lamp->setPosition(perVec2(rule.position.x, rule.position.y, m_propContainer));
    lamp->setTouchCallback([this, lamp](eng::RefCounted*, TouchPhase event) {
        if (event == TouchPhase::Began) {
            useTool(lampRule(), lamp);
        }
    });
    lamp->setName("lampBtn");
    m_propContainer->addChild(lamp);

    MySprite* back = MySprite::create("#meijia_fanhui.png", [this](MySprite*) { uitraviolet_back(); });
    back->setPosition(perVec2(0.18f, 0.32f, m_upContainer));
    back->setName("lampBackBtn");
    m_upContainer->addChild(back, 10);

    MySprite* finish = MySprite::create("#anniu_xiayiye.png", [this](MySprite*) { finish_callBack(); });
    finish->setName("finishBtn");
    finish->setPosition(perVec2(0.82f, 0.32f, m_upContainer));
    m_upContainer->addChild(finish, 10);

    m_lampNodes = {lamp, back, finish};
}

void LevelThreeLayer::showLampNodes(bool visible) {
    for (eng::Node* node : m_lampNodes) {
        node->setVisible(visible);
    }
}

// With true the lamp comes down over the hand and then starts the drying; with false it goes up
// and is taken apart. It refuses to run while busy or returning, so callers must clear those
// states first.
void LevelThreeLayer::uitraviolet_pop(bool show) {
    if (isBusy() || isReturning()) {
        return;
    }
    eng::Node* back = getChildByName("uitravioletBg");
    eng::Node* front = getChildByName("uitravioletFront");
    if (back == nullptr || front == nullptr) {
        // No lamp is there, so there is nothing to raise.
        if (!show) {
            return;
        }
        eng::FrameAtlas::getInstance().addSheet(kLampSheet);
        back = createSp("#jiguang_3.png");
        back->setAnchorPoint({0.5f, 0.0f});
        back->setName("uitravioletBg");
        addChild(back, 1);
        // The hand lies between the two halves of the lamp.
        front = createSp("#jiguang_1.png");
        front->setAnchorPoint({0.5f, 0.0f});
        front->setName("uitravioletFront");
        addChild(front, 60);
        eng::Sprite* light = createSp("#jiguang_2.png");
        // The glow is a child of the front half with a negative order, so it moves with that half
        // and is drawn behind it.
        light->setPosition(perVec2(0.5f, 0.3f, front));
        light->setName("uitravioletFlash");
        front->addChild(light, -1);
    }
    // Set until the front half's sequence ends. Both halves move for the same time, so that one
    // sequence is enough to tell when they have arrived.
    tray().setReturning(true);
    const eng::Vec2 above = perVec2(0.5f, 0.8f, nullptr);
    if (show) {
        const float handScale = getHand() ? getHand()->getScale() : 1.0f;
        // Slightly below the hand's position, by 2% of this layer's height times the hand's scale:
        // at height 1000 and scale 0.9 that is 18. Without a hand the lamp aims near its start.
        const eng::Vec2 over = (getHand() ? getHand()->getPosition() : above) +
                               eng::Vec2{0.0f, -0.02f * getContentSize().height * handScale};
        for (eng::Node* part : {back, front}) {
            part->setVisible(true);
            part->setPosition(above);
        }
        back->startAction(eng::EaseIn::create(eng::MoveTo::create(0.3f, over), 1.0f));
        front->startAction(eng::Sequence::create(eng::EaseIn::create(eng::MoveTo::create(0.3f, over), 1.0f),
                                                 eng::Call::create([this] {
                                                     // uitraviolet_execute sets busy in the same step, so
                                                     // no tap can slip in between the two states.
                                                     tray().setReturning(false);
                                                     uitraviolet_execute();
                                                 })));
        return;
    }
    back->startAction(eng::Sequence::create(eng::EaseOut::create(eng::MoveTo::create(0.5f, above), 1.0f),
                                            eng::DetachTarget::create()));
    front->startAction(eng::Sequence::create(
        eng::EaseOut::create(eng::MoveTo::create(0.5f, above), 1.0f), eng::Call::create([this] {
            // Both halves are gone now; only then may their sheet go.
            for (const char* name : {"uitravioletBg", "uitravioletFront"}) {
                removeChildByName(name);
            }
            // With both halves gone, the next run finds no lamp nodes, loads the sheet again and
            // builds them anew.
            eng::FrameAtlas::getInstance().removeSheet(kLampSheet);
            removeTextureAndDelGLMemoryForKey(kLampTexture);
            tray().setReturning(false);
        })));
}

// Shows a stopwatch whose pointer makes one full turn; with the waits before and after it the
// drying takes 0.2 + 3 + 0.2 = 3.4 seconds.
void LevelThreeLayer::uitraviolet_execute() {
    tray().setBusy(true);
    eng::Sprite* watch = createSp("#zhuangshi_biao.png");
    watch->setName("stopWatch");
    watch->setPosition(perVec2(0.09f, 0.74f, nullptr));
    addChild(watch);
    eng::Sprite* face = createSp("#zhuangshi_biao_1.png");
    face->setPosition(perVec2Center(watch));
    watch->addChild(face, 2);
    eng::Sprite* pointer = createSp("#zhuangshi_biao_2.png");
    // The pointer turns about its bottom end, which sits at the watch's centre.
    pointer->setAnchorPoint({0.5f, 0.0f});
    pointer->setName("watchPointer");
    pointer->setPosition(perVec2Center(watch));
    // Over the face, or the face would hide it.
    watch->addChild(pointer, 3);
    pointer->startAction(eng::Sequence::create(eng::Wait::create(0.2f), eng::RotateBy::create(3.0f, 360.0f),
                                               eng::Wait::create(0.2f), eng::Call::create([this, watch] {
                                                   watch->detach();
                                                   // Must come before uitraviolet_pop(false), which
                                                   // returns at once while the tray is busy and would
                                                   // leave the lamp down.
                                                   tray().setBusy(false);
                                                   uitraviolet_pop(false);
                                                   completeTask(lampRule().task);
                                                   updateHeartPrograss();
                                               })));
}

// Undoes switchToUltraviolet. The lamp's buttons are hidden after the containers' children are
// shown, since showing those brings the buttons back as well.
void LevelThreeLayer::uitraviolet_back() {
    if (isBusy() || isReturning()) {
        return;
    }
    visUpContainerChildren(true);
    visPropContainerChildren(true);
    showLampNodes(false);
    if (getHand()) {
        getHand()->addNailListener();
    }
    moveHandForLamp(false);
}

// Ends the level from the lamp stage. The hand returns to its usual size and place before
// levelFinish, then stays hidden until gameOver shows it again. The nail listener is not put back
// here.
void LevelThreeLayer::finish_callBack() {
    if (isBusy() || isReturning()) {
        return;
    }
    moveHandForLamp(false);
    levelFinish();
    if (getHand()) {
        getHand()->setVisible(false);
    }
    // The finish screen covers the level; the lamp's buttons have nothing to do under it.
    showLampNodes(false);
}

// ---- Level end and photo ------------------------------------------------------------------------------

void LevelThreeLayer::gameOver() {
    if (getHand()) {
        getHand()->setVisible(true);
    }
    LevelBaseLayer::gameOver();
    // Looked up by name, so a repeated call does not add a second camera button.
    if (m_propContainer && m_propContainer->getChildByName("cameraBtn") == nullptr) {
        MySprite* camera = MySprite::create("#paizhao_1.png", [this](MySprite*) { camera_callBack(); });
        // camera_callBack plays its own shutter sound.
        camera->setEndablePlayDefaultSound(false);
        camera->setPosition(perVec2(0.5f, 0.47f, m_propContainer));
        camera->setName("cameraBtn");
        m_propContainer->addChild(camera, 10);
    }
    visiblePropContainer(true);
    // Shows every child of the upper container, the lamp's buttons and perhaps the next button
    // included, which is why both are hidden right after it.
    visUpContainerChildren(true);
    showLampNodes(false);
    if (getNextBtn()) {
        getNextBtn()->setVisible(false);
    }
}

// Opens at most one camera layer at a time, and none while a picture is being saved.
void LevelThreeLayer::camera_callBack() {
    if (isSaving() || getChildByName("cameraLayer")) {
        return;
    }
    CameraLayer* camera = CameraLayer::create(this);
    if (camera == nullptr) {
        return;
    }
    camera->setName("cameraLayer");
    addChild(camera, kCameraZ);
    Audio::getInstance()->playEffect("audio/paizhao.wav", false);
}

bool LevelThreeLayer::hasWork() const {
    // Leaving throws the decorated nails away, before the bar shows them.
    return LevelBaseLayer::hasWork() || anyFingerDone();
}

void LevelThreeLayer::applicationWillEnterForeground() {
    if (!GameData::getInstance()->getIsWp8() || getHand() == nullptr) {
        return;
    }
    // Low-resource phones may lose the flat textures in the background: rebuild them from the images.
    const NailFlash* editing = getCloseUp() ? getCloseUp()->getNailFlash() : nullptr;
    for (NailFlash* nail : getHand()->getNailFlashVec()) {
        if (nail != editing) {
            nail->restoreFlatLayers();
        }
    }
}
