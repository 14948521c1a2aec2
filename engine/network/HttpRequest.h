// One HTTP request and the reply it gets, as the game's code sees them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

enum class HttpMethod {
    Get,
    Post,
};

struct HttpResponse;

struct HttpRequest {
    // Used exactly as given: nothing is encoded or rewritten. Only http and https are fetched.
    std::string url;
    HttpMethod method = HttpMethod::Get;
    // Sent with POST (an empty body is a valid POST); ignored for GET.
    std::string body;
    // Whole header lines, "Name: value".
    std::vector<std::string> headers;
    // Carried unchanged to the reply, so one callback can tell its requests apart.
    std::string tag;
    // Replies larger than this fail; 0 uses the client's own cap.
    std::size_t maxResponseSize = 0;
    // PEM file of the certificates to trust for https; empty uses the system's store.
    std::string caFile;
    // Runs on the main thread, from the MainThreadQueue. May be empty.
    std::function<void(const HttpResponse&)> callback;
};

struct HttpResponse {
    // The originating request (its callback included).
    HttpRequest request;
    // The transfer completed and the status is 2xx.
    bool succeeded = false;
    // 0 when no reply arrived (connection failure, time-out, refused URL).
    long statusCode = 0;
    std::vector<uint8_t> body;
    // Why it did not succeed; "" when it did.
    std::string errorText;

    const std::string& tag() const { return request.tag; }
    std::string bodyText() const { return {body.begin(), body.end()}; }
};

} // namespace eng
