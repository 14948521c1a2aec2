/*
 * Shows a dimmed layer with a centred background picture, and animates that background as the
 * dialog opens and closes. show() moves the dialog under its new parent, starts the opening
 * animation and plays the cue. hide() runs a closing animation whose last step detaches the
 * dialog, or detaches at once when there is nothing to animate. The touch listener exists only
 * between onEnter and onExit, and can close the dialog when a touch ends.
 */
#include "guilib/Classes/gui/kzuUIDialog.h"

#include "guilib/Classes/gui/kzuLayout.h"
#include "guilib/Classes/gui/kzuScale9.h"
#include "guilib/Classes/gui/kzuSound.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/events/EventRouter.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/ui/NineSliceSprite.h"

kzuUIDialog* kzuUIDialog::create(const std::string& background, const eng::Rgba& dimColor) {
    auto* dialog = new kzuUIDialog();
    if (!dialog->initWithBackground(background, dimColor)) {
        delete dialog;
        return nullptr;
    }
    // From here the dialog lives past the frame only if it is shown or the caller retains it.
    dialog->releaseAtFrameEnd();
    return dialog;
}

bool kzuUIDialog::initWithBackground(const std::string& background, const eng::Rgba& dimColor) {
    if (!initColored(dimColor)) {
        return false;
    }
    m_dimColor = dimColor;
    // The zero size leaves the background at its own size until setBackgroundSize is called.
    m_background = background.empty() ? eng::ui::NineSliceSprite::create()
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

void kzuUIDialog::setShowAct(eng::FiniteAction* action) {
    m_showAction = action;
}

void kzuUIDialog::setHideAct(eng::FiniteAction* action) {
    m_hideAction = action;
}

// Moves the background alone, so the dim layer stays where it is. getPosition reads the same node,
// which keeps the two in agreement.
void kzuUIDialog::setPosition(float x, float y) {
    if (m_background) {
        m_background->setPosition(x, y);
    } else {
        eng::ColorLayer::setPosition(eng::Vec2{x, y});
    }
}

const eng::Vec2& kzuUIDialog::getPosition() const {
    return m_background ? m_background->getPosition() : eng::ColorLayer::getPosition();
}

void kzuUIDialog::show(eng::Node* parent) {
    // Removing from the current parent may drop the last reference but this one.
    eng::RefPtr<kzuUIDialog> self(this);
    setRgba(m_dimColor);
    detach(false);

    eng::FiniteAction* animation = nullptr;
    if (m_showAction) {
        // The stored action is only a template: each show runs a fresh clone, so one action serves
        // many openings.
        animation = static_cast<eng::FiniteAction*>(m_showAction->clone());
    } else if (m_defaultAnimation && m_background) {
        // With a base scale of 1 and an overshoot of 0.1, the background starts at 0.95, grows to
        // 1.1 in 0.15 s and settles at 1 in 0.1 s.
        animation = eng::Sequence::create(eng::ScaleTo::create(0.15f, m_baseScale + m_overshoot),
                                          eng::ScaleTo::create(0.1f, m_baseScale));
    }

    eng::Node* target = parent ? parent : eng::Stage::getInstance().getScene();
    // With no parent given and no scene running, the dialog stays detached and no cue sounds.
    if (target == nullptr) {
        return;
    }
    if (animation && m_background) {
        // A hide still shrinking would remove the dialog just shown.
        m_background->stopAllActions();
        // This start scale applies to an action from setShowAct as well, so such an action has to
        // bring the background back to the base scale itself.
        m_background->setScale(m_baseScale - 0.05f);
        m_background->startAction(animation);
    }
    m_parent = target;
    target->addChild(this, m_zOrder);
    // Every dialog answers its opening with a sound, the rating prompt and the promotion's too.
    kzu_PlayDialogCue();
}

void kzuUIDialog::hide() {
    eng::RefPtr<kzuUIDialog> self(this);
    eng::FiniteAction* animation = nullptr;
    // Holds a plain pointer, not a reference, so the action carrying it must not outlive the
    // dialog; it runs on the dialog's own background.
    auto end = [this] {
        onHideActionEnd();
    };
    if (m_hideAction) {
        animation = eng::Sequence::create(static_cast<eng::FiniteAction*>(m_hideAction->clone()),
                                          eng::Call::create(end));
    } else if (m_defaultAnimation) {
        animation =
            eng::Sequence::create(eng::ScaleTo::create(0.2f, m_baseScale - 0.1f), eng::Call::create(end));
    }
    // A second hide during the closing animation stops the first sequence together with its end
    // call and starts a new one, so the dialog is detached once, when the later one finishes.
    if (animation && m_background && getParent()) {
        m_background->stopAllActions();
        m_background->startAction(animation);
        return;
    }
    detach(m_cleanupOnHide);
}

void kzuUIDialog::onHideActionEnd() {
    // Detaching can drop the last outside reference while the background's action is still calling
    // in here; this one keeps the dialog alive until the method returns.
    eng::RefPtr<kzuUIDialog> self(this);
    detach(m_cleanupOnHide);
}

void kzuUIDialog::onEnter() {
    eng::ColorLayer::onEnter();
    m_touchListener = eng::TouchListener::create();
    // Together with onTouchBegan claiming touches while the dialog is visible, this keeps them
    // from listeners behind it.
    m_touchListener->setConsumesTouches(true);
    m_touchListener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) {
        return onTouchBegan(t, e);
    };
    m_touchListener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) {
        onTouchMoved(t, e);
    };
    m_touchListener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) {
        onTouchEnded(t, e);
    };
    eng::Stage::getInstance().getEventRouter().addListenerForNode(m_touchListener, this);
}

void kzuUIDialog::onExit() {
    if (m_touchListener) {
        eng::Stage::getInstance().getEventRouter().removeEventListener(m_touchListener);
        // Cleared so that the next onEnter registers a new listener; a dialog can be shown and
        // hidden repeatedly.
        m_touchListener = nullptr;
    }
    eng::ColorLayer::onExit();
}

bool kzuUIDialog::onTouchBegan(eng::Touch*, eng::Event*) {
    return isVisible();
}

void kzuUIDialog::onTouchMoved(eng::Touch*, eng::Event*) {}

void kzuUIDialog::onTouchEnded(eng::Touch*, eng::Event*) {
    // The touch position is not checked, so with m_closeOnTouch set a release over the background
    // closes the dialog just as one over the dim area does.
    if (m_closeOnTouch) {
        hide();
    }
}
