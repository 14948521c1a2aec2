// The engine log: one line per message on standard error. Tests can install a sink to capture lines.
#pragma once

#include <functional>
#include <string>

namespace eng {

// printf-style; the message becomes exactly one line (line breaks in it are written as \n and \r).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& line);

using LogSink = std::function<void(const std::string& line)>;
// Replaces the sink (nullptr restores standard error). Returns the previous one.
LogSink setLogSink(LogSink sink);

} // namespace eng
