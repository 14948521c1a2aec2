/*
 * Runs HTTP transfers on a worker thread and hands the outcome back to the main thread. send()
 * configures a Transfer and puts it in _queued under _mutex; run() swaps that queue out, drives
 * the transfers through one multi handle, and passes each to deliver() or discard(). Both move the
 * request into a closure posted to MainThreadQueue. Cancelling rests on a generation number: each
 * transfer carries the one current when it was sent, and a mismatch drops it, on the worker or
 * just before its callback.
 */
#include "engine/network/HttpClient.h"

#include "engine/scene/Stage.h"
#include "engine/scheduler/MainThreadQueue.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace eng {

namespace {
// Made by the first getInstance(), and again by a later call after destroyInstance(). There is no
// lock around it, so only the main thread may touch it.
HttpClient* g_httpClient = nullptr;
} // namespace

// What a posted reply checks on the main thread before it runs its callback.
struct HttpClient::Delivery {
    std::atomic<uint64_t> generation{0}; // bumped by cancelAll; older replies are dropped
    std::atomic<bool> closed{false};     // the client is gone
};

// One request on its way: the request itself, its libcurl handle and the body received so far.
struct HttpClient::Transfer {
    // libcurl keeps pointers to this object and to its error buffer, so a Transfer must stay at
    // one address; it is passed around by unique_ptr for that reason.
    HttpRequest request;
    uint64_t generation = 0;
    std::size_t maxResponseSize = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::vector<uint8_t> body;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The easy handle goes first because it still refers to the header list.
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(headers);
    }
};

namespace {

size_t appendBody(char* data, size_t size, size_t count, void* userData) {
    auto* transfer = static_cast<HttpClient::Transfer*>(userData);
    const size_t bytes = size * count;
    // With a cap of 100 and 90 bytes held, a chunk of 20 makes 110 and is refused whole, while a
    // chunk of 10 lands exactly on the cap and passes. The tooLarge flag lets describeFailure()
    // name the cap instead of a bare write error.
    if (transfer->body.size() + bytes > transfer->maxResponseSize) {
        transfer->tooLarge = true;
        return 0; // aborts the transfer
    }
    transfer->body.insert(transfer->body.end(), data, data + bytes);
    return bytes;
}

bool configure(HttpClient::Transfer& transfer, std::chrono::milliseconds connectTimeout,
               std::chrono::milliseconds timeout) {
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        return false;
    }
    transfer.easy = easy;
    const HttpRequest& request = transfer.request;
    for (const std::string& line : request.headers) {
        transfer.headers = curl_slist_append(transfer.headers, line.c_str());
    }
    // Only the URL, the protocol restriction and the certificate file decide the result; a request
    // that cannot honour one of these must not start.
    bool ok = curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()) == CURLE_OK;
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.error);
    // Keeps libcurl from using signals for time-outs, which does not work in a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
    // Dropping a request must not wait for a name lookup that hangs (no resolver reachable).
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif
    ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    // A redirect therefore comes back as the reply itself: a 302 ends in deliver() as the failure
    // "HTTP status 302", with its body kept.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty()) {
        ok = ok && curl_easy_setopt(easy, CURLOPT_CAINFO, request.caFile.c_str()) == CURLE_OK;
    }
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    // Turns away a reply whose announced length is over the cap; appendBody() catches one that
    // gives no length.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.maxResponseSize));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    if (transfer.headers != nullptr) {
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
    }
    if (request.method == HttpMethod::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The size has to be set before the body: COPYPOSTFIELDS copies that many bytes, and
        // without it would stop at the first zero byte.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    }
    return ok;
}

std::string describeFailure(const HttpClient::Transfer& transfer, CURLcode result) {
    // The cap is checked first because the other texts would only describe the aborted write. Next
    // comes libcurl's detailed message, and its generic text for the code when the buffer is
    // empty, as it is when no handle could be made.
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        return "response larger than " + std::to_string(transfer.maxResponseSize) + " bytes";
    }
    if (transfer.error[0] != '\0') {
        return transfer.error;
    }
    return curl_easy_strerror(result);
}

} // namespace

HttpClient& HttpClient::getInstance() {
    if (g_httpClient == nullptr) {
        g_httpClient = new HttpClient();
    }
    return *g_httpClient;
}

void HttpClient::destroyInstance() {
    delete g_httpClient;
    g_httpClient = nullptr;
}

HttpClient::HttpClient()
    : _delivery(std::make_shared<Delivery>()) {
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // Replies are posted for this Stage's frames: stop before it goes away.
    Stage::getInstance().addShutdownHook([] { HttpClient::destroyInstance(); });
    _multi = curl_multi_init();
    _worker = std::thread([this] { run(); });
}

HttpClient::~HttpClient() {
    // Closing comes first, so replies already posted find the flag set and skip their callbacks.
    // They share ownership of the Delivery and may read it after the client is gone.
    _delivery->closed = true;
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    // Cuts the worker's poll short so that the join does not wait out its time-out.
    curl_multi_wakeup(_multi);
    _worker.join();
    // The worker has ended, so the queue needs no lock here. What is left in it dies on this
    // thread, before the multi handle.
    _queued.clear();
    curl_multi_cleanup(_multi);
}

void HttpClient::send(HttpRequest request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->generation = _delivery->generation.load();
    transfer->maxResponseSize =
        transfer->request.maxResponseSize > 0 ? transfer->request.maxResponseSize : _maxResponseSize;
    if (!configure(*transfer, _connectTimeout, _timeout)) {
        // Reported like any other failure, still through the main-thread queue.
        ++_pending;
        deliver(*transfer, CURLE_FAILED_INIT);
        return;
    }
    // Counted before the worker can see the transfer; otherwise its decrement could come first and
    // wrap the unsigned count below zero.
    ++_pending;
    {
        std::lock_guard lock(_mutex);
        _queued.push_back(std::move(transfer));
    }
    curl_multi_wakeup(_multi);
}

void HttpClient::cancelAll() {
    // Bumped before the queue is emptied. Transfers the worker has already taken are dropped in
    // its next round, and replies already posted fail their own check: one sent under generation 4
    // no longer matches 5.
    ++_delivery->generation;
    std::size_t dropped = 0;
    {
        std::lock_guard lock(_mutex);
        dropped = _queued.size();
        _queued.clear();
    }
    // Only the queued ones are subtracted here; the worker counts down those it holds in discard()
    // or deliver().
    _pending -= dropped;
    curl_multi_wakeup(_multi);
}

void HttpClient::run() {
    CURLM* multi = _multi;
    std::vector<std::unique_ptr<Transfer>> running;
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> incoming;
        {
            std::lock_guard lock(_mutex);
            if (_stopping) {
                break;
            }
            incoming.swap(_queued);
        }
        // Read after the swap on purpose. Read earlier, it could miss a cancelAll() followed by a
        // send(), and the new request would look outdated and be dropped.
        const uint64_t generation = _delivery->generation.load();
        std::erase_if(running, [&](std::unique_ptr<Transfer>& transfer) {
            if (transfer->generation == generation) {
                return false;
            }
            // A handle must leave the multi handle before the Transfer's destructor cleans it up,
            // here and at the other places that remove one.
            curl_multi_remove_handle(multi, transfer->easy);
            discard(std::move(transfer));
            return true;
        });
        for (auto& transfer : incoming) {
            if (transfer->generation != generation) {
                discard(std::move(transfer));
                continue;
            }
            curl_multi_add_handle(multi, transfer->easy);
            running.push_back(std::move(transfer));
        }

        int active = 0;
        curl_multi_perform(multi, &active);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            const auto found = std::find_if(running.begin(), running.end(), [&](const auto& transfer) {
                return transfer->easy == message->easy_handle;
            });
            if (found == running.end()) {
                continue;
            }
            std::unique_ptr<Transfer> done = std::move(*found);
            running.erase(found);
            // Copied out now because removing the handle invalidates the message.
            const CURLcode result = message->data.result;
            curl_multi_remove_handle(multi, done->easy);
            deliver(*done, result);
        }
        // Sleeps until a socket is ready, curl_multi_wakeup() is called or a second has passed. A
        // wakeup sent before the poll starts is not lost: the poll then returns at once.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& transfer : running) {
        curl_multi_remove_handle(multi, transfer->easy);
        discard(std::move(transfer));
    }
}

// The request of a dropped transfer dies on the main thread: its callback may hold references that are
// counted without locks.
void HttpClient::discard(std::unique_ptr<Transfer> transfer) {
    auto request = std::make_shared<HttpRequest>(std::move(transfer->request));
    // Frees the libcurl handle and the partial body here on the worker; only the request travels
    // on.
    transfer.reset();
    MainThreadQueue::post([request = std::move(request)] {});
    --_pending;
}

// Builds the reply and posts it to the main thread. Runs on the worker (or on the main thread for a
// request that could not even be set up).
void HttpClient::deliver(Transfer& transfer, int result) {
    auto response = std::make_shared<HttpResponse>();
    const auto code = static_cast<CURLcode>(result);
    if (transfer.easy != nullptr) {
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response->statusCode);
    }
    // A transfer that breaks off midway can still carry the status it received, such as 200, but
    // succeeded stays false and the partial body is not passed on.
    if (code != CURLE_OK || transfer.tooLarge) {
        response->errorText = describeFailure(transfer, code);
    } else if (response->statusCode < 200 || response->statusCode > 299) {
        response->errorText = "HTTP status " + std::to_string(response->statusCode);
        response->body = std::move(transfer.body);
    } else {
        response->succeeded = true;
        response->body = std::move(transfer.body);
    }
    response->request = std::move(transfer.request);
    MainThreadQueue::post(
        [delivery = _delivery, generation = transfer.generation, response = std::move(response)] {
            // Checked when the closure runs, not when it is posted, so a cancelAll() made while
            // the reply waits in the queue still stops the callback.
            if (delivery->closed || delivery->generation != generation) {
                return;
            }
            if (response->request.callback) {
                response->request.callback(*response);
            }
        });
    // Lowered after the post, so a reply is in the main-thread queue before it stops counting as
    // pending.
    --_pending;
}

} // namespace eng
