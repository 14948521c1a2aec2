// The repository's local promotion server (scripts/promotion_server/server.py), run by a test on
// 127.0.0.1 at a free port and stopped when the object goes. With tls, a certificate for 127.0.0.1 is
// made with openssl first (caFile() names it). Control requests (scenario, release, request log) go
// over libcurl's easy interface and wait for the answer.
//
// Owns the server process (ended by its pid) and the certificate folder. Shared by every test program.
#pragma once

#include "tests/support/TempFolder.h"

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef NAILSPA_PYTHON
#error "NAILSPA_PYTHON must name the Python interpreter (CMake)"
#endif
#ifndef NAILSPA_PROMOTION_SERVER
#error "NAILSPA_PROMOTION_SERVER must name scripts/promotion_server/server.py (CMake)"
#endif

// Starts a child server process, learns its address from the first line it prints, then steers it
// over HTTP. The constructor points the child's stdout at a pipe and waits for that line, so the
// address is known once it returns. The scenario, release, stalled and log calls share control(),
// which blocks for the answer and throws when the transfer fails. The destructor ends and reaps
// the process before the members, the certificate folder among them, are destroyed.
extern char** environ;

namespace testsupport {

class PromotionServer {
public:
    struct Request {
        std::string method;
        std::string path; // with the query
    };

    explicit PromotionServer(const std::string& scenario = "games", bool tls = false) {
        // A proxy from the environment must not take the loopback requests.
        setenv("NO_PROXY", "127.0.0.1,localhost", 1);
        // Both spellings are set because clients differ in which one they read. They stay set for
        // the whole process, and spawn() hands them to the child through environ.
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        std::vector<std::string> args = {
            NAILSPA_PYTHON, NAILSPA_PROMOTION_SERVER, "--port", "0", "--scenario", scenario};
        if (tls) {
            // Must come before the spawn, as the server gets these files' paths on its command
            // line.
            makeCertificate();
            args.insert(args.end(), {"--tls-cert", _certificates.file("cert.pem"), "--tls-key",
                                     _certificates.file("key.pem")});
        }
        int out[2];
        if (pipe(out) != 0) {
            throw std::runtime_error("pipe");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const int spawned = spawn(args, &actions, _pid);
        posix_spawn_file_actions_destroy(&actions);
        // The parent's copy of the write end has to go before the read loop. While it is open, a
        // child that exits without printing would never produce end of file, and read() would
        // block forever.
        close(out[1]);
        if (spawned != 0) {
            close(out[0]);
            throw std::runtime_error("cannot start the promotion server");
        }
        std::string line;
        char c = 0;
        // Reads single bytes up to the newline, which is not kept. End of file or a read error
        // also ends the loop, leaving what arrived so far for the prefix check.
        while (read(out[0], &c, 1) == 1 && c != '\n') {
            line += c;
        }
        close(out[0]);
        const std::string prefix = "listening ";
        if (line.rfind(prefix, 0) != 0) {
            throw std::runtime_error("the promotion server did not start: " + line);
        }
        _baseUrl = line.substr(prefix.size());
    }

    ~PromotionServer() {
        // The check matters because kill() with -1 signals every process the user may signal.
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            int status = 0;
            // Blocks until the server has exited, and reaps it so no zombie is left.
            waitpid(_pid, &status, 0);
        }
    }

    PromotionServer(const PromotionServer&) = delete;
    PromotionServer& operator=(const PromotionServer&) = delete;

    // "http://127.0.0.1:PORT" (or https).
    const std::string& baseUrl() const { return _baseUrl; }
    // The certificate to trust (tls only).
    std::string caFile() const { return _certificates.file("cert.pem"); }

    void setScenario(const std::string& name) { control("/_control/scenario?name=" + name); }
    // Lets gated icons through.
    void release() { control("/_control/release"); }
    // std::stoi throws if the answer does not begin with a number.
    int stalledCount() { return std::stoi(control("/_control/stalled")); }

    std::vector<Request> requests() {
        std::vector<Request> out;
        for (const auto& entry : nlohmann::json::parse(control("/_control/log"))) {
            out.push_back({entry.at("method").get<std::string>(), entry.at("path").get<std::string>()});
        }
        return out;
    }
    // Requests whose path (query included) starts with prefix.
    int count(const std::string& prefix) {
        int n = 0;
        for (const Request& request : requests()) {
            // rfind from position 0 can match only at the start: "/icons" counts
            // "/icons/a.png?v=2" but not "/old/icons".
            n += request.path.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }

private:
    static int spawn(const std::vector<std::string>& args, const posix_spawn_file_actions_t* actions,
                     pid_t& pid) {
        // The pointers borrow from args, which must stay unchanged until posix_spawnp returns.
        std::vector<char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        // Looks the program up on PATH, so a bare "openssl" works. Returns 0 or an error number.
        return posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ);
    }

    void makeCertificate() {
        const std::vector<std::string> args = {"openssl",
                                               "req",
                                               "-x509",
                                               "-newkey",
                                               "ec",
                                               "-pkeyopt",
                                               "ec_paramgen_curve:prime256v1",
                                               "-nodes",
                                               "-keyout",
                                               _certificates.file("key.pem"),
                                               "-out",
                                               _certificates.file("cert.pem"),
                                               "-days",
                                               "1",
                                               "-subj",
                                               "/CN=127.0.0.1",
                                               "-addext",
                                               "subjectAltName=IP:127.0.0.1"};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned = spawn(args, &actions, pid);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        // The order matters: waitpid needs a pid from a successful spawn, and WEXITSTATUS means
        // something only after a normal exit.
        if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            throw std::runtime_error("openssl could not make a certificate");
        }
    }

    // libcurl may call this several times for one answer, with data that is not null-terminated.
    // Returning any other size would abort the transfer.
    static size_t collect(char* data, size_t size, size_t count, void* out) {
        static_cast<std::string*>(out)->append(data, size * count);
        return size * count;
    }

    std::string control(const std::string& path) {
        CURL* curl = curl_easy_init();
        std::string body;
        const std::string url = _baseUrl + path;
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        if (_baseUrl.rfind("https", 0) == 0) {
            const std::string ca = caFile();
            // libcurl copies string options, so ca may end with this block.
            curl_easy_setopt(curl, CURLOPT_CAINFO, ca.c_str());
        }
        const CURLcode result = curl_easy_perform(curl);
        curl_easy_cleanup(curl);
        // Covers transfer failures only; an HTTP error status still returns its body.
        if (result != CURLE_OK) {
            throw std::runtime_error("promotion server control failed: " + path);
        }
        return body;
    }

    TempFolder _certificates;
    pid_t _pid = -1;
    std::string _baseUrl;
};

} // namespace testsupport
