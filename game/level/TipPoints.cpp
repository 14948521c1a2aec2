/*
 * Keeps a list of points for each tool tag, in the hand's own coordinates, and draws them as
 * markers through the hand. Points are added as fractions of the hand, so the hand must be set
 * first; they are erased as work is done, and what remains gives the progress.
 */
#include "game/level/TipPoints.h"

#include "game/hand/Hand.h"
#include "game/shell/NodePosition.h"

namespace {
const char* const kMarkerFrame = "tool_tips1.png";
constexpr float kSamePoint = 0.1f;
} // namespace

std::size_t TipPoints::addRelative(int tag, std::span<const eng::Vec2> fractions) {
    if (m_hand == nullptr) {
        return 0;
    }
    std::vector<eng::Vec2>& points = m_points[tag];
    for (const eng::Vec2& fraction : fractions) {
        points.push_back(perVec2(fraction.x, fraction.y, m_hand));
    }
    return fractions.size();
}

const std::vector<eng::Vec2>& TipPoints::of(int tag) const {
    static const std::vector<eng::Vec2> none;
    const auto it = m_points.find(tag);
    return it == m_points.end() ? none : it->second;
}

bool TipPoints::erase(int tag, std::size_t i) {
    const auto it = m_points.find(tag);
    if (it == m_points.end() || i >= it->second.size()) {
        return false;
    }
    // Later points move down by one, so an index kept from before the call no longer fits them.
    it->second.erase(it->second.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
}

// A tag listed twice is counted twice; a tag without points adds 0.
std::size_t TipPoints::remaining(std::span<const int> tags) const {
    std::size_t count = 0;
    for (const int tag : tags) {
        count += of(tag).size();
    }
    return count;
}

bool TipPoints::hasPoint(const std::vector<eng::Vec2>& points, const eng::Vec2& p) {
    for (const eng::Vec2& point : points) {
        if (point.distance(p) < kSamePoint) {
            return true;
        }
    }
    return false;
}

void TipPoints::showMarkers(int tag) const {
    if (m_hand) {
        // A copy: ticking points off must not move the markers.
        const std::vector<eng::Vec2> points = of(tag);
        m_hand->addTipCircles(points, kMarkerFrame, true);
    }
}

void TipPoints::clearMarkers() const {
    if (m_hand) {
        m_hand->delTipCircles();
    }
}

// Needs a hand. The hand's position is where its anchor lies, so the anchor's offset is taken off:
// point (100, 100) on a 400 by 600 hand anchored at its middle and placed at (320, 480) becomes
// (220, 280).
eng::Vec2 TipPoints::handPointInLevel(const eng::Vec2& handPoint) const {
    const eng::Vec2 anchor = m_hand->getAnchorPoint();
    return handPoint + m_hand->getPosition() - perVec2(anchor.x, anchor.y, m_hand);
}

std::optional<TipPoints::MarkerHit> TipPoints::firstMarkerNear(const eng::Vec2& reference, float factor,
                                                               const eng::Node* measured) const {
    if (m_hand == nullptr) {
        return std::nullopt;
    }
    const std::vector<eng::Sprite*>& markers = m_hand->getTipCircleVec();
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const eng::Node* sized = measured ? measured : markers[i];
        const eng::Vec2 point = handPointInLevel(markers[i]->getPosition());
        // The first marker in range wins, even if a later one is nearer. With factor 0.5 and a
        // width of 50, the reference must be closer than 25.
        if (point.distance(reference) < factor * sized->getContentSize().width) {
            return MarkerHit{i, point};
        }
    }
    return std::nullopt;
}
