#include "guilib/Classes/gui/kzuUIDialog.h"

#include "guilib/Classes/gui/kzuLayout.h"
#include "guilib/Classes/gui/kzuScale9.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Scale9Sprite.h"

kzuUIDialog* kzuUIDialog::create(const std::string& background, const eng::Color4B& dimColor) {
    auto* dialog = new kzuUIDialog();
    if (!dialog->initWithBackground(background, dimColor)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool kzuUIDialog::initWithBackground(const std::string& background, const eng::Color4B& dimColor) {
    if (!initWithColor(dimColor)) {
        return false;
    }
    m_dimColor = dimColor;
    m_background = background.empty() ? eng::ui::Scale9Sprite::create()
                                      : kzu_CreateScale9Sprite(background, eng::Size(0, 0));
    kzu_ToNodeCenter(m_background, nullptr);
    addChild(m_background);
    return true;
}

void kzuUIDialog::setBackgroundSize(float width, float height) {
    if (m_background) {
        m_background->setPreferredSize({width, height});
    }
}

void kzuUIDialog::setShowAct(eng::FiniteTimeAction* action) {
    m_showAction = action;
}

void kzuUIDialog::setHideAct(eng::FiniteTimeAction* action) {
    m_hideAction = action;
}

void kzuUIDialog::setPosition(float x, float y) {
    if (m_background) {
        m_background->setPosition(x, y);
    } else {
        eng::LayerColor::setPosition(eng::Vec2{x, y});
    }
}

const eng::Vec2& kzuUIDialog::getPosition() const {
    return m_background ? m_background->getPosition() : eng::LayerColor::getPosition();
}

void kzuUIDialog::show(eng::Node* parent) {
    // Removing from the current parent may drop the last reference but this one.
    eng::RefPtr<kzuUIDialog> self(this);
    setColor4B(m_dimColor);
    removeFromParentAndCleanup(false);

    eng::FiniteTimeAction* animation = nullptr;
    if (m_showAction) {
        animation = static_cast<eng::FiniteTimeAction*>(m_showAction->clone());
    } else if (m_defaultAnimation && m_background) {
        animation = eng::Sequence::create(eng::ScaleTo::create(0.15f, m_baseScale + m_overshoot),
                                          eng::ScaleTo::create(0.1f, m_baseScale));
    }

    eng::Node* target = parent ? parent : eng::Director::getInstance().getRunningScene();
    if (target == nullptr) {
        return;
    }
    if (animation && m_background) {
        // A hide still shrinking would remove the dialog just shown.
        m_background->stopAllActions();
        m_background->setScale(m_baseScale - 0.05f);
        m_background->runAction(animation);
    }
    m_parent = target;
    target->addChild(this, m_zOrder);
}

void kzuUIDialog::hide() {
    eng::RefPtr<kzuUIDialog> self(this);
    eng::FiniteTimeAction* animation = nullptr;
    auto end = [this] {
        onHideActionEnd();
    };
    if (m_hideAction) {
        animation = eng::Sequence::create(static_cast<eng::FiniteTimeAction*>(m_hideAction->clone()),
                                          eng::CallFunc::create(end));
    } else if (m_defaultAnimation) {
        animation =
            eng::Sequence::create(eng::ScaleTo::create(0.2f, m_baseScale - 0.1f), eng::CallFunc::create(end));
    }
    if (animation && m_background && getParent()) {
        m_background->stopAllActions();
        m_background->runAction(animation);
        return;
    }
    removeFromParentAndCleanup(m_cleanupOnHide);
}

void kzuUIDialog::onHideActionEnd() {
    eng::RefPtr<kzuUIDialog> self(this);
    removeFromParentAndCleanup(m_cleanupOnHide);
}

void kzuUIDialog::onEnter() {
    eng::LayerColor::onEnter();
    m_touchListener = eng::EventListenerTouchOneByOne::create();
    m_touchListener->setSwallowTouches(true);
    m_touchListener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) {
        return onTouchBegan(t, e);
    };
    m_touchListener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) {
        onTouchMoved(t, e);
    };
    m_touchListener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) {
        onTouchEnded(t, e);
    };
    eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(m_touchListener,
                                                                                             this);
}

void kzuUIDialog::onExit() {
    if (m_touchListener) {
        eng::Director::getInstance().getEventDispatcher().removeEventListener(m_touchListener);
        m_touchListener = nullptr;
    }
    eng::LayerColor::onExit();
}

bool kzuUIDialog::onTouchBegan(eng::Touch*, eng::Event*) {
    return isVisible();
}

void kzuUIDialog::onTouchMoved(eng::Touch*, eng::Event*) {}

void kzuUIDialog::onTouchEnded(eng::Touch*, eng::Event*) {
    if (m_closeOnTouch) {
        hide();
    }
}
