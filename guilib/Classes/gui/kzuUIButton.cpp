/*
 * Wraps an engine SkinButton in a node of the toolkit. The name and colour factories compose a
 * background node for each state and pass them to the node factory, which makes the control and
 * hands it to initWithControl. After that the control tracks the touches, and its released-inside
 * callback leads to onControlReleasedInside, where the sound comes before the end callback.
 */
#include "guilib/Classes/gui/kzuUIButton.h"

#include "guilib/Classes/gui/kzuLabel.h"
#include "guilib/Classes/gui/kzuLayout.h"
#include "guilib/Classes/gui/kzuSound.h"
#include "guilib/Classes/gui/kzuSprites.h"

#include "engine/actions/InstantActions.h"
#include "engine/scene/ColorLayer.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/SkinButton.h"

namespace {

eng::Sprite* pictureWithOverlay(const std::string& picture, const std::string& overlay) {
    eng::Sprite* sprite = kzu_CreateSprite(picture);
    if (!overlay.empty()) {
        eng::Sprite* top = kzu_CreateSprite(overlay);
        kzu_ToNodeCenter(top, sprite);
        sprite->addChild(top);
    }
    return sprite;
}

eng::Node* colourWithTitle(const eng::Rgba& colour, const eng::Size& size, const std::string& title) {
    eng::ColorLayer* background = eng::ColorLayer::create(colour, size.width, size.height);
    if (!title.empty()) {
        eng::Label* label = kzu_CreateLabel(title);
        label->setAnchorPoint({0.5f, 0.5f});
        kzu_ToNodeCenter(label, background);
        background->addChild(label);
    }
    return background;
}

} // namespace

kzuUIButton* kzuUIButton::create(const std::string& normal, const std::string& pressed,
                                 const std::string& overlay, const std::string& pressedOverlay) {
    eng::Sprite* normalSprite = pictureWithOverlay(normal, overlay);
    // Only the picture falls back to the normal one, the overlay does not: names "a", "" and
    // overlay "o" give a pressed state showing a without o.
    eng::Sprite* pressedSprite = pictureWithOverlay(pressed.empty() ? normal : pressed, pressedOverlay);
    return create(normalSprite, pressedSprite, nullptr);
}

kzuUIButton* kzuUIButton::create(eng::Node* normal, eng::Node* pressed, eng::Node* disabled) {
    // Both null returns come before the button is allocated, so nothing has to be freed here.
    if (normal == nullptr) {
        return nullptr;
    }
    eng::ui::SkinButton* control = eng::ui::SkinButton::create(normal, pressed);
    if (control == nullptr) {
        return nullptr;
    }
    if (disabled) {
        control->setStateBackground(disabled, eng::ui::SkinButton::State::DISABLED);
    }
    auto* button = new kzuUIButton();
    button->initWithControl(control);
    button->releaseAtFrameEnd();
    return button;
}

kzuUIButton* kzuUIButton::create(const eng::Rgba& normal, const eng::Rgba& pressed, const eng::Size& size,
                                 const std::string& title) {
    return create(colourWithTitle(normal, size, title), colourWithTitle(pressed, size, title), nullptr);
}

bool kzuUIButton::initWithControl(eng::ui::SkinButton* control) {
    init();
    m_control = control;
    setAnchorPoint({0.5f, 0.5f});
    // The control is centred against this node, so the node takes its size first.
    setContentSize(control->getContentSize());
    kzu_ToNodeCenter(control, this);
    addChild(control);
    // The lambda holds a plain this because a counted reference would make the button and its
    // child control keep each other alive.
    control->setReleasedInsideCallback([this](eng::ui::SkinButton*) { onControlReleasedInside(); });
    return true;
}

void kzuUIButton::onControlReleasedInside() {
    if (!isVisible()) {
        return;
    }
    // The callback may remove this button (a message box hides itself from its buttons).
    eng::RefPtr<kzuUIButton> self(this);
    if (m_playSound && !m_touchMusic.empty()) {
        kzu_PlayEffect(m_touchMusic, false);
    }
    if (m_endCallback) {
        // The local reference keeps the action alive if running it replaces or clears
        // m_endCallback.
        eng::RefPtr<eng::Call> callback = m_endCallback;
        callback->execute(m_sender);
    }
}

void kzuUIButton::onExit() {
    // A button taken off the scene in the middle of a press would otherwise come back highlighted
    // and zoomed. Only the control is reset; a scale set on the button itself stays.
    m_control->setHighlighted(false);
    m_control->setScale(1.0f);
    eng::Node::onExit();
}

void kzuUIButton::setEnable(bool on) {
    m_control->setEnabled(on);
}

void kzuUIButton::setZoomOnTouchDown(bool on) {
    m_control->setZoomOnTouchDown(on);
}
