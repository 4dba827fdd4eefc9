#include "stop_signal.h"

#include <csignal>

namespace quorvane {
namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void noteStopSignal(int signal) { g_stopSignal = signal; }

} // namespace

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a blocked read returns, and the run sees the request
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int StopSignal() { return g_stopSignal; }

} // namespace quorvane
