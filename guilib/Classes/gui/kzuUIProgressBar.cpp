/*
 * Draws a percentage as one fill sprite over another, with a full background beneath the moving
 * bar. The background fixes the node's size and place() lines both displays up with it, which is
 * why init sets the background before the bar. Changes of picture, anchor or direction go back
 * through place() and applyDirection() as needed. Fill animations run on the bar itself, not on
 * the node.
 */
#include "guilib/Classes/gui/kzuUIProgressBar.h"

#include "guilib/Classes/gui/kzuSprites.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/progress/ProgressActions.h"
#include "engine/sprites/Sprite.h"

namespace {

struct DirectionRule {
    eng::Vec2 midpoint;
    eng::Vec2 changeRate;
};

constexpr DirectionRule kDirections[] = {
    {{0.0f, 0.0f}, {1.0f, 0.0f}}, // left
    {{1.0f, 0.0f}, {1.0f, 0.0f}}, // right
    {{0.0f, 1.0f}, {0.0f, 1.0f}}, // top
    {{0.0f, 0.0f}, {0.0f, 1.0f}}, // bottom
};

const DirectionRule& ruleFor(eProgressDirection direction) {
    const int index = static_cast<int>(direction);
    // A value outside 0 to 3 falls back to entry 0, so 7 fills from the left.
    return kDirections[index >= 0 && index <= 3 ? index : 0];
}

} // namespace

kzuUIProgressBar* kzuUIProgressBar::create(const std::string& bar, const std::string& background) {
    return eng::makeReleasedAtFrameEnd<kzuUIProgressBar>(bar, background);
}

bool kzuUIProgressBar::init(const std::string& bar, const std::string& background) {
    if (!eng::Node::init()) {
        return false;
    }
    setProgressBg(background);
    setProgress(bar);
    return true;
}

eng::Vec2 kzuUIProgressBar::midpointFor(eProgressDirection direction) {
    return ruleFor(direction).midpoint;
}

eng::Vec2 kzuUIProgressBar::changeRateFor(eProgressDirection direction) {
    return ruleFor(direction).changeRate;
}

eng::FillSprite* kzuUIProgressBar::makeDisplay(const std::string& picture) const {
    eng::FillSprite* display = eng::FillSprite::create(kzu_CreateSprite(picture));
    display->setShape(eng::FillSprite::FillShape::Bar);
    return display;
}

void kzuUIProgressBar::place(eng::FillSprite* display) const {
    const eng::Vec2 anchor = getAnchorPoint();
    const eng::Size size = getContentSize();
    display->setAnchorPoint(anchor);
    // The display shares the node's anchor and is put on that anchor's point. With anchor (0.5,
    // 0.5) and a 200 by 20 node it goes to (100, 10), so a picture of that size covers the node
    // exactly.
    display->setPosition(anchor.x * size.width, anchor.y * size.height);
}

void kzuUIProgressBar::setProgressBg(const std::string& picture) {
    if (m_background) {
        m_background->detach(true);
    }
    m_background = makeDisplay(picture);
    m_background->setPercentage(100.0f);
    setContentSize(m_background->getContentSize());
    addChild(m_background, 0);
    applyDirection();
    place(m_background);
    // The new background may have changed the node's size, so the bar's position is worked out
    // again.
    if (m_bar) {
        place(m_bar);
    }
}

void kzuUIProgressBar::setProgress(const std::string& picture) {
    // Read before the old bar goes, so a bar at 40 is replaced by one at 40. A fill running on the
    // old bar is not carried over.
    const float percentage = m_bar ? m_bar->getPercentage() : 0.0f;
    if (m_bar) {
        m_bar->detach(true);
    }
    m_bar = makeDisplay(picture);
    addChild(m_bar, 1);
    place(m_bar);
    applyDirection();
    m_bar->setPercentage(percentage);
}

void kzuUIProgressBar::setProgressType(eng::FillSprite::FillShape type) {
    if (m_bar) {
        m_bar->setShape(type);
    }
}

void kzuUIProgressBar::setDirection(eProgressDirection direction) {
    m_direction = direction;
    applyDirection();
    if (m_bar) {
        // The same percentage drawn from the new side.
        m_bar->setPercentage(m_bar->getPercentage());
    }
}

void kzuUIProgressBar::applyDirection() {
    const DirectionRule& rule = ruleFor(m_direction);
    for (eng::FillSprite* display : {m_bar, m_background}) {
        if (display) {
            display->setFillOrigin(rule.midpoint);
            display->setFillAxes(rule.changeRate);
        }
    }
}

void kzuUIProgressBar::setPercentage(float percentage) {
    if (m_bar) {
        m_bar->setPercentage(percentage);
    }
}

float kzuUIProgressBar::getPercentage() const {
    return m_bar ? m_bar->getPercentage() : 0.0f;
}

void kzuUIProgressBar::animFromValToVal(float duration, float from, float to, eng::Call* callback) {
    // An earlier fill must stop, or two would set the percentage in turn. Its callback is dropped
    // with it, and without a bar the new callback does not run either.
    stopAllActions();
    if (m_bar == nullptr) {
        return;
    }
    eng::FiniteAction* fill = eng::FillFromTo::create(duration, from, to);
    m_bar->startAction(callback ? eng::Sequence::create(fill, callback) : fill);
}

void kzuUIProgressBar::animToVal(float duration, float to, eng::Call* callback) {
    // The start is the value the bar has reached: caught at 40 on its way to 80, it goes on from
    // 40.
    animFromValToVal(duration, getPercentage(), to, callback);
}

void kzuUIProgressBar::stopAllActions() {
    // The base call covers the node's own actions; fills run on the bar, so the displays are
    // stopped separately.
    eng::Node::stopAllActions();
    for (eng::FillSprite* display : {m_bar, m_background}) {
        if (display) {
            display->stopAllActions();
        }
    }
}

void kzuUIProgressBar::setAnchorPoint(const eng::Vec2& anchor) {
    eng::Node::setAnchorPoint(anchor);
    for (eng::FillSprite* display : {m_bar, m_background}) {
        if (display) {
            place(display);
        }
    }
}

void kzuUIProgressBar::setProgressColor(const eng::Rgb& color) {
    if (m_bar) {
        m_bar->setColor(color);
    }
}
