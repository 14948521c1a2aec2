// TipPoints: where each tool of a level acts on the hand, and the pulsing markers that show it. Points
// are kept per tool tag, in hand coordinates; a tool's markers are made from its points in the same
// order, so marker i stands for point i until either list changes.
//
// Ownership: the hand (and its markers) belong to the scene graph; the level that holds these points
// outlives neither, so the pointer stays valid while the points are used. No hand: no points, no hits.
#pragma once

#include "engine/base/Geometry.h"

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace eng {
class Node;
} // namespace eng

class Hand; // the client's hand (game/hand)

class TipPoints {
public:
    using PointMap = std::map<int, std::vector<eng::Vec2>>;

    // A marker in range of a tool: its index and its point in the level layer.
    struct MarkerHit {
        std::size_t index;
        eng::Vec2 point;
    };

    void setHand(Hand* hand) { m_hand = hand; }
    void clear() { m_points.clear(); }

    // The tool's points given as fractions of the hand's size; returns how many were added.
    std::size_t addRelative(int tag, std::span<const eng::Vec2> fractions);
    void set(int tag, std::vector<eng::Vec2> handPoints) { m_points[tag] = std::move(handPoints); }
    // The tool's points (empty for a tag without any).
    const std::vector<eng::Vec2>& of(int tag) const;
    const PointMap& all() const { return m_points; }
    // Ticks point i of the tool off; false when there is no such point.
    bool erase(int tag, std::size_t i);
    // How many points the tools with these tags still list.
    std::size_t remaining(std::span<const int> tags) const;
    // True when one of the tool's points lies nearer than 0.1 to p.
    bool holds(int tag, const eng::Vec2& p) const { return hasPoint(of(tag), p); }
    static bool hasPoint(const std::vector<eng::Vec2>& points, const eng::Vec2& p);

    // ---- Markers on the hand ------------------------------------------------------------------------
    // Visible markers ("tool_tips1.png") at a copy of the tool's points, after the ones already shown.
    void showMarkers(int tag) const;
    void clearMarkers() const;
    // A point of the hand (hand coordinates) in the level layer.
    eng::Vec2 handPointInLevel(const eng::Vec2& handPoint) const;
    // The first marker, in order, whose point in the level layer lies nearer to `reference` than factor x
    // the content width of `measured`, or of the marker itself when measured is nullptr.
    std::optional<MarkerHit> firstMarkerNear(const eng::Vec2& reference, float factor,
                                             const eng::Node* measured) const;

private:
    Hand* m_hand = nullptr;
    PointMap m_points;
};
