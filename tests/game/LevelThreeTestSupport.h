// A headless stage for level three and its nail-art close-up: the level fixture plus stand-ins for the
// level's pictures. Nails are 100 x 130 with a clear own picture and bed, so what lies on a nail is its
// paint alone; the outline of shape k is a hard-edged ellipse shrunk by 8 % per shape step, so shapes
// cut differently. The close-up shows the nail with its centre at (384, 823).
#pragma once

#include "LevelTestSupport.h"

#include "engine/base/Geometry.h"

#include <functional>
#include <string>

namespace eng {
class Image;
class Node;
} // namespace eng

class FingerLayer2;
class LevelThreeLayer;
class NailFlash;

namespace gametest {

constexpr int kNailWidth = 100;
constexpr int kNailHeight = 130;
constexpr int kThumbWidth = 24;
constexpr int kThumbHeight = 28;

class LevelThreeFixture : public LevelFixture {
protected:
    void SetUp() override;

    void addLevelThreePictures();
    // The sheets of the five shapes on disk (solid frames), for the sheet bookkeeping.
    void writeShapeSheets() const;
    LevelThreeLayer* startLevelThree();

    // Taps the level's button of a shape (1 to 5) once.
    void tapShape(int shape);
    // Chooses a shape as a player does: a tap, and with work on the hand the confirming second tap.
    void chooseShape(int shape);
    // Opens the close-up of a finger (1 to 5) by tapping its nail on the hand.
    FingerLayer2* openFinger(int finger);
    // Closes it with its back button.
    void closeWithBack();
    // Slides a tool panel in by its button and waits for it to rest.
    void openPanel(int category);
    // The carousel of the category comes to rest on the card.
    void choose(int category, int index);

    // Window points: a shape button, a hand nail, a close-up tool button, a close-up top-bar button (by its x
    // fraction), a point of the nail in the close-up given as fractions of it.
    eng::Vec2 shapePoint(int shape) const;
    eng::Vec2 handNailPoint(int finger) const;
    eng::Vec2 toolPoint(int category) const;
    eng::Vec2 upPoint(float fx) const;
    eng::Vec2 closeUpNailPoint(float fx, float fy) const;

    // Rubs over the nail in rows, a move per frame.
    void rubNail(int rows = 8);

    // The nail's whole look (bed, layers, its own picture, ornaments) drawn upright at scale 1 into a
    // picture of its size; a +1 image the caller releases. The nail is put back as it was.
    static eng::RefPtr<eng::Image> lookOf(NailFlash* nail);
    // Largest difference of any channel between two images of one size (255 when sizes differ).
    static int largestDifference(const eng::Image* a, const eng::Image* b);
    // Alpha of an image pixel, (x, y) from the bottom-left corner.
    static int alphaOf(const eng::Image* image, int x, int y);
    // Whether the outline of shape k covers nail pixel (x, y) counted from the bottom-left corner.
    static bool insideOutline(int shape, int x, int y);

    LevelThreeLayer* three = nullptr;
};

} // namespace gametest
