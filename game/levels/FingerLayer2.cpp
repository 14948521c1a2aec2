/*
 * Runs the nail close-up: it takes a nail over, switches between four tool panels and feeds the
 * polish brush from a scheduled tick. Touches only record a point; the tick hands that point to
 * the polish panel while polishing is allowed, so painting follows the schedule and not the touch
 * events. Work reported by a panel sets the had-click flags, which mark the finger as done in the
 * level and move the heart bar. The level is reached through the parent scene and may be absent,
 * so each use of it allows for nullptr. Data must be initialised before the view is built, and
 * addNail starts the tick that hideOrDelSelf stops.
 */
#include "game/levels/FingerLayer2.h"

#include "game/hand/Hand.h"
#include "game/hand/NailFlash.h"
#include "game/level/GameScene.h"
#include "game/level/HeartCount.h"
#include "game/levels/LevelThreeLayer.h"
#include "game/levels/nailart/NailArtPictures.h"
#include "game/menus/CoverView.h"
#include "game/shell/BackgroundLayer.h"
#include "game/shell/ConfirmTap.h"
#include "game/shell/GameData.h"
#include "game/shell/MySprite.h"
#include "game/shell/NodePosition.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/events/Event.h"
#include "engine/events/EventRouter.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchListener.h"
#include "engine/progress/FillSprite.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/Sprite.h"

#include <algorithm>
#include <string>

namespace {

// Button tags are this base plus the category, and prop_callBack subtracts it again: tag 103 is
// category 2, the stickers.
constexpr int kToolTagBase = 101;
constexpr int kFingerZ = 10;
constexpr int kNailZ = 10;
// The tick is scheduled and unscheduled under this key, so both calls must use the same one.
const char* const kStampKey = "render_move";

// The tool buttons of the bottom bar, by category.
struct ToolButton {
    const char* frame;
    float fx;       // relative to the prop container, at y 0.47
    int clickFlags; // flags of the category in the had-click map
};

// A row's place is its category, so the order must match kPolish to kOrnament and the order of
// m_panels.
constexpr std::array<ToolButton, FingerLayer2::kCategories> kToolButtons{{
    {"meijia_zjy.png", 0.2f, 12},
    {"meijia_bhw.png", 0.4f, 7},
    {"meijia_qhw.png", 0.6f, 9},
    {"meijia_zs.png", 0.8f, 8},
}};

// Categories are derived from node tags or passed in from outside, so they are checked before they
// index the panel and button arrays.
bool validCategory(int category) {
    return category >= 0 && category < FingerLayer2::kCategories;
}

} // namespace

FingerLayer2* FingerLayer2::create() {
    return eng::makeReleasedAtFrameEnd<FingerLayer2>();
}

FingerLayer2::~FingerLayer2() = default;

bool FingerLayer2::init() {
    if (!FingerBaseLayer::init()) {
        return false;
    }
    initData();
    initView();
    return true;
}

// ---- Building -----------------------------------------------------------------------------------------

void FingerLayer2::initData() {
    m_canvas.setNail(nullptr);
    m_busy = false;
    m_shapeNum = 1;
    m_selectedFinger = 1;
    m_levelCurPointsNum = 0;
    m_ornament.forgetSelection();
    m_curPanel = nullptr;
    m_canRenderPolish = false;
    m_canAddDecorate = false;
    m_stampPoint = {0.0f, 0.0f};
    m_polish.liftBrush();
    m_hadClickMap.clear();
    for (int category = 0; category < kCategories; ++category) {
        // Builds that many flags, all false; the polish row, for example, gets 12. Every category
        // has its entry from here on, and later code only flips the flags.
        m_hadClickMap[category] = std::vector<bool>(
            static_cast<std::size_t>(kToolButtons[static_cast<std::size_t>(category)].clickFlags));
    }
}

void FingerLayer2::initView() {
    for (std::size_t i = 0; i < kToolButtons.size(); ++i) {
        MySprite* button = MySprite::create(std::string("#") + kToolButtons[i].frame,
                                            [this](MySprite* sender) { prop_callBack(sender); });
        button->setAnchorPoint({0.5f, 0.5f});
        button->setPosition(perVec2(kToolButtons[i].fx, 0.47f, m_propContainer));
        button->setTag(kToolTagBase + static_cast<int>(i));
        m_propContainer->addChild(button);
        m_toolBtns[i] = button;
    }

    m_backBtn = MySprite::create("#meijia_fanhui.png", [this](MySprite*) { hideOrDelSelf(); });
    m_backBtn->setPosition(perVec2(0.18f, 0.32f, m_upContainer));
    m_upContainer->addChild(m_backBtn);
    // Painting over the other nails throws their work away: with work there, a second tap confirms.
    m_applyBtn = MySprite::create("#meijia_quanbu.png", [this](MySprite* sender) {
        // The order of the test matters: with no work on other nails the first tap applies at
        // once, and the confirmation is not even armed.
        if (!otherFingerHasWork() || confirmSecondTap(sender)) {
            applyRender();
        }
    });
    m_applyBtn->setPosition(perVec2(0.32f, 0.327f, m_upContainer));
    m_upContainer->addChild(m_applyBtn);
    m_wipeBtn = MySprite::create("#meijia_huanyuan.png", [this](MySprite* sender) {
        if (confirmSecondTap(sender)) {
            resetNail();
        }
    });
    m_wipeBtn->setPosition(perVec2(0.82f, 0.32f, m_upContainer));
    m_upContainer->addChild(m_wipeBtn);

    m_fingerPicture =
        createSp("img/bg/meijia_shouzhi_" + std::to_string(GameData::getInstance()->getSelRole()) + ".png");
    m_fingerPicture->setPosition(perVec2(0.5f, 0.325f, nullptr));
    addChild(m_fingerPicture, kFingerZ);

    m_polish.makeBrush();
    getBackgroundLayer()->setBgSprite("img/bg/beijing_sp_3.jpg");

    eng::TouchListener* listener = eng::TouchListener::create();
    // Touches are left unconsumed so that the buttons and panels can still receive them.
    listener->setConsumesTouches(false);
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event* event) {
        return onTouchBegan(touch, event);
    };
    listener->onTouchMoved = [this](eng::Touch* touch, eng::Event* event) {
        onTouchMoved(touch, event);
    };
    listener->onTouchEnded = [this](eng::Touch* touch, eng::Event* event) {
        onTouchEnded(touch, event);
    };
    eng::Stage::getInstance().getEventRouter().addListenerForNode(listener, this);
}

// ---- Taking the nail over -----------------------------------------------------------------------------

void FingerLayer2::setNailFlash(NailFlash* nail) {
    // Handing over the nail already held changes nothing, so its selected ornament and current
    // stroke survive.
    if (nail == m_canvas.nail()) {
        return;
    }
    // The surfaces and ornaments belonged to the previous nail.
    m_canvas.setNail(nail);
    m_ornament.forgetSelection();
    m_polish.liftBrush();
}

// Order matters here: setNailFlash first drops what belonged to the previous nail, and only then
// does the canvas take the new one with its shape. The nail is hung on the finger picture last,
// placed relative to that picture.
void FingerLayer2::addNail(NailFlash* nail, int finger, int shape) {
    if (nail == nullptr) {
        return;
    }
    m_selectedFinger = finger;
    m_shapeNum = shape;
    setNailFlash(nail);
    nail->addDecorateListener(m_ornament.dragListener());
    m_canvas.take(nail, shape);
    // Passing the flag its own value looks idle, but the setter also lifts the brush and so starts
    // the new nail without a stroke.
    setCanRenderPolish(m_canRenderPolish);
    schedule([this](float dt) { render_move(dt); }, GameData::getRenderSpeed(), kStampKey);
    if (m_fingerPicture) {
        nail->setPosition(perVec2(0.5f, 0.87f, m_fingerPicture));
        m_fingerPicture->addChild(nail, kNailZ);
    }
}

// ---- Tool panels --------------------------------------------------------------------------------------

NailArtPanel* FingerLayer2::panelOf(int category) const {
    return validCategory(category) ? m_panels[static_cast<std::size_t>(category)] : nullptr;
}

eng::Node* FingerLayer2::getPanel(int category) const {
    const NailArtPanel* panel = panelOf(category);
    return panel ? panel->node() : nullptr;
}

CoverView* FingerLayer2::getCarousel(int category) const {
    const NailArtPanel* panel = panelOf(category);
    return panel ? panel->carousel() : nullptr;
}

MySprite* FingerLayer2::getToolButton(int category) const {
    return validCategory(category) ? m_toolBtns[static_cast<std::size_t>(category)] : nullptr;
}

void FingerLayer2::prop_callBack(MySprite* sender) {
    if (sender == nullptr) {
        return;
    }
    // A tag outside the four buttons gives a category that panelOf answers with nullptr, so the
    // tap does nothing.
    const int category = sender->getTag() - kToolTagBase;
    if (const NailArtPanel* panel = panelOf(category)) {
        popPropConatiner(category, panel->cardCount());
    }
}

// The old panel slides out while the new one slides in. Only the end of the slide in clears the
// busy flag, so taps on other tools are ignored until then. Once a panel is up, another one
// replaces it; it is not closed by tapping its own button.
void FingerLayer2::popPropConatiner(int category, int count) {
    NailArtPanel* panel = panelOf(category);
    if (m_busy || panel == nullptr || panel == m_curPanel) {
        return;
    }
    const float barHeight = m_propContainer->getContentSize().height;
    if (m_curPanel) {
        m_curPanel->slideOut(barHeight);
    }
    m_curPanel = panel;
    // Set before slideIn, so that a callback arriving early is not overwritten and the buttons are
    // not left blocked.
    m_busy = true;
    panel->slideIn(this, count, barHeight, [this] { m_busy = false; });
    // Choosing a panel leaves at most one of the two modes on: polish allows stamping, ornament
    // allows placing, pattern and sticker allow neither.
    setCanRenderPolish(category == kPolish);
    setCanAddDecorate(category == kOrnament);
}

void FingerLayer2::liftBrush() {
    if (m_polish.hasBrush()) {
        const eng::Size win = eng::Stage::getInstance().getScreenInDesign();
        // The tick keeps running without a finger down, so the point is parked at the window's far
        // corner. Otherwise the next tick would stamp again where the last stroke ended. Without a
        // brush there is nothing to park.
        m_stampPoint = {win.width, win.height};
        m_polish.liftBrush();
    }
}

void FingerLayer2::setCanRenderPolish(bool flag) {
    m_canRenderPolish = flag;
    liftBrush();
}

void FingerLayer2::setCanAddDecorate(bool flag) {
    m_canAddDecorate = flag;
    liftBrush();
}

// ---- Touches and painting -----------------------------------------------------------------------------

bool FingerLayer2::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // The point is set here and the panel's own liftBrush is called below. This layer's liftBrush
    // would move the point to the corner and lose the start of the stroke.
    m_stampPoint = touch->getLocation();
    // A new stroke: no band from wherever the last one ended.
    m_polish.liftBrush();
    if (m_curPanel && m_canAddDecorate) {
        m_curPanel->touchBegan(touch->getLocation());
    }
    return true;
}

void FingerLayer2::onTouchMoved(eng::Touch* touch, eng::Event*) {
    m_stampPoint = touch->getLocation();
}

// Lifting the finger changes no state: the last point stays, and the tick goes on handing it to
// the polish panel until a new touch or a mode change moves it.
void FingerLayer2::onTouchEnded(eng::Touch*, eng::Event*) {}

void FingerLayer2::render_move(float) {
    render_polish();
}

void FingerLayer2::render_polish() {
    if (m_canRenderPolish) {
        m_polish.stampAt(m_stampPoint);
    }
}

void FingerLayer2::render_figure(int index) {
    m_pattern.draw(index);
}

void FingerLayer2::render_paster(int index) {
    m_sticker.draw(index);
}

void FingerLayer2::tryRemoveSomeTextures() {
    releaseUnusedNailArtPictures();
}

// ---- Progress, apply to all, wipe, end ----------------------------------------------------------------

bool FingerLayer2::hasAnyClick() const {
    for (const auto& [category, flags] : m_hadClickMap) {
        (void)category;
        if (std::find(flags.begin(), flags.end(), true) != flags.end()) {
            return true;
        }
    }
    return false;
}

// Marks every flag of every category, not just the card used, so after one counted piece of work
// the map only tells whether the nail has been worked on.
void FingerLayer2::setAllClicks() {
    for (auto& [category, flags] : m_hadClickMap) {
        (void)category;
        std::fill(flags.begin(), flags.end(), true);
    }
}

void FingerLayer2::resetHadClickMap() {
    for (auto& [category, flags] : m_hadClickMap) {
        (void)category;
        std::fill(flags.begin(), flags.end(), false);
    }
}

// Uncounted work leaves the flags alone but still refreshes the bar.
void FingerLayer2::reportWork(bool counted) {
    if (counted) {
        setAllClicks();
    }
    updateHeartPrograss();
}

LevelThreeLayer* FingerLayer2::level() const {
    // Answers nullptr when the parent is no GameScene or when its current layer is not level
    // three.
    const auto* scene = dynamic_cast<const GameScene*>(getParent());
    return scene ? dynamic_cast<LevelThreeLayer*>(scene->getCurLayer()) : nullptr;
}

void FingerLayer2::updateHeartPrograss() {
    const bool worked = hasAnyClick();
    m_curPointsNum = worked ? 0 : 1;
    int notDone = 0;
    if (LevelThreeLayer* owner = level()) {
        if (worked) {
            // The finger has to be marked before the unfinished ones are counted, or the bar would
            // lag one finger behind. Fingers count from 1 here and from 0 in the level.
            owner->setFingerClicked(m_selectedFinger - 1);
        }
        notDone = owner->getHasNotClickedFingerNum();
    }
    // More done than the total shows a full bar.
    const int remaining = std::max(0, notDone + m_levelCurPointsNum);
    const float percentage = progressPercentage(m_totalPointsNum, static_cast<std::size_t>(remaining));
    setPercentage(percentage);
    if (m_heartProgress) {
        m_heartProgress->setPercentage(percentage);
    }
}

bool FingerLayer2::otherFingerHasWork() const {
    const LevelThreeLayer* owner = level();
    if (owner == nullptr) {
        return false;
    }
    // The hidden sixth nail is the thumb's.
    const int self = std::min(m_selectedFinger, 5) - 1;
    // The level's finger flags run from 0 to 4. Finger 6 is held at 5 and so skips flag 4, the
    // same as finger 5; finger 2 skips flag 1.
    for (int i = 0; i < 5; ++i) {
        if (i != self && owner->getFingerHasClicked(i)) {
            return true;
        }
    }
    return false;
}

void FingerLayer2::applyRender() {
    LevelThreeLayer* owner = level();
    Hand* hand = owner ? owner->getHand() : nullptr;
    NailFlash* self = m_canvas.nail();
    if (hand == nullptr || self == nullptr) {
        return;
    }
    const std::vector<NailFlash*>& nails = hand->getNailFlashVec();
    for (std::size_t i = 0; i < nails.size(); ++i) {
        // Nail i belongs to finger i + 1, so with finger 3 selected nail 2 is the source and is
        // left out of the copying.
        if (static_cast<int>(i) + 1 != m_selectedFinger) {
            nails[i]->copyLookOf(self);
        }
    }
    // The look is copied in any case, but the other fingers count as done only when this one
    // carries work. Spreading an untouched nail therefore earns no progress.
    if (owner->getFingerHasClicked(m_selectedFinger - 1)) {
        owner->setAllFingerClicked();
        updateHeartPrograss();
    }
}

void FingerLayer2::resetNail() {
    if (m_canvas.nail() == nullptr) {
        return;
    }
    m_canvas.wipe();
    m_ornament.forgetSelection();
    // Polishing comes back on only if the polish panel is up, and the call lifts the brush as
    // well. The had-click flags are not reset here, so this method does not take back the finger's
    // progress.
    setCanRenderPolish(m_curPanel && m_curPanel->category() == kPolish);
}

void FingerLayer2::hideOrDelSelf() {
    // A first tap still waiting for its second must not outlast the close-up, or a single tap
    // could confirm when it is shown again.
    for (MySprite* button : {m_applyBtn, m_wipeBtn}) {
        disarmConfirmTap(button);
    }
    if (LevelThreeLayer* owner = level()) {
        // The steps after this one still use members of this layer, so the level must keep the
        // object alive until this method returns.
        owner->delFingerLayer();
    } else {
        setVisible(false);
    }
    // Stopping the tick matters most for a layer that is only hidden, which would otherwise go on
    // stamping unseen.
    unschedule(kStampKey);
    m_polish.liftBrush();
    tryRemoveSomeTextures();
}
