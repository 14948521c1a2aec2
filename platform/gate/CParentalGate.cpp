/*
 * Decides whether an action that leaves the game runs at once, waits for an answer or is dropped.
 * request and requestAlways hand the action to a dialog, which reports back through
 * questionOpened, questionClosed, answeredWrong and runAnswered. The state is global to the
 * process, so it outlasts any one dialog; only the on/off setting goes to the settings store.
 */
#include "platform/gate/CParentalGate.h"

#include "platform/gate/CParentalGateDialog.h"

#include "engine/resources/SettingsStore.h"
#include "engine/scene/Stage.h"

namespace {
CParentalGateDialog* g_openQuestion = nullptr; // owned by its scene
// Above 0 while runAnswered is running an action; a count, so nested runs work too.
int g_answeredDepth = 0;
double g_waitUntil = 0.0; // game time; the stage's clock only moves forward within a launch

double now() {
    return eng::Stage::getInstance().getTotalTime();
}

void ask(std::function<void()> leave) {
    if (g_openQuestion != nullptr) {
        return;
    }
    // g_openQuestion is not set here but by questionOpened, once the dialog enters the scene.
    if (CParentalGateDialog* dialog = CParentalGateDialog::create(std::move(leave))) {
        dialog->show(nullptr);
    }
}
} // namespace

bool CParentalGate::isOn() {
    return eng::SettingsStore::getInstance().getBool(kSettingKey, false);
}

void CParentalGate::setOn(bool on) {
    eng::SettingsStore::getInstance().setBool(kSettingKey, on);
}

void CParentalGate::request(std::function<void()> leave) {
    if (!leave) {
        return;
    }
    if (g_answeredDepth > 0 || !isOn()) {
        leave();
        return;
    }
    ask(std::move(leave));
}

void CParentalGate::requestAlways(std::function<void()> leave) {
    if (!leave) {
        return;
    }
    if (g_answeredDepth > 0) {
        leave();
        return;
    }
    ask(std::move(leave));
}

CParentalGateDialog* CParentalGate::getOpenQuestion() {
    return g_openQuestion;
}

double CParentalGate::getWaitLeft() {
    const double left = g_waitUntil - now();
    // A clock that went back (a new stage) cannot stretch the wait.
    if (left <= 0.0 || left > kWaitSeconds) {
        return 0.0;
    }
    return left;
}

void CParentalGate::forgetWait() {
    g_waitUntil = 0.0;
}

void CParentalGate::questionOpened(CParentalGateDialog* dialog) {
    g_openQuestion = dialog;
}

void CParentalGate::questionClosed(CParentalGateDialog* dialog) {
    // A dialog that leaves late must not clear the entry of a newer one.
    if (g_openQuestion == dialog) {
        g_openQuestion = nullptr;
    }
}

void CParentalGate::answeredWrong() {
    // Answered wrong at 100.0, the wait ends at 115.0; at 104.5 getWaitLeft gives 10.5.
    g_waitUntil = now() + kWaitSeconds;
}

void CParentalGate::runAnswered(const std::function<void()>& leave) {
    ++g_answeredDepth;
    leave();
    --g_answeredDepth;
}
