// A tiny HTTP/1.1 server on 127.0.0.1 at a free port, for tests of the HTTP client.
//
// Each connection gets one reply from the route matching the request path, then is closed. A route can
// stall: it holds the connection without answering until the server stops.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace enginetest {

struct ServedRequest {
    std::string method;
    std::string path;                           // with the query
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;
};

// The text in raw is sent unchanged, so a route can leave out headers such as the length. When
// stall is set, raw is ignored.
struct ServedReply {
    std::string raw; // the whole reply, status line included
    bool stall = false;

    // The length is counted in bytes: ok("gone", 404) gives the status line "HTTP/1.1 404 X" and a
    // Content-Length of 4.
    static ServedReply ok(const std::string& body, int status = 200) {
        return {"HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body,
                false};
    }
};

class LocalHttpServer {
public:
    using Route = std::function<ServedReply(const ServedRequest&)>;

    LocalHttpServer() {
        _listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel choose a free one, which getsockname reads back below.
        address.sin_port = 0;
        bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(_listener, 16);
        socklen_t length = sizeof address;
        getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        // Started last, when the socket listens and _port is set. Clients may connect as soon as
        // the constructor returns, as the backlog holds them until the loop accepts.
        _acceptor = std::thread([this] { acceptLoop(); });
    }

    ~LocalHttpServer() {
        {
            // Setting the flag under the mutex keeps a stalled thread from missing the wake-up
            // between testing the flag and going to sleep.
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        // The acceptor must end first, because it may still be adding to _connections.
        _acceptor.join();
        for (std::thread& connection : _connections) {
            // A thread waiting in recv ends only when its client sends the rest or closes, so
            // clients should be shut down before the server.
            connection.join();
        }
        close(_listener);
    }

    // Can be called while the server is running; the same path replaces the earlier route. The key
    // must not contain a query.
    void route(const std::string& path, Route route) {
        std::lock_guard lock(_mutex);
        _routes[path] = std::move(route);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }
    int requestCount() const { return _served.load(); }

private:
    void acceptLoop() {
        for (;;) {
            {
                std::lock_guard lock(_mutex);
                if (_stopping) {
                    return;
                }
            }
            pollfd ready{_listener, POLLIN, 0};
            // The 20 ms limit brings the loop back to the _stopping check; a plain blocking accept
            // would not notice the shutdown.
            if (poll(&ready, 1, 20) <= 0) {
                continue;
            }
            const int connection = accept(_listener, nullptr, nullptr);
            if (connection >= 0) {
                // One thread per connection, so a stalled reply does not hold up the others.
                _connections.emplace_back([this, connection] { serve(connection); });
            }
        }
    }

    void serve(int connection) {
        ServedRequest request;
        if (readRequest(connection, request)) {
            // Counts before the route runs, so stalled and unrouted requests are included but
            // incomplete ones are not.
            ++_served;
            Route route;
            {
                std::lock_guard lock(_mutex);
                // Drops the query for the lookup: "/echo?type=2" finds "/echo". Without a question
                // mark, find returns npos and substr keeps the whole path.
                const auto found = _routes.find(request.path.substr(0, request.path.find('?')));
                if (found != _routes.end()) {
                    // Copied so that the handler can run after the lock is released.
                    route = found->second;
                }
            }
            const ServedReply reply = route ? route(request) : ServedReply::ok("no route", 404);
            if (reply.stall) {
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [this] { return _stopping; });
            } else {
                sendAll(connection, reply.raw);
            }
        }
        close(connection);
    }

    static void sendAll(int connection, const std::string& data) {
        std::size_t sent = 0;
        while (sent < data.size()) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error return, where
            // SIGPIPE would end the test process. A send may take only part of the data, hence the
            // loop.
            const ssize_t n = ::send(connection, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return; // the client gave up (size cap): fine
            }
            sent += static_cast<std::size_t>(n);
        }
    }

    // Returns false if the client closes, or receiving fails, before the request is complete;
    // serve then closes without a reply.
    static bool readRequest(int connection, ServedRequest& request) {
        std::string data;
        char buffer[4096];
        std::size_t headerEnd = std::string::npos;
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0) {
                return false;
            }
            data.append(buffer, static_cast<std::size_t>(n));
        }
        const std::string head = data.substr(0, headerEnd);
        std::size_t lineEnd = head.find("\r\n");
        const std::string requestLine = head.substr(0, lineEnd);
        const std::size_t space = requestLine.find(' ');
        request.method = requestLine.substr(0, space);
        // Takes what lies between the first and the last space. In "GET /hello HTTP/1.1" these are
        // at 3 and 10, which leaves 6 characters from position 4: "/hello".
        request.path = requestLine.substr(space + 1, requestLine.rfind(' ') - space - 1);
        // lineEnd marks the line break before the header being read; it becomes npos after the
        // last one.
        while (lineEnd != std::string::npos && lineEnd < head.size()) {
            const std::size_t next = head.find("\r\n", lineEnd + 2);
            const std::string line =
                head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
            // Splits at the first colon only, so a value such as a host with a port keeps its own.
            // A repeated header overwrites the earlier value.
            const std::size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                for (char& c : name) {
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                }
                const std::size_t value = line.find_first_not_of(' ', colon + 1);
                request.headers[name] = value == std::string::npos ? "" : line.substr(value);
            }
            lineEnd = next;
        }
        std::size_t length = 0;
        if (const auto found = request.headers.find("content-length"); found != request.headers.end()) {
            length = std::stoul(found->second);
        }
        // Skips the 4-byte blank-line marker. The reads above may already have brought in part of
        // the body, so only the rest is received here.
        request.body = data.substr(headerEnd + 4);
        while (request.body.size() < length) {
            const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0) {
                return false;
            }
            request.body.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }

    int _listener = -1;
    uint16_t _port = 0;
    std::thread _acceptor;
    std::vector<std::thread> _connections; // touched by the acceptor only, joined after it ends
    // Guards _stopping and _routes, which the test thread and the server's threads share.
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopping = false;
    std::map<std::string, Route> _routes;
    // Atomic because connection threads raise it while a test polls it without the mutex.
    std::atomic<int> _served{0};
};

} // namespace enginetest
