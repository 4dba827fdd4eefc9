// The bridge against a Java VM whose class path lacks the activity class (at first).
#include "jvm_support.h"

#include <engine/call_record.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace bridgetest {
namespace {

namespace fs = std::filesystem;

class MissingClassTest : public ::testing::Test {
protected:
    // An empty directory of this process's own as the class path, so that a test can put the
    // class there later.
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "quorvane-bridge-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        classDir = pattern;
        startJvm(classDir.string());
    }
    static void TearDownTestSuite() { fs::remove_all(classDir); }

    void SetUp() override {
        engine::CallRecord::get().setEnabled(true);
        engine::CallRecord::get().take();
    }
    void TearDown() override {
        engine::CallRecord::get().take();
        engine::CallRecord::get().setEnabled(false);
    }

    static inline fs::path classDir;
};

TEST_F(MissingClassTest, EveryCallReturnsWithNoPendingExceptionFromEveryKindOfThread) {
    for (ThreadKind kind : kThreadKinds) {
        for (const Operation& op : kOperations) {
            SCOPED_TRACE(std::string(op.method) + " on the " + describe(kind));
            std::vector<std::string> expected = traceUpToClassLookup(op, kind);
            expected.push_back(std::string("InterfaceJNI: class ") + game::AppActivityClassName + " not found");

            LogCapture log;
            ThreadOutcome outcome = runOn(kind, op.call);

            EXPECT_FALSE(outcome.exceptionPending);
            EXPECT_EQ(outcome.envStatus, kind == ThreadKind::UnattachedWorker ? JNI_EDETACHED : JNI_OK);
            EXPECT_EQ(log.lines, expected);
            auto calls = engine::CallRecord::get().take();
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].argument, op.method);
        }
    }
}

// Runs last when the whole file runs in one process: once loaded, the class stays loaded.
TEST_F(MissingClassTest, AFailedLookupIsTriedAgainOnTheNextCall) {
    game::InterfaceJNI::BannerHide();
    ASSERT_FALSE(mainEnv()->ExceptionCheck());

    const fs::path classFile = "com/lumetra/quorvane/AppActivity.class";
    fs::create_directories(classDir / classFile.parent_path());
    fs::copy_file(fs::path(QUORVANE_TEST_ACTIVITY_DIR) / classFile, classDir / classFile);

    for (const Operation& op : kOperations) {
        op.call();
        EXPECT_EQ(javaCalls(op.method), 1) << op.method;
    }
}

} // namespace
} // namespace bridgetest
