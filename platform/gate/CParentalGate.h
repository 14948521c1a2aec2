// CParentalGate: the optional grown-up check in front of everything that takes the player out of the
// game (the store page for rating, other games' store links, promotion installs, mail, sharing). Off by
// default, so the game plays as it always has; the stored setting "parentalGate" (bool) switches it. The
// parents' corner asks it always, whatever the setting.
//
// While it is on, a request opens a CParentalGateDialog on the running scene and its action runs only
// after the right answer is typed; a touch beside the panel drops it. A wrong answer drops it too and
// makes the gate wait kWaitSeconds of game time: a request meanwhile shows the time left, no question.
// Holds no nodes: the open dialog belongs to its scene, and the action lives in it. Main thread only.
#pragma once

#include <functional>

class CParentalGateDialog;

class CParentalGate {
public:
    static constexpr const char* kSettingKey = "parentalGate";
    static constexpr double kWaitSeconds = 15.0;

    static bool isOn();
    static void setOn(bool on);

    // Off: runs `leave` at once. On: asks first. A request while the dialog is open is dropped (one
    // question at a time); a request made from inside an answered action goes straight through, so the
    // facade call it makes is not asked about again.
    static void request(std::function<void()> leave);
    // The same, asked even while the gate is off: for what only a grown-up may change.
    static void requestAlways(std::function<void()> leave);
    // The dialog now shown (asking or showing the wait), or null.
    static CParentalGateDialog* getOpenQuestion();

    // Seconds of the wait left after a wrong answer; 0 when the gate may ask.
    static double getWaitLeft();
    // Forgets the wait, as a new launch of the game does.
    static void forgetWait();

    // Called by the dialog.
    static void questionOpened(CParentalGateDialog* dialog);
    static void questionClosed(CParentalGateDialog* dialog);
    static void answeredWrong();
    static void runAnswered(const std::function<void()>& leave);
};
