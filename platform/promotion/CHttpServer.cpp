#include "platform/promotion/CHttpServer.h"

#include "platform/promotion/CPromotionSwitch.h"
#include "platform/promotion/PromotionReply.h"
#include "platform/promotion/PromotionUrls.h"

#include "engine/base/Log.h"
#include "engine/network/HttpClient.h"

namespace {

constexpr std::size_t kLoggedUrlBytes = 300;

void deliver(const eng::HttpResponse& response) {
    // The server may be gone (end of the process) while a reply is still queued.
    if (CHttpServer::hasInstance()) {
        CHttpServer::getInstance()->onHttpCompleted(response);
    }
}

} // namespace

CHttpServer::CHttpServer() {
    setConfig(PromotionConfig{});
}

CHttpServer::~CHttpServer() = default;

void CHttpServer::setConfig(const PromotionConfig& config) {
    m_config = config;
    // The manager copies this address in its constructor, so a later change would not reach the
    // URLs it builds itself.
    m_baseUrl = promotion::normaliseBaseUrl(config.baseUrl);
    if (m_baseUrl.empty()) {
        eng::log("promotion: no usable server address, nothing will be sent");
    }
    m_typeRequestBase = m_baseUrl + "/api/Promotion?type=";
}

void CHttpServer::unregHandlers(const void* receiver) {
    // Matching is by address, so pass the same pointer that was registered.
    std::erase_if(m_handlers, [receiver](const auto& entry) { return entry.second->isFor(receiver); });
}

void CHttpServer::setFilterIdAutoPlatform(const std::string& id) {
    m_filterId = "Android_" + id;
}

void CHttpServer::send(int type, bool useGet, const std::string& installed) {
    std::string url =
        m_typeRequestBase + std::to_string(type) + "&sn=" + promotion::encodeQueryValue(m_filterId);
    if (!installed.empty()) {
        url += "&installed=" + promotion::encodeQueryValue(installed);
    }
    // The tag is the bare number: type 3 travels under "3", which the manager registers for
    // onExitFinished().
    send(url, std::to_string(type), useGet);
}

void CHttpServer::send(const std::string& url, const std::string& tag, bool useGet) {
    // A parent who switched promotion off gets nothing sent, whoever asks.
    if (m_baseUrl.empty() || !CPromotionSwitch::isOn()) {
        return;
    }
#ifdef NDEBUG
    const std::string logged = promotion::hideInstalledValue(url);
#else
    const std::string& logged = url;
#endif
    eng::logDebug("send:%s", promotion::logExcerpt(logged, kLoggedUrlBytes).c_str());
    eng::HttpRequest request;
    request.url = url;
    request.method = useGet ? eng::HttpMethod::Get : eng::HttpMethod::Post;
    request.tag = tag;
    request.maxResponseSize = m_config.maxReplyBytes;
    request.caFile = m_config.caFile;
    request.callback = deliver;
    eng::HttpClient::getInstance().send(std::move(request));
}

void CHttpServer::onHttpCompleted(const eng::HttpResponse& response) {
    const auto found = m_handlers.find(response.tag());
    if (found == m_handlers.end()) {
        return;
    }
    IMsgHandler& handler = *found->second;
    if (response.succeeded) {
        handler.dealWith(response.bodyText());
        return;
    }
    eng::logDebug("HttpError:%s", promotion::logExcerpt(response.errorText).c_str());
    handler.dealWith("HttpError");
}
