// HttpClient: asynchronous GET and POST over libcurl, replies handed back on the main thread.
//
// Defaults: 10 s to connect, 30 s for the whole transfer, replies up to 8 MiB (a request may set its own
// cap, and its own trusted certificates for https).
// send() queues the request and returns at once; one worker thread runs every transfer (libcurl's multi
// interface), and each reply is posted to the MainThreadQueue, so callbacks run only while the main
// thread steps the stage, never on the worker. TLS peer and host verification
// stay on; only http and https are fetched; redirects are not followed. A reply larger than the size cap
// is aborted and reported as an error. cancelAll() and destroyInstance() drop every queued, running and
// not yet delivered request without waiting for the network: their callbacks never run. A reply that
// is not 2xx counts as failed (its status and body are kept). A dropped request is destroyed on the main
// thread too, so whatever its callback holds is released there. Call everything from the main thread.
//
// Owns: the worker thread and every transfer. Destroyed by the Stage's shutdown, before the stage drops
// what is still waiting in the queue.
#pragma once

#include "engine/network/HttpRequest.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class HttpClient {
public:
    static HttpClient& getInstance();
    static void destroyInstance();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void send(HttpRequest request);
    void cancelAll();

    // Settings apply to requests sent afterwards.
    void setConnectTimeout(std::chrono::milliseconds timeout) { _connectTimeout = timeout; }
    std::chrono::milliseconds getConnectTimeout() const { return _connectTimeout; }
    // The whole transfer, connection included.
    void setTimeout(std::chrono::milliseconds timeout) { _timeout = timeout; }
    std::chrono::milliseconds getTimeout() const { return _timeout; }
    void setMaxResponseSize(std::size_t bytes) { _maxResponseSize = bytes; }
    std::size_t getMaxResponseSize() const { return _maxResponseSize; }

    // Requests sent and not yet handed to the main thread (queued or in transfer).
    std::size_t getPendingCount() const { return _pending.load(); }

    // One request in flight; defined with the worker.
    struct Transfer;
#ifdef __EMSCRIPTEN__
    // The browser form's completion: posts a reply to the main-thread queue.
    void deliverFetched(std::function<void()> callback);
#endif

private:
    struct Delivery;

    HttpClient();
    ~HttpClient();
    void run();
    void deliver(Transfer& transfer, int result);
    void discard(std::unique_ptr<Transfer> transfer);

    std::shared_ptr<Delivery> _delivery;

    std::chrono::milliseconds _connectTimeout{10000};
    std::chrono::milliseconds _timeout{30000};
    std::size_t _maxResponseSize = 8u << 20;

    std::mutex _mutex;
    std::vector<std::unique_ptr<Transfer>> _queued; // guarded by _mutex
    bool _stopping = false;                         // guarded by _mutex
    void* _multi = nullptr;                         // the CURLM, made before the worker starts
    std::atomic<std::size_t> _pending{0};
    std::thread _worker;
};

} // namespace eng
