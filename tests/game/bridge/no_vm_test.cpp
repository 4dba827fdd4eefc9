// The bridge on a host without a Java VM, as on the desktop and the web. No VM is ever started
// in this process.
#include "trace_capture.h"

#include <engine/call_record.h>
#include <engine/java.h>

#include <gtest/gtest.h>

#include <thread>

namespace bridgetest {
namespace {

TEST(InterfaceJniWithoutVm, CallsOnlyRecordThemselvesAndTheMissingVmIsLoggedOnce) {
    ASSERT_EQ(engine::javaVm(), nullptr);
    engine::CallRecord::get().setEnabled(true);
    LogCapture log;

    for (const Operation& op : kOperations)
        op.call();
    std::thread([] {
        for (const Operation& op : kOperations)
            op.call();
    }).join();

    const std::vector<std::string> expectedLog = {"InterfaceJNI: no Java VM, bridge calls do nothing"};
    EXPECT_EQ(log.lines, expectedLog);
    auto calls = engine::CallRecord::get().take();
    ASSERT_EQ(calls.size(), 2 * std::size(kOperations));
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].kind, "bridge");
        EXPECT_EQ(calls[i].argument, kOperations[i % std::size(kOperations)].method);
        EXPECT_EQ(calls[i].count, 1);
    }
    engine::CallRecord::get().setEnabled(false);
}

} // namespace
} // namespace bridgetest
