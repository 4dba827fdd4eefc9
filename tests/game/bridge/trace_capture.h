// What the bridge tests share whether or not a Java VM runs: the table of operations and a
// capture of the debug log.
#pragma once

#include "bridge/interface_jni.h"

#include <engine/log.h>

#include <string>
#include <vector>

namespace bridgetest {

struct Operation {
    const char* method; // the Java method it calls, also its name in the call record
    void (*call)();
    bool banner;
};

inline constexpr Operation kOperations[] = {
    {"BannerHide", &game::InterfaceJNI::BannerHide, true},
    {"BannerShow_Footer", &game::InterfaceJNI::BannerShow_Footer, true},
    {"MoreGame", &game::InterfaceJNI::MoreGame, false},
};

// Turns the debug log on and collects its lines for as long as it lives.
class LogCapture {
public:
    LogCapture() {
        engine::setDebugLogEnabled(true);
        engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() {
        engine::setLogSink({});
        engine::setDebugLogEnabled(false);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;
};

} // namespace bridgetest
