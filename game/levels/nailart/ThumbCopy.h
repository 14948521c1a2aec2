// ThumbCopy: the thumb is decorated in the close-up on the hand's hidden sixth nail, a nail of the
// close-up's size; this draws the sixth nail's flat layers onto the small thumb nail, turned and scaled as
// the sixth nail would lie on the thumb, cut to the thumb's own outline, and flattens them there.
#pragma once

class NailFlash;

// How the sixth nail lies on the thumb: its layout entry's rotation and scale.
struct SixthNailPlace {
    float rotation;
    float scale;
};

// Copies each flat layer of sixth onto thumb (shape 1 to 5 names the thumb outline); the pattern is
// skipped when withPattern is false. A thumb without its picture is left as it is.
void copySixthNailToThumb(NailFlash* sixth, NailFlash* thumb, const SixthNailPlace& place, int shape,
                          bool withPattern);
