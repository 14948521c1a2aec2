// kzuUIDialog: a modal dialog. A full-screen dimming layer swallows every touch while the dialog shows;
// its nine-slice background sits in the window centre, pops in on show and shrinks away on hide.
//
// Owns: the background as a child; a reference to each custom show/hide action. The parent it was shown
// on is not owned. A dialog keeps itself alive while it re-parents itself or removes itself from inside
// its own callbacks.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/RefCounted.h"
#include "engine/scene/ColorLayer.h"

#include <string>

namespace eng {
class TouchListener;
class FiniteAction;
namespace ui {
class NineSliceSprite;
}
} // namespace eng

class kzuUIDialog : public eng::ColorLayer {
public:
    static kzuUIDialog* create(const std::string& background, const eng::Rgba& dimColor = kDefaultDim);

    // Full-screen layer of the dim colour; the background from kzu_CreateScale9Sprite (an empty
    // nine-slice for an empty name), centred on the window.
    virtual bool initWithBackground(const std::string& background, const eng::Rgba& dimColor = kDefaultDim);

    // Adds the dialog to parent (the running scene when null), replaying the show animation, and plays
    // the toolkit's dialog cue (kzu_SetDialogCue).
    virtual void show(eng::Node* parent = nullptr);
    virtual void hide();
    virtual eng::FiniteAction* getShowAct() const { return m_showAction.get(); }
    virtual void setShowAct(eng::FiniteAction* action);
    virtual eng::FiniteAction* getHideAct() const { return m_hideAction.get(); }
    virtual void setHideAct(eng::FiniteAction* action);
    // Removes the dialog from its parent (with the cleanup-on-hide flag).
    virtual void onHideActionEnd();

    // Moves or reads the background (the layer itself when there is none). Reached through a plain
    // node pointer, getPosition is the layer's own, as the engine needs it.
    using eng::ColorLayer::setPosition;
    void setPosition(float x, float y) override;
    const eng::Vec2& getPosition() const;

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    void setBackgroundSize(float width, float height);
    eng::ui::NineSliceSprite* getBackground() const { return m_background; }
    // Used from the next show.
    void setBgColor(const eng::Rgba& color) { m_dimColor = color; }

    void setCloseOnTouch(bool on) { m_closeOnTouch = on; }
    void setCleanupOnHide(bool on) { m_cleanupOnHide = on; }
    void setDefaultAnimation(bool on) { m_defaultAnimation = on; }
    void setBaseScale(float scale) { m_baseScale = scale; }
    float getBaseScale() const { return m_baseScale; }
    void setDialogZOrder(int z) { m_zOrder = z; }
    void setOvershoot(float overshoot) { m_overshoot = overshoot; }

    static constexpr eng::Rgba kDefaultDim{0, 0, 0, 170};

protected:
    bool m_closeOnTouch = false;
    bool m_cleanupOnHide = false;
    bool m_defaultAnimation = true;
    float m_baseScale = 1.0f;
    int m_zOrder = 500;
    float m_overshoot = 0.05f;
    eng::RefPtr<eng::FiniteAction> m_showAction;
    eng::RefPtr<eng::FiniteAction> m_hideAction;
    eng::ui::NineSliceSprite* m_background = nullptr; // a child
    eng::Node* m_parent = nullptr;                    // where it was last shown; not owned
    eng::Rgba m_dimColor = kDefaultDim;

private:
    eng::TouchListener* m_touchListener = nullptr; // held by the dispatcher
};
