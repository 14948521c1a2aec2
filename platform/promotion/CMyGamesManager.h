// CMyGamesManager: the promotion client's lists. It asks the server for recommendations, reads each
// reply into the pending list of its kind, walks the pending records downloading each missing icon
// (one CFileDown at a time per walk) and moves them to the ready list, then runs the down finished
// call. Show and click events go to the server under a tag no list handler uses, so their replies are
// never read as a list.
//
// Lifecycle of a kind: empty -> pending (after a reply) -> ready (after the walk). A new reply for the
// kind deletes its pending records and retires its ready ones; a bad reply leaves the kind empty; a
// failed request leaves it as it was. A failed icon ends the walk of its kind.
//
// Owns every record: pending, ready, retired (replaced lists, kept until the manager goes, since views
// may still point at them) and those whose icon is downloading (held with their download). Owns the
// running downloads and one reference to the down finished call. Registers its reply handlers with
// CHttpServer and drops them when destroyed. Its downloads are stopped (and their threads joined)
// when it is destroyed or when the Stage shuts down, whichever comes first.
//
// Made, it first removes the temporary icon files a download killed half-way left in the writable
// folder (none of its own can be running yet).
//
// A CSingleton, made at launch after CHttpServer has its config; main thread only.
#pragma once

#include "guilib/Classes/gui/CSingleton.h"
#include "platform/promotion/sGamesInfo.h"

#include "engine/base/RefCounted.h"
#include "engine/platform/Language.h"

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CFileDown;

namespace eng {
class Call; // a callback action (engine/actions)
}

class CMyGamesManager : public CSingleton<CMyGamesManager>, public eng::RefCounted {
public:
    ~CMyGamesManager() override;
    // Retained; run when a walk finds every icon of its kind on disk. Null clears.
    virtual eng::Call* getDownFinishedCall() const;
    virtual void setDownFinishedCall(eng::Call* call);

    // Languages that have promotion picture folders; call before the manager is made.
    static void addLanguage(eng::Language language);
    static void clearLanguages();

    // filter string = "Android_" + name.
    void setFilterString(const std::string& name);
    const std::string& getFilterString() const { return m_filterString; }
    const std::string& getInstalled() const { return m_installed; }

    // POST "/api/MyAdRequestEvent?sn=&installed=", read as the full-screen list; switches the pop-up's
    // show events on first.
    void doReauestRecommendGames();
    // GET "/api/Promotion?type=KIND&sn=FILTER_ID", read as that kind.
    void doReauestGamesInfoByType(EGamesInfoType kind);
    // The same for the full-screen list, with "&installed=".
    void doReauestGamesWithFilterInstalled();
    // The ready records of the kind, in the server's order. The records stay alive until the manager
    // is destroyed.
    std::vector<sGamesInfo*> getGamesInfoByType(EGamesInfoType kind) const;
    void doRecommendGameShow(const std::string& sn);
    void doRecommendGameClisk(const std::string& sn);

    // Reply handlers (registered under "1" to "4").
    void onTypeLeftTopFinished(const std::string& body);
    void onFullScreenFinished(const std::string& body);
    void onExitFinished(const std::string& body);
    void onMoreFinished(const std::string& body);

    // Records of the kind still waiting for their icon, and downloads not yet finished.
    std::size_t getPendingCount(EGamesInfoType kind) const;
    std::size_t getDownloadCount() const { return m_downloads.size(); }
    // A download is running or its finished or error step is still to come.
    bool isBusy() const;
    // Stops every download (joins its thread); their records are dropped.
    void stopDownloads();

    // The tag show and click events are sent under.
    static constexpr const char* kEventTag = "event";

private:
    friend class CSingleton<CMyGamesManager>;
    CMyGamesManager();

    using Records = std::vector<std::unique_ptr<sGamesInfo>>;
    struct Download {
        eng::RefPtr<CFileDown> down;
        std::unique_ptr<sGamesInfo> record;
    };

    void _parseJson(const std::string& body, int kind);
    void _downGamesInfo(int kind);
    // False when a download was started (the walk goes on when it finishes).
    bool _downItemByInfo(int kind);
    void _onFileDownFinished(CFileDown* down);
    void addLanguageFolder() const;

    std::string m_baseUrl;
    eng::RefPtr<eng::Call> m_downFinishedCall;
    std::string m_showEventUrl;  // base + "/api/MyAdShowEvent?sn="
    std::string m_clickEventUrl; // base + "/api/MyAdClickEvent?sn="
    std::map<int, std::list<std::unique_ptr<sGamesInfo>>> m_pending;
    std::map<int, Records> m_ready;
    Records m_retired;
    std::list<Download> m_downloads;
    std::string m_filterString;
    std::string m_installed;

    static inline std::vector<eng::Language> m_useLanguages;
};
