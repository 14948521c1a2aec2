/*
 * Builds a row of dot sprites and keeps them in order, so that an index picks the one showing the
 * selected picture. Creation lays the row out with no gap; later calls swap frames on the same
 * sprites or space them anew. Both picture names are kept because each swap looks the frames up
 * again.
 */
#include "guilib/Classes/gui/CPagePoint.h"

#include "guilib/Classes/gui/kzuSprites.h"

#include "engine/sprites/AtlasFrame.h"
#include "engine/sprites/Sprite.h"

CPagePoint* CPagePoint::create(const std::string& selected, const std::string& normal, uint16_t count,
                               uint16_t selectedIndex) {
    return eng::makeReleasedAtFrameEnd<CPagePoint>(selected, normal, count, selectedIndex);
}

bool CPagePoint::init(const std::string& selected, const std::string& normal, uint16_t count,
                      uint16_t selectedIndex) {
    if (!eng::Node::init()) {
        return false;
    }
    m_selected = selected;
    m_normal = normal;
    m_count = count;
    for (uint16_t i = 0; i < count; ++i) {
        eng::Sprite* dot = kzu_CreateSprite(i == selectedIndex ? selected : normal);
        m_points.push_back(dot);
        addChild(dot);
    }
    updatePosition(0.0f);
    return true;
}

float CPagePoint::dotWidth() const {
    return kzu_GetSpriteFrame(m_normal)->getOriginalSize().width;
}

// An index at or past the number of dots matches none, which leaves the whole row on the normal
// picture.
void CPagePoint::setShowIndex(uint16_t index) {
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        m_points[i]->setAtlasFrame(kzu_GetSpriteFrame(i == index ? m_selected : m_normal));
    }
}

void CPagePoint::updatePosition(float gap) {
    const float step = dotWidth() + gap;
    // Three dots with a step of 15 give 45, halved to 22, so they stand at -22, -7 and 8.
    const int half = static_cast<int>(static_cast<float>(m_points.size()) * step) / 2;
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        m_points[i]->setPositionX(static_cast<float>(i) * step - static_cast<float>(half));
    }
}
