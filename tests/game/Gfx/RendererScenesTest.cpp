// The game renderer's scene list, update roots, replay clock and the
// instant-replay manager's order of participants.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine3d/main/PrNode.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Gfx/InstantReplayManager.h"
#include "game/Gfx/Renderer.h"
#include "tests/support/LogCapture.h"

namespace {

using Entry = Gfx::Win32::SceneEntry;

// Writes every call into a shared trace.
class CTraceParticipant : public KR::IReplayParticipant {
public:
    CTraceParticipant(std::string name, std::vector<std::string>& trace) : m_strName(std::move(name)), m_rTrace(trace) {}
    void BeginReplay(float time) override { m_rTrace.push_back(m_strName + " begin " + std::to_string(int(time))); }
    void Record(float time, bool recording) override {
        m_rTrace.push_back(m_strName + (recording ? " record " : " play ") + std::to_string(int(time)));
    }
    void EndReplay() override { m_rTrace.push_back(m_strName + " end"); }
    void ClearRecordings(Sdk::CLog* log) override { m_rTrace.push_back(m_strName + (log ? " clear log" : " clear")); }

private:
    std::string m_strName;
    std::vector<std::string>& m_rTrace;
};

} // namespace

TEST(GameRendererScenes, SceneListKeepsHeadAndMainEntry) {
    KR::CRenderer renderer;
    Entry* first = renderer.AddScene(nullptr, nullptr, nullptr, 0, true);  // empty list: head and main whatever the flag
    Entry* second = renderer.AddScene(nullptr, nullptr, nullptr, 0x4, false);
    Entry* third = renderer.AddScene(nullptr, nullptr, nullptr, 0, false);
    EXPECT_EQ(renderer.GetSceneHead(), first);
    EXPECT_EQ(renderer.GetMainScene(), first);
    EXPECT_TRUE(second->m_bPresent);
    EXPECT_EQ(second->m_uiDisabledSteps, 0x4u);
    EXPECT_EQ(first->m_pNext, second);
    EXPECT_EQ(third->m_pPrevious, second);

    renderer.RemoveScene(first);
    EXPECT_EQ(renderer.GetSceneHead(), second);
    EXPECT_EQ(renderer.GetMainScene(), second);
    EXPECT_EQ(second->m_pPrevious, nullptr);

    const float background[3] = {0.1f, 0.2f, 0.3f};
    Entry* front = renderer.AddScene(nullptr, nullptr, nullptr, 0, true, background, true);
    EXPECT_EQ(renderer.GetSceneHead(), front);
    EXPECT_EQ(renderer.GetMainScene(), second);
    EXPECT_FLOAT_EQ(front->m_afBackground[2], 0.3f);
    EXPECT_EQ(renderer.GetSceneCount(), 3u);

    renderer.RemoveScene(third);  // the last one
    EXPECT_EQ(second->m_pNext, nullptr);
    renderer.RemoveScene(nullptr);
    EXPECT_EQ(renderer.GetSceneCount(), 2u);
    renderer.RemoveScene(front);
    renderer.RemoveScene(second);
    EXPECT_EQ(renderer.GetSceneHead(), nullptr);
    EXPECT_EQ(renderer.GetMainScene(), nullptr);
}

TEST(GameRendererScenes, UpdateRootsAreListedOnce) {
    KR::CRenderer renderer;
    PrPointer<PrNode> a = new PrNode;
    PrPointer<PrNode> b = new PrNode;
    EXPECT_TRUE(renderer.AddUpdateRoot(nullptr, 0));
    EXPECT_TRUE(renderer.GetUpdateRoots().empty());
    EXPECT_TRUE(renderer.AddUpdateRoot(a, 2));
    EXPECT_FALSE(renderer.AddUpdateRoot(a, 0));  // listed already: the first mode stays
    EXPECT_TRUE(renderer.InsertUpdateRoot(b, 1));
    ASSERT_EQ(renderer.GetUpdateRoots().size(), 2u);
    EXPECT_EQ(renderer.GetUpdateRoots()[0].m_iMode, 2);
    renderer.UpdateRoots();
    EXPECT_TRUE(renderer.RemoveUpdateRoot(a));
    EXPECT_FALSE(renderer.RemoveUpdateRoot(a));
    EXPECT_EQ(renderer.GetUpdateRoots().size(), 1u);
}

TEST(GameRendererScenes, ReplayClockRewindsAndReturns) {
    KR::CGame game;
    KR::CRenderer renderer;
    // Without a replay manager nothing happens.
    renderer.SetClock(100.0f);
    renderer.StartInstantReplay(0.0f);
    EXPECT_FLOAT_EQ(renderer.GetClock(), 100.0f);
    EXPECT_FALSE(renderer.EnableInstantReplayRecording(true));

    ASSERT_TRUE(renderer.CreateInstantReplayManager());
    EXPECT_FALSE(renderer.EnableInstantReplayRecording(true));
    EXPECT_TRUE(renderer.EnableInstantReplayRecording(true));
    renderer.StartInstantReplay(0.0f);  // 0 means 10 s
    EXPECT_FLOAT_EQ(renderer.GetClock(), 90.0f);
    EXPECT_TRUE(renderer.IsReplayPlaying());
    EXPECT_FLOAT_EQ(game.GetFloatParam(6), 0.0f) << "pause switch 1 closed";
    renderer.SetClock(95.0f);
    renderer.StartInstantReplay(5.0f);  // the first return time is kept
    EXPECT_FLOAT_EQ(renderer.GetClock(), 95.0f);
    renderer.StopInstantReplay();
    EXPECT_FLOAT_EQ(renderer.GetClock(), 100.0f);
    EXPECT_FALSE(renderer.IsReplayPlaying());
    EXPECT_FLOAT_EQ(game.GetFloatParam(6), 1.0f) << "pause switch 1 open again";
    EXPECT_EQ(renderer.GetReplayReturnTime(), KR::CRenderer::kNoReplayPending);
}

TEST(InstantReplayManager, VisitsParticipantsInOrder) {
    KR::CGame game;
    ::Test::CLogCapture log;
    std::vector<std::string> trace;
    CTraceParticipant home("home", trace), away("away", trace), ball("ball", trace), fx0("fx0", trace),
        fx1("fx1", trace), anim("anim", trace);
    KR::CInstantReplayManager replay;
    replay.SetLog(log.Log());
    bool withTeam1 = false;
    replay.SetParticipantSource([&](KR::CInstantReplayManager::EGroup group, std::vector<KR::IReplayParticipant*>& out) {
        switch (group) {
        case KR::CInstantReplayManager::GROUP_TEAM0: out.push_back(&home); break;
        case KR::CInstantReplayManager::GROUP_TEAM1: if (withTeam1) out.push_back(&away); break;
        case KR::CInstantReplayManager::GROUP_BALL: out.push_back(&ball); break;
        case KR::CInstantReplayManager::GROUP_FX: out.push_back(&fx0); out.push_back(&fx1); break;
        case KR::CInstantReplayManager::GROUP_ANIM: out.push_back(&anim); break;
        default: break;
        }
    });

    // No match: Update touches nobody, Clear logs only its block.
    replay.SetMatchActor(nullptr);
    replay.SetRecording(true);
    replay.Update(1.0f);
    EXPECT_TRUE(trace.empty());
    replay.Clear();
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(log.Has("Clear Replay"));

    // EndReplay without a replay changes nothing.
    replay.EndReplay();
    EXPECT_FLOAT_EQ(game.GetFloatParam(6), 1.0f);

    KR::CActorMatch match;
    replay.SetMatchActor(&match);
    replay.SetRecording(false);
    replay.Update(2.0f);
    EXPECT_TRUE(trace.empty()) << "neither playing nor recording";
    replay.SetRecording(true);
    replay.Update(3.0f);  // team 1 missing: skipped, the rest visited
    EXPECT_EQ(trace, (std::vector<std::string>{"home record 3", "ball record 3", "fx0 record 3", "fx1 record 3",
                                               "anim record 3"}));
    trace.clear();
    withTeam1 = true;
    replay.BeginReplay(7.0f);
    replay.Update(4.0f);
    replay.EndReplay();
    ASSERT_EQ(trace.size(), 18u);
    EXPECT_EQ(trace[0], "home begin 7");
    EXPECT_EQ(trace[1], "away begin 7");
    EXPECT_EQ(trace[6], "home play 4");
    EXPECT_EQ(trace[17], "anim end");
    trace.clear();
    replay.Clear();
    EXPECT_EQ(trace.front(), "home clear");
    EXPECT_TRUE(log.Has("Anim-Manager"));

    // The pause switch reopens even when the match is gone mid-replay.
    replay.BeginReplay(1.0f);
    EXPECT_FLOAT_EQ(game.GetFloatParam(6), 0.0f);
    replay.SetMatchActor(nullptr);
    replay.EndReplay();
    EXPECT_FLOAT_EQ(game.GetFloatParam(6), 1.0f);
    EXPECT_FALSE(replay.IsPlaying());
}
