// NailArtPictures: the names of the close-up's large single pictures (patterns and stickers) and their
// release. They are big textures used once per choice, so they go as soon as only the cache holds them.
#pragma once

#include <string>

// Nail-art pictures numbered as in the resource tree: patterns 0 to 7, stickers 1 to 9.
std::string nailPatternPicture(int number);
std::string nailStickerPicture(int number);

// Patterns 1 to 7 and stickers 1 to 9 whose texture nobody but the cache holds leave the cache.
void releaseUnusedNailArtPictures();
// Every pattern 1 to 7 and sticker 1 to 9 leaves the cache (the level is going).
void releaseNailArtPictures();
