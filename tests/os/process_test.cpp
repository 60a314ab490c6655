/*
 * Watches a child's process id, expecting the callback to run after the child is killed but not
 * before, and expects ids that name no process to be refused with an Error.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "base/error.h"
#include "base/workers.h"
#include "os/process.h"
#include "support/child_process.h"

namespace corvane::os {
namespace {

TEST(ProcessTest, TellsWhenAWatchedProcessEnds) {
    ChildProcess child({"/bin/sleep", "60"});
    std::atomic<bool> ended = false;
    WatchProcessExit(child.pid(), [&ended] { ended = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(ended);

    child.Kill();
    // Polls in at most 5000 naps of one millisecond and stops as soon as the flag is set.
    for (int i = 0; i < 5000 && !ended; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(ended);
    Workers::StopAll();
}

TEST(ProcessTest, AProcessThatIsNotThereIsAnError) {
    pid_t gone;
    {
        ChildProcess child({"/bin/true"});
        gone = child.pid();
    }
    for (const int32_t id : {gone, 0, -1}) {
        EXPECT_THROW(WatchProcessExit(id, [] {}), Error) << id;
    }
}

}  // namespace
}  // namespace corvane::os
