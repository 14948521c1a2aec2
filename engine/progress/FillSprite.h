// FillSprite: shows part of a sprite's picture as a bar or a radial sweep, by percentage (0..100).
//
// Bar: the visible rectangle follows the midpoint and bar change rate (ProgressGeometry.h); the heart
// bar uses midpoint (0, 0.5) and rate (1, 0) to fill from the left. Radial: a sweep around the midpoint
// from twelve o'clock, clockwise unless reversed. The timer takes the sprite's content size and draws
// with its texture, blend function and colour (times its own displayed colour and opacity). It holds one
// reference to the sprite, which is not one of its children.
#pragma once

#include "engine/node/Node.h"
#include "engine/render/RenderTypes.h"
#include "engine/sprites/Sprite.h"

#include <vector>

namespace eng {

class FillSprite : public Node {
public:
    enum class FillShape { Sweep, Bar };

    // A null sprite gives an empty timer.
    static FillSprite* create(Sprite* sprite);
    FillSprite();
    bool initFromSprite(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite.get(); }
    void setShape(FillShape shape) { _type = shape; }
    FillShape getShape() const { return _type; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }
    // Normalised to the sprite's box.
    void setFillOrigin(const Vec2& midpoint);
    const Vec2& getFillOrigin() const { return _midpoint; }
    // Bar only: 1 on an axis follows the percentage, 0 keeps the full length.
    void setFillAxes(const Vec2& rate);
    const Vec2& getFillAxes() const { return _barChangeRate; }
    // Radial only: counter-clockwise when true.
    void setFillReversed(bool reverse) { _reverse = reverse; }
    bool isFillReversed() const { return _reverse; }

    // The quads drawn, in node space (bar: at most one; radial: one per fan triangle).
    std::vector<Quad> buildLocalQuads() const;

    void draw(Renderer& renderer, const Transform2D& transform) override;

private:
    RefPtr<Sprite> _sprite;
    FillShape _type = FillShape::Sweep;
    float _percentage = 0.0f;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1.0f, 1.0f};
    bool _reverse = false;
    std::vector<Quad> _drawQuads;
};

} // namespace eng
