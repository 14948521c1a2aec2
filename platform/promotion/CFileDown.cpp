/*
 * Fetches one icon into a local file and tells its owner a moment later whether that worked.
 * startDownload() runs transfer() on a worker thread, or the browser's fetch on a web page, and
 * both hand an Outcome to onOutcome() on the main thread. That schedules finishedStep() or
 * errorStep(), which executes the matching call. The data goes to a temporary file first and is
 * renamed at the end, so the final path does not hold a half-written icon. An object serves a
 * single download, and stop() ends it for good.
 */
#include "platform/promotion/CFileDown.h"

#include "platform/promotion/PromotionIcons.h"
#include "platform/promotion/PromotionReply.h"

#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Stage.h"
#include "engine/scheduler/MainThreadQueue.h"
#include "engine/scheduler/Scheduler.h"

#ifdef __EMSCRIPTEN__
#include "engine/network/HttpClient.h"

#include <fstream>
#else
#include <curl/curl.h>
#endif

#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {
// Both steps share this key because one download schedules at most one of them; stop() can then
// cancel it without knowing which.
constexpr const char* kStepKey = "CFileDown_step";
constexpr float kStepDelay = 1.0f;
} // namespace

// What the worker hands to the main thread.
struct CFileDown::Outcome {
    // NoFile and NoTransfer are only logged, while Failed and Done lead to a call. Failed is the
    // default, so a failing path has just its reason to fill in.
    enum class Kind { NoFile, NoTransfer, Failed, Done };
    Kind kind = Kind::Failed;
    std::string reason; // why a transfer failed
};

CFileDown* CFileDown::create(const PromotionConfig& limits) {
    return eng::makeReleasedAtFrameEnd<CFileDown>(limits);
}

bool CFileDown::init(const PromotionConfig& limits) {
    m_limits = limits;
    return true;
}

CFileDown::~CFileDown() {
    stop();
}

eng::Call* CFileDown::getFinishedCallback() const {
    return m_finishedCallback.get();
}

void CFileDown::setFinishedCallback(eng::Call* callback) {
    m_finishedCallback = callback;
}

eng::Call* CFileDown::getErrorCallback() const {
    return m_errorCallback.get();
}

void CFileDown::setErrorCallback(eng::Call* callback) {
    m_errorCallback = callback;
}

void CFileDown::download(const std::string& url, const std::string& path, bool start) {
    // m_started is never reset, so the address and path cannot change under a running worker and a
    // second request is ignored.
    if (m_started) {
        return;
    }
    m_url = url;
    m_localPath = path;
    if (start) {
        startDownload();
    }
}

void CFileDown::startDownload() {
    if (m_started || m_stopped) {
        return;
    }
    m_started = true;
    m_running = true;
    // Remembered so that stop() can tell whether the stage still has the scheduler this download
    // used.
    m_scheduler = &eng::Stage::getInstance().getScheduler();
    eng::logDebug("down from:%s", promotion::logExcerpt(m_url).c_str());
#ifdef __EMSCRIPTEN__
    // A page has no threads: the browser's fetch, same limits, outcome on the main thread.
    eng::HttpRequest request;
    request.url = m_url;
    request.maxResponseSize = m_limits.maxIconBytes;
    // The captured reference keeps the download alive until the browser answers, even if its owner
    // lets go earlier.
    request.callback = [self = eng::RefPtr<CFileDown>(this)](const eng::HttpResponse& reply) {
        Outcome outcome;
        if (!reply.succeeded) {
            outcome.reason = reply.errorText;
        } else {
            const std::string temporary = self->m_localPath + ".part";
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(reply.body.data()),
                      static_cast<std::streamsize>(reply.body.size()));
            out.close();
            self->m_curDownSize = reply.body.size();
            // Tested after close(), because a failed write may show up only when the buffer is
            // flushed.
            if (!out) {
                outcome.kind = Outcome::Kind::NoFile;
                std::remove(temporary.c_str());
            } else if (std::rename(temporary.c_str(), self->m_localPath.c_str()) != 0) {
                outcome.reason = "cannot move the icon into place";
                std::remove(temporary.c_str());
            } else {
                outcome.kind = Outcome::Kind::Done;
            }
        }
        self->onOutcome(outcome);
    };
    eng::HttpClient::getInstance().send(std::move(request));
#else
    // The reference is taken here, on the main thread; the worker only moves it along.
    m_thread = std::thread(&CFileDown::downloadThread, this, eng::RefPtr<CFileDown>(this));
#endif
}

void CFileDown::stop() {
    // The flag must be set before the join: progress() sees it and makes curl give up, otherwise
    // the main thread would wait for the whole transfer.
    m_abort = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_running = false;
    m_stopped = true;
    // The stage may be gone or replaced by now, so the remembered scheduler is used only if it is
    // still the stage's own.
    if (m_stepScheduled && eng::Stage::hasInstance() &&
        &eng::Stage::getInstance().getScheduler() == m_scheduler) {
        m_scheduler->unschedule(kStepKey, this);
    }
    m_stepScheduled = false;
}

#ifndef __EMSCRIPTEN__
void CFileDown::downloadThread(eng::RefPtr<CFileDown> keepAlive) {
    Outcome outcome = transfer();
    // Moving the reference into the posted work lets the main thread, not the worker, drop it, so
    // the destructor does not try to join the thread it runs on.
    eng::MainThreadQueue::post(
        [self = std::move(keepAlive), outcome = std::move(outcome)] { self->onOutcome(outcome); });
}

std::size_t CFileDown::writeBlock(char* data, std::size_t size, std::size_t count, void* self) {
    auto& down = *static_cast<CFileDown*>(self);
    const std::size_t bytes = size * count;
    // Counts what really arrives, whatever size the server announced. With a limit of 1000 and 900
    // bytes stored, a block of 200 is refused before any of it is written.
    if (down.m_curDownSize.load() + bytes > down.m_limits.maxIconBytes) {
        return 0; // aborts the transfer
    }
    if (std::fwrite(data, 1, bytes, down.m_file) != bytes) {
        return 0;
    }
    down.m_curDownSize += bytes;
    return bytes;
}

// curl calls this during the transfer, also while no data comes in, and a result other than zero
// ends it.
int CFileDown::progress(void* self, long long, long long, long long, long long) {
    return static_cast<CFileDown*>(self)->m_abort.load() ? 1 : 0;
}

// Runs on the worker.
CFileDown::Outcome CFileDown::transfer() {
    Outcome outcome;
    // mkstemp() writes the chosen name into its argument, so it needs a changeable buffer with a
    // closing zero. The file lies beside the target, which keeps the later rename within one
    // folder.
    std::vector<char> temporary(m_localPath.begin(), m_localPath.end());
    temporary.insert(temporary.end(), promotion::kDownloadSuffixPattern.begin(),
                     promotion::kDownloadSuffixPattern.end());
    temporary.push_back('\0');
    const int fd = mkstemp(temporary.data());
    // Once fdopen() succeeds the stream owns the descriptor and fclose() closes both. If it fails,
    // the descriptor and the empty file have to be removed by hand.
    if (fd < 0 || (m_file = fdopen(fd, "wb")) == nullptr) {
        if (fd >= 0) {
            close(fd);
            unlink(temporary.data());
        }
        outcome.kind = Outcome::Kind::NoFile;
        return outcome;
    }
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
        unlink(temporary.data());
        outcome.kind = Outcome::Kind::NoTransfer;
        return outcome;
    }
    m_transfer = curl;
    // curl keeps a pointer to this buffer, so it must live until the handle is cleaned up. It
    // starts empty so that the code below can tell whether curl wrote a message.
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    // Keeps curl from using signals for its timeouts, which would not be thread-safe on a worker.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_URL, m_url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are not followed, and FAILONERROR covers only 400 and above. A 302 therefore ends
    // with CURLE_OK and is turned down by the status check below.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_limits.caFile.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, m_limits.caFile.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, m_limits.connectTimeoutSeconds);
    // There is no limit on the total time: a slow but steady download may finish, while one that
    // stays below this speed for the given seconds is ended.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, m_limits.lowSpeedBytes);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, m_limits.lowSpeedSeconds);
    // Refuses a file early when the server announces its size; writeBlock() covers replies that do
    // not.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_limits.maxIconBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBlock);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    // Without this curl would never call progress(), and stop() could not interrupt the transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
#if LIBCURL_VERSION_NUM >= 0x075700
    // Giving up must not wait for a name lookup still running.
    curl_easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L);
#endif
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    m_transfer = nullptr;
    // Flush and close are both checked before the rename, since a full disk may be noticed only
    // here. They are separate statements so that the file is closed even when the flush fails.
    const bool written = std::fflush(m_file) == 0;
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;

    if (result != CURLE_OK) {
        outcome.reason = error[0] != '\0' ? error : curl_easy_strerror(result);
    } else if (status < 200 || status > 299) {
        outcome.reason = "HTTP status " + std::to_string(status);
    } else if (!written || !closed) {
        outcome.reason = "cannot write the icon";
    } else if (std::rename(temporary.data(), m_localPath.c_str()) != 0) {
        outcome.reason = "cannot move the icon into place";
    } else {
        outcome.kind = Outcome::Kind::Done;
        return outcome;
    }
    // Reached by each failure after the transfer, so no temporary file stays behind.
    unlink(temporary.data());
    return outcome;
}

#endif

void CFileDown::onOutcome(const Outcome& outcome) {
    // The worker has handed over and is ending.
    if (m_thread.joinable()) {
        m_thread.join();
    }
    // stop() may have run while this outcome was waiting in the queue; the owner then hears
    // nothing more.
    if (m_stopped) {
        return;
    }
    m_running = false;
    switch (outcome.kind) {
    case Outcome::Kind::NoFile:
        eng::log("create file faild");
        return;
    case Outcome::Kind::NoTransfer:
        eng::log("can not init curl");
        return;
    case Outcome::Kind::Failed:
        eng::logDebug("download failed: %s", promotion::logExcerpt(outcome.reason).c_str());
        // The step holds a bare this; stop(), which the destructor also runs, cancels it before
        // the object goes away.
        m_scheduler->schedule([this](float dt) { errorStep(dt); }, this, kStepKey, kStepDelay, false);
        break;
    case Outcome::Kind::Done:
        m_scheduler->schedule([this](float dt) { finishedStep(dt); }, this, kStepKey, kStepDelay, false);
        break;
    }
    m_stepScheduled = true;
}

void CFileDown::finishedStep(float) {
    // The callback may drop the last other reference (the manager deletes a finished download).
    const eng::RefPtr<CFileDown> self(this);
    // Taken off the scheduler before the callback runs, so the step cannot fire again and a stop()
    // from inside the callback has nothing left to cancel.
    m_scheduler->unschedule(kStepKey, this);
    m_stepScheduled = false;
    eng::logDebug("finished");
    if (const eng::RefPtr<eng::Call> callback = m_finishedCallback) {
        callback->execute();
    }
}

void CFileDown::errorStep(float) {
    // As in finishedStep(), the error callback may release this object, so it is held until the
    // step returns.
    const eng::RefPtr<CFileDown> self(this);
    eng::logDebug("down error");
    m_scheduler->unschedule(kStepKey, this);
    m_stepScheduled = false;
    if (const eng::RefPtr<eng::Call> callback = m_errorCallback) {
        callback->execute();
    }
}
