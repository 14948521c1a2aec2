// NailCanvas: the live drawing surfaces of the nail lent to the close-up. Taking a nail over gives its
// polish and pattern layers each a surface of the nail's size that starts with what the layer showed,
// and puts the ornament floor into the decoration layer, all three cut to the outline of the nail's
// shape. The panels draw into the surfaces; the level flattens them when it takes the nail back.
//
// A nail of zero size (missing picture) or a shape without its outline picture gets no surfaces; every
// drawing call then does nothing.
//
// Ownership: the nail is held (one reference) while lent. The surfaces and clips are children of the
// nail's layer containers; the members only point at them and forget them when the nail goes.
#pragma once

#include "game/hand/NailFlash.h"

#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"

#include <string>

namespace eng {
class RenderTexture; // a drawing surface
} // namespace eng

class NailCanvas {
public:
    // Takes the nail over for shape 1 to 5 (nothing for a null nail).
    void take(NailFlash* nail, int shape);
    // Another nail, or none: the surfaces of the previous one are forgotten, nothing is built.
    void setNail(NailFlash* nail);

    NailFlash* nail() const { return m_nail.get(); }
    eng::RenderTexture* polishSurface() const { return m_polishSurface; }
    eng::RenderTexture* patternSurface() const { return m_patternSurface; }
    // Whether a point in nail space lies in the nail's rectangle.
    bool contains(const eng::Vec2& nailPoint) const;
    // A picture file drawn once at the nail's centre into a surface, cleared first or not.
    void drawPicture(eng::RenderTexture* surface, const std::string& file, bool clear) const;
    // Both surfaces cleared and every ornament removed.
    void wipe();

private:
    eng::RenderTexture* takeOverLayer(NailFlash::Layer layer, int shape);
    void takeOverDecoration(int shape);

    eng::RefPtr<NailFlash> m_nail;
    eng::RenderTexture* m_polishSurface = nullptr;  // inside the nail's polish clip
    eng::RenderTexture* m_patternSurface = nullptr; // inside the nail's pattern clip
};
