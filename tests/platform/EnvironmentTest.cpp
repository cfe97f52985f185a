// What the platform layer reads from the environment when it is missing.

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/Folders.h"
#include "platform/Headless.h"
#include "tests/platform/PlatformTestSupport.h"

namespace {

TEST(Headless, DisplaysAndTheOverrideDecide) {
    using Opt = std::optional<std::string>;
    struct Row {
        const char* what;
        Opt display, wayland, headless;
        bool expected;
    };
    const Row rows[] = {
        {"neither display", std::nullopt, std::nullopt, std::nullopt, true},
        {"empty displays count as none", std::string(), std::string(), std::nullopt, true},
        {"an X display", std::string(":0"), std::nullopt, std::nullopt, false},
        {"a Wayland display", std::nullopt, std::string("wayland-0"), std::nullopt, false},
        {"the override wins over a display", std::string(":0"), std::nullopt, std::string("1"), true},
        {"an empty override is not set", std::string(":0"), std::nullopt, std::string(), false},
    };
    for (const Row& row : rows) {
        CScopedEnv display("DISPLAY", row.display);
        CScopedEnv wayland("WAYLAND_DISPLAY", row.wayland);
        CScopedEnv headless("KRUNBALL_HEADLESS", row.headless);
        EXPECT_EQ(Platform::IsHeadless(), row.expected) << row.what;
    }
}

TEST(Folders, HomeFolderWithoutHomeComesFromThePasswordDatabase) {
    std::string expected;
    if (const struct passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
        expected = entry->pw_dir;
    while (expected.size() > 1 && expected.back() == '/') expected.pop_back();
    {
        CScopedEnv home("HOME", std::nullopt);
        EXPECT_EQ(Platform::GetHomeFolder(), expected);
    }
    {
        CScopedEnv home("HOME", std::string());
        EXPECT_EQ(Platform::GetHomeFolder(), expected) << "an empty HOME is no home";
    }
    CScopedEnv home("HOME", std::string("/somewhere/else//"));
    EXPECT_EQ(Platform::GetHomeFolder(), "/somewhere/else");
}

} // namespace
