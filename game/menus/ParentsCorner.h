// ParentsCorner: the grown-ups' switches, reached from the home screen through the parental gate (asked
// even while the gate itself is off). One row per switch: a picture, its name in words for the parent,
// and an on/off switch that stores the choice at once: the parental gate, every level open, promotion,
// music, sound. The close button, the back key or a touch beside the panel closes it, and the closed
// callback tells the home screen to show the sound button and the promotion button as they now stand.
//
// Ownership: rows, switches and the close button are children of the background (scene graph); the
// callback is held by value.
#pragma once

#include "guilib/Classes/gui/kzuUIDialog.h"

#include <array>
#include <functional>

class kzuUISpriteEx;

class ParentsCorner : public kzuUIDialog {
public:
    enum Row { kGate, kAllLevels, kPromotion, kMusic, kSound, kRowCount };

    static ParentsCorner* create();
    bool init() override;
    // Closes only for a touch that ends beside the panel.
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // The stored choice of a row.
    static bool isSwitchOn(int row);
    kzuUISpriteEx* getSwitch(int row) const;
    kzuUISpriteEx* getCloseButton() const { return m_close; }
    // A tap on a row's switch: stores the other choice and shows it.
    void flip(int row);
    void close();
    void setClosedCallback(std::function<void()> closed) { m_closed = std::move(closed); }

private:
    ParentsCorner() = default;
    void buildView();
    void addRow(int row, float y, float width);
    void showSwitch(int row);

    std::array<kzuUISpriteEx*, kRowCount> m_switches{}; // children of the background
    kzuUISpriteEx* m_close = nullptr;                   // child of the background
    std::function<void()> m_closed;
    bool m_closing = false;
};
