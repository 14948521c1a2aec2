// CSceneEx: the toolkit's scene base. Entering the scene registers a key listener that turns the back
// and menu keys into onkeyBack / onKeyMenu; two optional touch listeners (scene-wide, and one on an empty
// node at the very bottom) forward to overridable hooks. An optional colour layer sits at z-order -2.
//
// Owns: its children (the colour layer, the bottom-touch node) through the scene graph; the listeners
// are owned by the event dispatcher while registered and forgotten here when the scene leaves.
#pragma once

#include "engine/base/Color.h"
#include "engine/events/KeyCode.h"
#include "engine/scene/Scene.h"

#include <string>
#include <vector>

namespace eng {
class Event;
class KeyListener;
class TouchListener;
class ColorLayer;
class Touch;
} // namespace eng

class CSceneEx : public eng::Scene {
public:
    CSceneEx();

    void onEnter() override;
    void onExit() override;

    virtual void onKeyReleased(eng::KeyCode key, eng::Event* event);
    virtual bool TouchBegin(eng::Touch* touch, eng::Event* event);
    virtual void TouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void TouchEnded(eng::Touch* touch, eng::Event* event);
    virtual bool top_touchBegin(eng::Touch* touch, eng::Event* event);
    virtual void top_touchMoved(eng::Touch* touch, eng::Event* event);
    virtual void top_touchEnded(eng::Touch* touch, eng::Event* event);
    virtual void initUI();
    virtual const std::vector<std::string>& getResources() const;
    // Ends the engine's main loop (the app quits).
    virtual void end();
    // Pops the scene from the engine's scene stack.
    virtual void onkeyBack();
    virtual void onKeyMenu();

    // With a colour layer: its RGB changes and its opacity stays; without: one is made at z-order -2.
    void setSceneBgColor(const eng::Rgba& color);
    void removeBgColor();
    eng::ColorLayer* getBgColorLayer() const { return m_colorLayer; }

    // Switches on the hooks for the next enter.
    void setTouchEnabled(bool on) { m_touchEnabled = on; }
    void setBottomTouchEnabled(bool on) { m_bottomTouchEnabled = on; }

    // When true, scenes constructed from now on get a white opaque colour layer at once.
    static void setEnableBgColor(bool enable) { m_isEnableBgColor = enable; }
    static bool isEnableBgColor() { return m_isEnableBgColor; }

protected:
    std::vector<std::string> m_resources;

private:
    bool m_touchEnabled = false;
    bool m_bottomTouchEnabled = false;
    eng::ColorLayer* m_colorLayer = nullptr; // a child
    eng::Node* m_bottomNode = nullptr;       // a child, made on the first enter that needs it
    eng::KeyListener* m_keyListener = nullptr;
    eng::TouchListener* m_touchListener = nullptr;
    eng::TouchListener* m_bottomTouchListener = nullptr;

    static inline bool m_isEnableBgColor = false;
};
