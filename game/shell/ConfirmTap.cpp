/*
 * Makes a button ask for two taps: the first starts a tagged wiggle on it, and a tap that finds
 * that tag still running stops the wiggle and confirms.
 */
#include "game/shell/ConfirmTap.h"

#include "engine/actions/Actions.h"
#include "engine/node/Node.h"

namespace {
constexpr float kWiggleDegrees = 12.0f;
constexpr float kQuarterSeconds = 0.08f;
// Whole wiggles only: one takes 4 * 0.08 = 0.32 s and 2.0 / 0.32 is 6.25, so 6 run, 1.92 s in all.
constexpr unsigned kWiggles = static_cast<unsigned>(kConfirmTapSeconds / (4.0f * kQuarterSeconds));
} // namespace

bool confirmSecondTap(eng::Node* button) {
    if (button == nullptr) {
        return false;
    }
    if (button->findActionByTag(kConfirmTapTag)) {
        disarmConfirmTap(button);
        return true;
    }
    eng::Action* wiggle = eng::Sequence::create(
        eng::Repeat::create(
            eng::Sequence::create(eng::RotateTo::create(kQuarterSeconds, kWiggleDegrees),
                                  eng::RotateTo::create(2.0f * kQuarterSeconds, -kWiggleDegrees),
                                  eng::RotateTo::create(kQuarterSeconds, 0.0f)),
            kWiggles),
        eng::RotateTo::create(0.0f, 0.0f));
    wiggle->setTag(kConfirmTapTag);
    button->startAction(wiggle);
    return false;
}

void disarmConfirmTap(eng::Node* button) {
    if (button == nullptr) {
        return;
    }
    button->stopAllActionsByTag(kConfirmTapTag);
    // Stopped in mid-swing, the button would stay tilted.
    button->setRotation(0.0f);
}
