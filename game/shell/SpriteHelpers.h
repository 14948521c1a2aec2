// Sprite helpers of the screens: making a sprite from a frame name ("#name") or a picture file, and
// freeing a large picture's texture together with its graphics memory.
#pragma once

#include <string>

namespace eng {
class Sprite;
}

// A new auto-released sprite: empty for a name shorter than two characters, the cached frame after the
// "#" for a name that begins with "#", else the picture file. A missing frame or file gives an empty
// sprite (never null).
eng::Sprite* createSp(const std::string& name);

// Removes the cached texture of that key. Its graphics memory is freed at once when nothing else holds
// it, else when its last sprite goes: a closing screen never blanks a picture a live node still shows.
// An uncached key is just removed from the cache.
void removeTextureAndDelGLMemoryForKey(const std::string& key);
