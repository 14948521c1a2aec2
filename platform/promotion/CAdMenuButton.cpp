/*
 * Puts a touchable picture in the scene and opens the promotion pop-up from it. A touch, showAd()
 * and the client's ready call all end in openAndRefresh(); the flag they pass decides whether a
 * new list is requested even when nothing could be opened. The button registers its ready call
 * with the client in init(), clears the client's call once a pop-up has opened, and in the
 * destructor takes its own back if it is still registered.
 */
#include "platform/promotion/CAdMenuButton.h"

#include "platform/promotion/CAdPopView.h"
#include "platform/promotion/CMyGamesManager.h"
#include "platform/promotion/CPromotionSwitch.h"

#include "guilib/Classes/gui/kzuUISpriteEx.h"

#include "engine/actions/InstantActions.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"

CAdMenuButton* CAdMenuButton::create(const std::string& normal, const std::string& pressed) {
    return eng::makeReleasedAtFrameEnd<CAdMenuButton>(normal, pressed);
}

bool CAdMenuButton::init(const std::string& normal, const std::string& pressed) {
    if (!eng::Node::init()) {
        return false;
    }
    m_button = kzuUISpriteEx::create(normal);
    if (m_button == nullptr) {
        return false;
    }
    m_button->setEndTouchCallback(eng::Call::create([this] { _onAdDownFinished(); }));
    addChild(m_button);
    updateBtnImage(normal, pressed);
    m_readyCall = eng::Call::create([this] { onListReady(); });
    CMyGamesManager::getInstance()->setDownFinishedCall(m_readyCall.get());
    return true;
}

CAdMenuButton::~CAdMenuButton() {
    // The client is asked for only while it exists, and the comparison leaves alone a call that
    // someone else has registered since.
    if (CMyGamesManager::hasInstance() &&
        CMyGamesManager::getInstance()->getDownFinishedCall() == m_readyCall.get()) {
        CMyGamesManager::getInstance()->setDownFinishedCall(nullptr);
    }
    if (m_button) {
        m_button->setEndTouchCallback(nullptr);
    }
}

void CAdMenuButton::updateBtnImage(const std::string& normal, const std::string& pressed) {
    m_button->setNormalSpriteFrame(normal);
    m_button->setDownSpriteFrame(pressed);
    m_button->setZoomOnTouch(pressed.empty());
    const eng::Size size = m_button->getContentSize();
    setContentSize(size);
    m_button->setAnchorPoint({0.5f, 0.5f});
    m_button->setPosition(size.width / 2, size.height / 2);
}

void CAdMenuButton::showAd(eng::Node* parent) {
    if (parent) {
        m_parentNode = parent;
    }
    _onAdDownFinished();
}

void CAdMenuButton::_onAdDownFinished() {
    openAndRefresh(true);
}

void CAdMenuButton::onListReady() {
    openAndRefresh(false);
}

void CAdMenuButton::openAndRefresh(bool askForFreshList) {
    if (!CPromotionSwitch::isOn()) {
        return;
    }
    // Keeps the button alive until the method ends, even if opening the pop-up or clearing the
    // client's call releases it.
    const eng::RefPtr<CAdMenuButton> self(this);
    CMyGamesManager* client = CMyGamesManager::getInstance();
    const bool haveGames = !client->getGamesInfoByType(EGamesInfoType_FullScreen).empty();
    if (m_parentNode == nullptr) {
        m_parentNode = eng::Stage::getInstance().getScene();
    }
    bool opened = false;
    if (haveGames && m_parentNode) {
        if (CAdPopView* popup = CAdPopView::create()) {
            popup->setTag(kPopupTag);
            popup->show(m_parentNode);
            // Cleared after an opening by touch as well, so a list that arrives later does not put
            // a second pop-up over the first.
            client->setDownFinishedCall(nullptr);
            opened = true;
        }
    }
    if (!opened && !askForFreshList) {
        return;
    }
    if (CAdPopView::getEnableShowEvent()) {
        client->doReauestRecommendGames();
    } else {
        client->doReauestGamesInfoByType(EGamesInfoType_FullScreen);
    }
}
