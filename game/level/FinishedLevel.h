// FinishedLevel: what the finish and photo screens ask of the level they lie over. A level implements
// it; the screens know nothing else of the level.
#pragma once

#include "engine/base/RefCounted.h"
#include "engine/resources/Image.h"

class FinishedLevel {
public:
    virtual ~FinishedLevel() = default;

    // The heart bar's percentage, 0 to 100.
    virtual float getPercentage() const = 0;
    // The picture of the hand before the level, or nullptr; the level keeps its reference.
    virtual eng::Image* getUnFinshImage() const = 0;
    // A new picture of the finished hand, or nullptr.
    virtual eng::RefPtr<eng::Image> getFinishImage() = 0;
    // OK on the finish screen.
    virtual void gameOver() = 0;
    // Shoot on the photo screen: the level flashes and saves itself.
    virtual void cameraCallBack() = 0;
};
