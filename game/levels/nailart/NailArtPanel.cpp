/*
 * Shows a sliding panel with a carousel of cards and turns a chosen card into work on the nail.
 * The first slideIn builds the nodes and later ones reuse them, so the node pointers stay null
 * until then. Touching the carousel switches off polish and decoration on the desk and hides the
 * glow; choosing a card runs choose, brings the glow back and reports the result to the desk. The
 * on-screen flag gates both callbacks, so a panel that is leaving ignores them.
 */
#include "game/levels/nailart/NailArtPanel.h"

#include "game/levels/nailart/NailArtPictures.h"
#include "game/levels/nailart/NailCanvas.h"
#include "game/menus/CoverView.h"
#include "game/shell/Audio.h"
#include "game/shell/NodePosition.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/Sprite.h"

namespace {

constexpr int kPanelZ = 50;
constexpr int kCarouselZ = 10;
constexpr int kCardTagBase = 101;
constexpr int kFirstMiddleCard = 2;

} // namespace

NailArtPanel::NailArtPanel(NailArtDesk& desk, int category)
    : m_desk(desk)
    , m_category(category) {}

NailArtPanel::~NailArtPanel() = default;

// Gives 0 before the first slideIn too, so 0 does not prove that a card was picked.
int NailArtPanel::currentCard() const {
    return m_carousel ? m_carousel->getCurCardIndex() : 0;
}

void NailArtPanel::touchBegan(const eng::Vec2&) {}

void NailArtPanel::build(eng::Node* layer, int count) {
    eng::Sprite* panel = createSp("#meijia_xuankuang_3.png");
    eng::Sprite* header = createSp("#meijia_xuankuang_1.png");
    header->setPosition(perVec2(0.5f, 1.15f, panel));
    panel->addChild(header, 1);
    layer->addChild(panel, kPanelZ);
    const float pw = panel->getContentSize().width;
    const float ph = panel->getContentSize().height;

    // The integer division gives one panel width per started group of five, plus a spare one when
    // count divides evenly: 12 cards give 12 / 5 + 1 = 3 widths, and 10 cards also give 3.
    CoverView* carousel =
        CoverView::create(eng::Rect(0.0f, 0.0f, pw, ph),
                          eng::Size(pw * static_cast<float>(count / 5 + 1), pw), pw / 5.0f, scaleStep());
    carousel->setIsHorizontal(true);
    carousel->setAnchorPoint({0.0f, 0.5f});
    carousel->setName("view");
    panel->addChild(carousel, kCarouselZ);
    for (int i = 0; i < count; ++i) {
        eng::Node* card = makeCard(i);
        carousel->addCard(card, 1, kCardTagBase + i);
        card->setScale(cardScale());
    }
    carousel->startMiddleIndex(kFirstMiddleCard);
    carousel->addCardListener(false);

    eng::Sprite* light = createSp("#meijia_xuankuang_2_8.png");
    light->setPosition(perVec2Center(panel));
    light->setName("lightBg");
    // A slow glow, so the chosen card stands out at a glance.
    light->startAction(eng::RepeatEndlessly::create(
        eng::Sequence::create(eng::ScaleTo::create(0.5f, 1.06f), eng::ScaleTo::create(0.5f, 1.0f))));
    panel->addChild(light);

    // Set after startMiddleIndex, so placing the first middle card cannot reach choose. Both
    // callbacks hold this, so the panel object must outlive any call from the carousel.
    carousel->setTouchBeganCallback([this] { onCarouselTouched(); });
    carousel->setCardSelectedCallback([this](eng::Node*, int index) { onCardChosen(index); });
    m_node = panel;
    m_carousel = carousel;
    m_highlight = light;
}

// The count matters only on the first call, when the cards are made. The panel rises past its
// resting place and settles back: with a bar height of 100 it goes to 148, then 138.
void NailArtPanel::slideIn(eng::Node* layer, int count, float barHeight, std::function<void()> rested) {
    if (m_node == nullptr) {
        build(layer, count);
    }
    m_onScreen = true;
    const eng::Size win = eng::Stage::getInstance().getScreenInDesign();
    // Stops a slide out still under way, whose last step would hide the panel again.
    m_node->stopAllActions();
    m_node->setPosition(win.width / 2.0f, -0.05f * win.height);
    m_node->setVisible(true);
    m_node->startAction(eng::Sequence::create(
        eng::EaseIn::create(eng::MoveTo::create(0.2f, {win.width / 2.0f, 1.48f * barHeight}), 2.0f),
        eng::EaseOut::create(eng::MoveTo::create(0.05f, {win.width / 2.0f, 1.38f * barHeight}), 2.0f),
        eng::Call::create(std::move(rested))));
    m_node->setTag(m_category);
}

// Clears the flag before the null check and the animation, so cards are refused from the first
// frame of leaving. Stopping the actions also drops a pending rested call if the slide in had not
// finished.
void NailArtPanel::slideOut(float barHeight) {
    m_onScreen = false;
    if (m_node == nullptr) {
        return;
    }
    const eng::Size win = eng::Stage::getInstance().getScreenInDesign();
    m_node->stopAllActions();
    m_node->startAction(eng::Sequence::create(
        eng::EaseIn::create(eng::MoveTo::create(0.05f, {win.width / 2.0f, 1.45f * barHeight}), 2.0f),
        eng::EaseOut::create(eng::MoveTo::create(0.2f, {win.width / 2.0f, -0.05f * win.height}), 2.0f),
        eng::Hide::create()));
}

void NailArtPanel::showHighlight(bool visible) {
    if (m_highlight) {
        m_highlight->setVisible(visible);
    }
}

void NailArtPanel::onCarouselTouched() {
    if (!m_onScreen) {
        return;
    }
    m_desk.setCanRenderPolish(false);
    m_desk.setCanAddDecorate(false);
    showHighlight(false);
}

// Nothing leaves the desk uninformed; any other result is reported, with true only for Work.
void NailArtPanel::onCardChosen(int index) {
    if (!m_onScreen) {
        return;
    }
    const Report report = choose(index);
    showHighlight(true);
    if (report != Report::Nothing) {
        m_desk.reportWork(report == Report::Work);
    }
}

// Without a nail or a surface it returns false before drawing, releasing pictures or playing the
// sound, so the caller can tell that nothing changed.
bool NailArtPanel::drawPictureOnNail(eng::RenderTexture* surface, const std::string& picture, bool clear,
                                     const char* sound) const {
    const NailCanvas& canvas = m_desk.canvas();
    if (canvas.nail() == nullptr || surface == nullptr) {
        return false;
    }
    canvas.drawPicture(surface, picture, clear);
    releaseUnusedNailArtPictures();
    Audio::getInstance()->playEffect(sound, false);
    return true;
}
