// OrnamentPanel: the ornament tool of the close-up. Eight ornament cards; while placing is on, a touch
// on the nail off the ornaments sticks a new one of the card in the middle there (the nail's outline cuts
// it), and a touch on an ornament drags it instead. Placing plays the ornament sound.
//
// Ownership: the drag listener is held here (one reference); each ornament carries a clone of it, which
// belongs to the event router. The selected ornament is a child of the nail; this only points at it.
#pragma once

#include "game/levels/nailart/NailArtPanel.h"

#include "engine/base/RefCounted.h"

namespace eng {
class TouchListener;
} // namespace eng

class OrnamentPanel : public NailArtPanel {
public:
    explicit OrnamentPanel(NailArtDesk& desk);
    ~OrnamentPanel() override;

    int cardCount() const override { return 8; }
    // The template cloned onto every ornament: a touch on one selects and drags it.
    eng::TouchListener* dragListener() const { return m_dragListener.get(); }
    // The ornament last touched, nullptr once the nail went or was wiped.
    eng::Node* selectedOrnament() const { return m_selected; }
    void forgetSelection() { m_selected = nullptr; }
    // With placing on: an ornament at the touch unless one lies there already.
    void touchBegan(const eng::Vec2& location) override;

protected:
    eng::Node* makeCard(int index) const override;
    Report choose(int index) override;

private:
    eng::RefPtr<eng::TouchListener> m_dragListener;
    eng::Node* m_selected = nullptr;
};
