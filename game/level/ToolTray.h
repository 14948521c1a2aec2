// ToolTray: a level's tools as the tray holds them: the tray buttons (one per tool), the in-use pictures
// the player drags over the hand, and the one tool picked up with its busy and returning states.
//
// Tags: tool i (from 0) carries the tag tag base + i + 1; the levels use the base 10, so 11, 12, ...
// A picked tool goes: selected (it follows the finger), busy (it carries out an action and cannot be
// dragged), returning (it flies back to its tray place), none.
//
// Ownership: buttons and pictures are nodes of the scene graph; the tray only points at them. It lives
// inside its level layer, so the nodes it points at live as long as it does.
#pragma once

#include "game/shell/PropInfo.h"

#include "engine/base/Geometry.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <vector>

namespace eng {
class Node;
class RefCounted;
} // namespace eng

class PButton; // a tray button or an in-use picture (game/shell)

// A tool's pictures as a level's table states them; positions are relative positions of the prop
// container. A tool without an in-use frame is moved as its tray button.
struct ToolPictures {
    const char* trayFrame = nullptr;
    eng::Vec2 trayPosition;
    const char* inUseFrame = nullptr;
    eng::Vec2 inUsePosition;
    eng::Vec2 inUseAnchor{0.5f, 0.5f};
};

class ToolTray {
public:
    using TouchHandler = std::function<void(eng::RefCounted*, eng::ui::Widget::TouchPhase)>;
    // How a tool goes back to its tray place.
    enum class Flight {
        Shrinking, // a picture that shrinks to nothing over its tray button, turning upright
        Sliding,   // a piece that keeps its size and turn (a ring going back to its place)
    };

    // Empties the lists and the selection; tools are tagged from tagBase + 1.
    void reset(int tagBase);
    int getTagBase() const { return m_tagBase; }

    // The tray entry (anchor centre, upright, scale 1) and the in-use entry (scale 0) of the next tool;
    // positions become points of the container.
    void addTool(const ToolPictures& tool, const eng::Node* container);
    void addTool(const PropInfo& trayEntry) { m_trayEntries.push_back(trayEntry); }
    const std::vector<PropInfo>& getTrayEntries() const { return m_trayEntries; }
    const std::vector<PropInfo>& getInUseEntries() const { return m_inUseEntries; }

    // One button per tray entry, added to the container, each reporting its touches to onTouch.
    std::vector<PButton*> addTrayButtons(eng::Node* container, const TouchHandler& onTouch) const;
    // One hidden, disabled picture per in-use entry, added to `parent` at z-order z, its tray place moved
    // by `offset` (the container's origin when the parent is not the container). Returned in tag order.
    std::vector<PButton*> addInUsePictures(eng::Node* parent, int z, const eng::Vec2& offset);
    // The pieces the level moves, in tag order (in-use pictures, or the tray buttons themselves).
    void setPictures(std::vector<PButton*> pictures) { m_pictures = std::move(pictures); }
    const std::vector<PButton*>& getPictures() const { return m_pictures; }
    // The piece of the tool with that tag, or nullptr.
    PButton* pictureOfTag(int tag) const;
    // The tag a tray button's touch stands for, or 0 when it is not the touch down (logs "propTag:%d").
    static int pickedTag(eng::RefCounted* sender, eng::ui::Widget::TouchPhase event);

    // ---- The picked tool ----------------------------------------------------------------------------
    PButton* getSelected() const { return m_selected; }
    void select(PButton* piece) { m_selected = piece; }
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy) { m_busy = busy; }
    bool isReturning() const { return m_returning; }
    void setReturning(bool returning) { m_returning = returning; }
    // A tool is picked and neither busy nor returning: it follows the finger.
    bool isFree() const { return m_selected && !m_busy && !m_returning; }
    // Moves the free tool by the finger's movement; false when there is none.
    bool dragBy(const eng::Vec2& delta) const;
    // Sends the picked tool home: returning, in 0.7 x distance / window height seconds; `arrived` runs
    // when it is there (the level then calls arrivedHome). Nothing without a picked tool.
    void sendHome(Flight flight, std::function<void()> arrived);
    // The tool is home: hidden when it was an in-use picture, no tool picked, neither busy nor returning.
    void arrivedHome(bool hide);
    // A tool's sound while it works: the same sound again no sooner than 0.4 s after the last, so a
    // tool rubbing on makes a soft repeat. nullptr is silence.
    void playToolSound(const char* sound);

private:
    int m_tagBase = 0;
    std::vector<PropInfo> m_trayEntries;
    std::vector<PropInfo> m_inUseEntries;
    std::vector<PButton*> m_pictures;
    PButton* m_selected = nullptr;
    bool m_busy = false;
    bool m_returning = false;
    const char* m_lastSound = nullptr;
    double m_lastSoundTime = 0.0;
};
