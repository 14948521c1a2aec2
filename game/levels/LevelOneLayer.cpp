/*
 * Runs a level in which a hand is washed by dragging tools over points on it. A table row says
 * what a tool looks like, what it paints and which methods it calls. prop_callBack selects a
 * picture, placeSelProp finds the marker the tool passes and calls the row's hit method, and
 * updateHeartPrograss reports the points left. Meanwhile a scheduled stroke update paints into the
 * masks at the last touch. These steps share the selected picture, the tip lists and the tray's
 * busy state, and the hand must exist before the masks and points are built.
 */
#include "game/levels/LevelOneLayer.h"

#include "game/hand/Hand.h"
#include "game/hand/ParticleBurst.h"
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

#include <algorithm>
#include <iterator>
#include <span>
#include <string>
#include <vector>

// Index
// - The tool table
// - Building
// - Picking and sending home
// - Touches
// - Hit test and what a hit does
// - Follow-ups, water drops
// - Stroke update and progress
// - Masks
// - Level end and application

namespace {

// The tools' tags, in tray order.
enum ToolTag : int { kSoap = 11, kShower, kTowel, kLotion };
// Below the mask clips that LevelOneMasks adds at 52 and 53, so dirt and foam are drawn over the
// hand.
constexpr int kHandZ = 50;
// A share of the tool picture's width: for a picture 200 wide, placeSelProp passes 0.35 x 200 = 70
// to onMiss.
constexpr float kHitRadius = 0.35f;
const char* const kSheet = "img/levelLayer1_1.plist";
const char* const kSheetTexture = "img/levelLayer1_1.png";
// Stamping and lotion rubbing are both scheduled under this key, so stopStrokeUpdate ends
// whichever is running.
const char* const kStrokeKey = "render_hand_move";
const char* const kNoStamp = "mouth.png";

// Where soap and shower act, as relative positions of the hand.
constexpr eng::Vec2 kWashPoints[] = {
    {0.0591f, 0.7517f}, {0.3078f, 0.9219f}, {0.5083f, 0.9793f}, {0.7127f, 0.9006f}, {0.9202f, 0.5623f},
    {0.4085f, 0.5027f}, {0.2182f, 0.4219f}, {0.6144f, 0.4836f}, {0.8172f, 0.3474f}, {0.6768f, 0.69f},
    {0.5208f, 0.3346f}, {0.6831f, 0.2134f}, {0.3024f, 0.2921f}, {0.3305f, 0.7027f}, {0.5021f, 0.7134f},
    {0.1308f, 0.5751f}, {0.4272f, 0.1666f},
};

// The places water drops can fall; the towel's tip points are drawn from them.
constexpr eng::Vec2 kWaterDropPlaces[] = {
    {0.269f, 0.415f}, {0.34f, 0.67f}, {0.5f, 0.6f},   {0.65f, 0.5f},  {0.49f, 0.41f}, {0.64f, 0.31f},
    {0.39f, 0.3f},    {0.49f, 0.25f}, {0.61f, 0.18f}, {0.78f, 0.27f}, {0.38f, 0.46f}, {0.4f, 0.15f},
};

// An array of one, so that the lotion's row can hold it as a span like the washing points.
constexpr eng::Vec2 kLotionPoint[] = {{0.5f, 0.32f}};

// What picking a tool does to the masks.
enum class MaskMode { Foam, Rinse, Unchanged };

} // namespace

// ---- The tool table -----------------------------------------------------------------------------------

struct LevelOneLayer::ToolRule {
    // The key of the row: pictures are matched to it by tag, and the tip lists are stored under
    // it.
    int tag;
    ToolPictures pictures;
    // Drawn into the masks every stroke update while the tool is picked; nullptr: no stroke update.
    const char* stampFrame;
    // Read by setSelProp: Foam and Rinse switch the masks, Unchanged leaves them in the mode of
    // the tool before.
    MaskMode mode;
    // Tip points as relative positions of the hand; empty: drawn from the water-drop places.
    std::span<const eng::Vec2> tipPoints;
    // Markers show only while drops lie on the hand.
    bool markersNeedDrops;
    // The reference point is the bottle's nozzle (half its height above its position), not its centre.
    bool fromNozzle;
    // Called by placeSelProp without a null check, so a row must set it; the other method pointers
    // may be nullptr.
    void (LevelOneLayer::*onHit)(const ToolHit&);
    // The tool away from every marker; nullptr: nothing.
    void (LevelOneLayer::*onMiss)(const eng::Vec2& reference, float radius);
    // executeProp's follow-up; nullptr: nothing more.
    void (LevelOneLayer::*followUp)();
    // Run when the tool lands home; nullptr: nothing.
    void (LevelOneLayer::*onHome)();
    // Its points still count as remaining after the second batch of drops.
    bool countsAfterReSweat;
    // Sprayed while the tool is dragged; nullptr: none.
    const char* dragParticle;
    // Played (softly repeated) while a stamping tool rubs the hand, or when the lotion squeezes.
    const char* sound;
};

// Soap and shower must keep the same washing points, because rinsePoint and finishRinsing look a
// shower point up in the soap list. A new tool changes the array size here, in the table and in
// the header.
const LevelOneLayer::ToolRule (&LevelOneLayer::toolTable())[4] {
    // clang-format off
    static const ToolRule table[4] = {
        // tag, {tray frame and place, in-use frame, place and anchor}, stamp, mask mode,
        // tip points, markers need drops, from the nozzle,
        // on a hit, away from the markers, follow-up, home, counts after the second drops, particle, sound
        {kSoap, {"xiangzao.png", {0.2f, 0.47f}, "xiangzao_3.png", {0.194f, 0.4686f}, {0.5f, 0.5f}},
         "xiangzao_3.png", MaskMode::Foam,
         kWashPoints, false, false,
         &LevelOneLayer::soapPoint, nullptr, nullptr, nullptr, true, nullptr, "audio/tool_soap.wav"},
        {kShower, {"pengtou.png", {0.4f, 0.47f}, "pengtou_3.png", {0.3847f, 0.4829f}, {0.28f, 0.72f}},
         "baidian.png", MaskMode::Rinse,
         kWashPoints, false, false,
         &LevelOneLayer::rinsePoint, nullptr, &LevelOneLayer::execute_shower, &LevelOneLayer::addSweat, true,
         "particle/water.plist", "audio/tool_shower.wav"},
        {kTowel, {"maojing.png", {0.6f, 0.47f}, "maojing_3.png", {0.6142f, 0.5771f}, {0.5f, 0.5f}},
         "maojing_3.png", MaskMode::Rinse,
         {}, true, false,
         &LevelOneLayer::wipeDrop, &LevelOneLayer::finishRinsing, &LevelOneLayer::execute_towel, nullptr, false,
         nullptr, "audio/tool_towel.wav"},
        {kLotion, {"hushouye.png", {0.8f, 0.47f}, "hushouye_3.png", {0.806f, 1.07f}, {0.5f, 0.5f}},
         nullptr, MaskMode::Unchanged,
         kLotionPoint, false, true,
         &LevelOneLayer::squeezeLotion, nullptr, &LevelOneLayer::execute_toothpaste, nullptr, true, nullptr,
         "audio/tool_lotion.wav"},
    };
    // clang-format on
    return table;
}

// The rule is found from the selected picture's tag at the time of the call, so it is nullptr
// while no tool is selected. Code that runs later, from an action or a timer, has to ask again.
const LevelOneLayer::ToolRule* LevelOneLayer::selectedRule() const {
    const PButton* picture = getSelProp();
    return picture ? rowOfTag(toolTable(), picture->getTag()) : nullptr;
}

// ---- Building -----------------------------------------------------------------------------------------

LevelOneLayer* LevelOneLayer::create() {
    return eng::makeReleasedAtFrameEnd<LevelOneLayer>();
}

// The names must match the files loaded by initData and by LevelOneMasks::initDirt.
LevelOneLayer::~LevelOneLayer() {
    removeTextureAndDelGLMemoryForKey("img/bg/xiangzao_2.png");
    removeTextureAndDelGLMemoryForKey("img/bg/xiangzao_1.png");
}

// The order matters: initData fills the tray and loads the foam sprite, initView builds the hand,
// buttons and masks from them, and initInjursPos places the points on that hand.
bool LevelOneLayer::init() {
    return initLevel(kSheet, kSheetTexture, [this] {
        initData();
        initView();
        initInjursPos();
    });
}

// Dropping the masks lets init_zhangshou build new ones, while the two retained sprites are
// created once and used again on a later call.
void LevelOneLayer::initData() {
    m_masks.reset();
    m_renderMode = true;
    m_reSweat = false;
    tray().reset(10);
    for (const ToolRule& tool : toolTable()) {
        tray().addTool(tool.pictures, m_propContainer);
    }
    if (!m_stampSp) {
        m_stampSp = createSp(std::string("#") + kNoStamp);
    }
    // LevelOneMasks paints this sprite into its foam texture, so it has to exist before initView
    // creates the masks.
    if (!m_fullFoamSp) {
        m_fullFoamSp = createSp("img/bg/xiangzao_1.png");
    }
}

// The hand is created and measured first, because isOverHand, the rubbing test and the masks
// depend on its size.
void LevelOneLayer::initView() {
    Hand* hand = Hand::create();
    hand->setPosition(perVec2(0.5f, 0.41f, nullptr));
    addChild(hand, kHandZ);
    setHand(hand);
    hand->initFinger();
    hand->addWrinklesp();
    m_handWidth = hand->getContentSize().width;
    m_handHeight = hand->getContentSize().height;

    tray().addTrayButtons(
        m_propContainer,
        [this](eng::RefCounted* sender, eng::ui::Widget::TouchPhase event) { prop_callBack(sender, event); });
    // The pictures lie in the level layer just above the tray, at the tray slot seen from the layer.
    const eng::Vec2 containerAnchor = m_propContainer->getAnchorPoint();
    // A position refers to the anchor point, so taking away the anchor's share of the size gives
    // the lower left corner. A container of 800 x 200 at (400, 100) with anchor (0.5, 0.5) starts
    // at (0, 0).
    const eng::Vec2 containerOrigin =
        m_propContainer->getPosition() - perVec2(containerAnchor.x, containerAnchor.y, m_propContainer);
    tray().addInUsePictures(this, m_propContainer->getDrawOrder() + 1, containerOrigin);
    // The jet hangs by its top right corner from the bottom right corner of the shower picture,
    // and as a child it moves along with it.
    if (PButton* shower = tray().pictureOfTag(kShower)) {
        eng::Sprite* jet = createSp("#pengtou_3_1.png");
        jet->setAnchorPoint({1.0f, 1.0f});
        jet->setPosition(perVec2(1.0f, 0.0f, shower));
        shower->addChild(jet);
    }

    // init_zhangshou creates m_masks; the two calls after it do nothing while there are none.
    init_zhangshou();
    init_paomo_add();
    init_paomo_sub();
    getBackgroundLayer()->setBgSprite("img/bg/beijing_sp_3.jpg");
}

// Shuffling the whole list and cutting it to length gives places without repeats. The clamp keeps
// resize from adding empty points: a count of 15 gives the 12 places there are, a negative one
// gives none.
std::vector<eng::Vec2> LevelOneLayer::drawWaterDrops(int count) const {
    std::vector<eng::Vec2> places(std::begin(kWaterDropPlaces), std::end(kWaterDropPlaces));
    std::shuffle(places.begin(), places.end(), eng::randomTwister());
    places.resize(static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(places.size()))));
    for (eng::Vec2& place : places) {
        place = perVec2(place.x, place.y, getHand());
    }
    return places;
}

// Soap and shower bring 17 points each and the lotion 1. The towel has no fixed points, so its
// drops are drawn here: with 6 drops the total becomes 17 + 17 + 6 + 1 = 41.
void LevelOneLayer::initInjursPos() {
    if (getHand() == nullptr) {
        return;
    }
    for (const ToolRule& tool : toolTable()) {
        if (!tool.tipPoints.empty()) {
            m_totalPointsNum += static_cast<int>(tips().addRelative(tool.tag, tool.tipPoints));
            continue;
        }
        const int drops = eng::randomInt(5, 8);
        tips().set(tool.tag, drawWaterDrops(drops));
        getHand()->setTotalSweatNum(drops);
        m_totalPointsNum += drops;
    }
}

// ---- Picking and sending home -------------------------------------------------------------------------

bool LevelOneLayer::hasLotionOnHand() const {
    return getHand() && getHand()->hasToothPaste();
}

// A pick is refused while lotion waits on the hand, while another tool is out or when the game is
// over, so at most one tool is in use at a time.
void LevelOneLayer::prop_callBack(eng::RefCounted* sender, eng::ui::Widget::TouchPhase event) {
    const int tag = ToolTray::pickedTag(sender, event);
    const ToolRule* rule = rowOfTag(toolTable(), tag);
    if (rule == nullptr || getHand() == nullptr || hasLotionOnHand() || getSelProp() || isGameOver()) {
        return;
    }
    setSelProp(pictureOfTag(tag));
    // No drops yet: the towel has nothing to point at.
    if (!rule->markersNeedDrops || getHand()->hasSweat()) {
        tips().showMarkers(tag);
    }
    Audio::getInstance()->playEffect("audio/sub_button.wav", false);
}

// The tray's selection is set first because selectedRule reads it. A null picture therefore just
// clears the selection and returns.
void LevelOneLayer::setSelProp(PButton* picture) {
    tray().select(picture);
    const ToolRule* rule = selectedRule();
    if (rule == nullptr) {
        return;
    }
    picture->startAction(eng::ScaleTo::create(0.3f, 1.0f));
    picture->setVisible(true);
    picture->setPosition(getLastTouch());
    if (rule->mode != MaskMode::Unchanged) {
        render_switch(rule->mode == MaskMode::Foam);
    }
    // The lotion has no stamp, so its stroke update starts later, when the player touches the hand
    // to rub the blob in.
    if (rule->stampFrame) {
        startStrokeUpdate(GameData::getRenderSpeed());
    }
}

void LevelOneLayer::startStrokeUpdate(float interval) {
    schedule([this](float dt) { render_hand_move(dt); }, interval, kStrokeKey);
}

void LevelOneLayer::stopStrokeUpdate() {
    unschedule(kStrokeKey);
}

// The rule points into the static table, so it stays valid after sendHome whatever happens to the
// selection. Painting stops as the flight begins, and the masks are saved in the state the last
// stroke left.
void LevelOneLayer::resetPropPos() {
    const ToolRule* rule = selectedRule();
    if (rule == nullptr) {
        return;
    }
    tray().sendHome(ToolTray::Flight::Shrinking, [this] { onToolHome(); });
    if (rule->stampFrame) {
        stopStrokeUpdate();
        render_save_imgInfo();
    }
}

// The home step runs before the tray is told of the arrival. For the shower this is where addSweat
// leaves the water drops.
void LevelOneLayer::onToolHome() {
    const ToolRule* rule = selectedRule();
    if (rule && rule->onHome) {
        (this->*rule->onHome)();
    }
    tray().arrivedHome(true);
}

// ---- Touches ------------------------------------------------------------------------------------------

bool LevelOneLayer::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    if (!LevelBaseLayer::onTouchBegan(touch, event)) {
        return false;
    }
    if (!hasLotionOnHand()) {
        return true;
    }
    // Each touch on the lotion starts the rubbing again.
    if (getChildByName("guideSp")) {
        hideGuide();
        startStrokeUpdate(0.0f);
    }
    return false;
}

void LevelOneLayer::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    if (hasLotionOnHand()) {
        // The stroke update rubs where the finger is; no tool moves.
        setLastTouch(touch->getLocation());
        return;
    }
    // Read before the base handler, which may change the tray's state; the rule is read after it,
    // as the tool may have been put away. A tool that was not free when the move came in makes no
    // sound or spray.
    const bool drags = tray().isFree() && !isLevelEnded();
    LevelBaseLayer::onTouchMoved(touch, event);
    const ToolRule* rule = selectedRule();
    if (!drags || rule == nullptr) {
        return;
    }
    PButton* picture = getSelProp();
    // Stamping tools sound while the finger is over the hand; the lotion has no stamp and is heard
    // in squeeze instead.
    if (rule->stampFrame && isOverHand(touch->getLocation())) {
        tray().playToolSound(rule->sound);
    }
    // Looking the burst up by name keeps repeated moves from piling up bursts on the picture.
    if (rule->dragParticle && picture->getChildByName("waterPatricle") == nullptr) {
        // Water sprays while the shower is dragged.
        addParticleBurst(picture, rule->dragParticle, perVec2(0.2729f, 0.7034f, picture), 0, "waterPatricle");
    }
}

void LevelOneLayer::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    if (hasLotionOnHand()) {
        stopStrokeUpdate();
        render_save_imgInfo();
        return;
    }
    LevelBaseLayer::onTouchEnded(touch, event);
}

// The box starts at the hand's lower left corner in level coordinates and uses the size cached by
// initView.
bool LevelOneLayer::isOverHand(const eng::Vec2& point) const {
    const eng::Vec2 origin = tips().handPointInLevel({0.0f, 0.0f});
    return eng::Rect(origin.x, origin.y, m_handWidth, m_handHeight).containsPoint(point);
}

// ---- Hit test and what a hit does ---------------------------------------------------------------------

void LevelOneLayer::placeSelProp() {
    // Tests the tool's reference point against its markers. That point is the picture's position,
    // or for the lotion the nozzle: 100 above it for a bottle 200 high at scale 1. Taking away the
    // layer's own position turns it into level coordinates, which the markers use.
    PButton* picture = getSelProp();
    const ToolRule* rule = selectedRule();
    if (rule == nullptr || getHand() == nullptr) {
        return;
    }
    eng::Vec2 reference = picture->getPosition();
    if (rule->fromNozzle) {
        reference =
            reference + eng::Vec2{0.0f, picture->getContentSize().height / 2.0f * picture->getScale()};
    }
    reference = reference - getPosition();
    const auto hit = tips().firstMarkerNear(reference, kHitRadius, picture);
    if (hit) {
        (this->*rule->onHit)(ToolHit{hit->index, hit->point, reference, {}});
    } else if (rule->onMiss) {
        (this->*rule->onMiss)(reference, kHitRadius * picture->getContentSize().width);
    }
}

// The tip list and the hand's tip circles run in step, so one index removes the entry from both.
void LevelOneLayer::soapPoint(const ToolHit& hit) {
    tips().erase(kSoap, hit.index);
    getHand()->delTipCircle(static_cast<int>(hit.index));
    updateHeartPrograss();
}

void LevelOneLayer::rinsePoint(const ToolHit& hit) {
    // Both lists start from the same washing points, so a place still in the soap list has not
    // been soaped. The hit is then ignored and the marker stays for a later pass.
    const std::vector<eng::Vec2>& shower = tips().of(kShower);
    // A place must be soaped before it can be rinsed.
    if (hit.index < shower.size() && tips().holds(kSoap, shower[hit.index])) {
        return;
    }
    getHand()->delTipCircle(static_cast<int>(hit.index));
    tips().erase(kShower, hit.index);
    updateHeartPrograss();
}

// The towel's points and the hand's drops share one index. executeProp marks the tray busy and
// execute_towel frees it at once, so the towel can go on to the next drop.
void LevelOneLayer::wipeDrop(const ToolHit& hit) {
    tips().erase(kTowel, hit.index);
    getHand()->delSweat(static_cast<int>(hit.index));
    executeProp({0.0f, 0.0f}, 0);
    updateHeartPrograss();
}

// The target allows for the later moves. With a bottle 200 high at scale 1 and a marker at y 300,
// the nozzle offset is 100 and the target y is 100. MoveBy adds 60 and squeeze adds 240, giving
// 400; upside down, the nozzle is 100 lower, at 300.
void LevelOneLayer::squeezeLotion(const ToolHit& hit) {
    tray().setBusy(true);
    PButton* bottle = getSelProp();
    const float height = bottle->getContentSize().height;
    const eng::Vec2 nozzle{0.0f, height / 2.0f * bottle->getScale()};
    // After the moves and the squeeze the upside-down nozzle ends exactly over the marker.
    const eng::Vec2 target = bottle->getPosition() + (hit.marker - hit.reference) - nozzle;
    // The marker is fetched before its tip is erased, and its position is kept on the bottle for
    // squeeze to place the blob.
    eng::Sprite* marker = getHand()->getTipCircle(hit.index);
    bottle->setExtraPosition(marker->getPosition());
    bottle->setExtraNode(marker);
    tips().erase(kLotion, hit.index);
    // squeeze runs after 0.6 seconds and squeezed after 1.1. Both look up the selected picture
    // again and do nothing if there is none.
    bottle->startAction(eng::Sequence::create(
        eng::MoveTo::create(0.1f, target), eng::MoveBy::create(0.5f, {0.0f, 0.3f * height}),
        eng::Call::create([this] { squeeze(); }), eng::Wait::create(0.5f),
        eng::Call::create([this] { squeezed(); })));
}

// Ticks shower points near the towel whose soap point is already gone, so rinsing can be completed
// with the towel too. Progress is refreshed once, after the loop.
void LevelOneLayer::finishRinsing(const eng::Vec2& reference, float radius) {
    bool ticked = false;
    const std::vector<eng::Vec2>& shower = tips().of(kShower);
    // Counting down keeps the indexes still to visit valid after an erase; an empty list is
    // skipped.
    for (std::size_t i = shower.size(); i-- > 0;) {
        if (tips().handPointInLevel(shower[i]).distance(reference) < radius &&
            !tips().holds(kSoap, shower[i])) {
            tips().erase(kShower, i);
            ticked = true;
        }
    }
    if (ticked) {
        updateHeartPrograss();
    }
}

void LevelOneLayer::squeeze() {
    PButton* bottle = getSelProp();
    if (bottle == nullptr) {
        return;
    }
    bottle->setRotation(180.0f);
    // The factor 1.2 belongs with the 0.3 in squeezeLotion and the half turn above; changing one
    // moves the blob away from the nozzle.
    bottle->setPosition(bottle->getPosition() + eng::Vec2{0.0f, 1.2f * bottle->getContentSize().height});
    if (getHand()) {
        getHand()->addToothpaste(bottle->getExtraPosition());
    }
    if (const ToolRule* rule = selectedRule()) {
        tray().playToolSound(rule->sound);
    }
}

// Turns the bottle upright and lets go of the marker, then goes through executeProp to reach
// execute_toothpaste.
void LevelOneLayer::squeezed() {
    PButton* bottle = getSelProp();
    if (bottle == nullptr) {
        return;
    }
    bottle->setRotation(0.0f);
    bottle->clearExtraNode();
    executeProp(bottle->getExtraPosition(), 0);
}

// ---- Follow-ups, water drops --------------------------------------------------------------------------

void LevelOneLayer::executeProp(const eng::Vec2&, int) {
    // The follow-up decides when the busy state ends: towel and shower clear it at once, while the
    // lotion sends its bottle home.
    tray().setBusy(true);
    const ToolRule* rule = selectedRule();
    if (rule == nullptr) {
        tray().setBusy(false);
        return;
    }
    if (rule->followUp) {
        (this->*rule->followUp)();
    }
}

void LevelOneLayer::execute_towel() {
    tray().setBusy(false);
}

void LevelOneLayer::execute_shower() {
    tray().setBusy(false);
    if (getHand() == nullptr) {
        return;
    }
    // Drops are added in the order of the towel's points, which wipeDrop relies on when it removes
    // both by one index.
    for (const eng::Vec2& point : tips().of(kTowel)) {
        getHand()->addSweat(point);
    }
    showSweat();
}

void LevelOneLayer::execute_toothpaste() {
    resetPropPos();
    showGuide(perVec2(0.5f, 0.27f, nullptr), perVec2(0.5f, 0.36f, nullptr));
}

// Runs when the shower lands home. Drops already on the hand are left alone; otherwise the towel's
// unwiped points get their drops, or a new batch is drawn when there are none left.
void LevelOneLayer::addSweat() {
    Hand* hand = getHand();
    if (hand == nullptr || hand->hasSweat()) {
        return;
    }
    if (tips().of(kTowel).empty()) {
        // Every drop of the first batch was wiped: a second batch that never counts as remaining.
        m_reSweat = true;
        const int drops = eng::randomInt(5, 7);
        hand->setTotalSweatNum(drops);
        tips().set(kTowel, drawWaterDrops(drops));
        // The new drops raise the total but not the remaining count, because updateHeartPrograss
        // skips the towel from now on.
        m_totalPointsNum += drops;
    }
    for (const eng::Vec2& point : tips().of(kTowel)) {
        hand->addSweat(point);
    }
    showSweat();
}

// Lets the drops fall into place from one drop height above. The current position is taken as the
// resting place, so call this right after adding them, before anything moves them.
void LevelOneLayer::showSweat() {
    if (getHand() == nullptr) {
        return;
    }
    for (const eng::RefPtr<eng::Sprite>& drop : getHand()->getSweatVec()) {
        const eng::Vec2 rest = drop->getPosition();
        drop->setPosition(rest + eng::Vec2{0.0f, drop->getContentSize().height});
        drop->setScale(0.1f);
        drop->setOpacity(210);
        // Varies the final size between drops: a random value of 0.5 gives 0.9.
        const float scale = 0.8f + 0.2f * static_cast<float>(eng::randomUnit());
        drop->startAction(eng::MoveTo::create(1.0f, rest));
        drop->startAction(eng::ScaleTo::create(0.5f, scale));
        drop->startAction(eng::FadeIn::create(0.5f));
    }
}

// ---- Stroke update and progress -----------------------------------------------------------------------

void LevelOneLayer::render_hand_move(float) {
    // Serves two cases: with a tool selected it stamps the masks, and without one it rubs in the
    // lotion.
    Hand* hand = getHand();
    if (hand == nullptr) {
        return;
    }
    if (PButton* picture = getSelProp()) {
        const ToolRule* rule = selectedRule();
        m_stampSp->setAtlasFrame(rule && rule->stampFrame ? rule->stampFrame : kNoStamp);
        if (!hasLotionOnHand() && m_masks) {
            // The stamp takes the picture's anchor, so the painted shape lies where the tool is
            // seen.
            m_masks->stamp(m_stampSp.get(), picture->getAnchorPoint(), getLastTouch());
            // Tried in rinse mode only, since the dirt goes with shower and towel, not with soap.
            if (!m_renderMode && hand->delZhangShou()) {
                updateHeartPrograss();
            }
        }
        return;
    }
    // Rubbing the lotion in: the finger must stay near the middle of the hand.
    if (getLastTouch().distance(hand->getPosition()) < m_handWidth / 2.0f && hand->delToothPatse(0)) {
        hand->delWrinkleSp();
        updateHeartPrograss();
        stopStrokeUpdate();
        render_save_imgInfo();
    }
}

// With 2 soap, 2 shower and 1 lotion points left and 6 drops of a second batch, the remaining
// count is 5, not 11.
void LevelOneLayer::updateHeartPrograss() {
    std::size_t remaining = 0;
    for (const ToolRule& tool : toolTable()) {
        if (tool.countsAfterReSweat || !m_reSweat) {
            remaining += tips().of(tool.tag).size();
        }
    }
    showProgress(remaining);
}

// ---- Masks --------------------------------------------------------------------------------------------

void LevelOneLayer::init_zhangshou() {
    if (getHand() == nullptr) {
        return;
    }
    if (!m_masks) {
        m_masks = std::make_unique<LevelOneMasks>(this, getHand(), m_fullFoamSp.get());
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

// True means foam mode. Going from shower to towel keeps the mode, so the early return leaves the
// rinse strokes in place.
void LevelOneLayer::render_switch(bool mode) {
    if (mode == m_renderMode) {
        return;
    }
    m_renderMode = mode;
    if (m_masks) {
        m_masks->switchMode(mode);
    }
}

// Pixel copies are taken on this platform alone, as applicationWillEnterForeground rebuilds the
// masks from them.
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
    finishShowingHearts();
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

void LevelOneLayer::applicationDidEnterBackground() {
    // Nothing is saved here; the copies come from render_save_imgInfo at the end of a stroke.
    eng::logDebug("applicationDidEnterBackground");
}

// Foam and rinse come back as they were last saved. The dirt needs no rebuilding here, because
// with this same flag initDirt uses a plain overlay without a mask.
void LevelOneLayer::applicationWillEnterForeground() {
    eng::logDebug("applicationWillEnterForeground");
    if (GameData::getInstance()->getIsWp8()) {
        removeAndCopy_paomo_add();
        removeAndCopy_paomo_sub();
    }
}
