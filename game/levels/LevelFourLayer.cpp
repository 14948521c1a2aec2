#include "game/levels/LevelFourLayer.h"

#include "game/hand/Hand.h"
#include "game/level/FingerBaseLayer.h"
#include "game/menus/CoverView.h"
#include "game/screens/CameraLayer.h"
#include "game/shell/Audio.h"
#include "game/shell/BackgroundLayer.h"
#include "game/shell/MySprite.h"
#include "game/shell/NodePosition.h"
#include "game/shell/PButton.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/events/Event.h"
#include "engine/events/EventRouter.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchListener.h"
#include "engine/progress/FillSprite.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureStore.h"
#include "engine/resources/Image.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/sprites/Sprite.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* const kSheet = "img/levelLayer4_1.plist";
const char* const kSheetTexture = "img/levelLayer4_1.png";
const char* const kStartBackdrop = "img/bg/beijing_sp_3.jpg";
constexpr int kHandZ = 50;
constexpr int kPanelZ = 50;
constexpr int kRingZ = 3;
constexpr int kHeldRingZ = 4;
constexpr int kTattooZ = 1;
constexpr int kBraceletZ = 20;
constexpr int kCameraZ = 300;
constexpr int kRingPlacesKey = 0;
constexpr int kMiddleFingerPlace = 4;
constexpr float kRingHitRadius = 0.35f;
constexpr float kTattooHomeSeconds = 0.2f;

std::string numbered(const char* pattern, int number) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, number);
    return name;
}

// One category of the tray: its button, its panel's cards and what a chosen card does.
struct CategoryRule {
    const char* trayFrame;
    float trayX;
    const char* cardFrame; // numbered by the card (from 1) plus cardNumberShift
    int cardNumberShift;
    int items;    // flags in the task map
    int cards;    // cards in its panel
    int freeCard; // a card that counts for nothing, or -1
};

const std::array<CategoryRule, LevelFourLayer::kCategories> kCategoryRules{{
    {"jiezhi_1.png", 0.2f, "#jiezhi_zn_%d.png", 0, 7, 7, -1},
    {"shoulian_1.png", 0.4f, "#shoulian_zn_%d.png", -1, 6, 7, 0},
    {"wensheng_1.png", 0.6f, "#wensheng_zn_%d.png", 0, 7, 7, -1},
    {"beijing_1.png", 0.8f, "#beijing_zn_%d.png", 0, 7, 7, -1},
}};
constexpr float kTrayY = 0.47f;

struct RingPlace {
    eng::Vec2 position; // relative to the hand
    float rotation;
};

const std::array<RingPlace, LevelFourLayer::kRingPlaces> kRingPlaceTable{{
    {{0.2061f, 0.4962f}, -25.65f},
    {{0.1677f, 0.5583f}, -22.97f},
    {{0.3518f, 0.5596f}, -6.33f},
    {{0.3406f, 0.6325f}, -2.3f},
    {{0.4991f, 0.5886f}, -1.43f},
    {{0.4984f, 0.6597f}, 1.49f},
    {{0.6579f, 0.5569f}, 5.7f},
    {{0.6755f, 0.6312f}, 5.16f},
    {{0.8129f, 0.3766f}, 23.8f},
    {{0.85f, 0.4455f}, 21.75f},
}};

void showFrame(PButton* button, const std::string& name) {
    button->setPictures(name, name, name, eng::ui::Widget::PictureSource::Atlas);
}

} // namespace

LevelFourLayer* LevelFourLayer::create() {
    return eng::makeReleasedAtFrameEnd<LevelFourLayer>();
}

LevelFourLayer::~LevelFourLayer() {
    if (m_dragListener) {
        eng::Stage::getInstance().getEventRouter().removeEventListener(m_dragListener.get());
    }
    for (int i = 1; i <= m_braceletCount; ++i) {
        removeTextureAndDelGLMemoryForKey(numbered("img/shoulian/shoulian_sp_%d.png", i));
    }
    for (int i = 1; i <= m_backdropCount; ++i) {
        removeTextureAndDelGLMemoryForKey(numbered("img/bg/beijing_sp_%d.jpg", i));
    }
}

bool LevelFourLayer::init() {
    useLevelSheet(kSheet, kSheetTexture);
    if (!LevelBaseLayer::init()) {
        return false;
    }
    initData();
    initListener();
    initView();
    initInjursPos();
    initUnFinishImg();
    return true;
}

// ---- Building -----------------------------------------------------------------------------------------

void LevelFourLayer::initData() {
    m_propTagBase = 10;
    m_curPanel = nullptr;
    m_previewRing = nullptr;
    m_ringCount = 7;
    m_braceletCount = 6;
    m_tattooCount = 7;
    m_backdropCount = 7;
    m_panels.fill(nullptr);
    m_ringPlaceUsed.fill(false);
    m_ringButtons.fill(nullptr);
    m_propVec.clear();
    for (const CategoryRule& rule : kCategoryRules) {
        m_propVec.emplace_back(rule.trayFrame, perVec2(rule.trayX, kTrayY, m_propContainer),
                               eng::Vec2{0.5f, 0.5f}, 0.0f, 1.0f, false);
    }
}

void LevelFourLayer::initListener() {
    m_dragListener = eng::TouchListener::create();
    m_dragListener->setConsumesTouches(true);
    m_dragListener->onTouchBegan = [this](eng::Touch* touch, eng::Event* event) {
        return onDragBegan(touch, event->getCurrentTarget());
    };
    m_dragListener->onTouchMoved = [this](eng::Touch* touch, eng::Event* event) {
        onDragMoved(touch, event->getCurrentTarget());
    };
    m_dragListener->onTouchEnded = [this](eng::Touch* touch, eng::Event* event) {
        onDragEnded(touch, event->getCurrentTarget());
    };
    eng::Stage::getInstance().getEventRouter().addListenerForNode(m_dragListener.get(), this);
}

void LevelFourLayer::initView() {
    Hand* hand = Hand::create();
    hand->setPosition(perVec2(0.5f, 0.41f, nullptr));
    hand->initFinger();
    addChild(hand, kHandZ);
    setHand(hand);
    m_handPicture = eng::Image::create();
    if (!m_handPicture->initFromFile(hand->getPictureName())) {
        m_handPicture = nullptr;
    }

    for (PButton* button : addTrayButtons([this](eng::RefCounted*sender, eng::ui::Widget::TouchPhase event) {
             prop_callBack(sender, event);
         })) {
        m_propBtnVec.push_back(button);
    }
    getBackgroundLayer()->setBgSprite(kStartBackdrop);
}

void LevelFourLayer::initInjursPos() {
    if (m_hand == nullptr) {
        return;
    }
    std::vector<eng::Vec2>& places = m_tipPoints[kRingPlacesKey];
    places.clear();
    for (std::size_t i = 0; i < kRingPlaceTable.size(); ++i) {
        places.push_back(perVec2(kRingPlaceTable[i].position.x, kRingPlaceTable[i].position.y, m_hand));
        m_ringRotations[i] = kRingPlaceTable[i].rotation;
    }
    m_taskMap.clear();
    int total = 0;
    for (std::size_t i = 0; i < kCategoryRules.size(); ++i) {
        m_taskMap[static_cast<int>(i)] =
            std::vector<bool>(static_cast<std::size_t>(kCategoryRules[i].items), false);
        total += kCategoryRules[i].items;
    }
    m_totalPointsNum = total;
}

// ---- Panels -------------------------------------------------------------------------------------------

void LevelFourLayer::prop_callBack(eng::RefCounted* sender, eng::ui::Widget::TouchPhase event) {
    if (event != eng::ui::Widget::TouchPhase::Began) {
        return;
    }
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (button == nullptr) {
        return;
    }
    eng::logDebug("propTag:%d", button->getTag());
    const int category = button->getTag() - m_propTagBase - 1;
    if (category < 0 || category >= kCategories) {
        return;
    }
    popPropConatiner(category, kCategoryRules[static_cast<std::size_t>(category)].cards);
}

void LevelFourLayer::popPropConatiner(int category, int cardCount) {
    if (category < 0 || category >= kCategories) {
        return;
    }
    eng::Node*& panel = m_panels[static_cast<std::size_t>(category)];
    if (m_panelBusy || (m_curPanel && m_curPanel == panel)) {
        return;
    }
    hideCurConatiner();
    if (panel == nullptr) {
        panel = buildPanel(category, cardCount);
    }
    showPanel(panel, category);
}

eng::Node* LevelFourLayer::buildPanel(int category, int cardCount) {
    eng::Sprite* panel = createSp("#meijia_xuankuang_3_4.png");
    eng::Sprite* header = createSp("#meijia_xuankuang_1_4.png");
    header->setPosition(perVec2(0.5f, 1.15f, panel));
    panel->addChild(header, 1);
    addChild(panel, kPanelZ);

    const eng::Size size = panel->getContentSize();
    CoverView* view = CoverView::create({0.0f, 0.0f, size.width, size.height},
                                        {static_cast<float>(cardCount / 5 + 1) * size.width, size.width},
                                        size.width / 5.0f, 0.0f);
    view->setIsHorizontal(true);
    view->setAnchorPoint({0.0f, 0.5f});
    view->setName("view");
    panel->addChild(view, 10);
    const CategoryRule& rule = kCategoryRules[static_cast<std::size_t>(category)];
    for (int i = 1; i <= cardCount; ++i) {
        eng::Sprite* card = createSp(numbered(rule.cardFrame, i + rule.cardNumberShift));
        view->addCard(card, 1, 10 + i);
        card->setScale(1.0f);
    }
    view->startMiddleIndex(2);
    view->addCardListener(false);

    eng::Sprite* light = createSp("#meijia_xuankuang_2_8_4.png");
    light->setPosition(perVec2Center(panel));
    light->setName("lightBg");
    panel->addChild(light);

    // Bound to this panel: a late callback of a panel sliding away finds it is not the current one.
    view->setTouchBeganCallback([this, panel] {
        if (m_curPanel == panel) {
            panel->getChildByName("lightBg")->setVisible(false);
        }
    });
    view->setCardSelectedCallback(
        [this, panel, category](eng::Node*, int k) { chooseCard(panel, category, k); });
    return panel;
}

void LevelFourLayer::showPanel(eng::Node* panel, int category) {
    const eng::Size win = eng::Stage::getInstance().getScreenInDesign();
    const float bar = m_propContainer->getContentSize().height;
    m_curPanel = panel;
    panel->stopAllActions();
    panel->setPosition(win.width / 2.0f, -0.05f * win.height);
    panel->setVisible(true);
    panel->setTag(category);
    // The middle slot shows its frame again, also after a touch of the row that chose nothing.
    if (eng::Node* light = panel->getChildByName("lightBg")) {
        light->setVisible(true);
    }
    m_panelBusy = true;
    panel->startAction(eng::Sequence::create(
        eng::EaseIn::create(eng::MoveTo::create(0.2f, {win.width / 2.0f, 1.48f * bar}), 2.0f),
        eng::EaseOut::create(eng::MoveTo::create(0.05f, {win.width / 2.0f, 1.38f * bar}), 2.0f),
        eng::Call::create([this] { m_panelBusy = false; })));
}

void LevelFourLayer::hideCurConatiner() {
    if (m_curPanel == nullptr) {
        return;
    }
    const eng::Size win = eng::Stage::getInstance().getScreenInDesign();
    const float bar = m_propContainer->getContentSize().height;
    // A panel still sliding in stops; its end would clear the busy flag, so clear it here.
    m_curPanel->stopAllActions();
    m_panelBusy = false;
    m_curPanel->startAction(eng::Sequence::create(
        eng::EaseIn::create(eng::MoveTo::create(0.05f, {win.width / 2.0f, 1.45f * bar}), 2.0f),
        eng::EaseOut::create(eng::MoveTo::create(0.2f, {win.width / 2.0f, -0.05f * win.height}), 2.0f),
        eng::Hide::create()));
}

void LevelFourLayer::chooseCard(eng::Node* panel, int category, int k) {
    if (panel != m_curPanel || panel->getTag() != category || m_gameOver) {
        return;
    }
    switch (category) {
    case Rings:
        updateRing(kMiddleFingerPlace, k);
        break;
    case Bracelets:
        updateBracelet(k);
        break;
    case Tattoos:
        addTattoo(k);
        break;
    default:
        updateBg(k);
        break;
    }
    const CategoryRule& rule = kCategoryRules[static_cast<std::size_t>(category)];
    if (eng::Node* light = panel->getChildByName("lightBg")) {
        light->setVisible(true);
    }
    if (k != rule.freeCard) {
        std::vector<bool>& flags = m_taskMap[category];
        std::fill(flags.begin(), flags.end(), true);
        updateHeartPrograss();
    }
}

// ---- Rings --------------------------------------------------------------------------------------------

eng::Node* LevelFourLayer::committedOf(PButton* button) const {
    return button ? dynamic_cast<eng::Node*>(button->getUserObject()) : nullptr;
}

PButton* LevelFourLayer::updateRing(int place, int index) {
    if (place < 0 || place >= kRingPlaces) {
        return nullptr;
    }
    const std::string name = numbered("jiezhi_sp_%d.png", index + 1);
    PButton* button = updateRing(place, name);
    m_ringPlaceUsed[static_cast<std::size_t>(place)] = true;
    if (eng::Node* committed = committedOf(button)) {
        committed->setTag(place);
        committed->setName(name);
    }
    updateHeartPrograss();
    return button;
}

PButton* LevelFourLayer::updateRing(int place, const std::string& name) {
    if (place < 0 || place >= kRingPlaces || m_hand == nullptr) {
        return nullptr;
    }
    PButton*& button = m_ringButtons[static_cast<std::size_t>(place)];
    if (button) {
        showFrame(button, name);
    } else {
        button = PButton::create(name, name, name, eng::ui::Widget::PictureSource::Atlas);
        button->setTouchCallback([this](eng::RefCounted* sender, eng::ui::Widget::TouchPhase event) {
            ring_callBack(sender, event);
        });
        m_hand->addChild(button, kRingZ);
        eng::Node* committed = eng::Node::create();
        committed->setTag(place);
        committed->setName(name);
        button->setUserObject(committed);
    }
    button->setCurAndPrePosition(m_tipPoints[kRingPlacesKey][static_cast<std::size_t>(place)]);
    button->setTag(place);
    button->setName(name);
    button->setRotation(m_ringRotations[static_cast<std::size_t>(place)]);
    return button;
}

bool LevelFourLayer::canRemovePreRing() const {
    if (m_previewRing == nullptr) {
        return false;
    }
    const int place = m_previewRing->getTag();
    return place >= 0 && place < kRingPlaces && !m_ringPlaceUsed[static_cast<std::size_t>(place)];
}

void LevelFourLayer::removePreRing() {
    if (!canRemovePreRing()) {
        return;
    }
    m_ringButtons[static_cast<std::size_t>(m_previewRing->getTag())] = nullptr;
    m_previewRing->detach();
    m_previewRing = nullptr;
}

void LevelFourLayer::resumePreData(PButton* button) {
    if (eng::Node* committed = committedOf(button)) {
        button->setTag(committed->getTag());
        button->setName(committed->getName());
        showFrame(button, committed->getName());
    }
}

void LevelFourLayer::applyCurData(PButton* button) {
    if (eng::Node* committed = committedOf(button)) {
        committed->setTag(button->getTag());
        committed->setName(button->getName());
    }
}

void LevelFourLayer::clearPreview() {
    if (m_previewRing == nullptr) {
        return;
    }
    if (canRemovePreRing()) {
        removePreRing();
    } else {
        resumePreData(m_previewRing);
    }
    // Forgotten in both cases, so a drop off the places never commits a restored ring.
    m_previewRing = nullptr;
}

void LevelFourLayer::ring_callBack(eng::RefCounted* sender, eng::ui::Widget::TouchPhase event) {
    auto* ring = dynamic_cast<PButton*>(sender);
    if (ring == nullptr || m_hand == nullptr) {
        return;
    }
    if (event == eng::ui::Widget::TouchPhase::Began) {
        if (m_gameOver) {
            return;
        }
        if (m_selProp == nullptr) {
            m_selProp = ring;
            ring->setDrawOrder(kHeldRingZ);
        }
        m_hand->delTipCircles();
        m_hand->addTipCircles(m_tipPoints[kRingPlacesKey], "tool_tips1.png", true);
    } else if (event == eng::ui::Widget::TouchPhase::Ended ||
               event == eng::ui::Widget::TouchPhase::Cancelled) {
        if (m_selProp) {
            m_selProp->setDrawOrder(kRingZ);
        }
    }
}

eng::Vec2 LevelFourLayer::handPointInLevel(const eng::Vec2& point) const {
    const eng::Vec2 anchor = m_hand->getAnchorPoint();
    return point + m_hand->getPosition() - perVec2(anchor.x, anchor.y, m_hand);
}

void LevelFourLayer::placeSelProp() {
    if (m_selProp == nullptr || m_hand == nullptr) {
        return;
    }
    const eng::Vec2 reference = handPointInLevel(m_selProp->getPosition());
    const float radius = kRingHitRadius * m_selProp->getContentSize().width;
    const std::vector<eng::Sprite*>& markers = m_hand->getTipCircleVec();
    int hit = -1;
    for (std::size_t i = 0; i < markers.size(); ++i) {
        if (handPointInLevel(markers[i]->getPosition()).distance(reference) < radius) {
            hit = static_cast<int>(i);
            break;
        }
    }
    eng::Node* own = committedOf(m_selProp);
    const int ownPlace = own ? own->getTag() : m_selProp->getTag();
    if (hit < 0 || hit == ownPlace) {
        clearPreview();
        return;
    }
    if (m_previewRing && m_previewRing->getTag() == hit) {
        return;
    }
    clearPreview();
    m_previewRing = updateRing(hit, m_selProp->getName());
}

void LevelFourLayer::dropRing() {
    if (m_previewRing) {
        PButton* target = m_previewRing;
        const int to = target->getTag();
        eng::Node* committed = committedOf(target);
        const bool occupied = m_ringPlaceUsed[static_cast<std::size_t>(to)];
        const std::string displaced = committed ? committed->getName() : std::string();
        applyCurData(target);
        m_ringPlaceUsed[static_cast<std::size_t>(to)] = true;
        m_previewRing = nullptr;
        if (occupied && !displaced.empty()) {
            // The ring that sat there goes to the dragged ring's place: nothing is lost.
            m_selProp->setName(displaced);
            showFrame(m_selProp, displaced);
            applyCurData(m_selProp);
        } else {
            const int from = m_selProp->getTag();
            m_ringPlaceUsed[static_cast<std::size_t>(from)] = false;
            m_ringButtons[static_cast<std::size_t>(from)] = nullptr;
            m_selProp->detach();
            m_selProp = nullptr;
        }
    }
    resetPropPos();
    updateHeartPrograss();
}

void LevelFourLayer::resetPropPos() {
    if (m_selProp == nullptr) {
        return;
    }
    m_returning = true;
    const float seconds = m_selProp->getPerPosition().distance(m_selProp->getPosition()) /
                          eng::Stage::getInstance().getScreenInDesign().height * 0.7f;
    m_selProp->stopAllActions();
    m_selProp->startAction(eng::Sequence::create(eng::MoveTo::create(seconds, m_selProp->getPerPosition()),
                                                 eng::Call::create([this] { onRingHome(); })));
    Audio::getInstance()->stopAllEffects();
}

void LevelFourLayer::onRingHome() {
    m_selProp = nullptr;
    m_returning = false;
}

void LevelFourLayer::executeProp(const eng::Vec2&, int) {}

// ---- Bracelet, tattoos, backdrop ----------------------------------------------------------------------

void LevelFourLayer::updateBracelet(int index) {
    if (m_hand == nullptr) {
        return;
    }
    auto* bracelet = dynamic_cast<eng::Sprite*>(m_hand->getChildByName("braceletSp"));
    if (index <= 0) {
        if (bracelet) {
            bracelet->setVisible(false);
        }
        return;
    }
    const std::string picture = numbered("img/shoulian/shoulian_sp_%d.png", index);
    if (bracelet) {
        eng::TextureStore& cache = eng::TextureStore::getInstance();
        eng::Texture* old = bracelet->getTexture();
        eng::Texture* texture = cache.loadTexture(picture);
        if (texture && texture != old) {
            const std::string oldKey = old ? cache.getKeyForTexture(old) : std::string();
            bracelet->setTexture(texture);
            if (!oldKey.empty()) {
                removeTextureAndDelGLMemoryForKey(oldKey);
            }
        }
    } else {
        bracelet = createSp(picture);
        bracelet->setName("braceletSp");
        bracelet->setPosition(perVec2(0.52f, 0.18f, m_hand));
        m_hand->addChild(bracelet, kBraceletZ);
    }
    bracelet->setVisible(true);
}

void LevelFourLayer::addTattoo(int index) {
    if (m_hand == nullptr) {
        return;
    }
    eng::Sprite* tattoo = createSp(numbered("#wensheng_sp_%d.png", index + 1));
    tattoo->setPosition(perVec2(0.5f, 0.4f, m_hand));
    m_hand->addChild(tattoo, kTattooZ);
    eng::Stage::getInstance().getEventRouter().addListenerForNode(m_dragListener->clone(), tattoo);
    m_tattoos.push_back(tattoo);
}

void LevelFourLayer::updateBg(int index) {
    eng::Sprite* background = getBackgroundLayer()->getBgSprite();
    if (background == nullptr) {
        return;
    }
    eng::TextureStore& cache = eng::TextureStore::getInstance();
    eng::Texture* old = background->getTexture();
    const std::string oldKey = old ? cache.getKeyForTexture(old) : std::string();
    eng::RefPtr<eng::Texture> hold(old);
    getBackgroundLayer()->setBgSprite(numbered("img/bg/beijing_sp_%d.jpg", index + 1));
    if (!oldKey.empty() && background->getTexture() != old) {
        removeTextureAndDelGLMemoryForKey(oldKey);
    }
}

bool LevelFourLayer::isOnSkin(const eng::Vec2& handPoint) const {
    const eng::Size size = m_hand->getContentSize();
    if (!eng::Rect(0.0f, 0.0f, size.width, size.height).containsPoint(handPoint)) {
        return false;
    }
    if (!m_handPicture || m_handPicture->getWidth() <= 0 || m_handPicture->getHeight() <= 0) {
        return true;
    }
    const int x =
        std::clamp(static_cast<int>(handPoint.x / size.width * static_cast<float>(m_handPicture->getWidth())),
                   0, m_handPicture->getWidth() - 1);
    const int y = std::clamp(
        static_cast<int>((1.0f - handPoint.y / size.height) * static_cast<float>(m_handPicture->getHeight())),
        0, m_handPicture->getHeight() - 1);
    return m_handPicture->getPixel(x, y).a >= 128;
}

// ---- Touches ------------------------------------------------------------------------------------------

bool LevelFourLayer::onDragBegan(eng::Touch* touch, eng::Node* target) {
    if (m_gameOver || target == nullptr) {
        return false;
    }
    hideCurConatiner();
    m_curPanel = nullptr;
    const eng::Vec2 point = target->toLocal(touch->getLocation());
    const eng::Size size = target->getContentSize();
    const bool inside = eng::Rect(0.0f, 0.0f, size.width, size.height).containsPoint(point);
    if (inside && target != this) {
        // A tattoo on its way back is caught where it is.
        target->stopAllActions();
    }
    return inside;
}

void LevelFourLayer::onDragMoved(eng::Touch* touch, eng::Node* target) {
    if (target == nullptr || target == this) {
        return;
    }
    target->setPosition(target->getPosition() + (touch->getLocation() - touch->getPreviousLocation()));
}

void LevelFourLayer::onDragEnded(eng::Touch* touch, eng::Node* target) {
    if (target == nullptr || target == this || m_hand == nullptr || isOnSkin(target->getPosition())) {
        return;
    }
    // Dropped off the hand: back to where the finger picked it up.
    const eng::Vec2 home = target->getPosition() - (touch->getLocation() - touch->getStartLocation());
    target->startAction(eng::EaseOut::create(eng::MoveTo::create(kTattooHomeSeconds, home), 2.0f));
}

bool LevelFourLayer::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    if (m_gameOver) {
        return false;
    }
    if (m_fingerBaseLayer) {
        m_fingerBaseLayer->onTouchBegan(touch, event);
    }
    m_lastTouch = touch->getLocation();
    return true;
}

void LevelFourLayer::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    m_lastTouch = touch->getLocation();
    if (m_fingerBaseLayer) {
        m_fingerBaseLayer->onTouchMoved(touch, event);
    }
    if (m_selProp == nullptr || m_returning) {
        return;
    }
    m_selProp->setPosition(m_selProp->getPosition() + (touch->getLocation() - touch->getPreviousLocation()));
    placeSelProp();
}

void LevelFourLayer::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    if (m_gameOver) {
        return;
    }
    if (m_fingerBaseLayer) {
        m_fingerBaseLayer->onTouchEnded(touch, event);
    }
    if (m_selProp && !m_returning) {
        dropRing();
    }
    if (m_hand) {
        m_hand->delTipCircles();
    }
}

void LevelFourLayer::onAcceleration(eng::Acceleration*, eng::Event*) {}

// ---- Progress and the end -----------------------------------------------------------------------------

void LevelFourLayer::updateHeartPrograss() {
    int unset = 0;
    for (const auto& [category, flags] : m_taskMap) {
        unset += static_cast<int>(std::count(flags.begin(), flags.end(), false));
    }
    m_curPointsNum = unset;
    const float total = static_cast<float>(m_totalPointsNum);
    const float percentage =
        total > 0.0f ? std::min((total - static_cast<float>(unset)) / total * 100.0f, 100.0f) : 0.0f;
    setPercentage(percentage);
    if (m_heartProgress) {
        m_heartProgress->setPercentage(percentage);
    }
    blinkNextBtn();
}

void LevelFourLayer::next_callBack(eng::Node*) {
    hideCurConatiner();
    m_curPanel = nullptr;
    levelFinish();
    if (m_hand) {
        m_hand->setVisible(false);
    }
}

void LevelFourLayer::gameOver() {
    if (m_hand) {
        m_hand->setVisible(true);
    }
    LevelBaseLayer::gameOver();
    if (m_propContainer->getChildByName("cameraBtn")) {
        return;
    }
    MySprite* camera = MySprite::create("#paizhao_1.png", [this](MySprite*) { camera_callBack(); });
    camera->setEndablePlayDefaultSound(false);
    camera->setPosition(perVec2(0.5f, kTrayY, m_propContainer));
    camera->setName("cameraBtn");
    visUpContainerChildren(true);
    visPropContainerChildren(false);
    m_propContainer->addChild(camera, 10);
    visiblePropContainer(true);
    if (m_nextBtn) {
        m_nextBtn->setVisible(false);
    }
}

void LevelFourLayer::camera_callBack() {
    // One photo screen at a time, and none while a photo is being saved.
    if (m_saving || getChildByName("cameraLayer")) {
        return;
    }
    if (CameraLayer* camera = CameraLayer::create(this)) {
        camera->setName("cameraLayer");
        addChild(camera, kCameraZ);
        Audio::getInstance()->playEffect("audio/paizhao.wav", false);
    }
}

void LevelFourLayer::home_callBack(eng::Node* sender) {
    if (!m_saving) {
        LevelBaseLayer::home_callBack(sender);
    }
}

void LevelFourLayer::addFingerLayer(int) {}

void LevelFourLayer::delFingerLayer() {}

void LevelFourLayer::applicationDidEnterBackground() {}

void LevelFourLayer::applicationWillEnterForeground() {}
