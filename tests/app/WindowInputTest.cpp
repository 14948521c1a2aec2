/*
 * Feeds SDL finger and mouse events through a WindowInput and compares the touches that a scene
 * listener receives. The fixture opens a hidden 200x400 window and a stage of the same size, so
 * one window point is one design unit. Test events are pushed into SDL's queue, polled into the
 * pointer under test, passed on through the shared InputInjector and end up as entries in seen.
 * Because the injector and seen outlive a single WindowInput, a test must clear seen between
 * strokes and leave no touch active.
 */
#include "app/WindowInput.h"

#include "engine/events/EventRouter.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/InputInjector.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

using namespace eng;
using app::WindowInput;

namespace {

// One listener callback: its phase and the touch location in design coordinates.
struct Seen {
    std::string phase;
    Vec2 at;
};

// SDL gives finger positions as fractions of the window from 0 to 1, not in points, so 0.25 across
// 200 points means x = 50.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event ev{};
    ev.type = type;
    ev.tfinger.touchId = 1;
    ev.tfinger.fingerId = id;
    ev.tfinger.x = x;
    ev.tfinger.y = y;
    return ev;
}

// Positions are in window points. Passing SDL_TOUCH_MOUSEID as which marks the event as a mouse
// copy that SDL made from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event ev{};
    ev.type = type;
    ev.button.which = which;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.x = x;
    ev.button.y = y;
    return ev;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEMOTION;
    ev.motion.which = which;
    ev.motion.x = x;
    ev.motion.y = y;
    return ev;
}

} // namespace

// Fixture named after the area so ctest lists these as app.window_input.*.
class window_input : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        window = SDL_CreateWindow("t", 0, 0, 200, 400, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // Drops a stage left by an earlier test, so sizes, scene and listeners start fresh.
        Stage::destroyInstance();
        Stage::getInstance().setFrameSize({200, 400});
        Stage::getInstance().setDesignSize(200, 400, ScalePolicy::Stretch);
        Scene* scene = Scene::create();
        Stage::getInstance().startWithScene(scene);
        auto* listener = TouchListener::create();
        listener->onTouchBegan = [this](Touch* t, Event*) {
            seen.push_back({"began", t->getLocation()});
            return true;
        };
        listener->onTouchMoved = [this](Touch* t, Event*) {
            seen.push_back({"moved", t->getLocation()});
        };
        listener->onTouchEnded = [this](Touch* t, Event*) {
            seen.push_back({"ended", t->getLocation()});
        };
        Stage::getInstance().getEventRouter().addListenerForNode(listener, scene);
    }
    void TearDown() override {
        Stage::destroyInstance();
        // TearDown also runs after a fatal failure in SetUp, when the window may still be null.
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // Sends events through SDL's queue, as the window runner receives them.
    void play(WindowInput& pointer, const std::vector<SDL_Event>& events) {
        // The loop variable is a copy because SDL_PushEvent takes a non-const pointer. A failed
        // assertion leaves play but not the calling test.
        for (SDL_Event ev : events)
            ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
        SDL_Event out;
        // Empties the whole queue, so events SDL posted itself, such as those for the new window,
        // reach handle as well.
        while (SDL_PollEvent(&out))
            pointer.handle(out);
    }
    std::vector<std::string> phases() const {
        std::vector<std::string> out;
        for (const Seen& s : seen)
            out.push_back(s.phase);
        return out;
    }

    SDL_Window* window = nullptr;
    InputInjector input;
    std::vector<Seen> seen;
};

TEST_F(window_input, AFingerStrokePlaysLikeAMouseStroke) {
    // The same stroke, 50,100 -> 150,300 in window points, by finger and by mouse.
    WindowInput byFinger(input, window);
    play(byFinger, {finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f), finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f),
                    finger(SDL_FINGERUP, 7, 0.75f, 0.75f)});
    // Both strokes are logged into seen, so the finger's result is copied out before the mouse
    // stroke.
    const std::vector<Seen> fingerSeen = seen;
    seen.clear();
    WindowInput byMouse(input, window);
    play(byMouse, {mouseButton(SDL_MOUSEBUTTONDOWN, 50, 100), mouseMotion(100, 200),
                   mouseButton(SDL_MOUSEBUTTONUP, 150, 300)});

    const std::vector<std::string> expected{"began", "moved", "ended"};
    ASSERT_EQ(phases(), expected);
    // The loop below indexes both logs by one counter, so their lengths must match first.
    ASSERT_EQ(fingerSeen.size(), seen.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(fingerSeen[i].phase, seen[i].phase);
        EXPECT_FLOAT_EQ(fingerSeen[i].at.x, seen[i].at.x) << i;
        EXPECT_FLOAT_EQ(fingerSeen[i].at.y, seen[i].at.y) << i;
    }
    // Window top-left origin, design bottom-left: 50,100 of a 200x400 window is 50,300.
    EXPECT_FLOAT_EQ(fingerSeen[0].at.x, 50);
    EXPECT_FLOAT_EQ(fingerSeen[0].at.y, 300);
}

TEST_F(window_input, OnlyOnePointerHoldsTheTouch) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<std::string> expected;
    };
    // Each list mixes two pointers, and the expected phases belong to the one that came down
    // first. In the first case finger 2's down, move and lift vanish, while finger 1 still gives
    // began, moved and ended. In the copies case the motion to 110,200 would add a "moved" if it
    // counted.
    const std::vector<Case> cases = {
        {"second finger ignored",
         {finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f),
          finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f), finger(SDL_FINGERUP, 2, 0.8f, 0.8f),
          finger(SDL_FINGERMOTION, 1, 0.2f, 0.2f), finger(SDL_FINGERUP, 1, 0.2f, 0.2f)},
         {"began", "moved", "ended"}},
        {"finger while the mouse is down",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f),
          finger(SDL_FINGERUP, 1, 0.5f, 0.5f), mouseButton(SDL_MOUSEBUTTONUP, 10, 10)},
         {"began", "ended"}},
        {"mouse while a finger is down",
         {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10),
          mouseButton(SDL_MOUSEBUTTONUP, 10, 10), finger(SDL_FINGERUP, 1, 0.5f, 0.5f)},
         {"began", "ended"}},
        {"touch-made mouse copies do not count twice",
         {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f),
          mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_TOUCH_MOUSEID),
          mouseMotion(110, 200, SDL_TOUCH_MOUSEID),
          mouseButton(SDL_MOUSEBUTTONUP, 110, 200, SDL_TOUCH_MOUSEID), finger(SDL_FINGERUP, 1, 0.5f, 0.5f)},
         {"began", "ended"}},
        {"a lift of an unknown finger",
         {finger(SDL_FINGERUP, 3, 0.5f, 0.5f), finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f),
          finger(SDL_FINGERUP, 4, 0.5f, 0.5f)},
         {"began", "ended"}},
    };
    for (const Case& c : cases) {
        seen.clear();
        // Every case gets a new WindowInput, but the injector is shared.
        WindowInput pointer(input, window);
        play(pointer, c.events);
        EXPECT_EQ(phases(), c.expected) << c.name;
        // A touch left open here would also spoil the next case.
        EXPECT_FALSE(input.hasActiveTouch()) << c.name;
    }
}
