// BackgroundLayer: what lies behind a screen layer's content: a background picture (z-order -100), a
// dimming colour layer (z-order -101) and, on request, a listener that swallows every touch so nothing
// under the layer gets one. Both pictures are children, owned through the scene graph.
//
// A background picture as tall as the screen is the screen's backdrop: mirrored copies of it continue it
// on every side (children of the picture, following its frame), so on a frame of another shape than the
// screen's layout the bands show the backdrop going on instead of black. A smaller picture (a dialog's
// panel) stays alone.
#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Layer.h"

#include <string>

namespace eng {
class ColorLayer;
class Sprite;
} // namespace eng

class BackgroundLayer : public eng::Layer {
public:
    static BackgroundLayer* create();
    bool init() override;

    void addSwallowTouches();
    // Removes every listener registered on this layer.
    void removeSwallowTouches();

    // First call: a sprite from the name ("#" names a frame) at the window centre. Later calls change
    // the picture: a loadable file (cut to the current size) or else a cached frame of exactly that
    // name; anything else leaves it.
    void setBgSprite(const std::string& name);
    // First call: the sprite itself becomes the background. Later calls copy its frame.
    void setBgSprite(eng::Sprite* sprite);
    eng::Sprite* getBgSprite() const { return m_bgSprite; }
    void setBgSpriteScale(float scale);
    // Made on first use; colour and opacity (the alpha) change on every call.
    void setRgba(const eng::Rgba& color);
    eng::ColorLayer* getColorLayer() const { return m_colorLayer; }

private:
    void placeBgSprite(eng::Sprite* sprite);
    // Makes or updates the mirrored copies around a full-height picture.
    void continueSideways();

    eng::Sprite* m_bgSprite = nullptr;
    eng::ColorLayer* m_colorLayer = nullptr;
};
