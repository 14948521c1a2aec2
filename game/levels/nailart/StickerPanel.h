// StickerPanel: the sticker tool of the close-up. Nine sticker cards; a choice lays the sticker into the
// polish surface, over the polish so far, so that later polish covers it.
#pragma once

#include "game/levels/nailart/NailArtPanel.h"

class StickerPanel : public NailArtPanel {
public:
    explicit StickerPanel(NailArtDesk& desk);

    int cardCount() const override { return 9; }
    // Sticker card index drawn into the polish surface; nothing without a surface. True when drawn.
    bool draw(int index);

protected:
    eng::Node* makeCard(int index) const override;
    Report choose(int index) override;
};
