// CameraLayer: the photo screen of the last levels: a framed preview of the finished hand with a back
// button and a shoot button. Shooting is the level's business (it flashes and saves itself); back or the
// back key removes this layer.
//
// Ownership: the frame, the clipping view, the picture sprite and the buttons belong to the scene graph;
// the image of the finished hand is owned here. The level is not owned (the level owns this layer). The
// sheet "img/finishLayer.plist" with the frame and both buttons is loaded here and removed again when
// this layer goes, since the finish screen that shares it has gone before the photo screen opens; no
// level sheet carries those frames.
//
// The level beneath does not change while this layer is open: once in the scene, the layer shows it
// and the dim as one still picture (StillBeneath) instead of drawing both every frame.
#pragma once

#include "game/screens/StillBeneath.h"
#include "game/shell/BasicLayer.h"

namespace eng {
class Image;
class Sprite;
namespace ui {
class ScrollView;
}
} // namespace eng

class FinishedLevel;

class CameraLayer : public BasicLayer {
public:
    static CameraLayer* create(FinishedLevel* level);
    ~CameraLayer() override;
    bool init(FinishedLevel* level);

    void onEnter() override;
    void onExit() override;
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override;

    eng::Sprite* getPictureSprite() const { return m_pictureSprite; }

private:
    void initView();
    void shoot();

    FinishedLevel* m_level = nullptr;
    eng::RefPtr<eng::Image> m_image;
    eng::Sprite* m_pictureSprite = nullptr;
    eng::ui::ScrollView* m_view = nullptr;
    StillBeneath m_still;
};
