/*
 * Builds a button from up to three background nodes and swaps them as the press state changes.
 * Construction adds the nodes as children and shows the normal one; after that the state callbacks
 * pick a node and show hides the others.
 */
#include "guilib/Classes/gui/kzuControlButton.h"

#include "guilib/Classes/gui/kzuLayout.h"

namespace {
constexpr float kPressedZoom = 1.1f;
}

kzuControlButton* kzuControlButton::create(eng::Node* normal, eng::Node* pressed, eng::Node* disabled) {
    auto* button = new kzuControlButton();
    if (normal == nullptr || !button->initWithNodes(normal, pressed, disabled)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool kzuControlButton::initWithNodes(eng::Node* normal, eng::Node* pressed, eng::Node* disabled) {
    if (!eng::ui::Widget::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    // The size must be set before the loop, because kzu_ToNodeCenter reads this widget's content
    // size to place each background.
    setContentSize(normal->getContentSize());
    m_normal = normal;
    m_pressed = pressed;
    m_disabled = disabled;
    for (eng::Node* background : {normal, pressed, disabled}) {
        if (background) {
            background->setAnchorPoint({0.5f, 0.5f});
            kzu_ToNodeCenter(background, this);
            addChild(background);
        }
    }
    setTouchEnabled(true);
    show(m_normal);
    return true;
}

void kzuControlButton::show(eng::Node* background) {
    for (eng::Node* node : {m_normal, m_pressed, m_disabled}) {
        if (node) {
            node->setVisible(node == background);
        }
    }
}

void kzuControlButton::onPressStateChangedToNormal() {
    show(m_normal);
    if (m_zoomOnTouchDown) {
        // Sets the scale outright, so with zooming on, a scale given to the button from outside is
        // replaced here.
        setScale(1.0f);
    }
}

void kzuControlButton::onPressStateChangedToPressed() {
    show(m_pressed ? m_pressed : m_normal);
    if (m_zoomOnTouchDown) {
        setScale(kPressedZoom);
    }
}

void kzuControlButton::onPressStateChangedToDisabled() {
    show(m_disabled ? m_disabled : m_normal);
}
