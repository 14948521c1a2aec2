// CFileDown: one promotion icon download on a worker thread of its own, over libcurl's easy interface
// (in a web page: through the engine's HttpClient, the browser's fetch, with no thread).
//
// The worker fetches the URL (http or https only, TLS verified, no redirects, connect and low-speed
// time-outs, a size cap, 2xx only) into a temporary file beside the target and renames it into place
// on success; on failure the temporary file is removed and the target is left as it was. It touches
// nothing but its own file, transfer handle and byte counter, and hands its outcome to the main thread
// through the engine's MainThreadQueue; the queued function holds a reference, so the download lives
// until it has run. There, one second later, the finished step ("finished", finished callback) or the
// error step ("down error", error callback) runs.
//
// stop() (also run by the destructor) asks the worker to give up, joins it and drops any pending
// step: no callback runs afterwards. Start, stop and the callbacks belong to the main thread.
//
// Owns: the worker thread, the transfer and the open file while they exist, and one reference to each
// callback action. The game record is the manager's (not owned).
#pragma once

#include "platform/promotion/PromotionConfig.h"
#include "platform/promotion/sGamesInfo.h"

#include "engine/base/RefCounted.h"

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <string>
#include <thread>

namespace eng {
class Call;      // a callback action (engine/actions)
class Scheduler; // the engine's timers
} // namespace eng

class CFileDown : public eng::RefCounted {
public:
    static CFileDown* create(const PromotionConfig& limits);
    ~CFileDown() override;
    virtual eng::Call* getFinishedCallback() const;
    virtual void setFinishedCallback(eng::Call* callback);
    virtual eng::Call* getErrorCallback() const;
    virtual void setErrorCallback(eng::Call* callback);

    bool init(const PromotionConfig& limits);

    // Stores URL and path; starts at once when start is true. A download starts at most once.
    void download(const std::string& url, const std::string& path, bool start);
    void startDownload();
    void stop();

    int getInfoType() const { return m_infoType; }
    void setInfoType(int type) { m_infoType = type; }
    sGamesInfo* getGamesInfo() const { return m_gamesInfo; }
    void setGamesInfo(sGamesInfo* info) { m_gamesInfo = info; }
    const std::string& getUrl() const { return m_url; }
    const std::string& getLocalPath() const { return m_localPath; }
    std::size_t getCurDownSize() const { return m_curDownSize.load(); }
    // True from the start until the outcome has reached the main thread.
    bool isRunning() const { return m_running; }
    // Running, or its finished or error step still to come.
    bool isBusy() const { return m_running || m_stepScheduled; }

private:
    struct Outcome;

    void downloadThread(eng::RefPtr<CFileDown> keepAlive);
    Outcome transfer();
    void onOutcome(const Outcome& outcome);
    void finishedStep(float dt);
    void errorStep(float dt);
    static std::size_t writeBlock(char* data, std::size_t size, std::size_t count, void* self);
    static int progress(void* self, long long, long long, long long, long long);

    eng::RefPtr<eng::Call> m_finishedCallback;
    eng::RefPtr<eng::Call> m_errorCallback;
    int m_infoType = -1;
    std::string m_localPath;
    sGamesInfo* m_gamesInfo = nullptr; // the manager's
    void* m_transfer = nullptr;        // the CURL handle, worker only
    std::FILE* m_file = nullptr;       // the temporary file, worker only
    std::string m_url;
    std::thread m_thread;
    std::atomic<std::size_t> m_curDownSize{0};

    PromotionConfig m_limits;
    eng::Scheduler* m_scheduler = nullptr; // runs the finished or error step; taken at start
    std::atomic<bool> m_abort{false};
    bool m_started = false;
    bool m_running = false;
    bool m_stepScheduled = false;
    bool m_stopped = false;
};
