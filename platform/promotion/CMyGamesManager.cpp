#include "platform/promotion/CMyGamesManager.h"

#include "platform/bridge/CPlatformDelegate.h"
#include "platform/promotion/CAdPopView.h"
#include "platform/promotion/CFileDown.h"
#include "platform/promotion/CHttpServer.h"
#include "platform/promotion/CPromotionSwitch.h"
#include "platform/promotion/PromotionIcons.h"
#include "platform/promotion/PromotionReply.h"
#include "platform/promotion/PromotionUrls.h"

#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/scene/Stage.h"

#include <curl/curl.h>

#include <algorithm>
#include <iterator>
#include <mutex>

namespace {

constexpr const char* kMakerFilter = "quilvane";

// Returns null for a language without a name here, and addLanguageFolder() then adds no folder.
const char* languageFolder(eng::Language language) {
    switch (language) {
    case eng::Language::English:
        return "english";
    case eng::Language::Chinese:
        return "chinese";
    case eng::Language::Spanish:
        return "spanish";
    case eng::Language::Russian:
        return "russian";
    case eng::Language::Japanese:
        return "japanese";
    case eng::Language::Portuguese:
        return "portuguess";
    case eng::Language::Vietnamese:
        return "vietnamese";
    }
    return nullptr;
}

} // namespace

void CMyGamesManager::addLanguage(eng::Language language) {
    // The list is read once, in the manager's constructor, so a language added later has no effect
    // on the lookup folders.
    if (std::find(m_useLanguages.begin(), m_useLanguages.end(), language) == m_useLanguages.end()) {
        m_useLanguages.push_back(language);
    }
}

void CMyGamesManager::clearLanguages() {
    m_useLanguages.clear();
}

CMyGamesManager::CMyGamesManager() {
    // Before any download thread exists; libcurl counts the calls, so the HTTP client's own is fine.
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    CHttpServer* server = CHttpServer::getInstance();
    m_baseUrl = server->getBaseUrl();
    m_showEventUrl = m_baseUrl + "/api/MyAdShowEvent?sn=";
    m_clickEventUrl = m_baseUrl + "/api/MyAdClickEvent?sn=";
    // The tags must equal the decimal values of EGamesInfoType, because requests are tagged with
    // std::to_string() of the kind.
    server->regHandler("1", this, &CMyGamesManager::onTypeLeftTopFinished);
    server->regHandler("2", this, &CMyGamesManager::onFullScreenFinished);
    server->regHandler("3", this, &CMyGamesManager::onExitFinished);
    server->regHandler("4", this, &CMyGamesManager::onMoreFinished);
    // Read once: a game installed while the program runs does not appear in later requests.
    m_installed = CPlatformDelegate::getInstance()->getInstalledGames(kMakerFilter);
    addLanguageFolder();
    // No download of this process runs yet: any temporary icon file is a killed run's.
    promotion::removeDownloadLeftovers(eng::ResourceFiles::getInstance().getWritableFolder());
    // Download threads post to this Stage's scheduler: they must end before it does.
    eng::Stage::getInstance().addShutdownHook([] {
        if (CMyGamesManager::hasInstance()) {
            CMyGamesManager::getInstance()->stopDownloads();
        }
    });
}

CMyGamesManager::~CMyGamesManager() {
    // The finished callbacks hold a plain pointer to this manager, so the downloads have to end
    // before its members go.
    stopDownloads();
    if (CHttpServer::hasInstance()) {
        // The handlers also point here without owning, and a reply arriving later would call into
        // a destroyed object.
        CHttpServer::getInstance()->unregHandlers(this);
    }
}

void CMyGamesManager::addLanguageFolder() const {
    const eng::Language language = eng::Device::getInstance().getLanguage();
    const bool listed =
        std::find(m_useLanguages.begin(), m_useLanguages.end(), language) != m_useLanguages.end();
    // English is the fallback for a device language that was not registered with addLanguage().
    if (!listed) {
        eng::ResourceFiles::getInstance().addLookupFolder("english");
    } else if (const char* folder = languageFolder(language)) {
        eng::ResourceFiles::getInstance().addLookupFolder(folder);
    }
}

eng::Call* CMyGamesManager::getDownFinishedCall() const {
    return m_downFinishedCall.get();
}

void CMyGamesManager::setDownFinishedCall(eng::Call* call) {
    m_downFinishedCall = call;
}

void CMyGamesManager::setFilterString(const std::string& name) {
    m_filterString = "Android_" + name;
}

// ---- Requests -----------------------------------------------------------------------------------

void CMyGamesManager::doReauestRecommendGames() {
    CAdPopView::setEnableShowEvent(true);
    // This request carries the manager's own filter string, while the type requests carry the
    // filter id held by CHttpServer. Each has its own setter, and setting one leaves the other
    // unchanged.
    const std::string url = m_baseUrl +
                            "/api/MyAdRequestEvent?sn=" + promotion::encodeQueryValue(m_filterString) +
                            "&installed=" + promotion::encodeQueryValue(m_installed);
    // Tagged as the full-screen kind although the address differs, so the reply reaches
    // onFullScreenFinished() and is read as that list.
    CHttpServer::getInstance()->send(url, std::to_string(EGamesInfoType_FullScreen), false);
}

void CMyGamesManager::doReauestGamesInfoByType(EGamesInfoType kind) {
    CHttpServer::getInstance()->send(kind, true, "");
}

void CMyGamesManager::doReauestGamesWithFilterInstalled() {
    CHttpServer::getInstance()->send(EGamesInfoType_FullScreen, true, m_installed);
}

void CMyGamesManager::doRecommendGameShow(const std::string& sn) {
    CHttpServer::getInstance()->send(m_showEventUrl + promotion::encodeQueryValue(sn), kEventTag, false);
}

void CMyGamesManager::doRecommendGameClisk(const std::string& sn) {
    CHttpServer::getInstance()->send(m_clickEventUrl + promotion::encodeQueryValue(sn), kEventTag, false);
}

// The pointers stay valid when the list is replaced, because _parseJson() moves the owning
// pointers to m_retired and the records themselves do not move.
std::vector<sGamesInfo*> CMyGamesManager::getGamesInfoByType(EGamesInfoType kind) const {
    std::vector<sGamesInfo*> games;
    if (const auto found = m_ready.find(kind); found != m_ready.end()) {
        for (const auto& record : found->second) {
            games.push_back(record.get());
        }
    }
    return games;
}

// A record whose icon is being fetched has already left this list for m_downloads and is not
// counted.
std::size_t CMyGamesManager::getPendingCount(EGamesInfoType kind) const {
    const auto found = m_pending.find(kind);
    return found == m_pending.end() ? 0 : found->second.size();
}

// ---- Replies ------------------------------------------------------------------------------------

void CMyGamesManager::onTypeLeftTopFinished(const std::string& body) {
    _parseJson(body, EGamesInfoType_LeftTop);
}

void CMyGamesManager::onFullScreenFinished(const std::string& body) {
    _parseJson(body, EGamesInfoType_FullScreen);
}

void CMyGamesManager::onExitFinished(const std::string& body) {
    _parseJson(body, EGamesInfoType_Exit);
}

void CMyGamesManager::onMoreFinished(const std::string& body) {
    _parseJson(body, EGamesInfoType_More);
}

void CMyGamesManager::_parseJson(const std::string& body, int kind) {
    if (body.empty() || body == "HttpError") {
        return;
    }
    m_pending[kind].clear();
    Records& ready = m_ready[kind];
    std::move(ready.begin(), ready.end(), std::back_inserter(m_retired));
    ready.clear();

    promotion::ReplyRules rules;
    rules.baseUrl = m_baseUrl;
    rules.writableFolder = eng::ResourceFiles::getInstance().getWritableFolder();
    rules.chinese = eng::Device::getInstance().getLanguage() == eng::Language::Chinese;
    rules.linkSchemes = CPlatformDelegate::getInstance()->getConfig().linkSchemes;
    rules.limits = CHttpServer::getInstance()->getConfig();
    promotion::ParsedReply reply = promotion::parseReply(body, rules);
    if (reply.status == promotion::ReplyStatus::NotJson || reply.status == promotion::ReplyStatus::TooLarge) {
        eng::logDebug("error:%s", promotion::logExcerpt(body).c_str());
        return;
    }
    if (reply.status != promotion::ReplyStatus::Accepted) {
        return;
    }
    for (sGamesInfo& game : reply.games) {
        m_pending[kind].push_back(std::make_unique<sGamesInfo>(std::move(game)));
    }
    _downGamesInfo(kind);
}

// ---- Icon walk ----------------------------------------------------------------------------------

void CMyGamesManager::_downGamesInfo(int kind) {
    eng::logDebug("_downGamesInfo");
    // A reply that was on its way when promotion was switched off downloads nothing.
    if (!CPromotionSwitch::isOn()) {
        return;
    }
    for (;;) {
        if (m_pending[kind].empty()) {
            eng::logDebug("all down finished");
            if (const eng::RefPtr<eng::Call> call = m_downFinishedCall) {
                call->execute();
            }
            return;
        }
        if (!_downItemByInfo(kind)) {
            return;
        }
    }
}

bool CMyGamesManager::_downItemByInfo(int kind) {
    eng::logDebug("_downItemByInfo");
    std::list<std::unique_ptr<sGamesInfo>>& pending = m_pending[kind];
    std::unique_ptr<sGamesInfo> record = std::move(pending.front());
    pending.pop_front();
    if (promotion::isIconFile(record->iconPath)) {
        m_ready[kind].push_back(std::move(record));
        return true;
    }
    CFileDown* down = CFileDown::create(CHttpServer::getInstance()->getConfig());
    down->setFinishedCallback(eng::Call::create([this, down] { _onFileDownFinished(down); }));
    down->setInfoType(kind);
    down->setGamesInfo(record.get());
    const std::string url = record->iconUrl;
    const std::string path = record->iconPath;
    m_downloads.push_back({down, std::move(record)});
    down->download(url, path, true);
    return false;
}

void CMyGamesManager::_onFileDownFinished(CFileDown* down) {
    eng::logDebug("_onFileDownFinished");
    const auto found = std::find_if(m_downloads.begin(), m_downloads.end(),
                                    [down](const Download& entry) { return entry.down == down; });
    if (found == m_downloads.end()) {
        return;
    }
    const int kind = down->getInfoType();
    m_ready[kind].push_back(std::move(found->record));
    m_downloads.erase(found);
    _downGamesInfo(kind);
}

bool CMyGamesManager::isBusy() const {
    return std::any_of(m_downloads.begin(), m_downloads.end(),
                       [](const Download& entry) { return entry.down->isBusy(); });
}

void CMyGamesManager::stopDownloads() {
    for (Download& entry : m_downloads) {
        // Waits for each worker in turn. stop() runs no callback, so the list does not change
        // during the loop.
        entry.down->stop();
    }
    // A second call finds the list empty and does nothing, as when the destructor runs after the
    // Stage's shutdown hook. Pending records stay where they are, but no walk resumes for them.
    m_downloads.clear();
}
