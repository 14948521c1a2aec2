#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace eng {

namespace {
std::mutex& logMutex() {
    static std::mutex mutex;
    return mutex;
}
LogSink& sinkStorage() {
    static LogSink sink;
    return sink;
}
} // namespace

void logLine(const std::string& line) {
    LogSink sink;
    {
        std::lock_guard lock(logMutex());
        sink = sinkStorage();
    }
    if (sink) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (needed > 0) {
        std::vector<char> buffer(static_cast<size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<size_t>(needed));
    }
    va_end(args);
    logLine(line);
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard lock(logMutex());
    LogSink previous = std::move(sinkStorage());
    sinkStorage() = std::move(sink);
    return previous;
}

} // namespace eng
