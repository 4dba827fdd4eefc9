// Debug log and warnings.
// Debug lines (every touch, every bridge call) are for developers and are off unless enabled.
// Warnings (a missing picture, an unreadable settings file) are always written.
// Both go to standard error, or to a sink a test installs to capture them, each as one line of
// valid UTF-8 with control bytes written as \xHH (see SafeLine), whatever text it quotes.
#pragma once

#include <functional>
#include <string>

namespace engine {

void setDebugLogEnabled(bool enabled);
bool debugLogEnabled();

// Replaces the destination of every line; an empty function restores standard error.
void setLogSink(std::function<void(const std::string& line)> sink);

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace engine
