/*
 * Decides whether an action runs at once or waits behind a question. request reads the stored
 * setting and, when it must ask, hands the action to a new dialog. The dialog reports back through
 * questionOpened and questionClosed, and returns the action to runAnswered after a right answer.
 */
#include "platform/gate/CParentalGate.h"

#include "platform/gate/CParentalGateDialog.h"

#include "engine/resources/SettingsStore.h"

namespace {
CParentalGateDialog* g_openQuestion = nullptr; // owned by its scene
// A count, not a flag, so nested answered actions keep the gate open until the outermost returns.
int g_answeredDepth = 0;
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
    if (g_openQuestion != nullptr) {
        return;
    }
    if (CParentalGateDialog* dialog = CParentalGateDialog::create(std::move(leave))) {
        dialog->show(nullptr);
    }
}

CParentalGateDialog* CParentalGate::getOpenQuestion() {
    return g_openQuestion;
}

void CParentalGate::questionOpened(CParentalGateDialog* dialog) {
    g_openQuestion = dialog;
}

void CParentalGate::questionClosed(CParentalGateDialog* dialog) {
    if (g_openQuestion == dialog) {
        g_openQuestion = nullptr;
    }
}

void CParentalGate::runAnswered(const std::function<void()>& leave) {
    ++g_answeredDepth;
    leave();
    --g_answeredDepth;
}
