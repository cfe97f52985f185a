// The run loop of the application and the game clock, on the real frame update
// (SDL's dummy video driver, custom time source).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Sdk/App/Actor.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/Main/Game.h"
#include "Sdk/Utility/Time.h"

namespace {

// A game that runs its fixed steps the way the game does: while a whole
// step is due after the step time, the step time moves on by one step.
class CClockGame : public Sdk::CGame {
public:
    int m_iFramesWanted = 320;
    int m_iFrames = 0;
    int m_iSteps = 0;
    double m_dFrameSeconds = 1.0 / 64.0; // 15.625 ms, exact in binary
    float m_fScaleFromFrame = 1.0f;
    int m_iScaleAtFrame = -1;
    std::vector<float> m_fractions;
    std::vector<uint32_t> m_frameMs;
    float m_fLastFps = 0.0f;
    Sdk::CCustomTimeSource m_source;

    bool FinishInit() override {
        SetStepDuration(50);
        m_source.Init();
        m_source.AppendFrameStep(m_dFrameSeconds);
        GetFrameClock()->SetTimeSource(&m_source);
        return true;
    }

    bool OnFrame() override {
        const uint32_t s = GetStepDuration();
        while (GetStepTime() + s < GetGameTime()) {
            AdvanceStepTime(s);
            ++m_iSteps;
        }
        m_fractions.push_back(GetStepFraction());
        m_frameMs.push_back(GetFrameTimeMs());
        m_fLastFps = GetFramesPerSecond();
        if (++m_iFrames == m_iScaleAtFrame) SetTimeScale(m_fScaleFromFrame);
        if (m_iFrames >= m_iFramesWanted) RequestQuit();
        return true;
    }
};

TEST(AppLoop, RealLoopAdvancesTheGameClockAndTheSteps) {
    CClockGame game;
    game.Run(1, nullptr, nullptr, "game.exe -x", 1, 0);

    ASSERT_EQ(game.m_iFrames, 320);
    // 320 frames of 15.625 ms: 5000 ms, nothing lost in the remainders.
    EXPECT_EQ(game.GetGameTime(), 5000u);
    EXPECT_NEAR(game.GetTimeRemainder(), 0.0f, 1e-3f);
    // Steps run while a whole step is due: the last one starts at 4950.
    EXPECT_EQ(game.GetStepTime(), 4950u);
    EXPECT_EQ(game.m_iSteps, 99);
    // The frame milliseconds are the whole parts: 15 and 16 in turn, 5000 in all.
    uint64_t sum = 0;
    for (uint32_t ms : game.m_frameMs) {
        EXPECT_TRUE(ms == 15 || ms == 16) << ms;
        sum += ms;
    }
    EXPECT_EQ(sum, 5000u);
    // After the steps of a frame at most one step is due: the fraction is
    // above 0 and at most 1.
    for (float f : game.m_fractions) {
        EXPECT_GT(f, 0.0f);
        EXPECT_LE(f, 1.0f);
    }
    // Frame 8: game time 125, steps to 100 -> 25/50.
    EXPECT_FLOAT_EQ(game.m_fractions[7], 0.5f);
    EXPECT_EQ(game.GetCommandLineText(), "game.exe -x");
    EXPECT_NEAR(game.m_fLastFps, 64.0f, 1e-3f);
}

TEST(AppLoop, TimeScaleMultipliesTheGameTime) {
    CClockGame game;
    game.m_iFramesWanted = 64;
    game.m_iScaleAtFrame = 32;
    game.m_fScaleFromFrame = 2.0f;
    game.Run(0, nullptr, nullptr, nullptr, 0, 0);
    // 32 frames at scale 1 (500 ms), 32 at scale 2 (1000 ms).
    EXPECT_EQ(game.GetGameTime(), 1500u);
}

TEST(AppLoop, StepFractionRules) {
    struct SCase {
        uint32_t step;
        uint64_t game;
        uint64_t stepTime;
        float expected;
    } cases[] = {
        {0, 100, 0, 1.0f},    // no step: always 1
        {50, 100, 100, 0.0f}, // not past the step time
        {50, 100, 120, 0.0f}, // step time ahead
        {50, 110, 100, 0.2f},
        {50, 150, 100, 1.0f}, // a whole step due
        {50, 400, 100, 1.0f}, // several due
    };
    for (const SCase& c : cases) {
        class CProbe : public Sdk::CGame {
        public:
            void Set(uint64_t game, uint64_t step) {
                m_uGameTime = game;
                m_uStepTime = step;
            }
        } game;
        game.SetStepDuration(c.step);
        game.Set(c.game, c.stepTime);
        EXPECT_FLOAT_EQ(game.GetStepFraction(), c.expected) << c.step << " " << c.game << " " << c.stepTime;
        EXPECT_FLOAT_EQ(game.GetInterpolationFraction(), c.expected);
    }
}

TEST(AppLoop, OnFrameTickKeepsTheRemainderAndResetTimerClearsIt) {
    Sdk::CGame game;
    game.SetTimeScale(0.5f);
    EXPECT_TRUE(game.OnFrameTick(0.003f)); // 1.5 ms scaled
    EXPECT_EQ(game.GetGameTime(), 1u);
    EXPECT_EQ(game.GetFrameTimeMs(), 1u);
    EXPECT_NEAR(game.GetTimeRemainder(), 0.5f, 1e-4f);
    game.OnFrameTick(0.003f); // 1.5 + 0.5
    EXPECT_EQ(game.GetGameTime(), 3u);
    EXPECT_EQ(game.GetFrameTimeMs(), 2u);
    game.AdvanceStepTime(2);
    game.ResetTimer();
    EXPECT_EQ(game.GetGameTime(), 0u);
    EXPECT_EQ(game.GetStepTime(), 0u);
    EXPECT_EQ(game.GetTimeRemainder(), 0.0f);
}

// ------------------------------------------------------------------ sequences

class CSequenceApp : public Sdk::CApp {
public:
    std::vector<std::string> m_calls;
    std::string m_failAt;
    int m_iRestarts = 0;
    int m_iUpdatesPerRun = 3;
    int m_iUpdates = 0;

    bool Step(const char* name) {
        m_calls.push_back(name);
        return m_failAt != name;
    }
    bool Init() override {
        m_calls.push_back("Init");
        m_iUpdates = 0;
        return Sdk::CApp::Init();
    }
    bool Update() override {
        m_calls.push_back("Update");
        return ++m_iUpdates < m_iUpdatesPerRun;
    }
    void Release() override {
        m_calls.push_back("Release");
        Sdk::CApp::Release();
    }
    bool IsRestartRequested() override { return m_iRestarts-- > 0; }

    bool CreateSystemObject() override { return Step("CreateSystemObject") && Sdk::CApp::CreateSystemObject(); }
    bool PrepareInit() override { return Step("PrepareInit"); }
    bool SetUpHeap() override { return Step("SetUpHeap"); }
    bool CreateErrorReporter() override { return Step("CreateErrorReporter") && Sdk::CApp::CreateErrorReporter(); }
    bool InitFileSystems() override { return Step("InitFileSystems"); }
    bool InitLog() override { return Step("InitLog"); }
    bool CreateOutput() override { return Step("CreateOutput") && Sdk::CApp::CreateOutput(); }
    bool CreateFrameClock() override { return Step("CreateFrameClock") && Sdk::CApp::CreateFrameClock(); }
    bool FinishInit() override { return Step("FinishInit"); }

    void ReleaseCommandLine() override { m_calls.push_back("ReleaseCommandLine"); }
    void ReleaseFileSystems() override { m_calls.push_back("ReleaseFileSystems"); Sdk::CApp::ReleaseFileSystems(); }
    void ReleaseFrameClock() override { m_calls.push_back("ReleaseFrameClock"); Sdk::CApp::ReleaseFrameClock(); }
    void ReleaseOutput() override { m_calls.push_back("ReleaseOutput"); Sdk::CApp::ReleaseOutput(); }
    void ReleaseErrorReporter() override { m_calls.push_back("ReleaseErrorReporter"); Sdk::CApp::ReleaseErrorReporter(); }
    void ReleaseLog() override { m_calls.push_back("ReleaseLog"); }
    void ReleaseHeap() override { m_calls.push_back("ReleaseHeap"); }
    void ReleaseSystemObject() override { m_calls.push_back("ReleaseSystemObject"); Sdk::CApp::ReleaseSystemObject(); }
    bool DestroyAppWindow() override {
        m_calls.push_back("DestroyAppWindow");
        return Sdk::CApp::DestroyAppWindow();
    }
};

const std::vector<std::string> kInitSteps = {"CreateSystemObject", "PrepareInit", "SetUpHeap",
                                             "CreateErrorReporter", "InitFileSystems", "InitLog",
                                             "CreateOutput", "CreateFrameClock", "FinishInit"};
const std::vector<std::string> kReleaseSteps = {
    "Release",      "ReleaseCommandLine", "ReleaseFileSystems",  "ReleaseFrameClock",
    "ReleaseOutput", "ReleaseErrorReporter", "ReleaseLog", "ReleaseHeap", "ReleaseSystemObject",
    "DestroyAppWindow"};

TEST(AppLoop, InitCallsItsStepsInOrderThenUpdatesThenReleases) {
    CSequenceApp app;
    app.Run(1, nullptr, nullptr, nullptr, 0, 0);
    std::vector<std::string> expected = {"Init"};
    expected.insert(expected.end(), kInitSteps.begin(), kInitSteps.end());
    expected.insert(expected.end(), {"Update", "Update", "Update"});
    expected.insert(expected.end(), kReleaseSteps.begin(), kReleaseSteps.end());
    EXPECT_EQ(app.m_calls, expected);
    // Release cleared the services.
    EXPECT_EQ(app.GetFrameClock(), nullptr);
    EXPECT_EQ(app.GetSystem(), nullptr);
    EXPECT_EQ(app.GetFileSystem(), nullptr);
    EXPECT_EQ(app.GetOutput(), nullptr);
}

TEST(AppLoop, InitStopsAtTheFirstFailingStepAndStillReleases) {
    for (size_t failing = 0; failing < kInitSteps.size(); ++failing) {
        CSequenceApp app;
        app.m_failAt = kInitSteps[failing];
        app.Run(1, nullptr, nullptr, nullptr, 0, 0);
        std::vector<std::string> expected = {"Init"};
        expected.insert(expected.end(), kInitSteps.begin(), kInitSteps.begin() + static_cast<long>(failing) + 1);
        expected.insert(expected.end(), kReleaseSteps.begin(), kReleaseSteps.end()); // no Update
        EXPECT_EQ(app.m_calls, expected) << "failing at " << kInitSteps[failing];
    }
}

TEST(AppLoop, PrepareInitFailureIsReportedAsAnErrorWithTheSourceLine) {
    Sdk::CLogOutputMemory memory;
    Sdk::CLog log(&memory);
    Sdk::COutput output; // the process output, writing to the memory log
    output.SetLog(&log);
    CSequenceApp app;
    app.m_failAt = "PrepareInit";
    app.Run(1, nullptr, nullptr, nullptr, 0, 0);
    ASSERT_FALSE(memory.GetLines().empty());
    const std::string& line = memory.GetLines().front();
    EXPECT_NE(line.find("Sdk/Main/App("), std::string::npos) << line;
    EXPECT_NE(line.find(") : Error : PrepareInit failed"), std::string::npos) << line;
}

TEST(AppLoop, RestartRunsTheWholeCycleAgain) {
    CSequenceApp app;
    app.m_iRestarts = 2;
    app.m_iUpdatesPerRun = 2;
    app.Run(1, nullptr, nullptr, nullptr, 0, 0);
    int inits = 0, releases = 0, updates = 0;
    for (const std::string& call : app.m_calls) {
        inits += call == "Init";
        releases += call == "Release";
        updates += call == "Update";
    }
    EXPECT_EQ(inits, 3);
    EXPECT_EQ(releases, 3);
    EXPECT_EQ(updates, 6);
    EXPECT_EQ(app.m_calls.back(), "DestroyAppWindow");
}

TEST(AppLoop, RestartOfTheRealLoopRunsAgainAfterAQuit) {
    class CRestartGame : public CClockGame {
    public:
        int m_iRuns = 0;
        bool Init() override {
            ++m_iRuns;
            m_iFrames = 0;
            m_source.Release();
            return CClockGame::Init();
        }
        bool IsRestartRequested() override { return m_iRuns < 2; }
    } game;
    game.m_iFramesWanted = 10;
    game.Run(1, nullptr, nullptr, nullptr, 0, 0);
    EXPECT_EQ(game.m_iRuns, 2);
    EXPECT_EQ(game.m_iFrames, 10); // the quit of the first run did not stop the second
}

TEST(AppLoop, GameInitMakesTheActorStoreAndReleaseLogsTheTree) {
    Sdk::CLogOutputMemory memory;
    Sdk::CLog log(&memory);
    class CStoreGame : public Sdk::CGame {
    public:
        Sdk::CLog* m_pTestLog = nullptr;
        bool m_bHadStore = false;
        Sdk::ID m_childId;
        bool InitLog() override {
            SetLog(m_pTestLog);
            return true;
        }
        bool FinishInit() override { return true; }
        bool Update() override {
            m_bHadStore = GetActorStore() != nullptr;
            EXPECT_TRUE(CreateActorRoot());
            auto* child = new Sdk::CActor();
            child->SetName("Child");
            EXPECT_EQ(AddActor(child, nullptr), child);
            m_childId = child->GetID();
            EXPECT_EQ(FindActor(m_childId), child);
            std::vector<Sdk::CActor*> all;
            CollectActors(all);
            EXPECT_EQ(all.size(), 2u);
            return false;
        }
    } game;
    game.m_pTestLog = &log;
    game.Run(1, nullptr, nullptr, nullptr, 0, 0);
    EXPECT_TRUE(game.m_bHadStore);
    EXPECT_EQ(game.GetActorStore(), nullptr);
    EXPECT_EQ(game.FindActor(game.m_childId), nullptr);
    bool begin = false, end = false;
    for (const std::string& line : memory.GetLines()) {
        begin = begin || line.find("Begin Actors") != std::string::npos;
        end = end || line.find("End Actors") != std::string::npos;
    }
    EXPECT_TRUE(begin && end);
}

TEST(AppLoop, DescriptorsAndInstanceSlot) {
    EXPECT_EQ(Sdk::CBaseApp::GetInstance(), nullptr);
    {
        Sdk::CGame game;
        EXPECT_EQ(Sdk::CBaseApp::GetInstance(), &game);
        EXPECT_EQ(game.GetType().GetName(), "CGame");
        EXPECT_TRUE(game.IsKindOf(Sdk::CApp::GetClassDesc()));
        EXPECT_TRUE(game.IsKindOf(Sdk::Win32::CBaseApp::GetClassDesc()));
        EXPECT_TRUE(game.IsKindOf(Sdk::CBaseApp::GetClassDesc()));
        EXPECT_EQ(Sdk::CApp::GetClassDesc().GetName(), "CApp");
        EXPECT_EQ(Sdk::Win32::CBaseApp::GetClassDesc().GetName(), "CBaseApp");
        EXPECT_EQ(Sdk::CBaseApp::GetClassDesc().GetName(), "CBaseApp");
        EXPECT_NE(&Sdk::Win32::CBaseApp::GetClassDesc(), &Sdk::CBaseApp::GetClassDesc());
        EXPECT_EQ(game.GetTimeScale(), 1.0f);
    }
    EXPECT_EQ(Sdk::CBaseApp::GetInstance(), nullptr);
}

TEST(AppLoop, SystemExitEndsTheProcessWithTheCode) {
    EXPECT_EXIT(
        {
            Sdk::Win32::CSystem system;
            Sdk::Win32::CSystem::GetInstance()->Exit(7);
        },
        testing::ExitedWithCode(7), "");
}

} // namespace
