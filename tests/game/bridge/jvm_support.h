// A real Java VM for the bridge tests, and the kinds of thread the bridge is called from.
#pragma once

#include "trace_capture.h"

#include <jni.h>

#include <functional>
#include <string>
#include <vector>

namespace bridgetest {

// Starts the process's Java VM with the given class path and hands it to the engine. A process
// can create only one VM, so later calls return the same one. The calling thread (the test's
// main thread) is attached from then on, as the engine's frame-loop thread is on Android.
JavaVM* startJvm(const std::string& classPath);
// The main thread's environment; startJvm must have run.
JNIEnv* mainEnv();

// How often the test activity's method ran, read through its static calls() getter.
int javaCalls(const char* method);
// Calls a static, argument-less void method of the test activity from the main thread.
void callJava(const char* method);

enum class ThreadKind {
    Main,             // attached since the VM started
    AttachedWorker,   // a std::thread the test attaches before the call and detaches after
    UnattachedWorker, // a std::thread that never attached itself
};
inline constexpr ThreadKind kThreadKinds[] = {ThreadKind::Main, ThreadKind::AttachedWorker,
                                              ThreadKind::UnattachedWorker};
const char* describe(ThreadKind kind);

struct ThreadOutcome {
    jint envStatus = JNI_ERR;      // GetEnv on that thread right after the call returned
    bool exceptionPending = false; // only known while the thread is still attached
};

// Runs the call on a thread of the given kind and waits for it.
ThreadOutcome runOn(ThreadKind kind, const std::function<void()>& call);

// The trace lines of one call up to and including the class lookup.
std::vector<std::string> traceUpToClassLookup(const Operation& op, ThreadKind kind);

} // namespace bridgetest
