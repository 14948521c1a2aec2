/*
 * Lets the player dress a finished hand from four sliding card panels, driven by one static rule
 * table. A tray touch becomes a category number, which picks a rule and its panel; a card coming
 * to rest calls the rule's member function and marks that category done. Rings are buttons kept by
 * place number, each with a committed record beside its visible state, so a drag can preview a
 * move and undo it. Tattoos move through clones of one layer listener. Set-up order matters: tray
 * tools, then the hand, then ring points measured against that hand.
 */
#include "game/levels/LevelFourLayer.h"

#include "game/hand/Hand.h"
#include "game/menus/CoverView.h"
#include "game/shell/Audio.h"
#include "game/shell/BackgroundLayer.h"
#include "game/shell/NodePosition.h"
#include "game/shell/PButton.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/actions/Actions.h"
#include "engine/events/Event.h"
#include "engine/events/EventRouter.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchListener.h"
#include "engine/render/TextureStore.h"
#include "engine/resources/Image.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/RenderTexture.h"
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
// One above kRingZ, so the ring being dragged is drawn over the other rings until the touch ends.
constexpr int kHeldRingZ = 4;
constexpr int kTattooZ = 1;
constexpr int kBraceletZ = 20;
constexpr int kRingPlacesKey = 0;
constexpr float kTrayY = 0.47f;
constexpr int kMiddleFingerPlace = 4;
constexpr float kRingHitRadius = 0.35f;
constexpr float kTattooHomeSeconds = 0.2f;

// The pattern must hold exactly one integer conversion. Output longer than 95 characters would be
// cut, not overflow; the patterns in use are far shorter.
std::string numbered(const char* pattern, int number) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, number);
    return name;
}

// A ring place on the hand: where a ring sits (relative to the hand) and how it is turned.
struct RingPlace {
    eng::Vec2 position;
    float rotation;
};

// The row index is the place number, and it is reused as the button tag, the marker index and the
// index into the per-place arrays, so reordering rows moves rings. Rows come in pairs, the second
// a little higher on the hand: 4 and 5 share x of about 0.5, and 4 is kMiddleFingerPlace.
constexpr RingPlace kRingPlaceTable[LevelFourLayer::kRingPlaces] = {
    {{0.2061f, 0.4962f}, -25.65f}, {{0.1677f, 0.5583f}, -22.97f}, {{0.3518f, 0.5596f}, -6.33f},
    {{0.3406f, 0.6325f}, -2.3f},   {{0.4991f, 0.5886f}, -1.43f},  {{0.4984f, 0.6597f}, 1.49f},
    {{0.6579f, 0.5569f}, 5.7f},    {{0.6755f, 0.6312f}, 5.16f},   {{0.8129f, 0.3766f}, 23.8f},
    {{0.85f, 0.4455f}, 21.75f},
};

// The same frame goes into all three picture slots, so a ring does not change its look with the
// state of its button.
void showFrame(PButton* button, const std::string& name) {
    button->setPictures(name, name, name, eng::ui::Widget::PictureSource::Atlas);
}

} // namespace

// ---- The tool table -----------------------------------------------------------------------------------

struct LevelFourLayer::ToolRule {
    int tag;
    Category category;
    ToolPictures pictures; // the tray button; the level moves no in-use picture
    const char* cardFrame; // numbered by the card (from 1) plus cardNumberShift
    int cardNumberShift;
    int items;    // flags in the task map: what choosing counts
    int cards;    // cards in its panel
    int freeCard; // a card that counts for nothing, or -1
    // Where its pieces can go on the hand (tip points of key 0); empty: anywhere.
    std::span<const RingPlace> places;
    // Receives the card index counted from 0, while the picture files are mostly numbered from 1;
    // the handlers add the difference themselves.
    void (LevelFourLayer::*onChoose)(int card);
    const char* sound; // when a piece is put on
};

// Rows are found by position, so their order must match the Category enum and the order in which
// the tray gets its tools. Bracelets are the odd row: seven cards but six items, because card 0
// means no bracelet. Its shift of -1 makes the first card frame number 0, so card k shows bracelet
// k.
const LevelFourLayer::ToolRule (&LevelFourLayer::toolTable())[kCategories] {
    // clang-format off
    static const ToolRule table[kCategories] = {
        // tag, category, tray frame and place, cards: frame, number shift, items, count, free card,
        // places, what a chosen card does, sound
        {11, Rings, {"jiezhi_1.png", {0.2f, kTrayY}, nullptr, {}, {}}, "#jiezhi_zn_%d.png", 0, 7, 7, -1,
         kRingPlaceTable, &LevelFourLayer::chooseRing, "audio/tool_ring.wav"},
        {12, Bracelets, {"shoulian_1.png", {0.4f, kTrayY}, nullptr, {}, {}}, "#shoulian_zn_%d.png", -1, 6, 7, 0,
         {}, &LevelFourLayer::updateBracelet, "audio/tool_bracelet.wav"},
        {13, Tattoos, {"wensheng_1.png", {0.6f, kTrayY}, nullptr, {}, {}}, "#wensheng_zn_%d.png", 0, 7, 7, -1,
         {}, &LevelFourLayer::addTattoo, "audio/tool_tattoo.wav"},
        {14, Backdrops, {"beijing_1.png", {0.8f, kTrayY}, nullptr, {}, {}}, "#beijing_zn_%d.png", 0, 7, 7, -1,
         {}, &LevelFourLayer::updateBg, "audio/tool_backdrop.wav"},
    };
    // clang-format on
    return table;
}

// No range check here: popPropConatiner and prop_callBack check the category first, and the panels
// hand on one that has already passed.
const LevelFourLayer::ToolRule& LevelFourLayer::ruleOf(int category) {
    return toolTable()[static_cast<std::size_t>(category)];
}

LevelFourLayer* LevelFourLayer::create() {
    return eng::makeReleasedAtFrameEnd<LevelFourLayer>();
}

LevelFourLayer::~LevelFourLayer() {
    // The listener's handlers capture this layer, so it must be unregistered before the layer is
    // gone.
    if (m_dragListener) {
        eng::Stage::getInstance().getEventRouter().removeEventListener(m_dragListener.get());
    }
    // The bracelet and backdrop pictures are separate files cached by path, so they are dropped by
    // rebuilding each path. The counts have defaults in the class, which keeps the loops valid
    // even if initData did not run.
    for (int i = 1; i <= m_braceletCount; ++i) {
        removeTextureAndDelGLMemoryForKey(numbered("img/shoulian/shoulian_sp_%d.png", i));
    }
    for (int i = 1; i <= m_backdropCount; ++i) {
        removeTextureAndDelGLMemoryForKey(numbered("img/bg/beijing_sp_%d.jpg", i));
    }
}

bool LevelFourLayer::init() {
    return initLevel(kSheet, kSheetTexture, [this] {
        // Each step leans on an earlier one: initView makes buttons from the tools added in
        // initData, and initInjursPos needs the hand made in initView. The listener must exist
        // before a tattoo can clone it.
        initData();
        initListener();
        initView();
        initInjursPos();
    });
}

// ---- Building -----------------------------------------------------------------------------------------

void LevelFourLayer::initData() {
    // Tags start after this base, so the first tool is 11 and prop_callBack gets category 0 from
    // 11 - 10 - 1.
    tray().reset(10);
    m_panelBusy = false;
    m_curPanel = nullptr;
    m_previewRing = nullptr;
    m_ringCount = 7;
    m_braceletCount = 6;
    m_tattooCount = 7;
    m_backdropCount = 7;
    m_panels.fill(nullptr);
    m_ringPlaceUsed.fill(false);
    m_ringButtons.fill(nullptr);
    for (const ToolRule& rule : toolTable()) {
        tray().addTool(rule.pictures, m_propContainer);
    }
}

void LevelFourLayer::initListener() {
    m_dragListener = eng::TouchListener::create();
    m_dragListener->setConsumesTouches(true);
    // The current target tells the handlers who was touched: the layer itself for this listener, a
    // tattoo for a clone. The same three functions therefore serve both.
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
        // Without pixels isOnSkin falls back to the hand's whole rectangle, so a failed load does
        // not stop the level.
        m_handPicture = nullptr;
    }

    tray().setPictures(tray().addTrayButtons(
        m_propContainer, [this](eng::RefCounted* sender, eng::ui::Widget::TouchPhase event) {
            prop_callBack(sender, event);
        }));
    getBackgroundLayer()->setBgSprite(kStartBackdrop);
}

// Turns the table's fractions into points measured on the hand, so it does nothing without one.
// Each category gets one false flag per item, 7 + 6 + 7 + 7 = 27 in total, and running it again
// resets all progress.
void LevelFourLayer::initInjursPos() {
    if (getHand() == nullptr) {
        return;
    }
    m_taskMap.clear();
    int total = 0;
    for (const ToolRule& rule : toolTable()) {
        std::vector<eng::Vec2> places;
        // The second bound keeps a longer place list from writing past m_ringRotations.
        for (std::size_t i = 0; i < rule.places.size() && i < m_ringRotations.size(); ++i) {
            places.push_back(perVec2(rule.places[i].position.x, rule.places[i].position.y, getHand()));
            m_ringRotations[i] = rule.places[i].rotation;
        }
        // Only the ring row has places. Storing the empty lists of the later rows would wipe the
        // ring points, since all rows would write to the same key.
        if (!places.empty()) {
            tips().set(kRingPlacesKey, std::move(places));
        }
        m_taskMap[rule.category] = std::vector<bool>(static_cast<std::size_t>(rule.items), false);
        total += rule.items;
    }
    m_totalPointsNum = total;
}

// ---- Panels -------------------------------------------------------------------------------------------

void LevelFourLayer::prop_callBack(eng::RefCounted* sender, eng::ui::Widget::TouchPhase event) {
    const int tag = ToolTray::pickedTag(sender, event);
    const int category = tag - tray().getTagBase() - 1;
    // Tag 0 is treated as no pick; the range test drops tags that belong to no tool row.
    if (tag == 0 || category < 0 || category >= kCategories) {
        return;
    }
    popPropConatiner(category, ruleOf(category).cards);
}

// Panels are built on first use and then kept, so a carousel is set up once per category. The old
// panel is sent away before the new one becomes current.
void LevelFourLayer::popPropConatiner(int category, int cardCount) {
    if (category < 0 || category >= kCategories) {
        return;
    }
    // A reference to the slot, so the panel built below is stored for the next opening.
    eng::Node*& panel = m_panels[static_cast<std::size_t>(category)];
    // The null test matters on the first opening: with no current panel and an unbuilt slot both
    // pointers are null, and a bare comparison would refuse to open.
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
    // The scroll width is in whole panel widths by integer division: seven cards give 7 / 5 + 1 =
    // 2. Each card takes a fifth of a panel, so seven need 1.4 widths and fit.
    CoverView* view = CoverView::create({0.0f, 0.0f, size.width, size.height},
                                        {static_cast<float>(cardCount / 5 + 1) * size.width, size.width},
                                        size.width / 5.0f, 0.0f);
    view->setIsHorizontal(true);
    view->setAnchorPoint({0.0f, 0.5f});
    view->setName("view");
    panel->addChild(view, 10);
    const ToolRule& rule = ruleOf(category);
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
    // Captures the category as well as the panel, because all four panels share chooseCard and the
    // carousel reports only the card index.
    view->setCardSelectedCallback(
        [this, panel, category](eng::Node*, int k) { chooseCard(panel, category, k); });
    return panel;
}

void LevelFourLayer::showPanel(eng::Node* panel, int category) {
    const eng::Size win = eng::Stage::getInstance().getScreenInDesign();
    const float bar = m_propContainer->getContentSize().height;
    m_curPanel = panel;
    // A panel reopened while still sliding away has a Hide waiting at the end of its sequence;
    // left running, it would make the panel vanish after it came back.
    panel->stopAllActions();
    panel->setPosition(win.width / 2.0f, -0.05f * win.height);
    panel->setVisible(true);
    // chooseCard compares this tag with the category bound to the carousel, so it must be set
    // before a card can be accepted.
    panel->setTag(category);
    // The middle slot shows its frame again, also after a touch of the row that chose nothing.
    if (eng::Node* light = panel->getChildByName("lightBg")) {
        light->setVisible(true);
    }
    // Blocks other openings for the 0.25 seconds of the slide. The panel rises a little past its
    // resting height, to 1.48 bars, and settles at 1.38; the last action clears the flag.
    m_panelBusy = true;
    panel->startAction(eng::Sequence::create(
        eng::EaseIn::create(eng::MoveTo::create(0.2f, {win.width / 2.0f, 1.48f * bar}), 2.0f),
        eng::EaseOut::create(eng::MoveTo::create(0.05f, {win.width / 2.0f, 1.38f * bar}), 2.0f),
        eng::Call::create([this] { m_panelBusy = false; })));
}

// Leaves m_curPanel set, so the caller must replace or clear it. Otherwise popPropConatiner would
// take the hidden panel for the one on screen and refuse to open it again, and chooseCard would
// still accept its late callbacks.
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

// The current-panel test drops a carousel that comes to rest while its panel slides away. The
// choice is applied before progress is counted, so the heart display is refreshed after the flags
// change.
void LevelFourLayer::chooseCard(eng::Node* panel, int category, int k) {
    if (panel != m_curPanel || panel->getTag() != category || isGameOver()) {
        return;
    }
    const ToolRule& rule = ruleOf(category);
    (this->*rule.onChoose)(k);
    Audio::getInstance()->playEffect(rule.sound, false);
    if (eng::Node* light = panel->getChildByName("lightBg")) {
        light->setVisible(true);
    }
    // The first counting card sets every flag of the category at once, so one ring is worth all 7
    // points and later ring cards add nothing. Bracelet card 0 leaves the flags alone.
    if (k != rule.freeCard) {
        std::vector<bool>& flags = m_taskMap[category];
        std::fill(flags.begin(), flags.end(), true);
        updateHeartPrograss();
    }
}

// ---- Rings --------------------------------------------------------------------------------------------

void LevelFourLayer::chooseRing(int card) {
    // A new card replaces whatever ring is on this place, so to wear several rings the player
    // drags each one away before choosing the next.
    updateRing(kMiddleFingerPlace, card);
}

// The committed record is a plain node used only for its tag (the place) and its name (the frame).
// Gives null for a null button or a user object of another type.
eng::Node* LevelFourLayer::committedOf(PButton* button) const {
    return button ? dynamic_cast<eng::Node*>(button->getUserObject()) : nullptr;
}

// Commits the ring at once, unlike the overload that takes a name: the place is marked used and
// the record is overwritten even if the button already existed. Index 2 gives jiezhi_sp_3.png.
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

// Changes only what the button shows. On an existing button the committed record stays as it was,
// which is what lets placeSelProp use this for a preview and resumePreData bring the old ring
// back. A new button gets a record that matches its first frame.
PButton* LevelFourLayer::updateRing(int place, const std::string& name) {
    const std::vector<eng::Vec2>& places = tips().of(kRingPlacesKey);
    if (place < 0 || static_cast<std::size_t>(place) >= places.size() || getHand() == nullptr) {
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
        getHand()->addChild(button, kRingZ);
        eng::Node* committed = eng::Node::create();
        committed->setTag(place);
        committed->setName(name);
        button->setUserObject(committed);
    }
    button->setCurAndPrePosition(places[static_cast<std::size_t>(place)]);
    button->setTag(place);
    button->setName(name);
    button->setRotation(m_ringRotations[static_cast<std::size_t>(place)]);
    return button;
}

// A preview on a place not marked used was created just for the preview; on a used place it is a
// real ring wearing a borrowed frame and must stay.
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
    // The slot is cleared while the tag can still be read; after detaching, the button may be gone
    // and the slot would point at nothing valid.
    m_ringButtons[static_cast<std::size_t>(m_previewRing->getTag())] = nullptr;
    m_previewRing->detach();
    m_previewRing = nullptr;
}

// Undoes a preview by copying the record back to the button. Position and rotation need no
// undoing, since the preview was shown on the ring's own place.
void LevelFourLayer::resumePreData(PButton* button) {
    if (eng::Node* committed = committedOf(button)) {
        button->setTag(committed->getTag());
        button->setName(committed->getName());
        showFrame(button, committed->getName());
    }
}

// The opposite of resumePreData: what the button shows now becomes what later undo steps return
// to.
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
    if (ring == nullptr || getHand() == nullptr) {
        return;
    }
    if (event == eng::ui::Widget::TouchPhase::Began) {
        if (isGameOver()) {
            return;
        }
        // A second ring touched during a drag does not take over the selection.
        if (getSelProp() == nullptr) {
            tray().select(ring);
            ring->setDrawOrder(kHeldRingZ);
        }
        tips().clearMarkers();
        tips().showMarkers(kRingPlacesKey);
    } else if (event == eng::ui::Widget::TouchPhase::Ended ||
               event == eng::ui::Widget::TouchPhase::Cancelled) {
        if (getSelProp()) {
            getSelProp()->setDrawOrder(kRingZ);
        }
    }
}

// While a ring is dragged its own place stays marked used and its record unchanged; only the
// button moves. The ring under the finger shows up at the place it is over, and at most one
// preview exists at a time.
void LevelFourLayer::placeSelProp() {
    PButton* ring = getSelProp();
    if (ring == nullptr || getHand() == nullptr) {
        return;
    }
    const eng::Vec2 reference = tips().handPointInLevel(ring->getPosition());
    const auto near = tips().firstMarkerNear(reference, kRingHitRadius, ring);
    const int hit = near ? static_cast<int>(near->index) : -1;
    eng::Node* own = committedOf(ring);
    // Home is read from the committed record, with the button's tag as fallback. Hovering over
    // home counts as no move, so letting go there slides the ring back.
    const int ownPlace = own ? own->getTag() : ring->getTag();
    if (hit < 0 || hit == ownPlace) {
        clearPreview();
        return;
    }
    // The preview is already right; leaving it avoids removing and making the button again on each
    // small move.
    if (m_previewRing && m_previewRing->getTag() == hit) {
        return;
    }
    clearPreview();
    m_previewRing = updateRing(hit, ring->getName());
}

// Turns the preview into the real ring. Say frame 2 is dragged from place 4 onto frame 5 at place
// 7: place 7 commits frame 2, and the dragged button takes frame 5 and slides home to 4. Had place
// 7 been empty, the dragged button would be removed and place 4 freed.
void LevelFourLayer::releaseSelProp() {
    PButton* ring = getSelProp();
    const bool placed = m_previewRing != nullptr;
    if (m_previewRing) {
        PButton* target = m_previewRing;
        const int to = target->getTag();
        eng::Node* committed = committedOf(target);
        const bool occupied = m_ringPlaceUsed[static_cast<std::size_t>(to)];
        // Both values describe the target before the move, so they must be read before
        // applyCurData overwrites the record and the place is marked used.
        const std::string displaced = committed ? committed->getName() : std::string();
        applyCurData(target);
        m_ringPlaceUsed[static_cast<std::size_t>(to)] = true;
        m_previewRing = nullptr;
        if (occupied && !displaced.empty()) {
            // The ring that sat there goes to the dragged ring's place: nothing is lost.
            ring->setName(displaced);
            showFrame(ring, displaced);
            applyCurData(ring);
        } else {
            // The preview button takes over as the ring, so the dragged one is surplus. Its tag is
            // read before it is detached, and the selection is cleared before resetPropPos runs.
            const int from = ring->getTag();
            m_ringPlaceUsed[static_cast<std::size_t>(from)] = false;
            m_ringButtons[static_cast<std::size_t>(from)] = nullptr;
            ring->detach();
            tray().select(nullptr);
        }
    }
    resetPropPos();
    updateHeartPrograss();
    if (placed) {
        // After sending home, which silences the tool sounds.
        Audio::getInstance()->playEffect(ruleOf(Rings).sound, false);
    }
}

void LevelFourLayer::resetPropPos() {
    tray().sendHome(ToolTray::Flight::Sliding, [this] { tray().arrivedHome(false); });
}

// ---- Bracelet, tattoos, backdrop ----------------------------------------------------------------------

void LevelFourLayer::updateBracelet(int index) {
    Hand* hand = getHand();
    if (hand == nullptr) {
        return;
    }
    auto* bracelet = dynamic_cast<eng::Sprite*>(hand->getChildByName("braceletSp"));
    // The sprite is only hidden and keeps its texture, so choosing the same bracelet again just
    // shows it.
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
        // If loading fails the bracelet keeps its old picture. If the same picture is chosen again
        // nothing is released, as the sprite still uses it.
        if (texture && texture != old) {
            // The key is looked up before the swap, and the old texture is released after it, once
            // the sprite no longer draws with it.
            const std::string oldKey = old ? cache.getKeyForTexture(old) : std::string();
            bracelet->setTexture(texture);
            if (!oldKey.empty()) {
                removeTextureAndDelGLMemoryForKey(oldKey);
            }
        }
    } else {
        bracelet = createSp(picture);
        bracelet->setName("braceletSp");
        bracelet->setPosition(perVec2(0.52f, 0.18f, hand));
        hand->addChild(bracelet, kBraceletZ);
    }
    bracelet->setVisible(true);
}

// Each call adds another sprite, so choosing one card twice gives two tattoos, both starting at
// the same point. They lie below the rings and the bracelet. The clone gives each tattoo its own
// registration with the shared drag handlers.
void LevelFourLayer::addTattoo(int index) {
    Hand* hand = getHand();
    if (hand == nullptr) {
        return;
    }
    eng::Sprite* tattoo = createSp(numbered("#wensheng_sp_%d.png", index + 1));
    tattoo->setPosition(perVec2(0.5f, 0.4f, hand));
    hand->addChild(tattoo, kTattooZ);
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
    // Keeps the old texture alive across the change, so the pointer comparison below cannot be
    // fooled by a new texture at the same address.
    eng::RefPtr<eng::Texture> hold(old);
    getBackgroundLayer()->setBgSprite(numbered("img/bg/beijing_sp_%d.jpg", index + 1));
    // Choosing the backdrop already shown must not release its texture. The level opens with
    // beijing_sp_3, so card 2, which asks for number 3, is such a case.
    if (!oldKey.empty() && background->getTexture() != old) {
        removeTextureAndDelGLMemoryForKey(oldKey);
    }
}

// Takes a point in the hand's own coordinates and needs a hand, which onDragEnded checks first. A
// point is on the skin when the picture's pixel there is at least about half opaque.
bool LevelFourLayer::isOnSkin(const eng::Vec2& handPoint) const {
    const eng::Size size = getHand()->getContentSize();
    if (!eng::Rect(0.0f, 0.0f, size.width, size.height).containsPoint(handPoint)) {
        return false;
    }
    if (!m_handPicture || m_handPicture->getWidth() <= 0 || m_handPicture->getHeight() <= 0) {
        return true;
    }
    // The clamp covers points on the far edge, where the fraction is 1 and the index would be one
    // past the last column.
    const int x =
        std::clamp(static_cast<int>(handPoint.x / size.width * static_cast<float>(m_handPicture->getWidth())),
                   0, m_handPicture->getWidth() - 1);
    // Image rows count from the top and node heights from the bottom, so y is flipped: a point at
    // height 0 maps to the last row after clamping.
    const int y = std::clamp(
        static_cast<int>((1.0f - handPoint.y / size.height) * static_cast<float>(m_handPicture->getHeight())),
        0, m_handPicture->getHeight() - 1);
    return m_handPicture->getPixel(x, y).a >= 128;
}

// ---- Touches ------------------------------------------------------------------------------------------

bool LevelFourLayer::onDragBegan(eng::Touch* touch, eng::Node* target) {
    if (isGameOver() || target == nullptr) {
        return false;
    }
    // A touch on the bare layer arrives here too, which is how touching beside a panel closes it.
    // Clearing m_curPanel lets the same panel be opened again and mutes its late callbacks.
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
    // Adding the finger's step, rather than jumping to the finger, keeps the tattoo held at the
    // point where it was grabbed.
    target->setPosition(target->getPosition() + (touch->getLocation() - touch->getPreviousLocation()));
}

void LevelFourLayer::onDragEnded(eng::Touch* touch, eng::Node* target) {
    if (target == nullptr || target == this || getHand() == nullptr || isOnSkin(target->getPosition())) {
        return;
    }
    // Dropped off the hand: back to where the finger picked it up.
    const eng::Vec2 home = target->getPosition() - (touch->getLocation() - touch->getStartLocation());
    target->startAction(eng::EaseOut::create(eng::MoveTo::create(kTattooHomeSeconds, home), 2.0f));
}

// ---- Progress and the end -----------------------------------------------------------------------------

void LevelFourLayer::updateHeartPrograss() {
    // Counts what is left, not what is done: 27 at the start, 20 after the first ring, 0 once all
    // four categories have been used.
    int unset = 0;
    for (const auto& [category, flags] : m_taskMap) {
        unset += static_cast<int>(std::count(flags.begin(), flags.end(), false));
    }
    m_curPointsNum = unset;
    showProgress(static_cast<std::size_t>(unset));
}

// The panel is sent away and forgotten first, so a carousel still turning can choose nothing
// during the finish. The hand is hidden here and shown again by gameOver.
void LevelFourLayer::next_callBack(eng::Node*) {
    hideCurConatiner();
    m_curPanel = nullptr;
    levelFinish();
    if (getHand()) {
        getHand()->setVisible(false);
    }
}

void LevelFourLayer::gameOver() {
    if (getHand()) {
        getHand()->setVisible(true);
    }
    LevelBaseLayer::gameOver();
    showCameraButton([this] { camera_callBack(); });
}

void LevelFourLayer::camera_callBack() {
    openPhotoScreen();
}
