#include "bridge/interface_jni.h"

#include <engine/call_record.h>
#include <engine/java.h>
#include <engine/log.h>

#include <jni.h>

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

// The rooms hide the banner every frame, so the class and the method ids are looked up once and
// kept: the class as a global reference, valid on every thread. This also lets a thread the
// bridge attached itself (whose FindClass may not see the application's classes on Android) use
// a class an earlier call found. A failed lookup is not kept, so the next call tries again. The
// lock guards the lookups only; it is released before Java runs, so a Java method that calls
// back into the bridge cannot deadlock.
struct Lookups {
    std::mutex mutex;
    JavaVM* vm = nullptr; // the VM the references below belong to
    jclass activity = nullptr;
    jmethodID methods[kOperationCount] = {};
};

Lookups& lookups() {
    static Lookups instance;
    return instance;
}

std::atomic<bool> g_reportedNoVm{false};

// The JDK's jni.h declares AttachCurrentThread with void**, Android's with JNIEnv**; this
// converts to whichever the header asks for.
struct EnvSlot {
    JNIEnv** env;
    operator void**() const { return reinterpret_cast<void**>(env); }
    operator JNIEnv**() const { return env; }
};

// Clears a pending Java exception, so that the caller's thread can go on making JNI calls.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

jclass findActivity(Lookups& cache, JavaVM* vm, JNIEnv* env) {
    if (cache.vm != vm) {
        // References from another VM mean nothing to this one.
        cache.vm = vm;
        cache.activity = nullptr;
        for (jmethodID& id : cache.methods) id = nullptr;
    }
    if (cache.activity) return cache.activity;
    jclass local = env->FindClass(AppActivityClassName);
    if (!local) {
        clearException(env);
        return nullptr;
    }
    cache.activity = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    clearException(env);
    return cache.activity;
}

jmethodID findMethod(Lookups& cache, JNIEnv* env, jclass activity, Operation op) {
    jmethodID& id = cache.methods[op];
    if (!id) {
        id = env->GetStaticMethodID(activity, kOperations[op].method, kSignature);
        // A missing method (or one that is not static, or takes arguments) throws NoSuchMethodError.
        if (!id) clearException(env);
    }
    return id;
}

// The trace prints the method id as an int, as the activity's developers read it.
int traceValue(jmethodID id) { return static_cast<int>(reinterpret_cast<std::intptr_t>(id)); }

// Steps from the class lookup to "Finish", on a thread that has an environment.
void callActivity(JavaVM* vm, JNIEnv* env, Operation op) {
    const OperationInfo& info = kOperations[op];
    jclass activity;
    jmethodID id = nullptr;
    {
        Lookups& cache = lookups();
        std::lock_guard lock(cache.mutex);
        activity = findActivity(cache, vm, env);
        if (activity) id = findMethod(cache, env, activity, op);
    }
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

void call(Operation op) {
    const OperationInfo& info = kOperations[op];
    engine::CallRecord::get().add("bridge", info.method);

    auto* vm = static_cast<JavaVM*>(engine::javaVm());
    if (!vm) {
        if (!g_reportedNoVm.exchange(true)) engine::log("InterfaceJNI: no Java VM, bridge calls do nothing");
        return;
    }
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

} // namespace

void InterfaceJNI::BannerHide() { call(kBannerHide); }
void InterfaceJNI::BannerShow_Footer() { call(kBannerShowFooter); }
void InterfaceJNI::MoreGame() { call(kMoreGame); }

} // namespace game
