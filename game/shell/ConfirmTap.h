// A second tap to confirm a button whose action would throw the child's work away (wipe a nail, paint
// over the other nails, change the nail shape). The first tap only wiggles the button; a second tap while
// it still wiggles confirms. The armed state is the wiggle itself (an action tagged kConfirmTapTag on the
// button), so a caller keeps no extra state and nothing needs resetting when the window passes. The
// buttons rest upright (rotation 0); the wiggle leaves them so.
#pragma once

namespace eng {
class Node;
}

constexpr int kConfirmTapTag = 0x7a9;
// How long the first tap stays armed, in seconds.
constexpr float kConfirmTapSeconds = 2.0f;

// True on the confirming tap (the wiggle stops, the button is upright again); false on the first tap,
// which starts the wiggle. A null button has nowhere to keep the first tap and never confirms: a
// caller without a button of its own (the back key) arms the button it stands for.
bool confirmSecondTap(eng::Node* button);
// Stops a wiggle without confirming.
void disarmConfirmTap(eng::Node* button);
