// CAdPopView: the promotion pop-up. A modal toolkit dialog showing the first game of the client's
// full-screen list: its icon, its name, an install button (opens the store link through the facade)
// and a close button. All pieces are children of the background, placed in its own pixels.
//
// Owns: its pieces through the background; one reference to each of its calls. The game record is the
// client's (which keeps it alive until it is destroyed). Removes its four pictures from the caches
// when destroyed. An icon file that is not a readable picture is deleted, so the next reply fetches
// it again (only a file the client named, in the writable folder). Main thread only.
#pragma once

#include "guilib/Classes/gui/kzuUIDialog.h"
#include "platform/promotion/sGamesInfo.h"

#include "engine/base/Geometry.h"

#include <string>

class kzuUIButton;

namespace eng {
class Call; // a callback action (engine/actions)
class Label;
class Sprite;
} // namespace eng

class CAdPopView : public kzuUIDialog {
public:
    static CAdPopView* create();
    ~CAdPopView() override;
    bool init();

    // Fills the pop-up from the client's full-screen list and opens it; nothing when the list is empty.
    void show(eng::Node* parent = nullptr) override;
    void hide() override;
    virtual eng::Call* getCloseCall() const;
    virtual void setCloseCall(eng::Call* call);
    virtual eng::Call* getInstallCall() const;
    virtual void setInstallCall(eng::Call* call);

    eng::ui::NineSliceSprite* getBackground() const { return m_background; }
    kzuUIButton* getCloseBtn() const { return m_closeBtn; }
    kzuUIButton* getInstalBtn() const { return m_installBtn; }
    eng::Sprite* getIcon() const { return m_icon; }
    eng::Sprite* getTitle() const { return m_title; }
    eng::Label* getNameLabel() const { return m_nameLabel; }
    const sGamesInfo* getGamesInfo() const { return m_gamesInfo; }

    // Show and click events are sent only while this is on (the recommend request switches it on).
    static bool getEnableShowEvent() { return m_enableShowEvent; }
    static void setEnableShowEvent(bool on) { m_enableShowEvent = on; }

    static inline const std::string m_bgImage = "ad_bg.png";
    static inline const std::string m_closeImage = "ad_closeBtn.png";
    static inline const std::string m_titleImage = "ad_title.png";
    static inline const std::string m_installImage = "ad_install.png";
    static constexpr eng::Vec2 m_titlePos{359.0f, 670.0f};
    static constexpr eng::Vec2 m_iconPos{187.5f, 410.0f};
    static constexpr eng::Vec2 m_installBtnPos{359.0f, 90.0f};
    static constexpr eng::Vec2 m_closeBtnPos{680.0f, 672.0f};
    static constexpr eng::Vec2 m_namePos{515.0f, 420.0f};
    static constexpr eng::Size m_nameDim{360.0f, 0.0f};

private:
    void _onCloseBtn();
    void _onInstallBtn();
    void showIcon(const sGamesInfo& game);
    void showName(const sGamesInfo& game);

    eng::RefPtr<eng::Call> m_closeCall;
    eng::RefPtr<eng::Call> m_installCall;
    const sGamesInfo* m_gamesInfo = nullptr; // the client's
    eng::Sprite* m_icon = nullptr;           // a child of the background
    kzuUIButton* m_closeBtn = nullptr;       // a child of the background
    kzuUIButton* m_installBtn = nullptr;     // a child of the background
    eng::Sprite* m_title = nullptr;          // a child of the background
    eng::Label* m_nameLabel = nullptr;       // a child of the background

    static inline bool m_enableShowEvent = false;
};
