/*
 * Stacks two tappable pictures in one node and shows the one that matches m_checked. The factories
 * differ only in how they make the kzuUISpriteEx pair; initWithSprites sizes the box, leads the
 * taps of both pictures to toggle and sets the first state. setChecked changes the flag and the
 * visibility together, and toggle calls it before the end callback, so the callback reads the new
 * state.
 */
#include "guilib/Classes/gui/kzuUICheckBox.h"

#include "guilib/Classes/gui/kzuLayout.h"
#include "guilib/Classes/gui/kzuUISpriteEx.h"

#include "engine/actions/InstantActions.h"

kzuUICheckBox* kzuUICheckBox::create() {
    auto* box = new kzuUICheckBox();
    box->initWithSprites(kzuUISpriteEx::create(), kzuUISpriteEx::create());
    box->releaseAtFrameEnd();
    return box;
}

kzuUICheckBox* kzuUICheckBox::create(const std::string& unchecked, const std::string& checked) {
    auto* box = new kzuUICheckBox();
    box->initWithSprites(kzuUISpriteEx::create(unchecked), kzuUISpriteEx::create(checked));
    box->releaseAtFrameEnd();
    return box;
}

kzuUICheckBox* kzuUICheckBox::createWithString(const std::string& unchecked, const std::string& checked) {
    auto* box = new kzuUICheckBox();
    box->initWithSprites(kzuUISpriteEx::createWithString(unchecked),
                         kzuUISpriteEx::createWithString(checked));
    box->releaseAtFrameEnd();
    return box;
}

kzuUICheckBox* kzuUICheckBox::createWithNode(eng::Node* unchecked, eng::Node* checked) {
    auto* box = new kzuUICheckBox();
    box->initWithSprites(kzuUISpriteEx::createWitNode(unchecked), kzuUISpriteEx::createWitNode(checked));
    box->releaseAtFrameEnd();
    return box;
}

bool kzuUICheckBox::initWithSprites(kzuUISpriteEx* unchecked, kzuUISpriteEx* checked) {
    init();
    m_unchecked = unchecked;
    m_checkedSprite = checked;
    // The unchecked picture alone decides the size of the box; a larger checked picture is centred
    // on it and reaches past its edges.
    setContentSize(unchecked->getContentSize());
    for (kzuUISpriteEx* sprite : {unchecked, checked}) {
        sprite->setZoomOnTouch(false);
        sprite->setAnchorPoint({0.5f, 0.5f});
        kzu_ToNodeCenter(sprite, this);
        // The pictures are children of this box, so the box outlives their callbacks.
        sprite->setEndTouchCallback(eng::Call::create([this] { toggle(); }));
        addChild(sprite);
    }
    // m_checked is already false, but this call is what hides the checked picture.
    setChecked(false);
    return true;
}

void kzuUICheckBox::setChecked(bool checked) {
    m_checked = checked;
    m_unchecked->setVisible(!checked);
    m_checkedSprite->setVisible(checked);
}

void kzuUICheckBox::toggle() {
    // The callback may remove the box from its parent; this reference holds it until toggle
    // returns.
    eng::RefPtr<kzuUICheckBox> self(this);
    setChecked(!m_checked);
    if (m_endCallback) {
        eng::RefPtr<eng::Call> callback = m_endCallback;
        callback->execute(this);
    }
}

void kzuUICheckBox::updateImage(const std::string& unchecked, const std::string& checked) {
    m_unchecked->setNormalSpriteFrame(unchecked);
    m_checkedSprite->setNormalSpriteFrame(checked);
    // New pictures can differ in size, so the box is measured again before both are centred in it.
    // The checked state is left as it was.
    setContentSize(m_unchecked->getContentSize());
    kzu_ToNodeCenter(m_unchecked, this);
    kzu_ToNodeCenter(m_checkedSprite, this);
}

void kzuUICheckBox::setTouchApped(const eng::Rect& margins) {
    m_unchecked->setTouchMargins(margins);
}

void kzuUICheckBox::setFlippedX(bool flipped) {
    m_unchecked->setFlippedX(flipped);
    m_checkedSprite->setFlippedX(flipped);
}
