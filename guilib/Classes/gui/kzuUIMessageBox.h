// kzuUIMessageBox: a dialog with a title and one or two buttons. A button hides the box, then runs its
// callback with the box as the target. Pictures for later boxes are class-wide settings.
//
// Owns: the title and the buttons (children of the background); a reference to each button callback.
#pragma once

#include "guilib/Classes/gui/kzuUIDialog.h"

#include <array>
#include <string>
#include <vector>

namespace eng {
class Call;
}
class kzuUIButton;

// Index into the four pictures of a message-box button.
enum eButtonStateImage { kBtnNormalImage = 0, kBtnPressedImage, kBtnOverlayImage, kBtnPressedOverlayImage };

class kzuUIMessageBox : public kzuUIDialog {
public:
    // The background picture (or the class-wide one when empty); a size of -1 keeps the picture's size.
    static kzuUIMessageBox* createWithOneButton(const std::string& background, float width, float height);
    static kzuUIMessageBox* createWithTwoButtons(const std::string& background, float width, float height);
    // Not supported by this toolkit: always null.
    static kzuUIMessageBox* createWithInputBox(const std::string& text, int kind);

    virtual eng::Call* getLeftBtnTouchCallback() const { return m_leftCallback.get(); }
    virtual void setLeftBtnTouchCallback(eng::Call* callback) { m_leftCallback = callback; }
    virtual eng::Call* getRightBtnTouchCallback() const { return m_rightCallback.get(); }
    virtual void setRightBtnTouchCallback(eng::Call* callback) { m_rightCallback = callback; }

    void setTitle(eng::Node* title);
    void setTitle(const std::string& text);
    eng::Node* getTitle() const { return m_title; }
    void setTitelSpaceY(int spacing);
    void setBtnSpaceY(int spacing);
    void initColor(const eng::Rgba& color);
    void setLeftBtnScale(float scale);
    void setRightBtnScale(float scale);
    // The left button when left is true, else the right one (null in a one-button box).
    kzuUIButton* getBtn(bool left) const { return left ? m_leftBtn : m_rightBtn; }

    static void setLeftButtonStateImageWithEvent(eButtonStateImage state, const std::string& picture);
    static void setRightButtonStateImageWithEvent(eButtonStateImage state, const std::string& picture);
    static void setMessageBoxBackground(const std::string& picture) { m_dialogBackgroundImage = picture; }

private:
    bool initWithButtons(const std::string& background, float width, float height, int buttons);
    kzuUIButton* makeButton(const std::array<std::string, 4>& pictures, int tag, bool left);
    void initWithNode();
    void placeTitle();

    eng::RefPtr<eng::Call> m_leftCallback;
    eng::RefPtr<eng::Call> m_rightCallback;
    eng::Node* m_title = nullptr; // a child of the background
    int m_titleSpacing = 0;
    int m_buttonSpacing = 0;
    kzuUIButton* m_leftBtn = nullptr;  // a child of the background
    kzuUIButton* m_rightBtn = nullptr; // a child of the background
    std::vector<kzuUIButton*> m_buttons;

    static inline std::string m_dialogBackgroundImage;
    static inline std::array<std::string, 4> m_leftBtnImages;
    static inline std::array<std::string, 4> m_rightBtnImages;
};

// A one-button box with the background "lb_piece05.png" of 400 by 420, the text as its title, shown on the
// running scene.
kzuUIMessageBox* kzuShowMessageBox(const std::string& text);
