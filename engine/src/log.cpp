#include "engine/log.h"

#include "engine/escape.h"

#include <cstdarg>
#include <cstdio>

namespace engine {
namespace {

bool g_debugEnabled = false;
std::function<void(const std::string&)> g_sink;

void emit(const char* format, va_list args) {
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    // Whatever a line quotes (a path, a file's text), it reaches the terminal as one line of
    // valid UTF-8 with no control bytes.
    const std::string line = SafeLine(buffer);
    if (g_sink) {
        g_sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

} // namespace

void setDebugLogEnabled(bool enabled) { g_debugEnabled = enabled; }
bool debugLogEnabled() { return g_debugEnabled; }
void setLogSink(std::function<void(const std::string&)> sink) { g_sink = std::move(sink); }

void log(const char* format, ...) {
    if (!g_debugEnabled) return;
    va_list args;
    va_start(args, format);
    emit(format, args);
    va_end(args);
}

void logWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(format, args);
    va_end(args);
}

} // namespace engine
