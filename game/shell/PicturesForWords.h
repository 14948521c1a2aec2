// PicturesForWords: small pictures that say in images what a dialog says in words, for children who
// cannot read yet. Each is built from the frames the screens already show (the level houses of
// "img/levelScene.plist", the heart counter and heart bar of "img/gameScene.plist"), so a house in a
// dialog looks like the house the child just tapped. The sheets must be loaded by the caller's screen; a
// missing frame gives an empty sprite.
//
// Every maker returns a new auto-released node, centred on its anchor (0.5, 0.5).
#pragma once

namespace eng {
class Node;
class Sprite;
} // namespace eng

// The level's house as the level selection shows it: the house, its open or locked sign and its number.
eng::Sprite* createLevelHouse(int level, bool unlocked);

// The top bar's heart counter showing a number of hearts.
eng::Sprite* createHeartCounter(int hearts);

// The level's heart bar filled to owned out of needed (full when owned reaches needed).
eng::Sprite* createHeartGauge(int owned, int needed);

// An arrow pointing right: "this one comes first, then that one".
eng::Sprite* createPointingArrow();

// The soft cue a dialog or message plays when it opens (through the stored sound switch).
void playDialogCue();
// Loads the cue before its first play.
void preloadDialogCue();
