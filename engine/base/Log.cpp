/*
 * Formats printf-style messages, turns each into a single line and hands it to the installed sink
 * or, without one, to standard error. log, logLine and logDebug all end in writeLine, which picks
 * the destination. The sink sits behind a mutex, while the debug switch is a relaxed atomic
 * because no other data depends on it.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace eng {

namespace {
// Built on first use, so logging from another file's static initialiser finds it ready.
std::mutex& logMutex() {
    static std::mutex mutex;
    return mutex;
}
LogSink& sinkStorage() {
    static LogSink sink;
    return sink;
}
std::atomic<bool> g_debugEnabled{false};

// Messages often carry outside text (a server's reply); a line break in it must not start a new line.
std::string asOneLine(const std::string& text) {
    if (text.find_first_of("\r\n") == std::string::npos) {
        return text;
    }
    std::string line;
    line.reserve(text.size() + 8);
    for (const char c : text) {
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else {
            line += c;
        }
    }
    return line;
}

void writeLine(const std::string& text, bool debug) {
    const std::string line = asOneLine(text);
    LogSink sink;
    {
        // Copied under the lock but called outside it, so a sink may itself log or replace the
        // sink without deadlocking.
        std::lock_guard lock(logMutex());
        sink = sinkStorage();
    }
    if (sink) {
        sink(line);
        return;
    }
    if (debug && !g_debugEnabled.load(std::memory_order_relaxed)) {
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

std::string formatLine(const char* format, va_list args) {
    // Measuring uses up a va_list, so it runs on a copy and args stays fresh for the real write.
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (needed > 0) {
        // vsnprintf also writes a terminator: "abc" needs 3, so the buffer holds 4.
        std::vector<char> buffer(static_cast<size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<size_t>(needed));
    }
    return line;
}
} // namespace

void logLine(const std::string& line) {
    writeLine(line, false);
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = formatLine(format, args);
    va_end(args);
    writeLine(line, false);
}

void logDebug(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = formatLine(format, args);
    va_end(args);
    writeLine(line, true);
}

void setDebugLogEnabled(bool enabled) {
    g_debugEnabled.store(enabled, std::memory_order_relaxed);
}

bool isDebugLogEnabled() {
    return g_debugEnabled.load(std::memory_order_relaxed);
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard lock(logMutex());
    LogSink previous = std::move(sinkStorage());
    sinkStorage() = std::move(sink);
    return previous;
}

} // namespace eng
