/*
 * Turns a level's tool entries into tagged buttons and draggable pictures, then carries one picked
 * piece through dragging and its flight home. A node's tag comes from its place in the entry list,
 * so the order of the addTool calls fixes the tags, and the node builders must run after them. A
 * touch yields a tag, the tag yields a piece through pictureOfTag, and the selected piece can be
 * dragged only while the busy and returning flags are both clear.
 */
#include "game/level/ToolTray.h"

#include "game/shell/Audio.h"
#include "game/shell/NodePosition.h"
#include "game/shell/PButton.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Stage.h"

// Only the tray's own records are emptied; nodes built earlier stay in the scene graph. The last
// sound's time may stay, since with no last sound the next one cannot count as a repeat.
void ToolTray::reset(int tagBase) {
    m_tagBase = tagBase;
    m_trayEntries.clear();
    m_inUseEntries.clear();
    m_pictures.clear();
    m_selected = nullptr;
    m_busy = false;
    m_returning = false;
    m_lastSound = nullptr;
}

void ToolTray::addTool(const ToolPictures& tool, const eng::Node* container) {
    m_trayEntries.emplace_back(tool.trayFrame, perVec2(tool.trayPosition.x, tool.trayPosition.y, container),
                               eng::Vec2{0.5f, 0.5f}, 0.0f, 1.0f, false);
    // Tags come from list places, so a picture shares its button's tag only while every tool added
    // before it has an in-use frame too.
    if (tool.inUseFrame) {
        m_inUseEntries.emplace_back(tool.inUseFrame,
                                    perVec2(tool.inUsePosition.x, tool.inUsePosition.y, container),
                                    tool.inUseAnchor, 0.0f, 0.0f, false);
    }
}

std::vector<PButton*> ToolTray::addTrayButtons(eng::Node* container, const TouchHandler& onTouch) const {
    std::vector<PButton*> buttons;
    for (std::size_t i = 0; i < m_trayEntries.size(); ++i) {
        const PropInfo& entry = m_trayEntries[i];
        PButton* button =
            PButton::create(entry.name, entry.name, entry.name, eng::ui::Widget::PictureSource::Atlas);
        button->setTouchCallback(onTouch);
        button->setAnchorPoint(entry.anchor);
        button->setCurAndPrePosition(entry.position);
        button->setRotation(entry.rotation);
        button->setScale(entry.scale);
        button->setTag(m_tagBase + static_cast<int>(i) + 1);
        container->addChild(button);
        buttons.push_back(button);
    }
    return buttons;
}

std::vector<PButton*> ToolTray::addInUsePictures(eng::Node* parent, int z, const eng::Vec2& offset) {
    m_pictures.clear();
    for (std::size_t i = 0; i < m_inUseEntries.size(); ++i) {
        const PropInfo& entry = m_inUseEntries[i];
        PButton* picture =
            PButton::create(entry.name, entry.name, entry.name, eng::ui::Widget::PictureSource::Atlas);
        picture->setEnabled(false);
        picture->setVisible(false);
        picture->setAnchorPoint(entry.anchor);
        picture->setRotation(entry.rotation);
        // In-use entries carry scale 0, so making a picture visible is not enough: whoever picks
        // the tool must scale it up as well.
        picture->setScale(entry.scale);
        picture->setTag(m_tagBase + static_cast<int>(i) + 1);
        picture->setCurAndPrePosition(entry.position + offset);
        parent->addChild(picture, z);
        m_pictures.push_back(picture);
    }
    return m_pictures;
}

PButton* ToolTray::pictureOfTag(int tag) const {
    // With base 10, tag 11 gives place 0. Tag 10 gives -1 and the "no touch" tag 0 gives -11, so
    // both end as nullptr.
    const int index = tag - m_tagBase - 1;
    if (index < 0 || static_cast<std::size_t>(index) >= m_pictures.size()) {
        return nullptr;
    }
    return m_pictures[static_cast<std::size_t>(index)];
}

int ToolTray::pickedTag(eng::RefCounted* sender, eng::ui::Widget::TouchPhase event) {
    if (event != eng::ui::Widget::TouchPhase::Began) {
        return 0;
    }
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (button == nullptr) {
        return 0;
    }
    eng::logDebug("propTag:%d", button->getTag());
    return button->getTag();
}

bool ToolTray::dragBy(const eng::Vec2& delta) const {
    if (!isFree()) {
        return false;
    }
    m_selected->setPosition(m_selected->getPosition() + delta);
    return true;
}

void ToolTray::sendHome(Flight flight, std::function<void()> arrived) {
    if (m_selected == nullptr) {
        return;
    }
    // The piece stays selected during the flight, and this flag is what stops dragBy from moving
    // it against the action. The callback has to lead to arrivedHome, or the tool never becomes
    // free again.
    m_returning = true;
    const eng::Vec2 home = m_selected->getPerPosition();
    // With a window height of 1000, a piece 500 away takes 500 / 1000 * 0.7 = 0.35 s, so every
    // flight has the same speed.
    const float seconds = home.distance(m_selected->getPosition()) /
                          eng::Stage::getInstance().getScreenInDesign().height * 0.7f;
    // An action still running on the piece would compete with the flight for its position, scale
    // or turn.
    m_selected->stopAllActions();
    eng::FiniteAction* flightHome =
        eng::Sequence::create(eng::MoveTo::create(seconds, home), eng::Call::create(std::move(arrived)));
    if (flight == Flight::Shrinking) {
        // One scale action: it shrinks from the size it has to nothing as it lands.
        flightHome =
            eng::Together::create(flightHome, eng::EaseOut::create(eng::ScaleTo::create(seconds, 0.0f), 0.2f),
                                  eng::RotateTo::create(0.3f, 0.0f));
        m_selected->setVisible(true);
    }
    m_selected->startAction(flightHome);
    Audio::getInstance()->stopAllEffects();
}

void ToolTray::arrivedHome(bool hide) {
    if (m_selected && hide) {
        m_selected->setVisible(false);
    }
    m_selected = nullptr;
    m_busy = false;
    m_returning = false;
}

void ToolTray::playToolSound(const char* sound) {
    if (sound == nullptr) {
        return;
    }
    constexpr double kRepeatSeconds = 0.4;
    const double now = eng::Stage::getInstance().getTotalTime();
    // Pointers are compared, not text, so a repeat is recognised only when the caller passes the
    // same pointer. A dropped call leaves the time alone: after a sound at 1.0 s, calls at 1.2 and
    // 1.3 are silent and one at 1.45 plays. A different sound plays at once.
    if (sound == m_lastSound && now - m_lastSoundTime < kRepeatSeconds) {
        return;
    }
    m_lastSound = sound;
    m_lastSoundTime = now;
    Audio::getInstance()->playEffect(sound, false);
}
