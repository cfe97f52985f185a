#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "game/App/ProcessSetup.h"
#include "game/App/Splash.h"
#include "game/App/WindowSetup.h"
#include "tests/support/TempDir.h"

namespace {

std::unique_ptr<Sdk::CDataTree> Parse(const std::string& text) { return Sdk::CDataTree::ParseText(text); }

TEST(WindowProperties, GammaComesFromTheNodeUnlessTheCommandLineGivesOne) {
    struct SCase {
        const char* xml; // null: no node
        float cmdLine;
        float expected;
    };
    const SCase cases[] = {
        {nullptr, 0.0f, 0.0f},
        {nullptr, 0.6f, 0.6f},
        {"<WindowProperties/>", 0.0f, 0.0f},
        {"<WindowProperties><Gamma>0.4</Gamma></WindowProperties>", 0.0f, 0.4f},
        {"<WindowProperties><Gamma>0.4</Gamma></WindowProperties>", 0.7f, 0.7f},
        {"<WindowProperties><Gamma>0.4</Gamma></WindowProperties>", -1.0f, 0.4f},
        {"<WindowProperties><Gamma>bright</Gamma></WindowProperties>", 0.0f, 0.0f},
    };
    for (const SCase& c : cases) {
        std::unique_ptr<Sdk::CDataTree> node = c.xml ? Parse(c.xml) : nullptr;
        EXPECT_FLOAT_EQ(KR::SelectWindowGamma(node.get(), c.cmdLine), c.expected) << (c.xml ? c.xml : "(none)");
    }
}

TEST(WindowProperties, TitleBecomesTheProductTitleOnlyWithANode) {
    std::string title = KR::kWindowTitleLoading;
    EXPECT_TRUE(KR::InitWindowProperties(nullptr, 0.0f, nullptr, title));
    EXPECT_EQ(title, "Loading...");
    std::unique_ptr<Sdk::CDataTree> node = Parse("<WindowProperties><Gamma>0</Gamma></WindowProperties>");
    EXPECT_TRUE(KR::InitWindowProperties(node.get(), 0.0f, nullptr, title));
    EXPECT_EQ(title, "KR_EG");
    // A gamma without a window changes nothing and still succeeds.
    EXPECT_TRUE(KR::InitWindowProperties(node.get(), 0.5f, nullptr, title));
    EXPECT_FALSE(KR::SetDisplayGamma(0.5f, nullptr));
}

TEST(WindowProperties, GammaRampRunsFromStraightToFlat) {
    const auto straight = KR::BuildGammaRamp(0.0f);
    for (size_t i = 0; i < straight.size(); ++i) {
        const auto expected = static_cast<uint16_t>(std::floor((i + 1) / 256.0 * 65535.0 + 0.5));
        ASSERT_EQ(straight[i], expected) << i;
    }
    EXPECT_EQ(straight.back(), 65535);
    for (float gamma : {1.0f, 2.5f}) {
        for (uint16_t value : KR::BuildGammaRamp(gamma)) ASSERT_EQ(value, 65535) << gamma;
    }
    EXPECT_EQ(KR::BuildGammaRamp(-3.0f), straight);
    EXPECT_EQ(KR::BuildGammaRamp(std::nanf("")), straight);
    const auto half = KR::BuildGammaRamp(0.5f);
    EXPECT_GT(half[0], straight[0]);
    EXPECT_EQ(half[127], static_cast<uint16_t>(std::sqrt(128.0 / 256.0) * 65535.0 + 0.5));
}

TEST(ProcessProperties, ConfigurationPriorityWinsOverTheCommandLine) {
    struct SCase {
        const char* xml;
        const char* cmdLine;
        int expected;
    };
    const SCase cases[] = {
        {"<Process><PRIORITY>high</PRIORITY></Process>", "IDLE", 1},
        {"<Process><priority>Realtime</priority></Process>", "", 0},
        {"<Process/>", "normal", 2},
        {nullptr, "IDLE", 3},
        {nullptr, "", -1},
        {"<Process><PRIORITY>turbo</PRIORITY></Process>", "HIGH", -1},
    };
    for (const SCase& c : cases) {
        std::unique_ptr<Sdk::CDataTree> node = c.xml ? Parse(c.xml) : nullptr;
        EXPECT_EQ(KR::SelectProcessPriority(node.get(), c.cmdLine), c.expected)
            << (c.xml ? c.xml : "(none)") << " / " << c.cmdLine;
    }
}

TEST(ProcessProperties, LogsTheClassInEffectInsideItsBlock) {
    Sdk::CLogOutputMemory output;
    Sdk::CLog log(&output);
    Sdk::CLog* previous = Sdk::CLog::GetCurrent();
    std::unique_ptr<Sdk::CDataTree> node = Parse("<Process><PRIORITY>NORMAL</PRIORITY></Process>");
    EXPECT_TRUE(KR::InitProcessProperties(node.get(), "", &log));
    Sdk::CLog::SetCurrent(previous);
    bool begin = false, described = false, end = false;
    for (const std::string& line : output.GetLines()) {
        begin = begin || line.find("Begin Process") != std::string::npos;
        described = described || line.find("Priority class") != std::string::npos;
        end = end || line.find("End Process") != std::string::npos;
    }
    EXPECT_TRUE(begin);
    EXPECT_TRUE(described);
    EXPECT_TRUE(end);
}

TEST(Splash, MissingBitmapShowsNothingAndCloseForgetsThePath) {
    KR::CSplash splash;
    splash.Open("", 0, 255, 0);
    EXPECT_EQ(splash.GetPath(), "");
    CTestTempDir dir;
    const std::string missing = dir.File("Missing.bmp");
    splash.Open(missing, 0, 255, 0);
    EXPECT_EQ(splash.GetPath(), missing);
    EXPECT_FALSE(splash.IsShown());
    splash.Close();
    EXPECT_EQ(splash.GetPath(), "");
    EXPECT_EQ(&KR::CSplash::GetInstance(), &KR::CSplash::GetInstance());
}

} // namespace
