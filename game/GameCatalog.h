// The game's catalog: every scene by name and every level by number, with the screens that end a
// level, filled into the registries once at start-up. The app calls it before launch; tests call it
// before they open a scene. This is the one place that knows every screen of the game.
#pragma once

// Fills the scene and level registries; calling it again changes nothing.
void registerGameCatalog();
