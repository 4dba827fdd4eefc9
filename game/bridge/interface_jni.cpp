#include "bridge/interface_jni.h"

#include <engine/call_record.h>
#include <engine/java.h>
#include <engine/log.h>

#if QUORVANE_BRIDGE_JNI
#include <jni.h>
#endif

#include <atomic>
#include <cstdint>
#include <mutex>

namespace game {

const char* const AppActivityClassName = "com/lumetra/quorvane/AppActivity";

namespace {

// Every operation's Java method has this signature.
constexpr const char* kSignature = "()V";

enum Operation { kBannerHide, kBannerShowFooter, kMoreGame, kOperationCount };

struct OperationInfo {
    const char* method;
    bool banner; // the banner operations write two extra trace lines
};

constexpr OperationInfo kOperations[kOperationCount] = {
    {"BannerHide", true},
    {"BannerShow_Footer", true},
    {"MoreGame", false},
};

std::atomic<bool> g_reportedNoVm{false};
std::optional<bool> g_pretendHost;

#if QUORVANE_BRIDGE_JNI
// Clears a pending Java exception, so that the calling thread can go on making JNI calls.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// The JDK's jni.h declares AttachCurrentThread with void**, Android's with JNIEnv**; this
// converts to whichever the header asks for.
struct EnvSlot {
    JNIEnv** env;
    operator void**() const { return reinterpret_cast<void**>(env); }
    operator JNIEnv**() const { return env; }
};

// The class and the method ids are looked up once and kept: the class as a global reference,
// valid on every thread. This also lets a thread the
// bridge attached itself (whose FindClass may not see the application's classes on Android) use
// a class an earlier call found. A failed lookup is not kept, so the next call tries again.
// The lock covers reading and storing the cache, never a JNI call: looking a method up runs the
// class's static initialiser, which may call back into the bridge.
class Lookups {
public:
    // The activity class, found now or by an earlier call; null when it cannot be found.
    jclass activity(JavaVM* vm, JNIEnv* env);
    // The operation's static "()V" method; null when the class has none.
    jmethodID method(JNIEnv* env, jclass activity, Operation op);

private:
    std::mutex mutex_;
    JavaVM* vm_ = nullptr; // the VM the references below belong to
    jclass activity_ = nullptr;
    jmethodID methods_[kOperationCount] = {};
};

jclass Lookups::activity(JavaVM* vm, JNIEnv* env) {
    {
        std::lock_guard lock(mutex_);
        if (vm_ != vm) {
            // References from another VM mean nothing to this one.
            vm_ = vm;
            activity_ = nullptr;
            for (jmethodID& id : methods_)
                id = nullptr;
        }
        if (activity_) return activity_;
    }
    jclass local = env->FindClass(AppActivityClassName);
    if (!local) {
        clearException(env); // NoClassDefFoundError
        return nullptr;
    }
    auto found = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (!found) {
        clearException(env);
        return nullptr;
    }
    jclass kept;
    {
        std::lock_guard lock(mutex_);
        if (!activity_) activity_ = found;
        kept = activity_;
    }
    // Another thread may have stored the class first; its reference is the one kept.
    if (kept != found) env->DeleteGlobalRef(found);
    return kept;
}

jmethodID Lookups::method(JNIEnv* env, jclass activity, Operation op) {
    {
        std::lock_guard lock(mutex_);
        if (methods_[op]) return methods_[op];
    }
    jmethodID id = env->GetStaticMethodID(activity, kOperations[op].method, kSignature);
    if (!id) {
        // NoSuchMethodError: no such method, or it is not static, or it takes arguments.
        clearException(env);
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    methods_[op] = id;
    return id;
}

Lookups g_lookups;

// The trace prints the method id with %d: its low bits, enough to tell a found method from none.
int traceValue(jmethodID id) { return static_cast<int>(reinterpret_cast<std::intptr_t>(id)); }

// Steps from the class lookup to "Finish", on a thread that has an environment.
void callActivity(JavaVM* vm, JNIEnv* env, Operation op) {
    const OperationInfo& info = kOperations[op];
    jclass activity = g_lookups.activity(vm, env);
    jmethodID id = activity ? g_lookups.method(env, activity, op) : nullptr;
    engine::log("jClass Located?");
    if (info.banner) engine::log("What---");
    if (!activity) {
        engine::log("InterfaceJNI: class %s not found", AppActivityClassName);
        return;
    }
    engine::log("mID: %d", traceValue(id));
    if (id) {
        env->CallStaticVoidMethod(activity, id);
        if (clearException(env)) engine::log("InterfaceJNI: %s threw an exception", info.method);
    }
    engine::log("Finish");
}

void callVm(JavaVM* vm, Operation op) {
    const OperationInfo& info = kOperations[op];
    if (info.banner) engine::log("Static AdsCall");

    // The frame-loop thread normally has an environment already; any other thread is attached
    // for this call only and detached again before returning.
    JNIEnv* env = nullptr;
    bool attached = false;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status != JNI_OK) {
        status = vm->AttachCurrentThread(EnvSlot{&env}, nullptr);
        engine::log("Status 2: %d", status);
        if (status != JNI_OK) return;
        attached = true;
        engine::log("Status isAttached: %d", static_cast<int>(attached));
    }
    engine::log("Status: %d", status);

    callActivity(vm, env, op);

    if (attached) vm->DetachCurrentThread();
}
#else
// Built without jni.h (no JDK here): there is never a VM to call.
struct JavaVM;
void callVm(JavaVM*, Operation) {}
#endif

void call(Operation op) {
    const OperationInfo& info = kOperations[op];
    engine::CallRecord::get().add("bridge", info.method);

    void* vm = engine::javaVm();
    if (!vm) {
        if (!g_reportedNoVm.exchange(true)) engine::log("InterfaceJNI: no Java VM, bridge calls do nothing");
        return;
    }
    callVm(static_cast<JavaVM*>(vm), op);
}

} // namespace

void InterfaceJNI::BannerHide() { call(kBannerHide); }
void InterfaceJNI::BannerShow_Footer() { call(kBannerShowFooter); }
void InterfaceJNI::MoreGame() { call(kMoreGame); }

bool InterfaceJNI::HasHost() {
    if (g_pretendHost) return *g_pretendHost;
#if QUORVANE_BRIDGE_JNI
    return engine::javaVm() != nullptr;
#else
    return false;
#endif
}

void InterfaceJNI::PretendHost(std::optional<bool> answer) { g_pretendHost = answer; }

} // namespace game
