// TouchShield: for a moment after a button has done its work, the next touch lands nowhere. A child taps
// twice fast; when the first tap closes a screen and puts a new button where the old one was, the second
// tap must not press the new one (two quick taps on OK must not also open the photo screen).
//
// The shield is an invisible node over the whole running scene that takes every touch beginning while it
// is there, then removes itself. It belongs to the scene graph and dies with its scene.
#pragma once

// The gap after which a tap counts as a new one; a quick second tap comes sooner.
inline constexpr float kTouchShieldSeconds = 0.5f;

// Shields the running scene's touches for the given time (nothing without a running scene).
void shieldTouches(float seconds = kTouchShieldSeconds);
