// PolishPanel: the polish tool of the close-up. Twelve colour cards; while stamping is on, the brush is
// stamped every tick at the last touch point into the polish surface in the colour in the middle of the
// carousel, so rubbing paints. The gap between two stamps is filled when the finger moves fast (the
// stroke stays continuous at any speed; a tick's cost depends on the finger's travel, never on how much
// has been painted). The first stamp of a stroke on the nail plays the polish sound.
//
// Ownership: the brush is held here (one reference), never in the scene graph.
#pragma once

#include "game/levels/nailart/NailArtPanel.h"

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"

namespace eng {
class Sprite;
} // namespace eng

class PolishPanel : public NailArtPanel {
public:
    static constexpr int kColours = 12;

    explicit PolishPanel(NailArtDesk& desk);
    ~PolishPanel() override;

    int cardCount() const override { return kColours; }
    // Colour of a card, clamped into the twelve.
    eng::Rgb colour(int index) const;
    // The brush, made once.
    void makeBrush();
    bool hasBrush() const { return static_cast<bool>(m_brush); }
    // The next stamp starts a new stroke (a finger came down, or stamping was switched).
    void liftBrush();
    // One tick of stamping at a window point; counts the nail as worked once a stamp lands on it.
    void stampAt(const eng::Vec2& windowPoint);

protected:
    eng::Node* makeCard(int index) const override;
    Report choose(int index) override;
    float cardScale() const override { return 0.85f; }
    float scaleStep() const override { return 0.2f; }

private:
    // Stamps the brush from the last stamp to the point (one stamp when the stroke just began).
    void stampStroke(const eng::Vec2& nailPoint);

    eng::RefPtr<eng::Sprite> m_brush;
    // Where the last stamp landed in nail space, while the finger keeps drawing one stroke.
    eng::Vec2 m_lastStamp;
    bool m_strokeOpen = false;
    bool m_strokeSounded = false;
};
