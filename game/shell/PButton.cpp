/*
 * Builds a button in two steps, construction then init, and stores positions and objects beside it
 * for its users to read back.
 */
#include "game/shell/PButton.h"

PButton* PButton::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                         eng::ui::Widget::PictureSource kind) {
    auto* button = new PButton();
    if (!button->init(normal, pressed, disabled, kind)) {
        // The button has not been given to releaseAtFrameEnd yet, so a failed one is deleted
        // directly here.
        delete button;
        return nullptr;
    }
    button->releaseAtFrameEnd();
    return button;
}

PButton::~PButton() = default;

void PButton::setCurAndPrePosition(const eng::Vec2& point) {
    setPosition(point);
    // A later plain setPosition leaves this value alone, so it can serve as the place to return
    // to.
    m_perPosition = point;
}

void PButton::setExtraNode(eng::Node* node) {
    if (node) {
        m_extraNode = node; // retains the new one before releasing the old; same node: nothing
    }
}

void PButton::setExtranObj(eng::RefCounted* object) {
    if (object) {
        m_extranObj = object;
    }
}

eng::Vec2 PButton::getChildPosition(const std::string& name) const {
    const auto it = m_childPositions.find(name);
    // Looking up with find adds no entry for an unknown name. A stored (0, 0) looks the same as a
    // missing one.
    return it == m_childPositions.end() ? eng::Vec2{} : it->second;
}

eng::Node* PButton::getButtonNormalRenderer() const {
    return getNormalSprite();
}

eng::Node* PButton::getButtonClickedRenderer() const {
    return getPressedSprite();
}

eng::Node* PButton::getButtonDisableRenderer() const {
    return getDisabledSprite();
}
