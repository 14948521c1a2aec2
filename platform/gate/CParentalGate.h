// CParentalGate: the optional grown-up check in front of everything that takes the player out of the
// game (the store page for rating, other games' store links, promotion installs, mail, sharing). Off by
// default, so the game plays as it always has; the stored setting "parentalGate" (bool) switches it.
//
// While it is on, a request opens a CParentalGateDialog on the running scene and its action runs only
// after the right answer; a wrong answer or a touch beside the question drops it. Holds no nodes: the
// open question belongs to its scene, and the action lives in it. Main thread only.
#pragma once

#include <functional>

class CParentalGateDialog;

class CParentalGate {
public:
    static constexpr const char* kSettingKey = "parentalGate";

    static bool isOn();
    static void setOn(bool on);

    // Off: runs `leave` at once. On: asks first. A request while a question is open is dropped (one
    // question at a time); a request made from inside an answered action goes straight through, so the
    // facade call it makes is not asked about again.
    static void request(std::function<void()> leave);
    // The question now shown, or null.
    static CParentalGateDialog* getOpenQuestion();

    // Called by the dialog.
    static void questionOpened(CParentalGateDialog* dialog);
    static void questionClosed(CParentalGateDialog* dialog);
    static void runAnswered(const std::function<void()>& leave);
};
