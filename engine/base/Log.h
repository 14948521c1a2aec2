// The engine log: one line per message on standard error. Tests can install a sink to capture lines.
//
// Two levels: `log` for what a player or developer should see (failures, refusals), `logDebug` for the
// running commentary (cache summaries, which tool was picked). Debug lines reach standard error only
// while debug output is switched on (off by default); an installed sink receives every line.
#pragma once

#include <functional>
#include <string>

namespace eng {

// printf-style; the message becomes exactly one line (line breaks in it are written as \n and \r).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& line);
// The same at debug level.
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Debug lines on standard error, or not (the default).
void setDebugLogEnabled(bool enabled);
bool isDebugLogEnabled();

using LogSink = std::function<void(const std::string& line)>;
// Replaces the sink (nullptr restores standard error). Returns the previous one.
LogSink setLogSink(LogSink sink);

} // namespace eng
