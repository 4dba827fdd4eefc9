// The bridge against an activity class whose methods do not all have the expected form.
#include "jvm_support.h"

#include <gtest/gtest.h>

#include <string>

namespace bridgetest {
namespace {

class MismatchedMethodTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startJvm(QUORVANE_MISMATCHED_ACTIVITY_DIR); }
};

TEST_F(MismatchedMethodTest, AMethodNotFoundAsStaticVoidWithoutArgumentsIsSkippedCleanly) {
    // BannerShow_Footer exists only as an instance method, MoreGame only with an argument.
    const Operation* mismatched[] = {&kOperations[1], &kOperations[2]};
    for (ThreadKind kind : kThreadKinds) {
        for (const Operation* op : mismatched) {
            SCOPED_TRACE(std::string(op->method) + " on the " + describe(kind));
            std::vector<std::string> expected = traceUpToClassLookup(*op, kind);
            expected.push_back("mID: 0");
            expected.push_back("Finish");

            LogCapture log;
            ThreadOutcome outcome = runOn(kind, op->call);

            EXPECT_FALSE(outcome.exceptionPending);
            EXPECT_EQ(outcome.envStatus, kind == ThreadKind::UnattachedWorker ? JNI_EDETACHED : JNI_OK);
            EXPECT_EQ(log.lines, expected);
            EXPECT_EQ(javaCalls(op->method), 0);
        }
    }
}

TEST_F(MismatchedMethodTest, AMatchingMethodOfTheSameClassStillRuns) {
    game::InterfaceJNI::BannerShow_Footer();
    game::InterfaceJNI::MoreGame();
    game::InterfaceJNI::BannerHide();

    EXPECT_FALSE(mainEnv()->ExceptionCheck());
    EXPECT_EQ(javaCalls("BannerHide"), 1);
}

} // namespace
} // namespace bridgetest
