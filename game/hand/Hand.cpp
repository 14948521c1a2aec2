/*
 * Builds the hand's nails and care effects and takes them away again. A finger set goes from a
 * constant table through appendLayout into a PropInfo list, and from there to child sprites held
 * in lists of the same order. Gradual effects change an opacity by a small random step per call
 * and return true past a threshold, so the caller sets the pace. Removing an entry moves the later
 * ones down by one index, and the tip marker at that index is erased too, which keeps both lists
 * in step.
 */
#include "game/hand/Hand.h"

#include "game/hand/NailFlash.h"
#include "game/hand/NailShape.h"
#include "game/hand/ParticleBurst.h"
#include "game/shell/Audio.h"
#include "game/shell/GameData.h"
#include "game/shell/MySprite.h"
#include "game/shell/NodePosition.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// One row of a nail table. fx and fy are relative to the hand and become hand coordinates in
// appendLayout; the anchor isn't listed because every row gets kCentre.
struct NailPlace {
    const char* picture;
    float fx, fy;
    float rotation;
    float scale;
};

// The plain finger set; also where a clipped overgrown nail goes back to.
constexpr std::array<NailPlace, 5> kPlainNails{{
    {"youxijiemian_5_1.png", 0.0684f, 0.7325f, 0.0f, 1.0f},
    {"youxijiemian_5_2.png", 0.312f, 0.9037f, -1.76f, 1.0f},
    {"youxijiemian_5_3.png", 0.5127f, 0.9489f, 0.47f, 1.0f},
    {"youxijiemian_5_4.png", 0.7206f, 0.8765f, -1.2f, 1.0f},
    {"youxijiemian_5_5.png", 0.9341f, 0.5506f, 0.0f, 1.0f},
}};

// Row order is finger order: initBedFinger tags row i with i + 1, and delNailTrauma later uses
// that tag to find the matching row of kPlainNails. Rotation and scale reach the layout list but
// not the sprites, since this set is built without fullSetup.
constexpr std::array<NailPlace, 5> kOvergrownNails{{
    {"zhijiadao_2_1.png", 0.0672f, 0.738f, 0, 1},
    {"zhijiadao_2_2.png", 0.3131f, 0.9103f, 0, 1},
    {"zhijiadao_2_3.png", 0.5113f, 0.9573f, 0, 1},
    {"zhijiadao_2_4.png", 0.7216f, 0.8841f, 0, 1},
    {"zhijiadao_2_5.png", 0.9399f, 0.5563f, 0, 1},
}};

constexpr std::array<NailPlace, 5> kHangnails{{
    {"qudaoqian_2_1.png", 0.1f, 0.69f, 0, 1},
    {"qudaoqian_2_2.png", 0.3216f, 0.8334f, 0, 1},
    {"qudaoqian_2_3.png", 0.505f, 0.8868f, 0, 1},
    {"qudaoqian_2_4.png", 0.7109f, 0.7988f, 0, 1},
    {"qudaoqian_2_5.png", 0.8839f, 0.4901f, 0, 1},
}};

constexpr std::array<NailPlace, 5> kNailStains{{
    {"qingxi_2_1.png", 0.0684f, 0.7225f, 0, 1},
    {"qingxi_2_2.png", 0.3165f, 0.8999f, 0, 1},
    {"qingxi_2_3.png", 0.5102f, 0.935f, 0, 1},
    {"qingxi_2_4.png", 0.7219f, 0.8651f, 0, 1},
    {"qingxi_2_5.png", 0.9337f, 0.5416f, 0, 1},
}};

// Four fingers and the hidden sixth nail share one picture at scales from 0.1418 to 0.18; the
// thumb row has its own picture at full scale.
constexpr std::array<NailPlace, 6> kShapeNails{{
    {"meijia_yuan_3.png", 0.0641f, 0.7409f, -20.68f, 0.1418f},
    {"meijia_yuan_3.png", 0.312f, 0.9144f, -3.67f, 0.1786f},
    {"meijia_yuan_3.png", 0.51f, 0.9612f, 0.0f, 0.18f},
    {"meijia_yuan_3.png", 0.7223f, 0.8878f, 5.81f, 0.1734f},
    {"muzhi_yuan_2.png", 0.9361f, 0.5502f, 0.0f, 1.0f},
    {"meijia_yuan_3.png", 0.8361f, 0.8502f, 23.4f, 0.18f},
}};

// An index into kShapeNails, counted from 0, whereas kHiddenNail is a tag, counted from 1.
constexpr int kThumbIndex = 4;
constexpr int kHiddenNail = 6;
const eng::Vec2 kCentre{0.5f, 0.5f};

// Appends after whatever the list holds, so callers wanting a fresh layout clear it first. Places
// are worked out once, here, and don't follow a later change of the hand's size.
template <std::size_t N>
void appendLayout(std::vector<PropInfo>& layout, const std::array<NailPlace, N>& places,
                  const eng::Node* hand) {
    for (const NailPlace& place : places) {
        layout.emplace_back(place.picture, perVec2(place.fx, place.fy, hand), kCentre, place.rotation,
                            place.scale, false);
    }
}

// The pattern must hold exactly one %d. Text beyond 63 characters is cut off.
std::string format(const char* pattern, int number) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, number);
    return text;
}

std::string format(const char* pattern, const char* word) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, word);
    return text;
}

// Hand shape types count from 0.
const char* shapeWord(int type) {
    // The word lookup counts from 1, so hand type 0 asks for word 1.
    return nailShapeWord(type + 1);
}

// The sign is tested before the cast, so the conversion to the unsigned type can't change the
// value. With an empty list every index fails.
bool inside(int i, std::size_t size) {
    return i >= 0 && static_cast<std::size_t>(i) < size;
}

// The whole part of a + b * u, u the next uniform number of the shared generator.
int randomStep(float a, float b) {
    // The cast drops the fraction: randomStep(5, 1) with u = 0.7 is 5.7 and gives 5.
    return static_cast<int>(a + b * static_cast<float>(eng::randomUnit()));
}

} // namespace

// Returns nullptr if init fails. The new hand is passed to releaseAtFrameEnd, so a caller that
// wants to keep it should attach or retain it before the frame is over.
Hand* Hand::create() {
    auto* hand = new Hand();
    if (!hand->init()) {
        delete hand;
        return nullptr;
    }
    hand->releaseAtFrameEnd();
    return hand;
}

// The two keys are the paths that addHandCrack and fadeInShoumo load, and have to change together
// with them.
Hand::~Hand() {
    removeTextureAndDelGLMemoryForKey("img/bg/shoumo_3.png");
    removeTextureAndDelGLMemoryForKey("img/bg/shou_wenli.png");
}

bool Hand::init() {
    // Loading the picture re-initialises the sprite through this same virtual; only the sprite part
    // runs then.
    if (m_loadingPicture) {
        // Without this exit, init and initView would call each other without end.
        return eng::Sprite::init();
    }
    if (!eng::Sprite::init()) {
        return false;
    }
    m_totalSweatNum = 0;
    m_wrinkleSp = nullptr;
    m_shoumoLayer = nullptr;
    m_shoumoBlob = nullptr;
    m_zhangShouSp = nullptr;
    m_handCrackSp = nullptr;
    initView();
    return true;
}

void Hand::initView() {
    // A missing picture leaves an empty hand; the levels still work on it.
    m_loadingPicture = true;
    // The result is ignored, so init still succeeds and create still returns a hand.
    initFromFile(format("img/hand/shou_%d.png", GameData::getInstance()->getSelRole()));
    m_loadingPicture = false;
}

// Makes one child sprite for each layout entry from first on and appends it to out in the same
// order. With fullSetup the anchor and rotation come from the entry, but the scale is set to 1
// whatever the entry says. Tags count from 1 relative to first: with first = 5, entry 5 gets tag
// 1.
void Hand::addNailSprites(const std::vector<PropInfo>& layout, std::size_t first,
                          std::vector<eng::Sprite*>& out, bool fullSetup, bool tagged) {
    for (std::size_t i = first; i < layout.size(); ++i) {
        const PropInfo& entry = layout[i];
        // The "#" asks for an atlas frame; names without it, as in addHandCrack, are picture
        // files.
        eng::Sprite* nail = createSp("#" + entry.name);
        if (fullSetup) {
            nail->setAnchorPoint(entry.anchor);
            nail->setRotation(entry.rotation);
            nail->setScale(1.0f);
        }
        nail->setPosition(entry.position);
        if (tagged) {
            nail->setTag(static_cast<int>(i - first) + 1);
        }
        addChild(nail, 1);
        out.push_back(nail);
    }
}

void Hand::initFinger() {
    // Appends without emptying: a second call adds a second set.
    const std::size_t first = m_nailInfoVec.size();
    appendLayout(m_nailInfoVec, kPlainNails, this);
    // Starts at the rows just appended, so entries from an earlier call don't get another sprite.
    addNailSprites(m_nailInfoVec, first, m_nailSpriteVec, true, false);
}

// Lays three sets of five over the same fingers: overgrown nails, hangnails and stains. Only the
// overgrown nails are tagged, because delNailTrauma needs the finger after earlier erasures have
// shifted the indices. The layout lists are emptied but the sprite lists are appended to, so index
// i means the same nail in both only when this runs once per hand.
void Hand::initBedFinger() {
    m_nailTraumaInfoVec.clear();
    appendLayout(m_nailTraumaInfoVec, kOvergrownNails, this);
    addNailSprites(m_nailTraumaInfoVec, 0, m_nailTraumaVec, false, true);

    m_handTraumaInfoVec.clear();
    appendLayout(m_handTraumaInfoVec, kHangnails, this);
    addNailSprites(m_handTraumaInfoVec, 0, m_handTraumaVec, false, false);

    m_nailOilInfoVec.clear();
    appendLayout(m_nailOilInfoVec, kNailStains, this);
    addNailSprites(m_nailOilInfoVec, 0, m_nailOilVec, false, false);
}

// Puts a tappable button and a paint at the same place for each row, with the same tag from 1 to
// 6. The pairs are stored in row order, which getNailFlash and the thumb test in updateShapeFinger
// depend on.
void Hand::initShapeFinger() {
    m_nailInfoVec.clear();
    appendLayout(m_nailInfoVec, kShapeNails, this);
    for (std::size_t i = 0; i < m_nailInfoVec.size(); ++i) {
        const PropInfo& entry = m_nailInfoVec[i];
        const int k = static_cast<int>(i) + 1;

        // No callback yet: taps are wired up by addNailListener.
        MySprite* button = MySprite::create("#" + entry.name, nullptr);
        button->setResponseScale(1.4f);
        button->setEndableChangeColor(false);
        button->setAnchorPoint(entry.anchor);
        button->setPosition(entry.position);
        button->setRotation(entry.rotation);
        button->setScale(entry.scale);
        button->setTag(k);
        // The sixth pair is built and reshaped like the others but stays out of sight, and
        // addNailListener passes it over.
        button->setVisible(k != kHiddenNail);
        addChild(button, 0);

        NailFlash* paint = NailFlash::createByFrameName(
            static_cast<int>(i) == kThumbIndex ? "muzhi_yuan_1.png" : "meijia_yuan_1.png");
        paint->setName("nailFlash");
        paint->setVisible(k != kHiddenNail);
        paint->setAnchorPoint(entry.anchor);
        paint->setPosition(entry.position);
        paint->setRotation(entry.rotation);
        paint->setScale(entry.scale);
        paint->setTag(k);
        addChild(paint, 0);
        m_shapeNails.push_back({button, paint});
    }
}

// Changes pictures only; places, scales and tags stay as initShapeFinger set them. The thumb has
// its own file names and numbering: type 2 gives muzhi_fang_2.png for its button and
// meijia_fang_3.png for the other buttons.
void Hand::updateShapeFinger(int type) {
    const char* word = shapeWord(type);
    for (std::size_t i = 0; i < m_shapeNails.size(); ++i) {
        const bool thumb = static_cast<int>(i) == kThumbIndex;
        const ShapeNail& nail = m_shapeNails[i];
        nail.button->setAtlasFrame(format(thumb ? "muzhi_%s_2.png" : "meijia_%s_3.png", word));
        nail.paint->setAtlasFrame(format(thumb ? "muzhi_%s_1.png" : "meijia_%s_1.png", word));
        // Layers and ornaments were made for the old outline, so a change of shape also wipes what
        // was painted.
        nail.paint->refresh();
    }
}

void Hand::addNailListener() {
    for (const ShapeNail& nail : m_shapeNails) {
        MySprite* button = nail.button;
        if (button->getTag() == kHiddenNail) {
            continue;
        }
        // The button is our child, so the hand outlives every call of this callback.
        button->setCallback([this](MySprite* tapped) {
            // Tested at tap time, so setNailTapCallback may come after this call; with no callback
            // set, a tap does nothing.
            if (m_nailTapCallback) {
                m_nailTapCallback(tapped->getTag());
            }
        });
        button->setEnabled(true);
    }
}

// The callbacks stay on the buttons, merely disabled; addNailListener sets them again and enables
// the visible five.
void Hand::delNailListener() {
    for (const ShapeNail& nail : m_shapeNails) {
        nail.button->setEnabled(false);
    }
}

// Reads the layout, not the sprites, so a nail moved later still reports its first place. After
// initShapeFinger the list has six entries, the hidden nail last.
std::vector<eng::Vec2> Hand::getNailPosVec() const {
    std::vector<eng::Vec2> positions;
    positions.reserve(m_nailInfoVec.size());
    for (const PropInfo& entry : m_nailInfoVec) {
        positions.push_back(entry.position);
    }
    return positions;
}

// Finger 5 reads entry 4, the thumb; 0 becomes index -1 and gives nullptr.
NailFlash* Hand::getNailFlash(int n) const {
    return inside(n - 1, m_shapeNails.size()) ? m_shapeNails[static_cast<std::size_t>(n - 1)].paint : nullptr;
}

std::vector<NailFlash*> Hand::getNailFlashVec() const {
    std::vector<NailFlash*> paints;
    for (const ShapeNail& nail : m_shapeNails) {
        paints.push_back(nail.paint);
    }
    return paints;
}

std::vector<MySprite*> Hand::getNailButtonVec() const {
    std::vector<MySprite*> buttons;
    for (const ShapeNail& nail : m_shapeNails) {
        buttons.push_back(nail.button);
    }
    return buttons;
}

eng::Sprite* Hand::getTipCircle(std::size_t i) const {
    return i < m_tipCircleVec.size() ? m_tipCircleVec[i] : nullptr;
}

// Appends to the markers already present. The removals use one index for an effect and its marker,
// so the points have to come in the order of the effect's list.
void Hand::addTipCircles(const std::vector<eng::Vec2>& points, const std::string& name, bool visible) {
    for (const eng::Vec2& point : points) {
        eng::Sprite* marker = createSp("#" + name);
        marker->setPosition(point);
        addChild(marker, 2);
        marker->setVisible(visible);
        // The action and its reverse make one pulse of 0.6 s: up to 1.2 times the size in 0.3 s,
        // then back.
        eng::ScaleBy* grow = eng::ScaleBy::create(0.3f, 1.2f);
        marker->startAction(eng::RepeatEndlessly::create(eng::Sequence::create(
            eng::EaseOut::create(grow, 0.8f), eng::EaseIn::create(grow->reverse(), 0.8f))));
        m_tipCircleVec.push_back(marker);
    }
}

void Hand::delTipCircles() {
    for (eng::Sprite* marker : m_tipCircleVec) {
        // The list only points at the markers, so clearing it alone would leave them pulsing on
        // the hand with no way to reach them.
        marker->detach();
    }
    m_tipCircleVec.clear();
}

// Later markers move down: once marker 1 of four is gone, the old marker 2 answers to index 1. An
// index must not be kept across a removal.
void Hand::delTipCircle(int i) {
    if (!inside(i, m_tipCircleVec.size())) {
        return;
    }
    m_tipCircleVec[static_cast<std::size_t>(i)]->detach();
    m_tipCircleVec.erase(m_tipCircleVec.begin() + i);
}

// ---- Sweat --------------------------------------------------------------------------------------------

void Hand::addSweat(const eng::Vec2& point) {
    const double u = eng::randomUnit();
    eng::Sprite* drop = createSp(u > 0.3 ? "#maojing_1_2.png" : "#maojing_1_1.png");
    if (getParent()) {
        drop->setPosition(point);
        addChild(drop, 2);
    }
    // The drop starts fully transparent; showing it is left to the caller, who reaches it through
    // getSweatVec.
    drop->setOpacity(0);
    m_sweatVec.emplace_back(drop);
}

void Hand::delSweat(int i) {
    if (inside(i, m_sweatVec.size())) {
        eng::Sprite* drop = m_sweatVec[static_cast<std::size_t>(i)].get();
        // The list lets go of the drop right away; as a child of the hand it lives on through the
        // 0.25 s fade, and the last action takes it off.
        drop->startAction(eng::Sequence::create(eng::FadeOut::create(0.25f), eng::DetachTarget::create()));
        m_sweatVec.erase(m_sweatVec.begin() + i);
    }
    if (!m_tipCircleVec.empty()) {
        delTipCircle(i);
    }
}

// ---- Lotion -------------------------------------------------------------------------------------------

void Hand::addToothpaste(const eng::Vec2& point) {
    eng::Sprite* blob = createSp("#hushouye_1.png");
    blob->setScale(0.1f);
    if (eng::Node* parent = getParent()) {
        const eng::Vec2 anchor = getAnchorPoint();
        // The blob belongs to the hand's parent, so the point is shifted by the hand's lower left
        // corner there. For a hand at x 300, 200 wide with anchor 0.5, point x 50 becomes 50 + 300
        // - 100 = 250. The hand's rotation and scale don't enter.
        blob->setPosition(point + getPosition() - perVec2(anchor.x, anchor.y, this));
        parent->addChild(blob, 55);
    }
    blob->startAction(eng::ScaleTo::create(1.0f, 1.0f));
    m_toothPasteVec.emplace_back(blob);
}

bool Hand::delToothPatse(int i) {
    if (m_toothPasteVec.empty() || !inside(i, m_toothPasteVec.size())) {
        // An index without a blob counts as finished, unlike in delZhangShou, where nothing to
        // remove gives false.
        return true;
    }
    eng::Sprite* blob = m_toothPasteVec[static_cast<std::size_t>(i)].get();
    // The floor of 80 is also the end mark: from 255 in steps of 2 it is reached on the 88th call,
    // which removes the blob.
    const int opacity = std::max(blob->getOpacity() - randomStep(2.0f, 1.0f), 80);
    blob->setOpacity(static_cast<uint8_t>(opacity));
    // The blob spreads as it fades: 1.0 at 255, about 1.69 at 80.
    blob->setScale(2.0f - static_cast<float>(opacity) / 255.0f);
    if (opacity > 80) {
        return false;
    }
    // blob is borrowed from the list's reference, so it has to be used before the erase drops that
    // reference.
    blob->detach();
    m_toothPasteVec.erase(m_toothPasteVec.begin() + i);
    if (!m_tipCircleVec.empty()) {
        delTipCircle(i);
    }
    return true;
}

// ---- Dirt, wrinkles, cracks ---------------------------------------------------------------------------

void Hand::addZhangShou(eng::Sprite* sprite) {
    m_zhangShouSp = sprite;
    if (sprite == nullptr) {
        return;
    }
    // This is the centre of the sprite's own size, not of the hand's, so a sprite with a centred
    // anchor has its lower left corner on the hand's.
    sprite->setPosition(perVec2Center(sprite));
    addChild(sprite, 0);
}

// False means either no dirt at all or dirt still fading; true comes once, from the call that
// removes it. From 255 in steps of 5 that is the 43rd call.
bool Hand::delZhangShou() {
    if (m_zhangShouSp == nullptr) {
        return false;
    }
    const int opacity = std::max(m_zhangShouSp->getOpacity() - randomStep(5.0f, 1.0f), 40);
    m_zhangShouSp->setOpacity(static_cast<uint8_t>(opacity));
    if (opacity > 40) {
        return false;
    }
    m_zhangShouSp->detach();
    m_zhangShouSp = nullptr;
    return true;
}

void Hand::addWrinklesp() {
    if (m_wrinkleSp) {
        return;
    }
    m_wrinkleSp = createSp("#hushouye_2.png");
    m_wrinkleSp->setPosition(perVec2(0.5f, 0.3292f, this));
    addChild(m_wrinkleSp, 2);
}

void Hand::delWrinkleSp() {
    if (m_wrinkleSp) {
        m_wrinkleSp->detach();
        // An empty holder is what lets addWrinklesp make a new sprite.
        m_wrinkleSp = nullptr;
    }
}

void Hand::addHandCrack() {
    // A second crack replaces the holder and leaves the first on the hand.
    m_handCrackSp = createSp("img/bg/shou_wenli.png");
    m_handCrackSp->setPosition(perVec2Center(this));
    addChild(m_handCrackSp, 0);
}

void Hand::delHandCrack() {
    if (m_handCrackSp) {
        m_handCrackSp->startAction(
            eng::Sequence::create(eng::FadeOut::create(0.5f), eng::DetachTarget::create()));
        // The holder is emptied while the sprite still fades, so a second call can't start another
        // fade on it.
        m_handCrackSp = nullptr;
    }
}

// ---- Hand mask ----------------------------------------------------------------------------------------

bool Hand::fadeInShoumo() {
    // The first call only sets up: a transparent mask over the hand and a blob growing to full
    // size. It returns false, and the calls after it do the fading.
    if (m_shoumoLayer == nullptr) {
        m_shoumoLayer = createSp("img/bg/shoumo_3.png");
        m_shoumoLayer->setPosition(perVec2Center(this));
        m_shoumoLayer->setOpacity(0);
        addChild(m_shoumoLayer, 10);
        m_shoumoBlob = createSp("#shoumo_2.png");
        m_shoumoBlob->setPosition(perVec2(0.5f, 0.35f, this));
        m_shoumoBlob->setScale(0.2f);
        m_shoumoBlob->startAction(eng::ScaleTo::create(0.2f, 1.0f));
        addChild(m_shoumoBlob, 11);
        return false;
    }
    const int opacity = std::min(m_shoumoLayer->getOpacity() + randomStep(1.0f, 2.0f), 255);
    m_shoumoLayer->setOpacity(static_cast<uint8_t>(opacity));
    if (m_shoumoBlob) {
        // Mask and blob cross-fade: with the mask at 100 the blob is at 155.
        m_shoumoBlob->setOpacity(static_cast<uint8_t>(255 - opacity));
    }
    // The hand counts as covered from 245 on; further calls still climb to 255 and keep returning
    // true.
    return opacity > 244;
}

// Works at any stage of the mask, and a later fadeInShoumo starts afresh. The index names only the
// tip marker, as there is a single mask.
void Hand::delShoumo(int i) {
    if (m_shoumoLayer) {
        m_shoumoLayer->startAction(
            eng::Sequence::create(eng::FadeOut::create(0.5f), eng::DetachTarget::create()));
        m_shoumoLayer = nullptr;
    }
    if (m_shoumoBlob) {
        m_shoumoBlob->detach();
        m_shoumoBlob = nullptr;
    }
    delTipCircle(i);
}

// ---- Nails of the care set ----------------------------------------------------------------------------

bool Hand::fadeOutNailOil(int i) {
    if (!inside(i, m_nailOilVec.size()) || m_nailOilVec[static_cast<std::size_t>(i)] == nullptr) {
        // A stain that isn't there counts as faded.
        return true;
    }
    eng::Sprite* stain = m_nailOilVec[static_cast<std::size_t>(i)];
    const int opacity = std::max(stain->getOpacity() - randomStep(9.0f, 3.0f), 0);
    stain->setOpacity(static_cast<uint8_t>(opacity));
    // The stain stays in the list when this turns true; delNailOid takes it out. From 255 in steps
    // of 9 that is the 27th call, at 12.
    return opacity < 16;
}

void Hand::delNailOid(int i) {
    if (inside(i, m_nailOilVec.size())) {
        if (eng::Sprite* stain = m_nailOilVec[static_cast<std::size_t>(i)]) {
            // The place is read before the detach, which may drop the last reference to the stain.
            addParticleBurst(this, "particle/jilu_ok.plist", stain->getPosition(), 2);
            stain->detach();
            Audio::getInstance()->playEffect("audio/get_heart.wav", false);
        }
        m_nailOilVec.erase(m_nailOilVec.begin() + i);
    }
    delTipCircle(i);
}

void Hand::delHandTrauma(int i) {
    if (inside(i, m_handTraumaVec.size())) {
        if (eng::Sprite* hangnail = m_handTraumaVec[static_cast<std::size_t>(i)]) {
            // The removal at 0.3 s cuts the 0.6 s fade short half way.
            hangnail->startAction(eng::Together::create(
                eng::Sequence::create(eng::MoveBy::create(0.3f, perVec2(0.0f, -0.04f, this)),
                                      eng::DetachTarget::create()),
                eng::FadeOut::create(0.6f)));
        }
        // The entry goes at once, although the hangnail stays on screen for another 0.3 s as a
        // child of the hand.
        m_handTraumaVec.erase(m_handTraumaVec.begin() + i);
    }
    delTipCircle(i);
}

// The nail isn't removed but turned into a plain one; only its list entry goes. The tag, not i,
// tells the finger: once finger 2 is clipped, index 1 holds finger 3, which gets
// youxijiemian_5_3.png and row 2 of kPlainNails.
void Hand::delNailTrauma(int i) {
    if (inside(i, m_nailTraumaVec.size())) {
        if (eng::Sprite* nail = m_nailTraumaVec[static_cast<std::size_t>(i)]) {
            const int finger = nail->getTag();
            nail->setAtlasFrame(format("youxijiemian_5_%d.png", finger));
            // kPlainNails has rows for fingers 1 to 5 only; any other tag sends the nail to the
            // origin instead of reading past the table.
            if (finger >= 1 && finger <= 5) {
                const NailPlace& plain = kPlainNails[static_cast<std::size_t>(finger - 1)];
                nail->setPosition(perVec2(plain.fx, plain.fy, this));
            } else {
                nail->setPosition(0, 0);
            }
        }
        m_nailTraumaVec.erase(m_nailTraumaVec.begin() + i);
    }
    delTipCircle(i);
}
