// StillBeneath: what a full-screen see-through layer lies over, drawn once into a picture.
//
// The photo screen dims a level that does not change while it is open; drawing the level and the dim
// over it every frame shaded the screen nearly three times before the frame was drawn. take() draws
// the nodes the scene draws before the layer, and the layer's dim, into a render texture the size of
// the screen, shows that picture in the layer and hides what it shows; giveBack() undoes it. What the
// scene draws after the layer stays live and is not in the picture.
//
// Ownership: the picture is the layer's child (scene graph); the nodes hidden are kept alive here
// until they are shown again.
#pragma once

#include "engine/base/RefCounted.h"

#include <vector>

namespace eng {
class Node;
}

class StillBeneath {
public:
    StillBeneath() = default;
    ~StillBeneath() { giveBack(); }
    StillBeneath(const StillBeneath&) = delete;
    StillBeneath& operator=(const StillBeneath&) = delete;

    // `dim` is a node inside `layer`, drawn into the picture where it stands and then hidden; the
    // picture goes into `layer` at `drawOrder`. False, with nothing changed, when the layer is not in a
    // running scene or no picture could be drawn.
    bool take(eng::Node& layer, eng::Node& dim, int drawOrder);
    // Shows again what take() hid, and removes the picture.
    void giveBack();
    bool isTaken() const { return m_picture != nullptr; }

private:
    std::vector<eng::RefPtr<eng::Node>> m_hidden;
    eng::RefPtr<eng::Node> m_picture;
};
