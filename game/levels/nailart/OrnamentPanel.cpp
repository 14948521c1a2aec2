#include "game/levels/nailart/OrnamentPanel.h"

#include "game/levels/nailart/NailCanvas.h"
#include "game/shell/Audio.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/events/Event.h"
#include "engine/events/EventRouter.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/Sprite.h"

#include <string>

namespace {
constexpr int kOrnament = 3;
const char* const kSound = "audio/tool_ornament.wav";

// Ornament pictures are numbered from 1; the placed one is named after its frame.
std::string ornamentFrame(int index) {
    return "#meijia_zs_2_" + std::to_string(index + 1) + ".png";
}
} // namespace

OrnamentPanel::OrnamentPanel(NailArtDesk& desk)
    : NailArtPanel(desk, kOrnament) {
    m_dragListener = eng::TouchListener::create();
    m_dragListener->setConsumesTouches(true);
    m_dragListener->onTouchBegan = [this](eng::Touch* touch, eng::Event* event) {
        eng::Node* target = event->getCurrentTarget();
        if (target == nullptr) {
            return false;
        }
        const eng::Vec2 inTarget = target->toLocal(touch->getLocation());
        const eng::Size& size = target->getContentSize();
        if (!eng::Rect(0.0f, 0.0f, size.width, size.height).containsPoint(inTarget)) {
            return false;
        }
        m_selected = target;
        return true;
    };
    m_dragListener->onTouchMoved = [](eng::Touch* touch, eng::Event* event) {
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
    m_dragListener->onTouchEnded = [](eng::Touch*, eng::Event*) {
    };
}

OrnamentPanel::~OrnamentPanel() = default;

eng::Node* OrnamentPanel::makeCard(int index) const {
    return createSp("#meijia_zs_1_" + std::to_string(index + 1) + ".png");
}

NailArtPanel::Report OrnamentPanel::choose(int) {
    desk().setCanAddDecorate(true);
    return Report::Bar;
}

void OrnamentPanel::touchBegan(const eng::Vec2& location) {
    NailFlash* nail = desk().canvas().nail();
    if (nail == nullptr) {
        return;
    }
    const eng::Vec2 point = nail->toLocal(location);
    // That ornament's own listener drags it.
    if (nail->hasOrnamentAt(point)) {
        return;
    }
    eng::Sprite* ornament = nail->addOrnament(ornamentFrame(currentCard()), point);
    if (ornament == nullptr) {
        return;
    }
    eng::Stage::getInstance().getEventRouter().addListenerForNode(m_dragListener->clone(), ornament);
    Audio::getInstance()->playEffect(kSound, false);
    if (!desk().nailWorked()) {
        desk().reportWork(desk().canvas().contains(point));
    }
}
