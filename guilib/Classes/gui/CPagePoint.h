// CPagePoint: a row of page-indicator dots centred on the node's origin, one of them showing the
// selected picture. Dots are spaced by the normal picture's width (plus a gap after updatePosition).
// Owns: the dot sprites as children, kept in order.
#pragma once

#include "engine/node/Node.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Sprite;
}

class CPagePoint : public eng::Node {
public:
    static CPagePoint* create(const std::string& selected, const std::string& normal, uint16_t count,
                              uint16_t selectedIndex);
    bool init(const std::string& selected, const std::string& normal, uint16_t count, uint16_t selectedIndex);

    // Dot index shows the selected picture, every other dot the normal one.
    void setShowIndex(uint16_t index);
    // Dot i at x = i (w + gap) - trunc(n (w + gap)) / 2, integer halving.
    void updatePosition(float gap);

    const std::vector<eng::Sprite*>& getPoints() const { return m_points; }
    uint16_t getCount() const { return m_count; }

private:
    float dotWidth() const;

    std::string m_selected;
    std::string m_normal;
    uint16_t m_count = 0;
    std::vector<eng::Sprite*> m_points; // children
};
