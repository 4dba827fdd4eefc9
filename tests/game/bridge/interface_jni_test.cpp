// The bridge against a real Java VM whose class path holds the test activity.
#include "jvm_support.h"

#include <engine/call_record.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace bridgetest {
namespace {

using Counts = std::array<int, std::size(kOperations)>;

// Reads the Java-side counter of each operation into the slot with the same index as in
// kOperations. The counters run on for the whole process, so the tests compare snapshots or
// differences instead of fixed totals.
Counts allJavaCalls() {
    Counts counts{};
    for (size_t i = 0; i < counts.size(); ++i)
        counts[i] = javaCalls(kOperations[i].method);
    return counts;
}

// The method id as the trace prints it, looked up by the test itself.
std::string traceOfMethodId(const char* method) {
    // The id is narrowed to int, which drops the upper half of a 64-bit pointer, so the expected
    // text matches only if the bridge narrows it the same way. Deleting the class reference first
    // does no harm: a method id is not a reference and holds as long as the class stays loaded.
    JNIEnv* env = mainEnv();
    jclass activity = env->FindClass(game::AppActivityClassName);
    jmethodID id = env->GetStaticMethodID(activity, method, "()V");
    env->DeleteLocalRef(activity);
    return "mID: " + std::to_string(static_cast<int>(reinterpret_cast<std::intptr_t>(id)));
}

// Counts whole-line matches; a line that merely contains the text does not count.
long countOf(const std::vector<std::string>& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
}

class InterfaceJniTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startJvm(QUORVANE_TEST_ACTIVITY_DIR); }
    void SetUp() override {
        engine::CallRecord::get().setEnabled(true);
        // take() also empties the record, so nothing recorded earlier is counted in the test about
        // to run.
        engine::CallRecord::get().take();
    }
    void TearDown() override {
        engine::CallRecord::get().take();
        engine::CallRecord::get().setEnabled(false);
    }
};

TEST_F(InterfaceJniTest, EachOperationRunsItsOwnJavaMethodOnceFromEveryKindOfThread) {
    for (ThreadKind kind : kThreadKinds) {
        for (size_t i = 0; i < std::size(kOperations); ++i) {
            const Operation& op = kOperations[i];
            SCOPED_TRACE(std::string(op.method) + " on the " + describe(kind));
            Counts expected = allJavaCalls();
            // Only slot i goes up. With counts {4, 2, 7} and i = 1 the call must leave {4, 3, 7},
            // so comparing the whole array catches a wrong method as well as a missing or doubled
            // call.
            ++expected[i];

            ThreadOutcome outcome = runOn(kind, op.call);

            EXPECT_EQ(allJavaCalls(), expected);
            // The bridge detaches only a thread it attached itself.
            EXPECT_EQ(outcome.envStatus, kind == ThreadKind::UnattachedWorker ? JNI_EDETACHED : JNI_OK);
            EXPECT_FALSE(outcome.exceptionPending);
            // Emptying the record in every pass is what lets each pass expect exactly one entry.
            auto calls = engine::CallRecord::get().take();
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].kind, "bridge");
            EXPECT_EQ(calls[0].argument, op.method);
            EXPECT_EQ(calls[0].count, 1);
        }
    }
}

TEST_F(InterfaceJniTest, OneCallWritesItsTraceInOrder) {
    for (ThreadKind kind : kThreadKinds) {
        for (const Operation& op : kOperations) {
            SCOPED_TRACE(std::string(op.method) + " on the " + describe(kind));
            // Built anew for each pair, because the lines depend both on whether the operation is
            // a banner call and on whether the bridge has to attach the thread.
            std::vector<std::string> expected = traceUpToClassLookup(op, kind);
            expected.push_back(traceOfMethodId(op.method));
            expected.push_back("Finish");

            LogCapture log;
            runOn(kind, op.call);
            EXPECT_EQ(log.lines, expected);
        }
    }
}

TEST_F(InterfaceJniTest, ACallRepeatedEveryFrameReachesJavaAndTracesEachTime) {
    constexpr int kFrames = 600; // ten seconds of a room at 60 frames a second
    const int before = javaCalls("BannerHide");
    LogCapture log;

    // The first lookup may happen on a thread the bridge attaches itself; later calls from other
    // threads use what it found.
    runOn(ThreadKind::UnattachedWorker, game::InterfaceJNI::BannerHide);
    // These calls run directly on the main thread, between two calls from short-lived workers that
    // the bridge must attach itself.
    for (int frame = 0; frame < kFrames; ++frame)
        game::InterfaceJNI::BannerHide();
    runOn(ThreadKind::UnattachedWorker, game::InterfaceJNI::BannerHide);

    constexpr int kCalls = kFrames + 2;
    EXPECT_EQ(javaCalls("BannerHide"), before + kCalls);
    EXPECT_EQ(countOf(log.lines, "Static AdsCall"), kCalls);
    EXPECT_EQ(countOf(log.lines, "jClass Located?"), kCalls);
    EXPECT_EQ(countOf(log.lines, traceOfMethodId("BannerHide")), kCalls);
    EXPECT_EQ(countOf(log.lines, "Finish"), kCalls);
    // Only the two worker calls attach a thread; the 600 calls on the main thread find it attached
    // already.
    EXPECT_EQ(countOf(log.lines, "Status isAttached: 1"), 2);
    auto calls = engine::CallRecord::get().take();
    // Repeats of one operation fold into a single record entry whose count rises, here to 602.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].argument, "BannerHide");
    EXPECT_EQ(calls[0].count, kCalls);
}

TEST_F(InterfaceJniTest, AnExceptionThrownByTheJavaMethodIsClearedAndTheNextCallWorks) {
    for (ThreadKind kind : kThreadKinds) {
        for (const Operation& op : kOperations) {
            SCOPED_TRACE(std::string(op.method) + " on the " + describe(kind));
            const int before = javaCalls(op.method);
            // This only arms the throw. callJava reports any exception raised during its own call,
            // so the exception has to come out of the operation run below.
            callJava("throwOnNextCall");

            LogCapture log;
            ThreadOutcome outcome = runOn(kind, op.call);
            // An unattached worker has no environment left to ask, so there this keeps its default
            // of false and the status check below carries the weight.
            EXPECT_FALSE(outcome.exceptionPending);
            EXPECT_EQ(outcome.envStatus, kind == ThreadKind::UnattachedWorker ? JNI_EDETACHED : JNI_OK);
            ASSERT_FALSE(log.lines.empty());
            // The trace still reaches its last line although the Java method threw.
            EXPECT_EQ(log.lines.back(), "Finish");

            outcome = runOn(kind, op.call);
            EXPECT_FALSE(outcome.exceptionPending);
            // The call that threw counts as a run too, hence two: that one and the one after it.
            EXPECT_EQ(javaCalls(op.method), before + 2);
        }
    }
}

} // namespace
} // namespace bridgetest
