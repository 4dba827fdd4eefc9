// SIGTERM and SIGINT as a request to stop: a scripted run finishes the command at hand, writes the
// settings and ends, instead of dying with changes unwritten (or of not hearing the signal at all
// while it plays a long wait).
#pragma once

namespace quorvane {

// Installs the handlers; a read waiting for input is interrupted by them.
void CatchStopSignals();
// The signal that asked to stop, or 0.
int StopSignal();

} // namespace quorvane
