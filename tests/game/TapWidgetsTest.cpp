// What every tappable widget of the game and the toolkit shares: a disabled or hidden widget runs
// nothing, a press that ends outside runs nothing, and a callback may remove its own widget.
#include "SceneTestSupport.h"

#include "game/shell/MySprite.h"
#include "guilib/Classes/gui/kzuUIButton.h"
#include "guilib/Classes/gui/kzuUISpriteEx.h"

#include "engine/actions/InstantActions.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One kind of widget: how to make it (placed over (400, 400), 100 x 80) with a tap callback, and how
// to switch its touch off and on.
struct Kind {
    const char* name;
    std::function<eng::Node*(std::function<void(eng::Node*)> onTap)> make;
    std::function<void(eng::Node*, bool)> setTouchable;
};

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {"MySprite",
         [](std::function<void(eng::Node*)> onTap) -> eng::Node* {
             MySprite* sprite = MySprite::create("#w.png", [onTap](MySprite* self) { onTap(self); });
             sprite->setEndablePlayDefaultSound(false);
             return sprite;
         },
         [](eng::Node* node, bool on) {
             static_cast<MySprite*>(node)->setEnabled(on);
         }},
        {"kzuUIButton",
         [](std::function<void(eng::Node*)> onTap) -> eng::Node* {
             kzuUIButton* button = kzuUIButton::create("w.png", "w.png", "");
             button->setEndTouchCallback(
                 eng::CallWithNode::create([onTap](eng::Node* self) { onTap(self); }));
             return button;
         },
         [](eng::Node* node, bool on) {
             static_cast<kzuUIButton*>(node)->setEnable(on);
         }},
        {"kzuUISpriteEx",
         [](std::function<void(eng::Node*)> onTap) -> eng::Node* {
             kzuUISpriteEx* sprite = kzuUISpriteEx::create("w.png");
             sprite->setEndTouchCallback(
                 eng::CallWithNode::create([onTap](eng::Node* self) { onTap(self); }));
             return sprite;
         },
         [](eng::Node* node, bool on) {
             static_cast<kzuUISpriteEx*>(node)->setTouchEnable(on);
         }},
    };
    return all;
}

class TapWidgetsFixture : public gametest::SceneFixture {
protected:
    void SetUp() override {
        gametest::SceneFixture::SetUp();
        addFrame("w.png", 100, 80);
    }
    // A fresh scene holding one widget of the kind; taps are counted.
    eng::Node* stage(const Kind& kind, std::function<void(eng::Node*)> onTap = nullptr) {
        scene = eng::Scene::create();
        taps = 0;
        eng::Node* widget = kind.make([this, onTap](eng::Node* self) {
            ++taps;
            if (onTap) {
                onTap(self);
            }
        });
        widget->setPosition(400, 400);
        scene->addChild(widget);
        runScene(scene);
        return widget;
    }

    eng::Scene* scene = nullptr;
    int taps = 0;
};
using tap_widgets = TapWidgetsFixture;

} // namespace

TEST_F(tap_widgets, DisabledHiddenOrLeftPressesRunNothing) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        eng::Node* widget = stage(kind);
        kind.setTouchable(widget, false);
        tap({400, 400});
        kind.setTouchable(widget, true);
        widget->setVisible(false);
        tap({400, 400});
        widget->setVisible(true);
        touchDown({400, 400});
        frames();
        touchMove({700, 1000});
        touchUp({700, 1000});
        frames();
        EXPECT_EQ(taps, 0);
        tap({400, 400});
        EXPECT_EQ(taps, 1) << "touchable and shown again, a tap works";
    }
}

TEST_F(tap_widgets, ACallbackMayRemoveItsOwnWidget) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        stage(kind, [](eng::Node* self) { self->detach(); });
        tap({400, 400});
        EXPECT_EQ(taps, 1);
        EXPECT_EQ(scene->getChildrenCount(), 0u);
        frames(2); // the widget is gone once the frame pool drains; nothing touches it after
        tap({400, 400});
        EXPECT_EQ(taps, 1);
    }
}
