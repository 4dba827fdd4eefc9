/*
 * Starts the one Java VM of the test process, runs bridge calls on the different kinds of thread,
 * and reads back what Java saw. startJvm has to come first, since it fills the globals that the
 * JNI helpers and runOn depend on. Class lookups, counter reads and direct Java calls go through
 * the main thread's environment and so belong on that thread, while runOn looks at the state of
 * whichever thread made the call.
 */
#include "jvm_support.h"

#include <engine/java.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <thread>

namespace bridgetest {
namespace {

// Set once by startJvm and kept until the process ends. The VM pointer may be used from any
// thread, but g_env is valid only on the thread that created the VM.
JavaVM* g_vm = nullptr;
JNIEnv* g_env = nullptr;
std::string g_classPath;

// A failure in the test's own JNI calls means the test set-up is broken, not the bridge.
void checkNoException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return;
    env->ExceptionDescribe();
    // Left pending, the exception would upset the JNI calls that follow and could be mistaken for
    // one the bridge left behind.
    env->ExceptionClear();
    ADD_FAILURE() << "Java exception in the test's own call: " << what;
}

// Returns a new local reference that the caller deletes, or null after reporting a failure. The
// main thread does not return into Java, so nothing else would free these references while it
// stays attached.
jclass activityClass() {
    jclass activity = mainEnv()->FindClass(game::AppActivityClassName);
    checkNoException(mainEnv(), "FindClass");
    if (!activity) ADD_FAILURE() << "the test activity is not on the class path " << g_classPath;
    return activity;
}

} // namespace

JavaVM* startJvm(const std::string& classPath) {
    if (g_vm) {
        EXPECT_EQ(classPath, g_classPath) << "one process, one Java VM";
        return g_vm;
    }
    // The options below point into this string, so it must outlive the JNI_CreateJavaVM call.
    std::string classPathOption = "-Djava.class.path=" + classPath;
    // -Xcheck:jni makes the VM check every JNI call, so that misuse (a call with an exception
    // pending, a stale reference) is reported instead of passing silently.
    JavaVMOption options[] = {
        {const_cast<char*>(classPathOption.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = options;
    // An option the VM does not know makes creation fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    void* env = nullptr;
    jint status = JNI_CreateJavaVM(&g_vm, &env, &args);
    if (status != JNI_OK) {
        // Nothing in this process can run without the VM.
        ADD_FAILURE() << "JNI_CreateJavaVM failed with " << status;
        std::abort();
    }
    g_env = static_cast<JNIEnv*>(env);
    g_classPath = classPath;
    engine::setJavaVm(g_vm);
    return g_vm;
}

JNIEnv* mainEnv() { return g_env; }

int javaCalls(const char* method) {
    JNIEnv* env = mainEnv();
    jclass activity = activityClass();
    // No real count is negative, so -1 cannot pass for one.
    if (!activity) return -1;
    jmethodID calls = env->GetStaticMethodID(activity, "calls", "(Ljava/lang/String;)I");
    checkNoException(env, "GetStaticMethodID calls");
    jstring name = env->NewStringUTF(method);
    jint count = env->CallStaticIntMethod(activity, calls, name);
    checkNoException(env, "calls()");
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(activity);
    return count;
}

void callJava(const char* method) {
    JNIEnv* env = mainEnv();
    jclass activity = activityClass();
    if (!activity) return;
    jmethodID id = env->GetStaticMethodID(activity, method, "()V");
    checkNoException(env, method);
    env->CallStaticVoidMethod(activity, id);
    checkNoException(env, method);
    env->DeleteLocalRef(activity);
}

const char* describe(ThreadKind kind) {
    switch (kind) {
    case ThreadKind::Main: return "main thread";
    case ThreadKind::AttachedWorker: return "attached worker thread";
    case ThreadKind::UnattachedWorker: return "unattached worker thread";
    }
    return "?";
}

ThreadOutcome runOn(ThreadKind kind, const std::function<void()>& call) {
    ThreadOutcome outcome;
    // Has to run on the thread that made the call, because both the attachment and a pending
    // exception belong to a single thread.
    auto observe = [&outcome] {
        JNIEnv* env = nullptr;
        outcome.envStatus = g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
        if (outcome.envStatus == JNI_OK) outcome.exceptionPending = env->ExceptionCheck();
    };
    switch (kind) {
    case ThreadKind::Main:
        call();
        observe();
        break;
    case ThreadKind::AttachedWorker:
        // Capturing by reference works because join() ends the thread before runOn returns, and it
        // also makes the outcome written there visible to the caller.
        std::thread([&] {
            JNIEnv* env = nullptr;
            if (g_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
                ADD_FAILURE() << "the test could not attach its worker thread";
                return;
            }
            call();
            observe();
            // A thread attached from native code must detach before it exits. The status is tested
            // first because the call itself may already have detached it.
            if (outcome.envStatus == JNI_OK) g_vm->DetachCurrentThread();
        }).join();
        break;
    case ThreadKind::UnattachedWorker:
        std::thread([&] {
            call();
            observe();
            // Reached only when the call left the thread attached; the outcome already holds that
            // status, so the tidying does not hide it.
            if (outcome.envStatus == JNI_OK) g_vm->DetachCurrentThread();
        }).join();
        break;
    }
    return outcome;
}

// BannerHide on an unattached worker gives all six lines, from "Static AdsCall" to "What---";
// MoreGame on the main thread gives just "Status: 0" and "jClass Located?". Callers append what
// follows the lookup, such as the method id and "Finish".
std::vector<std::string> traceUpToClassLookup(const Operation& op, ThreadKind kind) {
    std::vector<std::string> lines;
    if (op.banner) lines.push_back("Static AdsCall");
    if (kind == ThreadKind::UnattachedWorker) {
        lines.push_back("Status 2: 0");
        lines.push_back("Status isAttached: 1");
    }
    lines.push_back("Status: 0");
    lines.push_back("jClass Located?");
    if (op.banner) lines.push_back("What---");
    return lines;
}

} // namespace bridgetest
