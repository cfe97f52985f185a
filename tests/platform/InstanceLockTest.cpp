#include "platform/InstanceLock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

const std::string kName = "{6A1F3C52-0B7E-4D4B-9E3A-5C2D8F17B0E4}";

TEST(InstanceLock, LockHeldByAnotherProcessRefusesUntilThatProcessEnds) {
    CTestTempDir temp;
    CScopedEnv runtime("XDG_RUNTIME_DIR", temp.Str());

    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        Platform::CInstanceLock lock;
        char answer = lock.Acquire(kName) ? 'y' : 'n';
        (void)!::write(report[1], &answer, 1);
        ::pause(); // holds the lock until killed
        ::_exit(0);
    }
    ::close(report[1]);
    char answer = 0;
    ASSERT_EQ(::read(report[0], &answer, 1), 1);
    ::close(report[0]);
    ASSERT_EQ(answer, 'y');

    Platform::CInstanceLock lock;
    std::string error;
    EXPECT_FALSE(lock.Acquire(kName, &error));
    EXPECT_FALSE(lock.IsHeld());
    EXPECT_NE(error.find("Another instance"), std::string::npos) << error;

    // However the holder ends, the lock is free afterwards.
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(lock.Acquire(kName, &error)) << error;
    EXPECT_TRUE(lock.IsHeld());
    EXPECT_EQ(lock.GetFilePath(), temp.Str() + "/" + kName + ".lock");
}

TEST(InstanceLock, SecondHolderInTheSameProcessIsRefusedUntilTheFirstIsGone) {
    CTestTempDir temp;
    CScopedEnv runtime("XDG_RUNTIME_DIR", temp.Str());
    {
        Platform::CInstanceLock first;
        ASSERT_TRUE(first.Acquire(kName));
        Platform::CInstanceLock second;
        EXPECT_FALSE(second.Acquire(kName));
        EXPECT_TRUE(second.Acquire("{another}")); // other names are independent
        first.Release();
        EXPECT_TRUE(second.Acquire(kName));
    }
    Platform::CInstanceLock third;
    EXPECT_TRUE(third.Acquire(kName));
}

TEST(InstanceLock, LockFileStaysInsideItsFolder) {
    CTestTempDir temp;
    {
        CScopedEnv runtime("XDG_RUNTIME_DIR", temp.Str());
        EXPECT_EQ(Platform::CInstanceLock::GetLockFilePath("../../etc/x y"), temp.Str() + "/.._.._etc_x_y.lock");
        EXPECT_EQ(Platform::CInstanceLock::GetLockFilePath(".."), temp.Str() + "/_...lock");
        EXPECT_EQ(Platform::CInstanceLock::GetLockFilePath(""), temp.Str() + "/_.lock");
    }
    // Without a runtime folder the temporary folder is used, per user.
    CScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    CScopedEnv tmp("TMPDIR", temp.Str());
    EXPECT_EQ(Platform::CInstanceLock::GetLockFilePath(kName),
              temp.Str() + "/" + kName + "-" + std::to_string(::getuid()) + ".lock");
    Platform::CInstanceLock lock;
    EXPECT_TRUE(lock.Acquire(kName));
}

} // namespace
