// MessageToast: the engine's message box in the game's own look -- a small card near the top of the
// screen with a picture that says the same as the words (the photo with a tick when it reached the
// album, with a cross when it did not, a speech bubble for anything else). It plays the dialog cue, is
// not modal, and goes by itself after a few seconds or at a tap on it. A new message replaces the one
// showing.
//
// present() is the presenter the start-up hands to eng::Device: every message box of the game, on the
// desktop and in the page, comes here instead of the system's box. The toast lives in the running scene
// (scene graph) and dies with it.
#pragma once

#include "engine/node/Node.h"

#include <string>

class MessageToast : public eng::Node {
public:
    static constexpr float kShowSeconds = 3.0f;

    static MessageToast* create(const std::string& text);
    bool init(const std::string& text);

    // Shows the text on the running scene; false when there is none (the system's box then shows it).
    static bool present(const std::string& text, const std::string& title);

    // Loads what every toast shows and plays (the card, the pictures, the font, the cue), so that the first
    // message of a run costs a frame no longer than the next: opening the font alone takes several
    // milliseconds.
    static void preload();

    // The picture of a message: "img/tishi_2.png" (photo saved), "img/tishi_3.png" (photo not saved),
    // "img/tishi_4.png" (any other).
    static std::string pictureFor(const std::string& text);

private:
    // Grows to scale, waits, then goes.
    void popIn(float scale);
    void dismiss();

    bool m_dismissing = false;
};
