// The end of a drive and of the match: the touchdown, half time and end
// states on the shared match world, their commentary and turn-counter
// rules, and the report written at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Game/Actors/Camera/ActorCamera.h"
#include "game/Game/Actors/Game/StateGame.h"
#include "game/Game/Actors/Match/StateMatch.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/PlayerTeam/StatePlayerTeamEnd.h"
#include "game/Game/Scenario/Hooks.h"
#include "game/Manager/ManagerMatch.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"

namespace {

using KR::CStateMatchEnd;
using KR::CStateMatchTouchdown;
using KR::CStateMatchTouchdownTT;

// Counts the messages of the end of a match that reach the actor tree.
class CEndListener : public KR::CActor {
public:
    bool OnPreMessage(const Sdk::CStateMsg& msg) override {
        if (Sdk::IsKindOf<KR::CStateMsgMatchEnd>(&msg)) ++m_iMatchEnd;
        if (const auto* end = Sdk::DynamicCast<KR::CStateMsgMatchPrematureEndOfMatch>(&msg)) {
            ++m_iPremature;
            m_iForfeit = end->GetValue(0);
        }
        if (Sdk::IsKindOf<KR::CStateMsgGuiSwitchTouchDown>(&msg)) ++m_iSwitchTouchdown;
        if (Sdk::IsKindOf<KR::CStateMsgStoryPopupShowable>(&msg)) ++m_iStoryPopup;
        return false;
    }
    int m_iMatchEnd = 0;
    int m_iPremature = 0;
    int32_t m_iForfeit = -2;
    int m_iSwitchTouchdown = 0;
    int m_iStoryPopup = 0;
};

class MatchEndTest : public MatchWorld::CMatchWorldFixture {
protected:
    void BuildEndWorld() {
        MatchWorld::SWorldOptions options;
        options.bActionPhase = false;
        BuildWorld(options);
        KR::CActorInit plain;
        m_pListener = static_cast<CEndListener*>(Game().GetStore()->AddActor(new CEndListener(), &plain));
        // Under the GUI actor: it sees what the whole tree sees and what
        // the GUI actor alone is told.
        Gui().AddChild(m_pListener);
        Net().StartLockstep();
    }
    // Runs frames until the match's current state is of that class.
    template <class State>
    bool RunUntilState(int maxFrames = 400) {
        return RunUntil([this] { return Sdk::IsKindOf<State>(Match().GetCurrentState()); }, maxFrames);
    }
    // Lets a pushed stop of all characters end at once (it is not what these
    // tests look at).
    bool EndStopAll() {
        if (!RunUntilState<KR::CStateMatchStopAllCharacters>()) return false;
        Match().PopState();
        return true;
    }
    CEndListener& Listener() { return *m_pListener; }

    CEndListener* m_pListener = nullptr;
};

// ---------------------------------------------------------------- commentary

TEST(MatchEndCommentaryTest, TouchdownCuesFollowTheScoreAfterTheTouchdown) {
    struct SCase {
        bool hasScorer;
        bool secondHalfOver;
        bool lastMinutes;
        uint8_t own;
        uint8_t other;
        int32_t first;
        int32_t second;
    };
    const SCase cases[] = {
        {true, false, false, 1, 0, 77, 78},   // takes the lead from nothing
        {true, false, false, 2, 1, 77, 75},   // leads by one
        {true, false, false, 2, 2, 77, 76},   // equaliser
        {true, false, false, 1, 3, 77, 73},   // still behind
        {true, false, false, 3, 1, 77, 74},   // two ahead
        {true, false, false, 4, 0, 77, 72},   // more than two ahead
        {true, false, true, 3, 1, 77, 71},    // last real-time minutes, two ahead
        {true, false, true, 2, 1, 77, 70},
        {true, true, false, 2, 1, 77, -1},    // the match is over: 77 alone
        {false, true, false, 0, 0, 77, -1},
        {false, false, false, 0, 0, -1, -1},  // nobody scored: nothing
    };
    for (const SCase& c : cases) {
        const CStateMatchTouchdown::SCues cues =
            CStateMatchTouchdown::SelectTouchdownCues(c.hasScorer, c.secondHalfOver, c.lastMinutes, c.own, c.other);
        EXPECT_EQ(cues.iFirst, c.first) << int(c.own) << "-" << int(c.other);
        EXPECT_EQ(cues.iSecond, c.second) << int(c.own) << "-" << int(c.other);
    }
}

TEST(MatchEndCommentaryTest, EndCueNamesTheWinnerForTheLocalHumanAndTheLoserOtherwise) {
    constexpr int32_t kHuman = KR::CActorTeam::CONTROLLER_HUMAN;
    constexpr int32_t kAI = KR::CActorTeam::CONTROLLER_AI;
    struct SCase {
        uint8_t home;
        uint8_t away;
        int32_t homeKind;
        int32_t awayKind;
        int32_t cue;
        int32_t team;
    };
    const SCase cases[] = {
        {2, 2, kHuman, kAI, 67, 0},  // a draw
        {3, 2, kHuman, kAI, 69, 0},  // the human wins by one
        {2, 3, kHuman, kAI, 66, 0},  // the human loses by one: for the loser
        {4, 1, kHuman, kAI, 68, 0},  // the human wins by three
        {1, 4, kHuman, kAI, 65, 0},  // the human loses by three
        {1, 4, kAI, kHuman, 68, 1},  // the away human wins
        {3, 2, kAI, kAI, 66, 1},     // no human: always the loser's cue
    };
    for (const SCase& c : cases) {
        const CStateMatchEnd::SEndCue cue = CStateMatchEnd::SelectEndCue(c.home, c.away, c.homeKind, c.awayKind);
        EXPECT_EQ(cue.iCue, c.cue) << int(c.home) << "-" << int(c.away);
        EXPECT_EQ(cue.iTeam, c.team) << int(c.home) << "-" << int(c.away);
    }
}

TEST(MatchEndCommentaryTest, TouchdownCorrectsTheTurnCounterByTheScorerAndTheReceivingTeam) {
    struct SCase {
        bool newRules;
        int32_t scorer;
        int32_t active;
        int32_t receiving;
        int32_t steps;
    };
    const SCase cases[] = {
        {true, 1, 0, 0, 1},   // scored by the team that is not active
        {true, 0, 0, 0, 0},   // the active team is the receiving team
        {true, 0, 0, 1, 1},   // the active team is not the receiving team
        {true, -1, 0, 1, 0},  // no scorer
        {false, 1, 0, 0, 0},  // old rules: only the receiving test
        {false, 0, 0, 1, 1},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CStateMatchTouchdownTT::TurnCorrection(c.newRules, c.scorer, c.active, c.receiving), c.steps);
}

// ---------------------------------------------------------------- turn counter

TEST_F(MatchEndTest, TurnCounterStaysWithinTheHalfAndStopsUnderTheMatchTimerHook) {
    BuildEndWorld();
    ASSERT_EQ(KR::Scenario::FindHookExact("DisableMatchTimer"), 73);
    Match().SetTurnsPerHalf(8);
    Match().SetProlongationTurns(0);
    Match().SetTurnCounter(7);
    Match().AdvanceTurnCounter(1);
    EXPECT_EQ(Match().GetTurnCounter(), 8);
    Match().AdvanceTurnCounter(5);
    EXPECT_EQ(Match().GetTurnCounter(), 8) << "never beyond turns per half plus prolongation";
    Match().SetProlongationTurns(2);
    Match().AdvanceTurnCounter(5);
    EXPECT_EQ(Match().GetTurnCounter(), 10);
    Match().AdvanceTurnCounter(-40);
    EXPECT_EQ(Match().GetTurnCounter(), -1) << "never below -1";
    ForceHooks({{73, 1}});
    Match().AdvanceTurnCounter(3);
    EXPECT_EQ(Match().GetTurnCounter(), -1);
}

// ---------------------------------------------------------------- touchdown

TEST_F(MatchEndTest, TouchdownScoresSwapsTheKickOffAndStopsEveryoneAfterFiveSeconds) {
    BuildEndWorld();
    Place(0, 0, 7, 25);
    Ball().SetCarrier(Character(0, 0));
    Team(0).SetKickoffRole(1);
    Team(1).SetKickoffRole(0);
    Match().SetKickerCell(Cell(7, 12));
    Match().ChangeToTouchdown();
    ASSERT_TRUE(Sdk::IsKindOf<CStateMatchTouchdownTT>(Match().GetCurrentState()));

    EXPECT_EQ(Team(0).GetScore(), 1);
    EXPECT_EQ(Team(1).GetScore(), 0);
    EXPECT_EQ(Team(0).GetKickoffRole(), 0) << "the scorer's team kicks off next";
    EXPECT_EQ(Team(1).GetKickoffRole(), 1);
    EXPECT_EQ(Match().GetScoringCell(), Cell(7, 25));
    ASSERT_EQ(Gui().CountMatchLogEntries(7, 50), 1u);
    const KR::SMatchLogEntry& line = Gui().GetMatchLog().back();
    EXPECT_EQ(line.GetArg("CHARA"), "Home 0");
    EXPECT_EQ(line.GetArg("IDCHARA").size(), 2u);
    EXPECT_EQ(line.GetArg("TEAM"), "Home");
    EXPECT_EQ(Listener().m_iSwitchTouchdown, 1);

    auto* state = static_cast<CStateMatchTouchdown*>(Match().GetCurrentState());
    const int fadesBefore = Match().GetBlackLayoutLoads();
    RunFrames(44);
    EXPECT_EQ(Match().GetBlackLayoutLoads(), fadesBefore) << "no fade before 4500 ms";
    RunUntil([state] { return state->GetElapsed() >= 4500; }, 10);
    EXPECT_EQ(Match().GetBlackLayoutLoads(), fadesBefore + 1);
    ASSERT_TRUE(RunUntilState<KR::CStateMatchStopAllCharacters>(20));
    EXPECT_EQ(Match().GetBlackLayoutLoads(), fadesBefore + 1) << "the fade happens once";
    EXPECT_FALSE(Ball().IsLive());
    Match().PopState();
    // Entered again after the stop: every state goes and the desktop's
    // replay comes (nothing to replay here: it hands over to the
    // cheerleaders at once).
    ASSERT_TRUE(RunUntilState<KR::CStateMatchTouchdownReplay>(5));
    EXPECT_EQ(Match().GetStateCount(), 1u);
    EXPECT_EQ(Team(0).GetScore(), 1) << "the second entry scores nothing";
    EXPECT_TRUE(RunUntilState<KR::CStateMatchPomPomScene>(5));
}

TEST_F(MatchEndTest, TouchdownWithoutALastCarrierChangesNoScoreButTheFlowGoesOn) {
    BuildEndWorld();
    Match().ChangeToTouchdown();
    EXPECT_EQ(Team(0).GetScore(), 0);
    EXPECT_EQ(Team(1).GetScore(), 0);
    EXPECT_EQ(Gui().CountMatchLogEntries(7, 50), 0u);
    EXPECT_TRUE(RunUntilState<KR::CStateMatchStopAllCharacters>(60));
}

TEST_F(MatchEndTest, TouchdownByTheActiveReceivingTeamKeepsTheTurnCounter) {
    BuildEndWorld();
    Place(1, 0, 7, 0);
    Ball().SetCarrier(Character(1, 0));
    Match().SetTurnsPerHalf(8);
    Match().SetTurnCounter(3);
    Match().SetActiveTeam(&Team(0));
    Match().SetReceivingTeam(0);
    Match().ChangeToTouchdown();
    ASSERT_TRUE(EndStopAll());
    RunFrame();
    EXPECT_EQ(Match().GetTurnCounter(), 4) << "scored by the team that was not active: one turn on";
}

// ---------------------------------------------------------------- half time

TEST_F(MatchEndTest, HalfTimeSwapsEndsGivesTheSecondHalfRolesAndMirrorsCells) {
    BuildEndWorld();
    Place(0, 1, 2, 20);
    Team(0).SetKickoffRole(0);
    Team(0).SetSecondHalfRole(1);
    Team(1).SetKickoffRole(1);
    Team(1).SetSecondHalfRole(0);
    Team(0).SetTeamRerolls(3);
    Team(0).SetRerolls(0);
    Match().SetHalf(0);
    Match().ChangeToHalfend();
    ASSERT_TRUE(EndStopAll());
    RunFrame();
    ASSERT_TRUE(Sdk::IsKindOf<KR::CStateMatchHalfend>(Match().GetCurrentState()));
    EXPECT_EQ(Gui().CountMatchLogEntries(4, 339), 1u);
    auto* state = static_cast<KR::CStateMatchHalfend*>(Match().GetCurrentState());
    RunUntil([state] { return state->GetElapsed() >= 2900; }, 40);
    EXPECT_EQ(Team(0).GetSide(), 1) << "nothing changes before the half-time scene ends";
    ASSERT_TRUE(RunUntilState<KR::CStateMatchPomPomScene>(5));

    EXPECT_EQ(Match().GetHalf(), 1);
    EXPECT_EQ(Team(0).GetKickoffRole(), 1);
    EXPECT_EQ(Team(1).GetKickoffRole(), 0);
    EXPECT_EQ(Team(0).GetSide(), 0);
    EXPECT_EQ(Team(1).GetSide(), 1);
    EXPECT_EQ(Team(0).GetRerollsLeft(), 3) << "re-rolls back to the team's number";
    EXPECT_EQ(Character(0, 1)->GetCell(), Cell(12, 5)) << "(2, 20) mirrored on the 15 x 26 grid";
    const KR::CActorTeam* receiving = Game().GetTeamByKickoffRole(1);
    EXPECT_EQ(Match().GetReceivingTeam(), receiving != nullptr ? receiving->GetIndex() : -1);
}

// ---------------------------------------------------------------- end of match

TEST_F(MatchEndTest, EndAnnouncesOnceAfterTheEndingSceneThenUnloadsThreeSecondsLater) {
    BuildEndWorld();
    Match().ChangeToEnd();
    ASSERT_TRUE(EndStopAll());
    ASSERT_TRUE(RunUntilState<KR::CStateMatchEndingScene>(5)) << "an ordinary end shows the ending scene";
    ASSERT_TRUE(RunUntil([this] { return Listener().m_iMatchEnd > 0; }, 5));
    EXPECT_TRUE(Log().Has("Match report not written")) << "no match manager here: logged, the match still ends";
    auto* end = Sdk::DynamicCast<CStateMatchEnd>(Match().GetCurrentState());
    ASSERT_NE(end, nullptr);
    RunUntil([end] { return end->GetElapsed() >= 2900; }, 40);
    EXPECT_FALSE(Sdk::IsKindOf<KR::CStateGameMatchUnload>(Game().GetCurrentState()));
    ASSERT_TRUE(RunUntil([this] { return Sdk::IsKindOf<KR::CStateGameMatchUnload>(Game().GetCurrentState()); }, 5));
    RunFrames(20);
    EXPECT_EQ(Listener().m_iMatchEnd, 1);
    EXPECT_EQ(Match().GetStateCount(), 0u);
}

TEST_F(MatchEndTest, AGiveUpSkipsTheEndingSceneAndStillAnnouncesTheEnd) {
    BuildEndWorld();
    Match().RequestQuit();
    EXPECT_FALSE(Match().CheckGiveUp()) << "giving up is not allowed yet";
    EXPECT_TRUE(Match().IsQuitRequested());
    Match().SetGiveUpAllowed(true);
    Match().SetForfeitingTeam(1);
    Gui().SetMessageBoxShown(KR::CActorGui::MSGBOX_OK, true);
    Match().RequestQuit();
    ASSERT_TRUE(Match().CheckGiveUp());
    EXPECT_FALSE(Gui().IsMessageBoxShown(KR::CActorGui::MSGBOX_OK)) << "giving up closes the boxes";
    EXPECT_FALSE(Match().CheckGiveUp()) << "the request was cleared";
    EXPECT_EQ(Listener().m_iPremature, 1);
    EXPECT_EQ(Listener().m_iForfeit, 1);
    // The match actor's own message handling passes it on.
    EXPECT_TRUE(Match().HandleEarlyEndMessage(KR::CStateMsgMatchPrematureEndOfMatch(Listener().m_iForfeit, 0)));
    EXPECT_TRUE(Match().IsPrematureEndDone());
    EXPECT_EQ(Match().GetForfeitingTeam(), 1);
    EXPECT_FALSE(Match().IsQuitRequested());
    ASSERT_TRUE(RunUntilState<CStateMatchEnd>(5));
    ASSERT_TRUE(EndStopAll());
    bool sawScene = false;
    RunUntil([&] {
        sawScene = sawScene || Sdk::IsKindOf<KR::CStateMatchEndingScene>(Match().GetCurrentState());
        return Listener().m_iMatchEnd > 0;
    }, 10);
    EXPECT_FALSE(sawScene);
    EXPECT_EQ(Listener().m_iMatchEnd, 1);
}

TEST_F(MatchEndTest, ASecondPrematureEndAndLateNetworkEventsChangeNothing) {
    BuildEndWorld();
    Match().OnPrematureEndOfMatch(0, false);
    ASSERT_TRUE(Match().IsPrematureEndDone());
    Match().OnPrematureEndOfMatch(1, false);
    EXPECT_EQ(Match().GetForfeitingTeam(), 0);
    RunUntilState<CStateMatchEnd>(5);
    Match().OnNetworkSyncFailure();
    EXPECT_TRUE(Log().Has("Network synchronization failure : will not be handled as we are ending the match."));
    Match().OnPeerLeft(42);
    EXPECT_TRUE(Log().Has("Interrupted network connection : will not be handled as we are ending the match."));
    EXPECT_FALSE(Match().IsDisconnectionHandled());
}

TEST_F(MatchEndTest, AForfeitNamingATeamOutsideTheMatchNamesNobody) {
    BuildEndWorld();
    Match().OnPrematureEndOfMatch(7, false);
    EXPECT_EQ(Match().GetForfeitingTeam(), -1);
    EXPECT_TRUE(Match().IsPrematureEndDone());
}

TEST_F(MatchEndTest, OnlyTheFirstSynchronisationFailureReachesTheHumanSides) {
    BuildEndWorld();
    Team(0).SetControllerKind(KR::CActorTeam::CONTROLLER_HUMAN);
    Match().OnNetworkSyncFailure();
    EXPECT_FALSE(Match().IsSyncCheckArmed());
    EXPECT_TRUE(Log().Has("Network synchronization failure during match."));
    RunFrame();
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStatePlayerTeamNetSyncFailureHuman>(Team(0).GetPlayerTeam()->GetCurrentState()));
    EXPECT_FALSE(Sdk::IsKindOf<KR::CStatePlayerTeamNetSyncFailure>(Team(1).GetPlayerTeam()->GetCurrentState()))
        << "a computer side at this machine is not asked";
    const size_t states = Team(0).GetPlayerTeam()->GetStateCount();
    Match().OnNetworkSyncFailure();
    RunFrame();
    EXPECT_EQ(Team(0).GetPlayerTeam()->GetStateCount(), states);
}

TEST(MatchEndPlayerTeamTest, DisconnectedAndSyncFailureStatesFollowTheControllerFlags) {
    using PT = KR::CActorPlayerTeam;
    struct SCase {
        uint32_t flags;
        const Sdk::CClassDesc* disconnected;
        const Sdk::CClassDesc* syncFailure;
    };
    const SCase cases[] = {
        {PT::FLAG_TURN_BASED | PT::FLAG_HUMAN, &KR::CStatePlayerTeamDisconnectedHuman::GetClassDesc(),
         &KR::CStatePlayerTeamNetSyncFailureHuman::GetClassDesc()},
        {PT::FLAG_REAL_TIME | PT::FLAG_COMPUTER, &KR::CStatePlayerTeamDisconnectedAI::GetClassDesc(),
         &KR::CStatePlayerTeamNetSyncFailureAI::GetClassDesc()},
        {PT::FLAG_TURN_BASED | PT::FLAG_NETWORK, &KR::CStatePlayerTeamDisconnected::GetClassDesc(),
         &KR::CStatePlayerTeamNetSyncFailure::GetClassDesc()},
        {PT::FLAG_TURN_BASED | PT::FLAG_REPLAY, &KR::CStatePlayerTeamDisconnected::GetClassDesc(),
         &KR::CStatePlayerTeamNetSyncFailure::GetClassDesc()},
        {PT::FLAG_HUMAN, nullptr, nullptr},  // no match running
    };
    for (const SCase& c : cases) {
        const Sdk::StateFactory disconnected = PT::SelectDisconnectedFactory(c.flags);
        const Sdk::StateFactory sync = PT::SelectNetSyncFailureFactory(c.flags);
        ASSERT_EQ(disconnected == nullptr, c.disconnected == nullptr) << c.flags;
        ASSERT_EQ(sync == nullptr, c.syncFailure == nullptr) << c.flags;
        if (disconnected == nullptr) continue;
        std::unique_ptr<Sdk::CState> a(disconnected());
        std::unique_ptr<Sdk::CState> b(sync());
        EXPECT_EQ(&a->GetType(), c.disconnected) << c.flags;
        EXPECT_EQ(&b->GetType(), c.syncFailure) << c.flags;
    }
}

} // namespace

namespace {

// A touchdown replay that is shown without a renderer (the renderer's and
// the match's permissions are not what these tests look at).
class CShownReplay : public KR::CStateMatchTouchdownReplay {
protected:
    bool IsReplayShown() const override { return true; }
};

TEST_F(MatchEndTest, TheTouchdownReplayRunsItsSevenSecondsBeforeTheCheerleadersCome) {
    BuildEndWorld();
    auto* replay = new CShownReplay();
    Match().ChangeState(replay);
    EXPECT_TRUE(Match().IsInSceneMode());
    const int fades = Match().GetBlackLayoutLoads();
    RunFrames(3);
    EXPECT_EQ(Match().GetCurrentState(), replay) << "the replay does not leave on its first step";
    RunUntil([replay] { return replay->GetElapsed() >= 6.4f; }, 80);
    EXPECT_EQ(Match().GetBlackLayoutLoads(), fades);
    RunFrame();
    EXPECT_EQ(Match().GetBlackLayoutLoads(), fades + 1) << "the fade starts half a second before the end";
    EXPECT_EQ(Match().GetCurrentState(), replay);
    ASSERT_TRUE(RunUntilState<KR::CStateMatchPomPomScene>(10));
    EXPECT_EQ(Match().GetBlackLayoutLoads(), fades + 1);
    EXPECT_FALSE(Match().IsInSceneMode());
}

TEST_F(MatchEndTest, ASkippedReplayJumpsToItsFadeAndASkipAfterTheFadeChangesNothing) {
    BuildEndWorld();
    auto* replay = new CShownReplay();
    Match().ChangeState(replay);
    RunFrame();
    Game().HandleMessage(KR::CStateMsgSkipCutScene(), true);
    EXPECT_FLOAT_EQ(replay->GetElapsed(), KR::CStateMatchTouchdownReplay::kDurationS -
                                              KR::CStateMatchTouchdownReplay::kFadeS);
    RunFrame();
    EXPECT_FALSE(replay->IsFadePending());
    const float elapsed = replay->GetElapsed();
    Game().HandleMessage(KR::CStateMsgSkipCutScene(), true);
    EXPECT_FLOAT_EQ(replay->GetElapsed(), elapsed);
    EXPECT_TRUE(RunUntilState<KR::CStateMatchPomPomScene>(10));
}

TEST_F(MatchEndTest, TheTouchdownSceneDecidesTheNextKickOffHalfTimeOrTheEnd) {
    BuildEndWorld();
    Match().SetTurnsPerHalf(8);
    struct SCase {
        int32_t half;
        int32_t counter;
        const Sdk::CClassDesc* next;
    };
    const SCase cases[] = {
        {0, 3, &KR::CStateMatchPrePlacementReferee::GetClassDesc()},
        {1, 7, &KR::CStateMatchPrePlacementReferee::GetClassDesc()},
        {0, 8, &KR::CStateMatchHalfend::GetClassDesc()},
        {1, 8, &KR::CStateMatchEnd::GetClassDesc()},
    };
    for (const SCase& c : cases) {
        Match().ClearCommands();
        Match().PopAllStates();
        Match().SetHalf(c.half);
        Match().SetTurnCounter(c.counter);
        Match().ChangeState(new KR::CStateMatchTouchdownScene());
        ASSERT_NE(Match().GetCurrentState(), nullptr);
        EXPECT_EQ(&Match().GetCurrentState()->GetType(), c.next) << c.half << "/" << c.counter;
    }
}

TEST_F(MatchEndTest, TheResumeSceneStartsTheRefereeCheckAndFreesHeldStoryPopUps) {
    BuildEndWorld();
    Match().ChangeState(new KR::CStateMatchResumeScene());
    EXPECT_TRUE(Match().IsInSceneMode());
    ASSERT_TRUE(RunUntilState<KR::CStateMatchPrePlacementReferee>(3));
    EXPECT_FALSE(Match().IsInSceneMode());
    EXPECT_EQ(Listener().m_iStoryPopup, 1);
}

} // namespace

namespace {

TEST_F(MatchEndTest, AReportThatCannotBeMadeIsLoggedAndTheMatchStillEnds) {
    BuildEndWorld();
    KR::CManagerMatch manager;  // no match set up, no game link
    Match().SetReportManager(&manager);
    const uint64_t draws = DrawCount();
    EXPECT_FALSE(Match().WriteMatchReport());
    EXPECT_TRUE(Log().Has("Match report not written"));
    EXPECT_EQ(DrawCount(), draws);
    Match().ChangeToEnd();
    ASSERT_TRUE(EndStopAll());
    EXPECT_TRUE(RunUntil([this] { return Listener().m_iMatchEnd == 1; }, 10));
    EXPECT_EQ(Match().GetMatchReportCount(), 0);
}

} // namespace
