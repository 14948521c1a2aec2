// CHttpServer: the promotion client's requests to the promotion server, and a registry of reply
// handlers keyed by request tag. Requests go through the engine's HTTP client (asynchronous, TLS
// verified, no redirects, replies on the main thread); a reply is handed to the handler of its tag, or
// dropped when there is none.
//
// The base URL comes from the PromotionConfig (setConfig); one that is not a plain http or https
// server address switches the client off: nothing is sent. Query values are percent-encoded. In a
// release build the "installed" list is left out of the "send:" log line.
//
// Owns its handlers. A CSingleton (deleted by start-up's destruction, after the manager); main thread
// only.
#pragma once

#include "guilib/Classes/gui/CSingleton.h"
#include "platform/promotion/CMsgHandler.h"
#include "platform/promotion/PromotionConfig.h"

#include "engine/base/RefCounted.h"

#include <map>
#include <memory>
#include <string>

namespace eng {
struct HttpResponse; // one reply of the engine's HTTP client
}

class CHttpServer : public eng::RefCounted, public CSingleton<CHttpServer> {
public:
    ~CHttpServer() override;

    // Takes the server address and limits; call before the manager is made.
    void setConfig(const PromotionConfig& config);
    const PromotionConfig& getConfig() const { return m_config; }
    // The normalised base URL, "" when the client is switched off.
    const std::string& getBaseUrl() const { return m_baseUrl; }

    // Replaces any handler of that tag.
    template <class T>
    void regHandler(const std::string& tag, T* receiver, typename CMsgHandler<T>::Member member) {
        m_handlers[tag] = std::make_unique<CMsgHandler<T>>(receiver, member);
    }
    // Drops every handler that calls into receiver.
    void unregHandlers(const void* receiver);
    bool hasHandler(const std::string& tag) const { return m_handlers.count(tag) != 0; }

    // Type request: base + "/api/Promotion?type=" + type + "&sn=" + filter id [+ "&installed=" +
    // installed when not empty], tagged with the type in decimal.
    void send(int type, bool useGet, const std::string& installed);
    // A full URL (already built and encoded by the caller) under any tag. POST sends an empty body.
    void send(const std::string& url, const std::string& tag, bool useGet);

    // filter id = "Android_" + id.
    void setFilterIdAutoPlatform(const std::string& id);
    const std::string& getFilterId() const { return m_filterId; }

    // Runs the handler of the reply's tag, with the body or "HttpError".
    void onHttpCompleted(const eng::HttpResponse& response);

private:
    friend class CSingleton<CHttpServer>;
    CHttpServer();

    std::string m_typeRequestBase; // base + "/api/Promotion?type="
    std::string m_filterId;
    std::map<std::string, std::unique_ptr<IMsgHandler>> m_handlers;
    PromotionConfig m_config;
    std::string m_baseUrl;
};
