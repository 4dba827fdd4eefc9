// The bridge against a real Java VM: what one BannerHide costs, the game's way (class and method
// looked up once and kept) against a fresh class and method lookup on every call, and a room's
// whole frame of logic when its every-frame hide reaches Java.
//
//   bridge_bench [Google Benchmark flags]   the measurements as a benchmark
//   bridge_bench --rows [flags]             as rows of the scripts/bench table
//
// The VM runs the benchmark's own stand-in activity (bench/java), whose class directory is
// compiled in; QUORVANE_BENCH_CLASSES names another.
#include "bench_common.h"
#include "bench_screens.h"
#include "bridge/interface_jni.h"
#include "headless_host.h"
#include "headless_platform.h"

#include <engine/call_record.h>
#include <engine/engine.h>
#include <engine/java.h>
#include <engine/log.h>

#include <benchmark/benchmark.h>

#include <jni.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

JavaVM* g_vm = nullptr;
JNIEnv* g_env = nullptr;

void StartJvm() {
    const char* classes = std::getenv("QUORVANE_BENCH_CLASSES");
    std::string classPath =
        std::string("-Djava.class.path=") + (classes && *classes ? classes : QUORVANE_BENCH_CLASSES);
    JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&g_vm, &env, &args) != JNI_OK) {
        std::fprintf(stderr, "bridge_bench: cannot start a Java VM\n");
        std::exit(1);
    }
    g_env = static_cast<JNIEnv*>(env);
    engine::setJavaVm(g_vm);
}

// The same call with nothing kept: every call finds the class and the method again, and lets
// the class reference go afterwards. The trace lines and the call record are the game's, so
// that the two differ only by the lookups.
void FreshBannerHide() {
    engine::CallRecord::get().add("bridge", "BannerHide");
    auto* vm = static_cast<JavaVM*>(engine::javaVm());
    engine::log("Static AdsCall");
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status != JNI_OK) return; // the benchmark's thread is attached
    engine::log("Status: %d", status);
    jclass activity = env->FindClass(game::AppActivityClassName);
    engine::log("jClass Located?");
    engine::log("What---");
    if (!activity) {
        env->ExceptionClear();
        return;
    }
    jmethodID id = env->GetStaticMethodID(activity, "BannerHide", "()V");
    engine::log("mID: %d", id ? 1 : 0);
    if (id) {
        env->CallStaticVoidMethod(activity, id);
        if (env->ExceptionCheck()) env->ExceptionClear();
    } else {
        env->ExceptionClear();
    }
    engine::log("Finish");
    env->DeleteLocalRef(activity);
}

void CachedLookup(benchmark::State& state) {
    for ([[maybe_unused]] auto _ : state)
        game::InterfaceJNI::BannerHide();
}

void FreshLookup(benchmark::State& state) {
    for ([[maybe_unused]] auto _ : state)
        FreshBannerHide();
}

// The floor: the Java call alone, with the class and method at hand.
void JavaCallOnly(benchmark::State& state) {
    jclass activity = g_env->FindClass(game::AppActivityClassName);
    jmethodID id = activity ? g_env->GetStaticMethodID(activity, "BannerHide", "()V") : nullptr;
    if (!id) {
        state.SkipWithError("the stand-in activity has no BannerHide");
        return;
    }
    for ([[maybe_unused]] auto _ : state)
        g_env->CallStaticVoidMethod(activity, id);
    g_env->DeleteLocalRef(activity);
}

// A room's frame of logic with its banner request reaching Java, as on the phone.
void RoomFrameWithJava(benchmark::State& state) {
    engine::HeadlessPlatform platform{std::string{}};
    platform.install();
    bench::LaunchGame(bench::AssetDirectory());
    quorvane::HeadlessHost host(platform);
    bench::FindScreen("left_room")->enter(host);
    engine::Engine& e = engine::Engine::get();
    for ([[maybe_unused]] auto _ : state)
        e.stepFrame();
    bench::EndGame();
}

void RegisterAll() {
    benchmark::RegisterBenchmark("bridge/BannerHide/cached_lookup", CachedLookup);
    benchmark::RegisterBenchmark("bridge/BannerHide/fresh_lookup", FreshLookup);
    benchmark::RegisterBenchmark("bridge/BannerHide/java_call_only", JavaCallOnly);
    benchmark::RegisterBenchmark("bridge/left_room_frame_with_java", RoomFrameWithJava);
}

int Rows(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5", minTime = "--benchmark_min_time=0.1";
    args.insert(args.begin() + 1, repetitions.data());
    args.insert(args.begin() + 2, minTime.data());
    auto results = bench::RunBenchmarksQuietly(static_cast<int>(args.size()), args.data());
    auto seconds = [&](const char* name) {
        auto it = results.find(name);
        return it == results.end() ? 0.0 : it->second.cpuSeconds;
    };
    const double cached = seconds("bridge/BannerHide/cached_lookup");
    const double fresh = seconds("bridge/BannerHide/fresh_lookup");
    const double floor = seconds("bridge/BannerHide/java_call_only");
    const double frame = seconds("bridge/left_room_frame_with_java");
    bench::PrintRow("bridge BannerHide", "per call, cached lookup (median of 5)", bench::Duration(cached),
                    "< fresh lookup", bench::YesNo(cached < fresh));
    bench::PrintRow("bridge BannerHide", "per call, fresh lookup every call", bench::Duration(fresh), "-", "-");
    bench::PrintRow("bridge BannerHide", "fresh / cached; saved per frame",
                    bench::Format("%.1fx; %s", fresh / cached, bench::Duration(fresh - cached).c_str()), "-", "-");
    bench::PrintRow("bridge BannerHide", "the Java call alone (floor)", bench::Duration(floor), "-", "-");
    bench::PrintRow("bridge left_room", "frame of logic with Java answering", bench::Duration(frame),
                    bench::kLogicBudgetGoal, bench::YesNo(frame * 1e6 < bench::kLogicBudgetMicroseconds));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    StartJvm();
    RegisterAll();
    return bench::RunMain(argc, argv, Rows);
}
