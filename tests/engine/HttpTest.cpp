/*
 * Runs the HTTP client against a live server on the loopback interface and checks what its
 * callbacks receive. The fixture registers routes, builds requests whose callbacks record the
 * response, and steps the Stage until the expected number has arrived, because a finished transfer
 * is delivered only from a step. Several requests can be outstanding at once, so tests mostly find
 * a response by its tag and not by its position. Timeouts, size caps, refused URLs, cancelling and
 * shutdown are covered too, and one test starts an external openssl process to present a
 * self-signed certificate.
 */
#include "engine/network/HttpClient.h"
#include "engine/scene/Stage.h"

#include "LocalHttpServer.h"
#include "tests/support/Eventually.h"
#include "tests/support/StepUntil.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace eng;
using enginetest::LocalHttpServer;
using enginetest::ServedReply;
using enginetest::ServedRequest;

namespace {

using testsupport::eventually;

// Request callbacks hold a plain pointer to the fixture and write into its vectors, so the client
// must be gone before the fixture is.
class HttpFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A proxy from the environment must not take the loopback requests.
        setenv("NO_PROXY", "127.0.0.1,localhost", 1);
        // Both spellings are set because programs differ in which one they read.
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        server.route("/hello", [](const ServedRequest&) { return ServedReply::ok("hi there"); });
        // The second argument is the status, so this route has a body and an error status at once.
        server.route("/missing", [](const ServedRequest&) { return ServedReply::ok("gone", 404); });
        // Joins method, path, body and the x-test header with bars, so one string comparison
        // checks the whole request. A missing header leaves the last field empty: a bare POST
        // gives "POST|/echo||".
        server.route("/echo", [](const ServedRequest& r) {
            const auto header = r.headers.find("x-test");
            return ServedReply::ok(r.method + "|" + r.path + "|" + r.body + "|" +
                                   (header == r.headers.end() ? "" : header->second));
        });
        // The true flag makes the reply that keeps a request open; the timeout, cancel and
        // shutdown tests rely on it.
        server.route("/stall", [](const ServedRequest&) { return ServedReply{"", true}; });
        client = &HttpClient::getInstance();
    }
    // Runs before the fixture's members are destroyed, so the client is torn down while the server
    // and the vectors its callbacks use still exist.
    void TearDown() override {
        HttpClient::destroyInstance();
        Stage::destroyInstance();
    }

    // Fills in a request to the local server; callers may still change its method, body, headers,
    // URL or callback before sending. The callback captures this, so the request must not outlive
    // the fixture.
    HttpRequest request(const std::string& path, const std::string& tag) {
        HttpRequest r;
        r.url = server.url(path);
        r.tag = tag;
        r.callback = [this](const HttpResponse& response) {
            replies.push_back(response);
            replyThreads.push_back(std::this_thread::get_id());
        };
        return r;
    }

    // Steps frames until count replies arrived; gives up after a while instead of hanging.
    bool stepUntilReplies(std::size_t count) {
        // The test is "at least", since one step may deliver several replies. A caller that cares
        // about extra replies must check the size itself.
        return testsupport::stepUntil([&] { return replies.size() >= count; }, std::chrono::seconds(15));
    }

    // Returns the first match, or null if no reply has the tag. The pointer leads into the vector,
    // so a later delivery can invalidate it; look replies up after the stepping is done.
    const HttpResponse* replyTagged(const std::string& tag) const {
        for (const HttpResponse& r : replies) {
            if (r.tag() == tag) {
                return &r;
            }
        }
        return nullptr;
    }

    LocalHttpServer server;
    // Borrowed from the singleton. A test that destroys the instance must fetch it again before
    // using this pointer.
    HttpClient* client = nullptr;
    std::vector<HttpResponse> replies;
    // Filled in step with replies: entry i is the thread that ran the callback for replies[i].
    std::vector<std::thread::id> replyThreads;
};

using http = HttpFixture;

// Runs a program with its output thrown away; returns its pid, or -1.
pid_t spawnQuietly(const std::vector<std::string>& args) {
    // The pointers lead into the strings of args, which outlive the spawn call. The cast is there
    // because posix_spawnp takes pointers to non-const char.
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    // The argument array must end with a null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input is opened too, so a child that tries to read gets end of file and cannot wait
    // on the terminal.
    for (const int fd : {0, 1, 2}) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    pid_t pid = -1;
    // posix_spawnp searches PATH and returns an error number on failure. The pid is then
    // unspecified, so it is set back to -1 for callers to test.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Blocks until the child ends and reaps it. A failed spawn, a failed wait and a child ended by a
// signal all give -1, so only a normal exit can compare equal to 0.
int exitCodeOf(pid_t pid) {
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// Tries a TCP connection to the loopback port and closes it at once without sending anything;
// success means something is listening there.
bool accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

// The zeroed address leaves the port at 0, which asks the kernel to choose one; getsockname then
// tells which. The socket is closed before returning so that the server started next can bind the
// number itself.
int freeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// An HTTPS server on 127.0.0.1 with a self-signed certificate: the openssl tool's test server.
class SelfSignedHttpsServer {
public:
    SelfSignedHttpsServer() {
        const std::string cert = _folder.file("cert.pem");
        const std::string key = _folder.file("key.pem");
        _haveTool =
            exitCodeOf(spawnQuietly({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                                     "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                                     "-keyout", key, "-out", cert})) == 0;
        // With no certificate there is nothing to serve: _pid stays -1, which the destructor and
        // waitUntilListening both check.
        if (!_haveTool) {
            return;
        }
        _port = freeLoopbackPort();
        // This process keeps running, so it is not waited for here. The spawn returns before the
        // port is open; callers use waitUntilListening before connecting.
        _pid = spawnQuietly({"openssl", "s_server", "-quiet", "-www", "-accept",
                             "127.0.0.1:" + std::to_string(_port), "-cert", cert, "-key", key});
    }
    ~SelfSignedHttpsServer() {
        // The guard matters: kill with a pid of -1 would signal every process this user may
        // signal. Waiting afterwards reaps the child, and it has ended before _folder, which holds
        // its key and certificate, is destroyed.
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            exitCodeOf(_pid);
        }
    }
    bool haveTool() const { return _haveTool; }
    bool waitUntilListening() const {
        return _pid > 0 && testsupport::eventually([&] { return accepts(_port); }, std::chrono::seconds(15));
    }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(_port) + "/"; }

private:
    testsupport::TempFolder _folder;
    bool _haveTool = false;
    int _port = 0;
    pid_t _pid = -1;
};

} // namespace

// The table shows that a 404 counts as a failure yet keeps its body, and that a body set on a GET
// is not sent: "ignored" is missing from the echoed text.
TEST_F(http, RepliesCarryStatusBodyAndTag) {
    struct Case {
        std::string path;
        HttpMethod method;
        std::string body;
        std::vector<std::string> headers;
        bool succeeded;
        long status;
        std::string replyBody;
        std::string errorText;
    };
    const std::vector<Case> cases = {
        {"/hello", HttpMethod::Get, "", {}, true, 200, "hi there", ""},
        {"/missing", HttpMethod::Get, "", {}, false, 404, "gone", "HTTP status 404"},
        {"/echo", HttpMethod::Post, "a=1&b=2", {"X-Test: yes"}, true, 200, "POST|/echo|a=1&b=2|yes", ""},
        {"/echo", HttpMethod::Post, "", {}, true, 200, "POST|/echo||", ""},
        // The URL goes out exactly as given.
        {"/echo?type=2&sn=Android_x&installed=a;1,b;2",
         HttpMethod::Get,
         "ignored",
         {},
         true,
         200,
         "GET|/echo?type=2&sn=Android_x&installed=a;1,b;2||",
         ""},
    };
    // All requests are sent before any stepping; the index in the tag ties each reply to its row,
    // whatever order they finish in.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        HttpRequest r = request(cases[i].path, "tag" + std::to_string(i));
        r.method = cases[i].method;
        r.body = cases[i].body;
        r.headers = cases[i].headers;
        client->send(std::move(r));
    }
    ASSERT_TRUE(stepUntilReplies(cases.size()));
    // The wait accepts more replies than asked for, so this catches a request answered twice.
    EXPECT_EQ(replies.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const HttpResponse* reply = replyTagged("tag" + std::to_string(i));
        ASSERT_NE(reply, nullptr) << c.path;
        EXPECT_EQ(reply->succeeded, c.succeeded) << c.path;
        EXPECT_EQ(reply->statusCode, c.status) << c.path;
        EXPECT_EQ(reply->bodyText(), c.replyBody) << c.path;
        EXPECT_EQ(reply->errorText, c.errorText) << c.path;
        // The response carries its request, with the URL unchanged.
        EXPECT_EQ(reply->request.url, server.url(c.path));
    }
}

TEST_F(http, ReplyArrivesOnlyWhenTheMainThreadSteps) {
    client->send(request("/hello", "only"));
    // Waits without stepping the Stage. A pending count of 0 means the transfer is over, not that
    // its callback has run.
    ASSERT_TRUE(eventually([&] { return client->getPendingCount() == 0; }));
    EXPECT_TRUE(replies.empty()) << "the worker finished, but nothing runs before the scheduler ticks";

    Stage::getInstance().step(1.0f / 60);
    ASSERT_EQ(replies.size(), 1u);
    // The callback ran on the thread that called step, so it can touch test state without a lock.
    EXPECT_EQ(replyThreads[0], std::this_thread::get_id());
    EXPECT_TRUE(replies[0].succeeded);
}

TEST_F(http, StalledServerTimesOut) {
    // Far below the 15 seconds stepUntilReplies allows, so the client's own timeout ends the
    // stalled request first.
    client->setTimeout(std::chrono::milliseconds(300));
    client->send(request("/stall", "slow"));
    client->send(request("/hello", "fast")); // unaffected by the stalled one
    ASSERT_TRUE(stepUntilReplies(2));
    const HttpResponse* slow = replyTagged("slow");
    ASSERT_NE(slow, nullptr);
    EXPECT_FALSE(slow->succeeded);
    // No status line ever came, so the status stays 0 and the error text alone gives the reason.
    EXPECT_EQ(slow->statusCode, 0);
    EXPECT_NE(slow->errorText.find("timed out"), std::string::npos) << slow->errorText;
    ASSERT_NE(replyTagged("fast"), nullptr);
    EXPECT_TRUE(replyTagged("fast")->succeeded);
}

// Two replies of 100000 bytes exceed a cap of 1000, and a third matches it exactly. An aborted
// reply hands over no partial body.
TEST_F(http, OversizedReplyIsAbortedWithAnError) {
    const std::string big(100000, 'x');
    server.route("/announced", [&](const ServedRequest&) { return ServedReply::ok(big); });
    // No length given: only the bytes arriving can show the reply is too big.
    server.route("/streamed", [&](const ServedRequest&) {
        return ServedReply{"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big, false};
    });
    server.route("/exact", [](const ServedRequest&) { return ServedReply::ok(std::string(1000, 'y')); });
    client->setMaxResponseSize(1000);
    client->send(request("/announced", "announced"));
    client->send(request("/streamed", "streamed"));
    client->send(request("/exact", "exact"));
    ASSERT_TRUE(stepUntilReplies(3));
    for (const char* tag : {"announced", "streamed"}) {
        const HttpResponse* reply = replyTagged(tag);
        ASSERT_NE(reply, nullptr) << tag;
        EXPECT_FALSE(reply->succeeded) << tag;
        EXPECT_TRUE(reply->body.empty()) << tag;
        EXPECT_EQ(reply->errorText, "response larger than 1000 bytes") << tag;
    }
    ASSERT_NE(replyTagged("exact"), nullptr);
    EXPECT_TRUE(replyTagged("exact")->succeeded);
    EXPECT_EQ(replyTagged("exact")->body.size(), 1000u);
}

// Without a length only the arriving bytes count, whatever pieces they come in: one byte over the cap
// fails, the cap itself passes.
TEST_F(http, TheSizeCapHoldsToTheByteOnRepliesWithoutALength) {
    struct Case {
        const char* what;
        std::string raw;
        bool succeeds;
    };
    const auto closeDelimited = [](std::size_t bytes) {
        return "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(bytes, 'z');
    };
    // Each piece becomes its size in hex, a line break, the bytes and another line break; 1000 is
    // written as "3e8". A chunk of size 0 ends the body.
    const auto chunked = [](std::vector<std::size_t> pieces) {
        std::string raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
        for (const std::size_t piece : pieces) {
            char size[32];
            std::snprintf(size, sizeof size, "%zx\r\n", piece);
            raw += size + std::string(piece, 'z') + "\r\n";
        }
        return raw + "0\r\n\r\n";
    };
    // The rows of 1000 and 1, and of 1 and 1000, have no piece above the cap but total 1001, so
    // only a running total catches them. The 600 and 400 row passes at exactly 1000, which shows
    // that chunk framing is not counted.
    const Case cases[] = {
        {"1001 bytes, then the connection closes", closeDelimited(1001), false},
        {"1000 bytes, then the connection closes", closeDelimited(1000), true},
        {"999 bytes, then the connection closes", closeDelimited(999), true},
        {"chunks of 1000 and 1", chunked({1000, 1}), false},
        {"chunks of 500, 500 and 1", chunked({500, 500, 1}), false},
        {"chunks of 1 and 1000", chunked({1, 1000}), false},
        {"chunks of 600 and 400", chunked({600, 400}), true},
    };
    client->setMaxResponseSize(1000);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string path = "/case" + std::to_string(i);
        // Copied into the route's lambda, because the server may answer after this iteration has
        // ended.
        const std::string raw = cases[i].raw;
        server.route(path, [raw](const ServedRequest&) { return ServedReply{raw, false}; });
        client->send(request(path, cases[i].what));
    }
    ASSERT_TRUE(stepUntilReplies(std::size(cases)));
    for (const Case& c : cases) {
        const HttpResponse* reply = replyTagged(c.what);
        ASSERT_NE(reply, nullptr) << c.what;
        EXPECT_EQ(reply->succeeded, c.succeeds) << c.what << ": " << reply->errorText;
        if (!c.succeeds) {
            EXPECT_EQ(reply->errorText, "response larger than 1000 bytes") << c.what;
            EXPECT_TRUE(reply->body.empty()) << c.what;
        }
    }
}

// A refused URL still gets a reply, with an error text and no body, so callers are not left
// waiting. The last URL has an allowed scheme and fails at the connection.
TEST_F(http, OnlyHttpAndHttpsAreFetched) {
    const std::vector<std::string> urls = {"file:///etc/hostname", "ftp://127.0.0.1/x", "dict://127.0.0.1/x",
                                           "", "http://127.0.0.1:1/closed-port"};
    for (const std::string& url : urls) {
        HttpRequest r = request("/", url);
        // Replaces the local URL made by request(); the same text is already the tag, which is how
        // the loop below finds the reply.
        r.url = url;
        client->send(std::move(r));
    }
    ASSERT_TRUE(stepUntilReplies(urls.size()));
    for (const std::string& url : urls) {
        const HttpResponse* reply = replyTagged(url);
        ASSERT_NE(reply, nullptr) << url;
        EXPECT_FALSE(reply->succeeded) << url;
        EXPECT_TRUE(reply->body.empty()) << url;
        EXPECT_FALSE(reply->errorText.empty()) << url;
    }
    // None of these requests was diverted to the local test server.
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(http, CancelAllDropsQueuedRunningAndUndeliveredReplies) {
    // This transfer finishes but is deliberately not stepped, so its reply is still undelivered
    // when cancelAll runs.
    client->send(request("/hello", "done-before-cancel"));
    ASSERT_TRUE(eventually([&] { return client->getPendingCount() == 0; }));
    // What the running request's callback holds is let go of on the main thread, never on the worker.
    struct Witness {
        std::atomic<bool>* gone;
        std::thread::id* where;
        ~Witness() {
            *where = std::this_thread::get_id();
            *gone = true;
        }
    };
    std::atomic<bool> gone{false};
    std::thread::id where;
    HttpRequest running = request("/stall", "running");
    running.callback = [witness = std::make_shared<Witness>(Witness{&gone, &where})](const HttpResponse&) {
    };
    client->send(std::move(running));
    // The count includes the earlier /hello request, so 2 means the stalled one has reached the
    // server and is really running.
    ASSERT_TRUE(eventually([&] { return server.requestCount() == 2; }));

    client->cancelAll();
    ASSERT_TRUE(eventually([&] { return client->getPendingCount() == 0; }));
    // Gives a leftover reply several frames in which to show up.
    for (int i = 0; i < 5; ++i) {
        Stage::getInstance().step(1.0f / 60);
    }
    EXPECT_TRUE(replies.empty());
    ASSERT_TRUE(gone);
    EXPECT_EQ(where, std::this_thread::get_id());

    // The client stays usable after cancelAll, and the tag proves that the first reply seen is the
    // new one.
    client->send(request("/hello", "after"));
    ASSERT_TRUE(stepUntilReplies(1));
    EXPECT_EQ(replies[0].tag(), "after");
}

TEST_F(http, ShutdownDoesNotWaitForTheNetwork) {
    // With a timeout this long, a shutdown that waited for the transfer would visibly hang the
    // test.
    client->setTimeout(std::chrono::minutes(5));
    client->send(request("/stall", "stuck"));
    // The request must be in flight before the client is destroyed, or there would be nothing to
    // wait for.
    ASSERT_TRUE(eventually([&] { return server.requestCount() == 1; }));
    HttpClient::destroyInstance();
    Stage::getInstance().step(1.0f / 60);
    EXPECT_TRUE(replies.empty());

    // The Stage's teardown takes a live client with it.
    client = &HttpClient::getInstance();
    // The timeout was set on the destroyed instance, so the new one needs it again.
    client->setTimeout(std::chrono::minutes(5));
    client->send(request("/stall", "stuck-again"));
    // The server outlives both clients and its count goes on: 1 from the first half plus 1 here.
    ASSERT_TRUE(eventually([&] { return server.requestCount() == 2; }));
    Stage::destroyInstance();
    client = &HttpClient::getInstance(); // a fresh one, on the new Stage
    EXPECT_EQ(client->getPendingCount(), 0u);
    EXPECT_TRUE(replies.empty());
}

// Skipped where openssl could not make the certificate, since the test then has no server to talk
// to.
TEST_F(http, UntrustedCertificateIsRefused) {
    SelfSignedHttpsServer https;
    if (!https.haveTool()) {
        GTEST_SKIP() << "no openssl tool to serve HTTPS";
    }
    // Without this wait the request could fail because the port was still closed, which would say
    // nothing about the certificate.
    ASSERT_TRUE(https.waitUntilListening());
    HttpRequest r = request("/", "tls");
    r.url = https.url();
    client->send(std::move(r));
    ASSERT_TRUE(stepUntilReplies(1));
    // The server answers any client that skips the check; this one must stop at the certificate.
    EXPECT_FALSE(replies[0].succeeded);
    // The handshake failed before any HTTP response, so there is no status. The error text tells
    // this apart from an ordinary connection failure.
    EXPECT_EQ(replies[0].statusCode, 0);
    EXPECT_NE(replies[0].errorText.find("certificate"), std::string::npos) << replies[0].errorText;
}
