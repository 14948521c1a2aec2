// The browser form of HttpClient: the page's fetch (emscripten_fetch), no worker thread. The browser
// runs each transfer and calls back on the main thread between frames; the reply still goes through the
// scheduler's main-thread queue, so callbacks run at the same point of a frame as on the desktop.
// Same rules as the libcurl form: http and https only, the size cap, a non-2xx reply counts as failed,
// cancelAll() drops replies not yet delivered. The browser follows redirects and checks certificates
// itself against its own store (a request's caFile does not apply); cross-origin servers must allow the
// page (CORS).
#include "engine/network/HttpClient.h"

#include "engine/scene/Stage.h"
#include "engine/scheduler/MainThreadQueue.h"

#include <emscripten/fetch.h>

#include <cstring>

namespace eng {

namespace {
HttpClient* g_httpClient = nullptr;

bool isWebUrl(const std::string& url) {
    const auto starts = [&](const char* prefix) {
        const std::size_t n = std::strlen(prefix);
        if (url.size() <= n) {
            return false;
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) {
                return false;
            }
        }
        return true;
    };
    return starts("http://") || starts("https://");
}
} // namespace

struct HttpClient::Delivery {
    std::atomic<uint64_t> generation{0};
    std::atomic<bool> closed{false};
};

// One request the browser is fetching. Owned by the fetch's userData until it completes.
struct HttpClient::Transfer {
    HttpClient* client = nullptr;
    std::shared_ptr<Delivery> delivery;
    HttpRequest request;
    uint64_t generation = 0;
    std::size_t maxResponseSize = 0;
    std::vector<std::string> headerParts; // name, value, name, value...
    std::vector<const char*> headerPointers;
};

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
    Stage::getInstance().addShutdownHook([] { HttpClient::destroyInstance(); });
}

// Fetches still running complete into a closed delivery and only free themselves.
HttpClient::~HttpClient() {
    _delivery->closed = true;
}

namespace {

void finished(emscripten_fetch_t* fetch) {
    std::unique_ptr<HttpClient::Transfer> transfer(static_cast<HttpClient::Transfer*>(fetch->userData));
    HttpClient::Transfer& t = *transfer;
    if (t.delivery->closed) {
        emscripten_fetch_close(fetch);
        return;
    }
    auto response = std::make_shared<HttpResponse>();
    response->statusCode = fetch->status;
    const auto bytes = static_cast<std::size_t>(fetch->numBytes);
    if (fetch->status == 0) {
        response->errorText = "no reply";
    } else if (bytes > t.maxResponseSize) {
        response->errorText = "response larger than " + std::to_string(t.maxResponseSize) + " bytes";
    } else {
        response->body.assign(fetch->data, fetch->data + bytes);
        if (fetch->status < 200 || fetch->status > 299) {
            response->errorText = "HTTP status " + std::to_string(fetch->status);
        } else {
            response->succeeded = true;
        }
    }
    emscripten_fetch_close(fetch);
    response->request = std::move(t.request);
    t.client->deliverFetched(
        [delivery = t.delivery, generation = t.generation, response = std::move(response)] {
            if (delivery->closed || delivery->generation != generation) {
                return;
            }
            if (response->request.callback) {
                response->request.callback(*response);
            }
        });
}

} // namespace

void HttpClient::send(HttpRequest request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->client = this;
    transfer->delivery = _delivery;
    transfer->generation = _delivery->generation.load();
    transfer->request = std::move(request);
    transfer->maxResponseSize =
        transfer->request.maxResponseSize > 0 ? transfer->request.maxResponseSize : _maxResponseSize;
    ++_pending;
    if (!isWebUrl(transfer->request.url)) {
        auto response = std::make_shared<HttpResponse>();
        response->errorText = "only http and https are fetched";
        response->request = std::move(transfer->request);
        deliverFetched([delivery = _delivery, generation = transfer->generation, response] {
            if (!delivery->closed && delivery->generation == generation && response->request.callback) {
                response->request.callback(*response);
            }
        });
        return;
    }
    for (const std::string& line : transfer->request.headers) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        const std::size_t value = line.find_first_not_of(' ', colon + 1);
        transfer->headerParts.push_back(line.substr(0, colon));
        transfer->headerParts.push_back(value == std::string::npos ? std::string() : line.substr(value));
    }
    for (const std::string& part : transfer->headerParts) {
        transfer->headerPointers.push_back(part.c_str());
    }
    transfer->headerPointers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, transfer->request.method == HttpMethod::Post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(_timeout.count());
    attr.requestHeaders = transfer->headerPointers.data();
    if (transfer->request.method == HttpMethod::Post) {
        attr.requestData = transfer->request.body.data();
        attr.requestDataSize = transfer->request.body.size();
    }
    attr.onsuccess = finished;
    attr.onerror = finished;
    Transfer* raw = transfer.release();
    attr.userData = raw;
    emscripten_fetch(&attr, raw->request.url.c_str());
}

void HttpClient::cancelAll() {
    ++_delivery->generation;
}

// Posts a reply to the main-thread queue; the request stops counting as pending.
void HttpClient::deliverFetched(std::function<void()> callback) {
    MainThreadQueue::post(std::move(callback));
    --_pending;
}

} // namespace eng
