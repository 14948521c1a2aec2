#include "game/levels/FingerLayer2.h"

#include "game/hand/Hand.h"
#include "game/hand/NailFlash.h"
#include "game/hand/NailShape.h"
#include "game/level/GameScene.h"
#include "game/levels/LevelThreeLayer.h"
#include "game/menus/CoverView.h"
#include "game/shell/BackgroundLayer.h"
#include "game/shell/ConfirmTap.h"
#include "game/shell/GameData.h"
#include "game/shell/MySprite.h"
#include "game/shell/NodePosition.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/actions/Actions.h"
#include "engine/events/Event.h"
#include "engine/events/EventRouter.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchListener.h"
#include "engine/node/StencilClip.h"
#include "engine/progress/FillSprite.h"
#include "engine/render/TextureStore.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/RenderTexture.h"
#include "engine/sprites/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int kToolTagBase = 101;
constexpr int kCardTagBase = 101;
constexpr int kFingerZ = 10;
constexpr int kNailZ = 10;
constexpr int kPanelZ = 50;
constexpr int kCarouselZ = 10;
constexpr float kBrushScale = 1.5f;
// Stamps are laid this fraction of the brush's width apart along a fast stroke: dense enough that the
// soft edges merge into one band.
constexpr float kStampSpacing = 0.25f;
// A frame never draws more stamps than this, however far the finger jumped.
constexpr int kMaxStampsPerFrame = 128;
const char* const kStampKey = "render_move";

// The tool buttons of the bottom bar and their panels.
struct Tool {
    const char* frame;
    float fx;       // relative to the prop container, at y 0.47
    int cards;      // cards in the panel's carousel
    int clickFlags; // flags of the category in the had-click map
};

constexpr std::array<Tool, FingerLayer2::kCategories> kTools{{
    {"meijia_zjy.png", 0.2f, 12, 12},
    {"meijia_bhw.png", 0.4f, 8, 7},
    {"meijia_qhw.png", 0.6f, 9, 9},
    {"meijia_zs.png", 0.8f, 8, 8},
}};

constexpr std::array<eng::Rgb, 12> kPolishColours{{
    {255, 0, 0},
    {255, 255, 0},
    {255, 124, 0},
    {124, 255, 0},
    {0, 118, 0},
    {233, 217, 39},
    {255, 0, 124},
    {124, 0, 255},
    {0, 0, 255},
    {0, 255, 255},
    {0, 255, 124},
    {0, 124, 255},
}};

std::string format(const char* pattern, int number) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, number);
    return text;
}

std::string format(const char* pattern, const char* word) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, word);
    return text;
}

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
    initListener();
    initView();
    return true;
}

eng::Rgb FingerLayer2::polishColour(int index) const {
    return m_polishColours[static_cast<std::size_t>(std::clamp(index, 0, 11))];
}

// ---- Building -----------------------------------------------------------------------------------------

void FingerLayer2::initData() {
    m_nailFlash = nullptr;
    m_busy = false;
    m_shapeNum = 1;
    m_selectedFinger = 1;
    m_levelCurPointsNum = 0;
    m_selectedOrnament = nullptr;
    m_curPanel = nullptr;
    m_canRenderPolish = false;
    m_canAddDecorate = false;
    m_stampPoint = {0.0f, 0.0f};
    m_strokeOpen = false;
    m_polishColours = kPolishColours;
    m_hadClickMap.clear();
    for (int category = 0; category < kCategories; ++category) {
        m_hadClickMap[category] = std::vector<bool>(
            static_cast<std::size_t>(kTools[static_cast<std::size_t>(category)].clickFlags));
    }
    m_panels.fill(nullptr);
}

void FingerLayer2::initListener() {
    // Cloned onto every ornament: a touch on one drags it.
    m_ornamentListener = eng::TouchListener::create();
    m_ornamentListener->setConsumesTouches(true);
    m_ornamentListener->onTouchBegan = [this](eng::Touch* touch, eng::Event* event) {
        eng::Node* target = event->getCurrentTarget();
        if (target == nullptr) {
            return false;
        }
        const eng::Vec2 inTarget = target->toLocal(touch->getLocation());
        const eng::Size& size = target->getContentSize();
        if (!eng::Rect(0.0f, 0.0f, size.width, size.height).containsPoint(inTarget)) {
            return false;
        }
        m_selectedOrnament = target;
        return true;
    };
    m_ornamentListener->onTouchMoved = [](eng::Touch* touch, eng::Event* event) {
        eng::Node* target = event->getCurrentTarget();
        if (target == nullptr || target->getParent() == nullptr) {
            return;
        }
        // The finger's move in the ornament's own parent space.
        const eng::Node* parent = target->getParent();
        const eng::Vec2 delta =
            parent->toLocal(touch->getLocation()) - parent->toLocal(touch->getPreviousLocation());
        target->setPosition(target->getPosition() + delta);
    };
    m_ornamentListener->onTouchEnded = [](eng::Touch*, eng::Event*) {
    };
}

void FingerLayer2::initView() {
    for (std::size_t i = 0; i < kTools.size(); ++i) {
        MySprite* button = MySprite::create(std::string("#") + kTools[i].frame,
                                            [this](MySprite* sender) { prop_callBack(sender); });
        button->setAnchorPoint({0.5f, 0.5f});
        button->setPosition(perVec2(kTools[i].fx, 0.47f, m_propContainer));
        button->setTag(kToolTagBase + static_cast<int>(i));
        m_propContainer->addChild(button);
        m_toolBtns[i] = button;
    }

    m_backBtn = MySprite::create("#meijia_fanhui.png", [this](MySprite*) { hideOrDelSelf(); });
    m_backBtn->setPosition(perVec2(0.18f, 0.32f, m_upContainer));
    m_upContainer->addChild(m_backBtn);
    // Painting over the other nails throws their work away: with work there, a second tap confirms.
    m_applyBtn = MySprite::create("#meijia_quanbu.png", [this](MySprite* sender) {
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

    m_fingerPicture = createSp(format("img/bg/meijia_shouzhi_%d.png", GameData::getInstance()->getSelRole()));
    m_fingerPicture->setPosition(perVec2(0.5f, 0.325f, nullptr));
    addChild(m_fingerPicture, kFingerZ);

    if (!m_brush) {
        m_brush = createSp("#mouth.png");
    }
    getBackgroundLayer()->setBgSprite("img/bg/beijing_sp_3.jpg");

    eng::TouchListener* listener = eng::TouchListener::create();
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
    if (nail == m_nailFlash.get()) {
        return;
    }
    m_nailFlash = nail;
    // The surfaces and ornaments belonged to the previous nail.
    m_polishSurface = nullptr;
    m_polishClip = nullptr;
    m_patternSurface = nullptr;
    m_patternClip = nullptr;
    m_decorateClip = nullptr;
    m_selectedOrnament = nullptr;
    m_strokeOpen = false;
}

eng::RenderTexture* FingerLayer2::takeOverLayer(eng::Node* container, const char* clipName) {
    NailFlash* nail = m_nailFlash.get();
    const int width = static_cast<int>(nail->getContentSize().width);
    const int height = static_cast<int>(nail->getContentSize().height);
    eng::Sprite* outline = createSp(format("#meijia_%s_2.png", nailShapeWord(m_shapeNum)));
    // A nail without its picture or outline has nothing to paint on: no surfaces, nothing cut.
    if (container == nullptr || width < 1 || height < 1 || outline->getContentSize().width < 1.0f) {
        return nullptr;
    }
    eng::RenderTexture* surface = eng::RenderTexture::create(width, height);
    if (surface == nullptr) {
        return nullptr;
    }
    surface->setPosition(perVec2(0.5f, 0.5f, nail));
    // Earlier paint, live or flat, carries over into the new surface.
    surface->beginCleared(0, 0, 0, 0);
    surface->drawNode(container);
    surface->end();
    outline->setPosition(perVec2Center(nail));
    eng::StencilClip* clip = eng::StencilClip::create(outline);
    clip->setInverted(false);
    clip->setMaskAlphaCutoff(0.0f);
    clip->setName(clipName);
    clip->addChild(surface);
    nail->removeLayerContent(container);
    container->addChild(clip);
    return surface;
}

void FingerLayer2::takeOverDecoration() {
    NailFlash* nail = m_nailFlash.get();
    eng::Node* container = nail->getClip_decroateContainer();
    eng::Node* floor = nail->getDecorateFloor();
    if (container == nullptr || floor == nullptr) {
        return;
    }
    nail->removeLayerContent(container);
    // A clip of an earlier opening may still hold the floor until the frame ends.
    if (floor->getParent()) {
        floor->detach();
    }
    eng::Sprite* outline = createSp(format("#meijia_%s_2.png", nailShapeWord(m_shapeNum)));
    outline->setPosition(perVec2Center(nail));
    m_decorateClip = eng::StencilClip::create(outline);
    m_decorateClip->setInverted(false);
    m_decorateClip->setMaskAlphaCutoff(0.0f);
    m_decorateClip->setName("clipp_decorate");
    m_decorateClip->addChild(floor);
    container->addChild(m_decorateClip);
}

void FingerLayer2::addNail(NailFlash* nail, int finger, int shape) {
    if (nail == nullptr) {
        return;
    }
    m_selectedFinger = finger;
    m_shapeNum = shape;
    setNailFlash(nail);
    nail->addDecorateListener(m_ornamentListener.get());
    nail->addBottomSp(format("meijia_%s_3.png", nailShapeWord(shape)));

    m_polishSurface = takeOverLayer(nail->getClip_nailContainer(), "clipp_finger");
    m_polishClip = m_polishSurface ? static_cast<eng::StencilClip*>(m_polishSurface->getParent()) : nullptr;
    setCanRenderPolish(m_canRenderPolish);
    schedule([this](float dt) { render_move(dt); }, GameData::getRenderSpeed(), kStampKey);

    m_patternSurface = takeOverLayer(nail->getClip_figureContainer(), "clipp_figure");
    m_patternClip =
        m_patternSurface ? static_cast<eng::StencilClip*>(m_patternSurface->getParent()) : nullptr;
    takeOverDecoration();

    if (m_fingerPicture) {
        nail->setPosition(perVec2(0.5f, 0.87f, m_fingerPicture));
        m_fingerPicture->addChild(nail, kNailZ);
    }
}

// ---- Tool panels --------------------------------------------------------------------------------------

eng::Node* FingerLayer2::getPanel(int category) const {
    return validCategory(category) ? m_panels[static_cast<std::size_t>(category)] : nullptr;
}

CoverView* FingerLayer2::getCarousel(int category) const {
    eng::Node* panel = getPanel(category);
    return panel ? dynamic_cast<CoverView*>(panel->getChildByName("view")) : nullptr;
}

MySprite* FingerLayer2::getToolButton(int category) const {
    return validCategory(category) ? m_toolBtns[static_cast<std::size_t>(category)] : nullptr;
}

int FingerLayer2::currentCardIndex(int category) const {
    const CoverView* carousel = getCarousel(category);
    return carousel ? carousel->getCurCardIndex() : 0;
}

void FingerLayer2::prop_callBack(MySprite* sender) {
    if (sender == nullptr) {
        return;
    }
    const int category = sender->getTag() - kToolTagBase;
    if (validCategory(category)) {
        popPropConatiner(category, kTools[static_cast<std::size_t>(category)].cards);
    }
}

void FingerLayer2::hidePanel(eng::Node* panel) {
    const eng::Size win = eng::Stage::getInstance().getScreenInDesign();
    const float barHeight = m_propContainer->getContentSize().height;
    panel->stopAllActions();
    panel->startAction(eng::Sequence::create(
        eng::EaseIn::create(eng::MoveTo::create(0.05f, {win.width / 2.0f, 1.45f * barHeight}), 2.0f),
        eng::EaseOut::create(eng::MoveTo::create(0.2f, {win.width / 2.0f, -0.05f * win.height}), 2.0f),
        eng::Hide::create()));
}

void FingerLayer2::popPropConatiner(int category, int count) {
    if (m_busy || !validCategory(category)) {
        return;
    }
    eng::Node* panel = m_panels[static_cast<std::size_t>(category)];
    if (panel && panel == m_curPanel) {
        return;
    }
    if (m_curPanel) {
        hidePanel(m_curPanel);
    }
    if (panel == nullptr) {
        panel = buildPanel(category, count);
        m_panels[static_cast<std::size_t>(category)] = panel;
    }
    m_curPanel = panel;
    const eng::Size win = eng::Stage::getInstance().getScreenInDesign();
    const float barHeight = m_propContainer->getContentSize().height;
    panel->stopAllActions();
    panel->setPosition(win.width / 2.0f, -0.05f * win.height);
    panel->setVisible(true);
    m_busy = true;
    panel->startAction(eng::Sequence::create(
        eng::EaseIn::create(eng::MoveTo::create(0.2f, {win.width / 2.0f, 1.48f * barHeight}), 2.0f),
        eng::EaseOut::create(eng::MoveTo::create(0.05f, {win.width / 2.0f, 1.38f * barHeight}), 2.0f),
        eng::Call::create([this] { m_busy = false; })));
    panel->setTag(category);
    setCanRenderPolish(category == kPolish);
    setCanAddDecorate(category == kOrnament);
}

eng::Node* FingerLayer2::makeCard(int category, int index) const {
    switch (category) {
    case kPolish: {
        eng::Sprite* card = createSp("#meijia_xuankuang_2_6.png");
        eng::Sprite* swatch = createSp("#meijia_xuankuang_2_4.png");
        swatch->setColor(polishColour(index));
        swatch->setPosition(perVec2Center(card));
        card->addChild(swatch);
        eng::Sprite* gloss = createSp("#meijia_xuankuang_2_2.png");
        gloss->setPosition(perVec2Center(card));
        card->addChild(gloss);
        return card;
    }
    case kPattern:
        return createSp(format("#meijia_bhw_1_%d.png", index));
    case kSticker:
        return createSp(format("#meijia_qhw_1_%d.png", index + 1));
    default:
        return createSp(format("#meijia_zs_1_%d.png", index + 1));
    }
}

eng::Node* FingerLayer2::buildPanel(int category, int count) {
    eng::Sprite* panel = createSp("#meijia_xuankuang_3.png");
    eng::Sprite* header = createSp("#meijia_xuankuang_1.png");
    header->setPosition(perVec2(0.5f, 1.15f, panel));
    panel->addChild(header, 1);
    addChild(panel, kPanelZ);
    const float pw = panel->getContentSize().width;
    const float ph = panel->getContentSize().height;

    CoverView* carousel = CoverView::create(eng::Rect(0.0f, 0.0f, pw, ph),
                                            eng::Size(pw * static_cast<float>(count / 5 + 1), pw), pw / 5.0f,
                                            category == kPolish ? 0.2f : 0.0f);
    carousel->setIsHorizontal(true);
    carousel->setAnchorPoint({0.0f, 0.5f});
    carousel->setName("view");
    panel->addChild(carousel, kCarouselZ);
    for (int i = 0; i < count; ++i) {
        eng::Node* card = makeCard(category, i);
        carousel->addCard(card, 1, kCardTagBase + i);
        card->setScale(category == kPolish ? 0.85f : 1.0f);
    }
    carousel->startMiddleIndex(2);
    carousel->addCardListener(false);

    eng::Sprite* light = createSp("#meijia_xuankuang_2_8.png");
    light->setPosition(perVec2Center(panel));
    light->setName("lightBg");
    // A slow glow, so the chosen card stands out at a glance.
    light->startAction(eng::RepeatEndlessly::create(
        eng::Sequence::create(eng::ScaleTo::create(0.5f, 1.06f), eng::ScaleTo::create(0.5f, 1.0f))));
    panel->addChild(light);

    // Bound to this panel's category: a late call from a panel on its way out finds it is not the
    // panel on screen and applies nothing.
    carousel->setTouchBeganCallback([this, category] { onCarouselTouched(category); });
    carousel->setCardSelectedCallback(
        [this, category](eng::Node*, int index) { onCardChosen(category, index); });
    return panel;
}

void FingerLayer2::showHighlight(int category, bool visible) {
    if (eng::Node* panel = getPanel(category)) {
        if (eng::Node* light = panel->getChildByName("lightBg")) {
            light->setVisible(visible);
        }
    }
}

void FingerLayer2::onCarouselTouched(int category) {
    if (getPanel(category) == nullptr || getPanel(category) != m_curPanel) {
        return;
    }
    setCanRenderPolish(false);
    setCanAddDecorate(false);
    showHighlight(category, false);
}

void FingerLayer2::onCardChosen(int category, int index) {
    if (getPanel(category) == nullptr || getPanel(category) != m_curPanel) {
        return;
    }
    bool drawn = false;
    switch (category) {
    case kPolish:
        setCanRenderPolish(true);
        break;
    case kPattern:
        drawn = m_patternSurface != nullptr;
        render_figure(index);
        break;
    case kSticker:
        drawn = m_polishSurface != nullptr;
        render_paster(index);
        break;
    default:
        setCanAddDecorate(true);
        break;
    }
    showHighlight(category, true);
    // The plain pattern is no work on the nail.
    if (category == kPattern && index == 0) {
        return;
    }
    // Only what was really drawn counts (a nail without surfaces takes nothing).
    if (drawn) {
        setAllClicks();
    }
    updateHeartPrograss();
}

void FingerLayer2::setCanRenderPolish(bool flag) {
    m_canRenderPolish = flag;
    if (m_brush) {
        // Off the nail until the next touch.
        const eng::Size win = eng::Stage::getInstance().getScreenInDesign();
        m_stampPoint = {win.width, win.height};
        m_strokeOpen = false;
    }
}

void FingerLayer2::setCanAddDecorate(bool flag) {
    m_canAddDecorate = flag;
    if (m_brush) {
        const eng::Size win = eng::Stage::getInstance().getScreenInDesign();
        m_stampPoint = {win.width, win.height};
        m_strokeOpen = false;
    }
}

// ---- Touches and painting -----------------------------------------------------------------------------

bool FingerLayer2::onTouchBegan(eng::Touch* touch, eng::Event*) {
    m_stampPoint = touch->getLocation();
    // A new stroke: no band from wherever the last one ended.
    m_strokeOpen = false;
    placeOrnament(touch->getLocation());
    return true;
}

void FingerLayer2::onTouchMoved(eng::Touch* touch, eng::Event*) {
    m_stampPoint = touch->getLocation();
}

void FingerLayer2::onTouchEnded(eng::Touch*, eng::Event*) {}

bool FingerLayer2::nailContains(const eng::Vec2& nailPoint) const {
    if (!m_nailFlash) {
        return false;
    }
    const eng::Size& size = m_nailFlash->getContentSize();
    return eng::Rect(0.0f, 0.0f, size.width, size.height).containsPoint(nailPoint);
}

void FingerLayer2::render_move(float) {
    render_polish();
}

void FingerLayer2::stampStroke(const eng::Vec2& nailPoint) {
    const eng::Vec2 from = m_strokeOpen ? m_lastStamp : nailPoint;
    const float spacing = std::max(1.0f, m_brush->getContentSize().width * kBrushScale * kStampSpacing);
    const int steps =
        std::clamp(static_cast<int>(std::ceil(from.distance(nailPoint) / spacing)), 1, kMaxStampsPerFrame);
    m_brush->setScale(kBrushScale);
    m_brush->setColor(polishColour(currentCardIndex(kPolish)));
    m_polishSurface->begin();
    for (int i = 1; i <= steps; ++i) {
        m_brush->setPosition(from + (nailPoint - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        m_polishSurface->drawNode(m_brush.get());
    }
    m_polishSurface->end();
    m_lastStamp = nailPoint;
    m_strokeOpen = true;
}

void FingerLayer2::render_polish() {
    if (!m_canRenderPolish || !m_brush || !m_nailFlash) {
        return;
    }
    const eng::Vec2 point = m_nailFlash->toLocal(m_stampPoint);
    if (m_polishSurface) {
        stampStroke(point);
    }
    if (!m_hadClickMap[kPolish][0] && m_polishSurface && nailContains(point)) {
        setAllClicks();
        updateHeartPrograss();
    }
}

void FingerLayer2::drawPicture(eng::RenderTexture* surface, const std::string& file, bool clear) {
    // Not pooled: the big picture's texture must be free for the clean-up right after.
    auto* picture = new eng::Sprite();
    picture->initFromFile(file);
    picture->setPosition(perVec2Center(m_nailFlash.get()));
    if (clear) {
        surface->beginCleared(0, 0, 0, 0);
    } else {
        surface->begin();
    }
    surface->drawNode(picture);
    surface->end();
    picture->release();
}

void FingerLayer2::render_figure(int index) {
    if (!m_nailFlash || m_patternSurface == nullptr) {
        return;
    }
    drawPicture(m_patternSurface, format("img/huawen/meijia_bhw_2_%d.png", index), true);
    tryRemoveSomeTextures();
}

void FingerLayer2::render_paster(int index) {
    if (!m_nailFlash || m_polishSurface == nullptr) {
        return;
    }
    drawPicture(m_polishSurface, format("img/tiepian/meijia_qhw_2_%d.png", index + 1), false);
    tryRemoveSomeTextures();
}

void FingerLayer2::tryRemoveSomeTextures() {
    eng::TextureStore& cache = eng::TextureStore::getInstance();
    auto removeIfUnused = [&cache](const std::string& key) {
        const eng::Texture* texture = cache.findTexture(key);
        if (texture && texture->getReferenceCount() == 1) {
            removeTextureAndDelGLMemoryForKey(key);
        }
    };
    for (int i = 1; i <= 7; ++i) {
        removeIfUnused(format("img/huawen/meijia_bhw_2_%d.png", i));
    }
    for (int i = 1; i <= 9; ++i) {
        removeIfUnused(format("img/tiepian/meijia_qhw_2_%d.png", i));
    }
}

void FingerLayer2::placeOrnament(const eng::Vec2& location) {
    if (m_curPanel == nullptr || !m_canAddDecorate || !m_nailFlash || m_curPanel->getTag() != kOrnament) {
        return;
    }
    NailFlash* nail = m_nailFlash.get();
    const eng::Vec2 point = nail->toLocal(location);
    for (const eng::Sprite* ornament : nail->getDecorateVec()) {
        // That ornament's own listener drags it.
        if (ornament->getBoundsInParent().containsPoint(point)) {
            return;
        }
    }
    eng::Node* container = nail->getDecroateContainer();
    if (container == nullptr) {
        return;
    }
    const std::string name = format("#meijia_zs_2_%d.png", currentCardIndex(kOrnament) + 1);
    eng::Sprite* ornament = createSp(name);
    ornament->setPosition(point);
    ornament->setName(name);
    container->addChild(ornament);
    nail->getDecorateVec().push_back(ornament);
    eng::Stage::getInstance().getEventRouter().addListenerForNode(m_ornamentListener->clone(), ornament);
    if (!m_hadClickMap[kOrnament][0]) {
        if (nailContains(point)) {
            setAllClicks();
        }
        updateHeartPrograss();
    }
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

LevelThreeLayer* FingerLayer2::level() const {
    const auto* scene = dynamic_cast<const GameScene*>(getParent());
    return scene ? dynamic_cast<LevelThreeLayer*>(scene->getCurLayer()) : nullptr;
}

void FingerLayer2::updateHeartPrograss() {
    const bool worked = hasAnyClick();
    m_curPointsNum = worked ? 0 : 1;
    int notDone = 0;
    if (LevelThreeLayer* owner = level()) {
        if (worked) {
            owner->setFingerClicked(m_selectedFinger - 1);
        }
        notDone = owner->getHasNotClickedFingerNum();
    }
    const float total = static_cast<float>(m_totalPointsNum);
    // Without the level's numbers there is nothing to show.
    float percentage =
        total > 0.0f
            ? (total - static_cast<float>(notDone) - static_cast<float>(m_levelCurPointsNum)) / total * 100.0f
            : 0.0f;
    percentage = std::min(percentage, 100.0f);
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
    NailFlash* self = m_nailFlash.get();
    if (hand == nullptr || self == nullptr) {
        return;
    }
    const std::vector<NailFlash*>& nails = hand->getNailFlashVec();
    for (std::size_t i = 0; i < nails.size(); ++i) {
        NailFlash* nail = nails[i];
        if (static_cast<int>(i) + 1 == m_selectedFinger || nail == self) {
            continue;
        }
        nail->setShowImg(self->getNailRenderImg());
        nail->nailRenderToSp();
        nail->setFigureShowImg(self->getFigureRenderImg());
        nail->figureRenderToSp();
        nail->setDecorateImg(self->getDecorateRenderImg());
        nail->decorateRenderToSp();
        nail->clearSelfAndCopyOtherDecorate(self);
    }
    if (owner->getFingerHasClicked(m_selectedFinger - 1)) {
        owner->setAllFingerClicked();
        updateHeartPrograss();
    }
}

void FingerLayer2::resetNail() {
    NailFlash* nail = m_nailFlash.get();
    if (nail == nullptr) {
        return;
    }
    if (eng::Node* ornaments = nail->getDecroateContainer()) {
        ornaments->clearChildren();
    }
    nail->getDecorateVec().clear();
    m_selectedOrnament = nullptr;
    for (eng::RenderTexture* surface : {m_polishSurface, m_patternSurface}) {
        if (surface) {
            surface->beginCleared(0, 0, 0, 0);
            surface->end();
        }
    }
    setCanRenderPolish(m_curPanel && m_curPanel->getTag() == kPolish);
}

void FingerLayer2::hideOrDelSelf() {
    for (MySprite* button : {m_applyBtn, m_wipeBtn}) {
        disarmConfirmTap(button);
    }
    if (LevelThreeLayer* owner = level()) {
        owner->delFingerLayer();
    } else {
        setVisible(false);
    }
    unschedule(kStampKey);
    m_strokeOpen = false;
    tryRemoveSomeTextures();
}
