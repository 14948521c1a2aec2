/*
 * Shows one promoted game in a modal dialog and reports what the player does with it. init()
 * builds the fixed pieces and scales the panel to the screen; show() then picks the first
 * full-screen game, fills in icon and name, and opens the dialog. The two button handlers run the
 * owner's calls, send events through the facade and hide the dialog. The game record chosen in
 * show() is what the install handler later reads, so until then that handler has no store link to
 * open.
 */
#include "platform/promotion/CAdPopView.h"

#include "platform/bridge/CPlatformDelegate.h"
#include "platform/promotion/CMyGamesManager.h"
#include "platform/promotion/PromotionIcons.h"

#include "guilib/Classes/gui/kzuLabel.h"
#include "guilib/Classes/gui/kzuSprites.h"
#include "guilib/Classes/gui/kzuUIButton.h"
#include "guilib/Classes/gui/kzuUiGlobalData.h"

#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/NineSliceSprite.h"

namespace {
constexpr eng::Rgba kDim{0, 0, 0, 170};
constexpr float kPanelShare = 0.85f;
constexpr float kCloseScale = 1.3f;
constexpr float kNameFontSize = 50.0f;
constexpr const char* kNameFont = "fonts/jianti.ttf";
} // namespace

CAdPopView* CAdPopView::create() {
    return eng::makeReleasedAtFrameEnd<CAdPopView>();
}

bool CAdPopView::init() {
    setCleanupOnHide(true);
    if (!initWithBackground(m_bgImage, kDim)) {
        return false;
    }
    const eng::Size win = eng::Stage::getInstance().getScreenInDesign();
    const eng::Size panel = m_background->getContentSize();
    // The panel fills 85 percent of the shorter screen side: on a 720 by 1280 screen a panel 600
    // wide gets 0.85 * 720 / 600 = 1.02. A panel without a size keeps the scale 1.
    float scale = 1.0f;
    if (win.width < win.height && panel.width > 0.0f) {
        scale = kPanelShare * win.width / panel.width;
    } else if (win.width >= win.height && panel.height > 0.0f) {
        scale = kPanelShare * win.height / panel.height;
    }
    m_background->setScale(scale);
    setBaseScale(scale);

    // Starts without a picture; showIcon() gives it one when a game is known.
    m_icon = eng::Sprite::create();
    m_icon->setPosition(m_iconPos);
    m_background->addChild(m_icon);

    m_closeBtn = kzuUIButton::create(m_closeImage, m_closeImage);
    m_closeBtn->setPosition(m_closeBtnPos);
    m_closeBtn->setScale(kCloseScale);
    m_closeBtn->setEndTouchCallback(eng::Call::create([this] { _onCloseBtn(); }));
    m_background->addChild(m_closeBtn);

    m_installBtn = kzuUIButton::create(m_installImage, m_installImage);
    m_installBtn->setPosition(m_installBtnPos);
    m_installBtn->setEndTouchCallback(eng::Call::create([this] { _onInstallBtn(); }));
    m_background->addChild(m_installBtn);

    m_title = kzu_CreateSprite(m_titleImage);
    m_title->setPosition(m_titlePos);
    m_background->addChild(m_title);
    return true;
}

CAdPopView::~CAdPopView() {
    for (const std::string* picture : {&m_bgImage, &m_closeImage, &m_titleImage, &m_installImage}) {
        kzu_RemoveTexture(*picture, true);
    }
}

eng::Call* CAdPopView::getCloseCall() const {
    return m_closeCall.get();
}

void CAdPopView::setCloseCall(eng::Call* call) {
    m_closeCall = call;
}

eng::Call* CAdPopView::getInstallCall() const {
    return m_installCall.get();
}

void CAdPopView::setInstallCall(eng::Call* call) {
    m_installCall = call;
}

void CAdPopView::show(eng::Node* parent) {
    if (!CMyGamesManager::hasInstance()) {
        return;
    }
    CMyGamesManager* client = CMyGamesManager::getInstance();
    const std::vector<sGamesInfo*> games = client->getGamesInfoByType(EGamesInfoType_FullScreen);
    // Returning before the dialog is opened means the player never faces an empty panel.
    if (games.empty()) {
        return;
    }
    m_gamesInfo = games.front();
    showIcon(*m_gamesInfo);
    showName(*m_gamesInfo);
    kzuUIDialog::show(parent);
    // The show event follows the opening and needs a non-empty sn, since sn is all that tells the
    // server which game was shown.
    if (!m_gamesInfo->sn.empty() && m_enableShowEvent) {
        client->doRecommendGameShow(m_gamesInfo->sn);
    }
}

void CAdPopView::showIcon(const sGamesInfo& game) {
    // This sprite is never added to the scene. It serves to load the file and lend its frame to
    // m_icon, and its empty name is the sign that the picture could not be read.
    eng::Sprite* picture = kzu_CreateSprite(game.iconPath);
    m_icon->setVisible(true);
    m_icon->setAtlasFrame(picture->getAtlasFrame());
    if (!picture->getName().empty()) {
        return;
    }
    // Not a readable picture: drop it so the next reply downloads it again. Only a file this client
    // named is ever deleted.
    const std::string& folder = eng::ResourceFiles::getInstance().getWritableFolder();
    if (promotion::isClientIconPath(game.iconPath, folder) && promotion::isIconFile(game.iconPath)) {
        eng::logDebug("promotion: removing unreadable icon %s", game.iconPath.substr(folder.size()).c_str());
        eng::ResourceFiles::getInstance().removeFile(game.iconPath);
    }
}

void CAdPopView::showName(const sGamesInfo& game) {
    // show() can run more than once on the same dialog, so the label of the previous game is taken
    // off before a new one is added.
    if (m_nameLabel) {
        m_nameLabel->detach();
        m_nameLabel = nullptr;
    }
    kzuUiGlobalData* defaults = kzuUiGlobalData::getInstance();
    // kzu_CreateLabel() takes its font from the shared toolkit defaults. The name is kept here and
    // put back at the end, so that labels made elsewhere do not inherit this font.
    const std::string keptFont = defaults->m_fontName;
    if (eng::ResourceFiles::getInstance().fileExists(kNameFont)) {
        defaults->m_fontName = kNameFont;
    }
    defaults->m_fontSize = kNameFontSize;
    m_nameLabel = kzu_CreateLabel(game.name);
    m_nameLabel->setDimensions(m_nameDim.width, m_nameDim.height);
    m_nameLabel->setTextColor(eng::Rgba(255, 255, 255, 255));
    m_nameLabel->setAlignment(eng::HorizontalAlign::CENTER, eng::VerticalAlign::CENTER);
    m_nameLabel->setAnchorPoint({0.5f, 0.5f});
    m_nameLabel->setPosition(m_namePos);
    m_background->addChild(m_nameLabel);
    defaults->m_fontName = keptFont;
}

void CAdPopView::hide() {
    kzuUIDialog::hide();
}

void CAdPopView::_onCloseBtn() {
    // The close call and hide() may both release the dialog; this reference keeps it valid until
    // the handler returns.
    const eng::RefPtr<CAdPopView> self(this);
    // A reference of its own lets the call finish even if it replaces or clears m_closeCall while
    // it runs.
    if (const eng::RefPtr<eng::Call> call = m_closeCall) {
        call->execute();
    }
    CPlatformDelegate::getInstance()->doEventByName("RecommentCancel");
    hide();
}

void CAdPopView::_onInstallBtn() {
    const eng::RefPtr<CAdPopView> self(this);
    // Without a store link the block is skipped: nothing is opened or reported and the dialog
    // stays up, but the install call below still runs.
    if (m_gamesInfo != nullptr && !m_gamesInfo->storeUrl.empty()) {
        CPlatformDelegate::getInstance()->doOpenStoreUrl(m_gamesInfo->storeUrl);
        CPlatformDelegate::getInstance()->doEventByName("RecommentInstall");
        if (m_enableShowEvent && CMyGamesManager::hasInstance()) {
            CMyGamesManager::getInstance()->doRecommendGameClisk(m_gamesInfo->sn);
        }
        hide();
    }
    // Comes after hide(), so the owner's call finds the dialog already told to close; the
    // reference taken at the top keeps the member readable here.
    if (const eng::RefPtr<eng::Call> call = m_installCall) {
        call->execute();
    }
}
