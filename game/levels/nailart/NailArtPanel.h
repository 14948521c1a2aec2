// NailArtPanel: one tool panel of the nail-art close-up. The panel slides up over the bottom bar with a
// carousel of cards; a card that comes to rest is chosen. What a card shows and what choosing it does
// belong to each tool's own panel (PolishPanel, PatternPanel, StickerPanel, OrnamentPanel); building,
// sliding, the highlight and the guard against late callbacks are here, once.
//
// Guard: the carousel's callbacks act only while this panel is the one on screen, from the start of its
// slide in to the start of its slide out; a panel on its way out applies nothing.
//
// Ownership: the panel's nodes are built on the first slide in, as children of the close-up's layer,
// and kept for later openings; this object only points at them. The desk outlives its panels.
#pragma once

#include <functional>
#include <string>

namespace eng {
class Node;
class RenderTexture;
struct Vec2;
} // namespace eng

class CoverView;  // the panel's card carousel (game/menus)
class NailCanvas; // the lent nail's surfaces

// What a panel may use of the close-up.
class NailArtDesk {
public:
    virtual NailCanvas& canvas() = 0;
    // Some work has been done to the nail since the close-up opened.
    virtual bool nailWorked() const = 0;
    // counted: the nail is marked as worked on; the heart bar is recomputed either way.
    virtual void reportWork(bool counted) = 0;
    virtual void setCanRenderPolish(bool flag) = 0;
    virtual void setCanAddDecorate(bool flag) = 0;

protected:
    ~NailArtDesk() = default;
};

class NailArtPanel {
public:
    // category: 0 polish, 1 pattern, 2 sticker, 3 ornament; it becomes the panel node's tag.
    NailArtPanel(NailArtDesk& desk, int category);
    virtual ~NailArtPanel();
    NailArtPanel(const NailArtPanel&) = delete;
    NailArtPanel& operator=(const NailArtPanel&) = delete;

    int category() const { return m_category; }
    virtual int cardCount() const = 0;
    // nullptr until the first slide in.
    eng::Node* node() const { return m_node; }
    CoverView* carousel() const { return m_carousel; }
    // The card in the middle of the carousel; 0 before it is built.
    int currentCard() const;
    bool isOnScreen() const { return m_onScreen; }

    // Slides in over a bar of that height, building the panel with count cards into layer on first use;
    // rested runs when it has arrived.
    void slideIn(eng::Node* layer, int count, float barHeight, std::function<void()> rested);
    void slideOut(float barHeight);

    // A touch began on the close-up while this panel is on screen.
    virtual void touchBegan(const eng::Vec2& location);

protected:
    // What choosing a card reports to the desk.
    enum class Report { Nothing, Bar, Work };

    virtual eng::Node* makeCard(int index) const = 0;
    virtual Report choose(int index) = 0;
    // Polish cards are smaller and shrink beside the middle.
    virtual float cardScale() const { return 1.0f; }
    virtual float scaleStep() const { return 0.0f; }

    NailArtDesk& desk() const { return m_desk; }
    // A large picture drawn once into a surface of the lent nail (cleared first or not), the unused large
    // pictures freed and the tool's sound played. False, and nothing done, without the surface.
    bool drawPictureOnNail(eng::RenderTexture* surface, const std::string& picture, bool clear,
                           const char* sound) const;

private:
    void build(eng::Node* layer, int count);
    void onCarouselTouched();
    void onCardChosen(int index);
    void showHighlight(bool visible);

    NailArtDesk& m_desk;
    const int m_category;
    eng::Node* m_node = nullptr;      // child of the close-up's layer
    CoverView* m_carousel = nullptr;  // child of the panel
    eng::Node* m_highlight = nullptr; // child of the panel
    bool m_onScreen = false;
};
