#include "engine/platform/UrlOpener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <filesystem>

namespace eng {

namespace {
constexpr std::size_t kMaxUrlLength = 8192;

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}
} // namespace

bool isOpenableUrl(std::string_view url) {
    if (url.size() > kMaxUrlLength) {
        return false;
    }
    std::size_t rest = 0;
    if (startsWithIgnoringCase(url, "https://")) {
        rest = 8;
    } else if (startsWithIgnoringCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') {
        return false; // no host
    }
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

bool isOpenableFolder(const std::string& folder) {
    if (folder.empty() || folder.front() != '/' || folder.size() > kMaxUrlLength) {
        return false;
    }
    for (const char c : folder) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            return false;
        }
    }
    std::error_code error;
    return std::filesystem::is_directory(folder, error);
}

#ifdef __EMSCRIPTEN__
// In a page the browser is the opener: a new tab, with no way back into the game's page.
bool openUrlWith(const std::string&, const std::string& url) {
    if (!isOpenableUrl(url)) {
        return false;
    }
    return EM_ASM_INT(
               {
                   const w = window.open(UTF8ToString($0), "_blank", "noopener,noreferrer");
                   return 1;
               },
               url.c_str()) != 0;
}
bool openFolderWith(const std::string&, const std::string&) {
    return false; // a page has no folders to show
}
#else
namespace {
// Runs program with one argument, detached; true when it could be started.
bool startDetached(const std::string& program, const std::string& argument) {
    if (program.empty()) {
        return false;
    }
    // The grandchild runs the program and is adopted by init, so no zombie is left behind. A pipe that
    // closes on exec tells the middle process whether the exec worked.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return false;
    }
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};
    const pid_t middle = fork();
    if (middle < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (middle == 0) {
        // Only async-signal-safe calls from here on: the parent may have other threads.
        const pid_t opener = fork();
        if (opener == 0) {
            close(report[0]);
            setsid();
            // The browser gets none of the game's files or sockets (best effort on older kernels).
            close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
            execvp(argv[0], argv);
            const int failure = errno;
            [[maybe_unused]] const ssize_t written = write(report[1], &failure, sizeof failure);
            _exit(127);
        }
        close(report[1]);
        if (opener < 0) {
            _exit(1);
        }
        int failure = 0;
        ssize_t got = 0;
        do {
            got = read(report[0], &failure, sizeof failure);
        } while (got < 0 && errno == EINTR);
        _exit(got == 0 ? 0 : 1);
    }
    close(report[0]);
    close(report[1]);
    int status = 0;
    while (waitpid(middle, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace

bool openUrlWith(const std::string& program, const std::string& url) {
    return isOpenableUrl(url) && startDetached(program, url);
}

bool openFolderWith(const std::string& program, const std::string& folder) {
    return isOpenableFolder(folder) && startDetached(program, folder);
}
#endif

} // namespace eng
