/*
 * Builds a modal box whose background carries a title and one or two buttons. Both working
 * creators go through initWithButtons, which sizes the background before laying out the buttons,
 * because positions are fractions of its size. A tap comes back through the closure set in
 * makeButton, which hides the box and then runs the callback stored for that side. The title is
 * supplied after creation, and later spacing changes run the same placement code again.
 */
#include "guilib/Classes/gui/kzuUIMessageBox.h"

#include "guilib/Classes/gui/kzuLabel.h"
#include "guilib/Classes/gui/kzuUIButton.h"
#include "guilib/Classes/gui/kzuUiGlobalData.h"

#include "engine/actions/InstantActions.h"
#include "engine/scene/Stage.h"
#include "engine/text/Label.h"
#include "engine/ui/NineSliceSprite.h"

namespace {
constexpr float kTwoButtonScale = 1.3f;
}

// The box is released at the end of the frame, so a caller has to show it, add it to a parent or
// retain it before then.
kzuUIMessageBox* kzuUIMessageBox::createWithOneButton(const std::string& background, float width,
                                                      float height) {
    auto* box = new kzuUIMessageBox();
    box->initWithButtons(background, width, height, 1);
    box->releaseAtFrameEnd();
    return box;
}

kzuUIMessageBox* kzuUIMessageBox::createWithTwoButtons(const std::string& background, float width,
                                                       float height) {
    auto* box = new kzuUIMessageBox();
    box->initWithButtons(background, width, height, 2);
    box->releaseAtFrameEnd();
    return box;
}

kzuUIMessageBox* kzuUIMessageBox::createWithInputBox(const std::string&, int) {
    return nullptr;
}

// at() throws std::out_of_range for a state outside 0 to 3. Pictures are read when a button is
// made, so boxes that already exist keep theirs.
void kzuUIMessageBox::setLeftButtonStateImageWithEvent(eButtonStateImage state, const std::string& picture) {
    m_leftBtnImages.at(state) = picture;
}

void kzuUIMessageBox::setRightButtonStateImageWithEvent(eButtonStateImage state, const std::string& picture) {
    m_rightBtnImages.at(state) = picture;
}

bool kzuUIMessageBox::initWithButtons(const std::string& background, float width, float height, int buttons) {
    initWithBackground(background.empty() ? m_dialogBackgroundImage : background, kDefaultDim);
    setContentSize(eng::Stage::getInstance().getScreenInDesign());
    if (width != -1 && height != -1) {
        setBackgroundSize(width, height);
    }
    kzuUiGlobalData* defaults = kzuUiGlobalData::getInstance();
    // These go into the shared settings object and are not put back here, so they outlast this
    // box.
    defaults->m_textColor = eng::Rgb::white();
    defaults->m_fontSize = 25;

    m_leftBtn = makeButton(m_leftBtnImages, 0, true);
    if (buttons == 2) {
        m_rightBtn = makeButton(m_rightBtnImages, 1, false);
        for (kzuUIButton* button : {m_leftBtn, m_rightBtn}) {
            if (button) {
                button->setScale(kTwoButtonScale);
            }
        }
    }
    initWithNode();
    return true;
}

kzuUIButton* kzuUIMessageBox::makeButton(const std::array<std::string, 4>& pictures, int tag, bool left) {
    kzuUIButton* button = kzuUIButton::create(pictures[kBtnNormalImage], pictures[kBtnPressedImage],
                                              pictures[kBtnOverlayImage], pictures[kBtnPressedOverlayImage]);
    if (button == nullptr) {
        return nullptr;
    }
    button->setTag(tag);
    // The callback is looked up at the time of the tap, so one set after creation still takes
    // effect. The local reference keeps it alive if it is replaced while running.
    button->setEndTouchCallback(eng::Call::create([this, left] {
        // Hiding may remove the box at once; it stays alive until its callback has run.
        eng::RefPtr<kzuUIMessageBox> self(this);
        hide();
        eng::RefPtr<eng::Call> callback = left ? m_leftCallback : m_rightCallback;
        if (callback) {
            callback->execute(this);
        }
    }));
    m_buttons.push_back(button);
    return button;
}

void kzuUIMessageBox::initWithNode() {
    if (m_background == nullptr) {
        return;
    }
    const eng::Size size = m_background->getContentSize();
    const bool two = m_rightBtn != nullptr;
    // On a 400 by 420 background with no spacing, a single button sits at (200, 105) and a pair at
    // (100, 105) and (300, 105).
    const float xs[2] = {two ? 0.25f : 0.5f, 0.75f};
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        kzuUIButton* button = m_buttons[i];
        button->setPosition(size.width * xs[i], size.height * 0.25f + static_cast<float>(m_buttonSpacing));
        button->setTag(static_cast<int>(i));
        // setBtnSpaceY runs this layout again; a button that already has a parent is moved but not
        // added twice.
        if (button->getParent() == nullptr) {
            m_background->addChild(button);
        }
    }
}

// The old title comes off first, so null leaves the box without one. A label's line width is
// limited to 90% of the background, 360 for a width of 400, measured at this moment.
void kzuUIMessageBox::setTitle(eng::Node* title) {
    if (m_title) {
        m_title->detach();
        m_title = nullptr;
    }
    if (title == nullptr || m_background == nullptr) {
        return;
    }
    m_title = title;
    m_title->setAnchorPoint({0.5f, 0.5f});
    if (auto* label = dynamic_cast<eng::Label*>(title)) {
        label->setMaxLineWidth(m_background->getContentSize().width * 0.9f);
        label->setAlignment(eng::HorizontalAlign::CENTER, eng::VerticalAlign::CENTER);
    }
    m_title->setScale(1.0f);
    m_background->addChild(m_title);
    placeTitle();
}

void kzuUIMessageBox::setTitle(const std::string& text) {
    setTitle(kzu_CreateLabel(text));
}

void kzuUIMessageBox::placeTitle() {
    if (m_title && m_background) {
        const eng::Size size = m_background->getContentSize();
        // With a height of 420 and a spacing of 10, the title's centre is at 281.4 + 10 = 291.4.
        m_title->setPosition(size.width * 0.5f, size.height * 0.67f + static_cast<float>(m_titleSpacing));
    }
}

void kzuUIMessageBox::setTitelSpaceY(int spacing) {
    m_titleSpacing = spacing;
    placeTitle();
}

void kzuUIMessageBox::setBtnSpaceY(int spacing) {
    m_buttonSpacing = spacing;
    initWithNode();
}

void kzuUIMessageBox::initColor(const eng::Rgba& color) {
    setRgba(color);
}

void kzuUIMessageBox::setLeftBtnScale(float scale) {
    if (m_leftBtn) {
        m_leftBtn->setScale(scale);
    }
}

void kzuUIMessageBox::setRightBtnScale(float scale) {
    if (m_rightBtn) {
        m_rightBtn->setScale(scale);
    }
}

kzuUIMessageBox* kzuShowMessageBox(const std::string& text) {
    kzuUIMessageBox* box = kzuUIMessageBox::createWithOneButton("lb_piece05.png", 400, 420);
    box->setTitle(text);
    box->show(nullptr);
    return box;
}
