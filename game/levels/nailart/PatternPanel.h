// PatternPanel: the pattern tool of the close-up. Eight pattern cards; a choice replaces what the
// pattern surface holds by that pattern. Pattern 0 is the plain one: it clears the nail's pattern but is
// no work on the nail.
#pragma once

#include "game/levels/nailart/NailArtPanel.h"

class PatternPanel : public NailArtPanel {
public:
    explicit PatternPanel(NailArtDesk& desk);

    int cardCount() const override { return 8; }
    // Pattern picture index drawn into the pattern surface, cleared first; nothing without a surface.
    // True when it was drawn.
    bool draw(int index);

protected:
    eng::Node* makeCard(int index) const override;
    Report choose(int index) override;
};
