#include "game/levels/nailart/PolishPanel.h"

#include "game/levels/nailart/NailCanvas.h"
#include "game/shell/Audio.h"
#include "game/shell/NodePosition.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/sprites/RenderTexture.h"
#include "engine/sprites/Sprite.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kPolish = 0;
constexpr float kBrushScale = 1.5f;
// Stamps are laid this fraction of the brush's width apart along a fast stroke: dense enough that the
// soft edges merge into one band.
constexpr float kStampSpacing = 0.25f;
// A tick never draws more stamps than this, however far the finger jumped.
constexpr int kMaxStampsPerTick = 128;
const char* const kSound = "audio/tool_polish.wav";

constexpr std::array<eng::Rgb, PolishPanel::kColours> kPolishColours{{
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

} // namespace

PolishPanel::PolishPanel(NailArtDesk& desk)
    : NailArtPanel(desk, kPolish) {}

PolishPanel::~PolishPanel() = default;

eng::Rgb PolishPanel::colour(int index) const {
    return kPolishColours[static_cast<std::size_t>(std::clamp(index, 0, kColours - 1))];
}

void PolishPanel::makeBrush() {
    if (!m_brush) {
        m_brush = createSp("#mouth.png");
    }
}

eng::Node* PolishPanel::makeCard(int index) const {
    eng::Sprite* card = createSp("#meijia_xuankuang_2_6.png");
    eng::Sprite* swatch = createSp("#meijia_xuankuang_2_4.png");
    swatch->setColor(colour(index));
    swatch->setPosition(perVec2Center(card));
    card->addChild(swatch);
    eng::Sprite* gloss = createSp("#meijia_xuankuang_2_2.png");
    gloss->setPosition(perVec2Center(card));
    card->addChild(gloss);
    return card;
}

NailArtPanel::Report PolishPanel::choose(int) {
    desk().setCanRenderPolish(true);
    return Report::Bar;
}

void PolishPanel::liftBrush() {
    m_strokeOpen = false;
    m_strokeSounded = false;
}

void PolishPanel::stampStroke(const eng::Vec2& nailPoint) {
    eng::RenderTexture* surface = desk().canvas().polishSurface();
    const eng::Vec2 from = m_strokeOpen ? m_lastStamp : nailPoint;
    const float spacing = std::max(1.0f, m_brush->getContentSize().width * kBrushScale * kStampSpacing);
    const int steps =
        std::clamp(static_cast<int>(std::ceil(from.distance(nailPoint) / spacing)), 1, kMaxStampsPerTick);
    m_brush->setScale(kBrushScale);
    m_brush->setColor(colour(currentCard()));
    surface->begin();
    for (int i = 1; i <= steps; ++i) {
        m_brush->setPosition(from + (nailPoint - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        surface->drawNode(m_brush.get());
    }
    surface->end();
    m_lastStamp = nailPoint;
    m_strokeOpen = true;
}

void PolishPanel::stampAt(const eng::Vec2& windowPoint) {
    NailCanvas& canvas = desk().canvas();
    if (!m_brush || canvas.nail() == nullptr || canvas.polishSurface() == nullptr) {
        return;
    }
    const eng::Vec2 point = canvas.nail()->toLocal(windowPoint);
    stampStroke(point);
    if (!canvas.contains(point)) {
        return;
    }
    if (!m_strokeSounded) {
        m_strokeSounded = true;
        Audio::getInstance()->playEffect(kSound, false);
    }
    if (!desk().nailWorked()) {
        desk().reportWork(true);
    }
}
