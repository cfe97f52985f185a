// The toss, the weather roll, the drive start and the scenes of the match
// flow, driven on the headless match world by two computer sides.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Sdk/Common/Any.h"
#include "game/App/Game.h"
#include "game/App/GameVariables.h"
#include "game/Game/Actors/Match/StateMatchEnd.h"
#include "game/Game/Actors/Match/StateMatchPreMatch.h"
#include "game/Game/Actors/Match/StateMatchScenes.h"
#include "game/Game/Actors/Match/StateMatchToss.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/PlayerTeam/StatePlayerTeamToss.h"
#include "game/Game/Match/Weather.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"

namespace {

using KR::CActorMatch;

class TossFlow : public MatchWorld::CMatchWorldFixture {
protected:
    void BuildFlowWorld() {
        MatchWorld::SWorldOptions options;
        options.bActionPhase = false;
        BuildWorld(options);
        Net().StartLockstep();
    }
    template <class T>
    bool IsCurrent() {
        return Sdk::IsKindOf<T>(Match().GetCurrentState());
    }
    template <class T>
    bool RunUntilState(int frames = 300) {
        return RunUntil([this] { return IsCurrent<T>(); }, frames);
    }
    // The toss as far as the pre-match weather roll's placement scene.
    void RunToss() {
        Match().PostChangeToIntroScene();
        ASSERT_TRUE(RunUntilState<KR::CStateMatchPlacementScene>()) << Log().All();
    }

    KR::CGameVariables m_variables;
};

// A half time that only stands there (its own flow runs in the end tests):
// the drive start comes after it.
class CStillHalfend : public KR::CStateMatchHalfend {
public:
    void Enter(Sdk::CState* previous) override { KR::CStateMatch::Enter(previous); }
    void Exit(Sdk::CState* next) override { KR::CStateMatch::Exit(next); }
    bool Step(int32_t) override { return true; }
};

TEST(TossNumbers, SeedAndValueFollowTheTeamIdsOnThirtyTwoBits) {
    struct Case {
        uint32_t sum, value, seed;
    };
    // S = 8 and a value of 0: (8 << 16) + 8.
    const Case cases[] = {{8, 0, 524296u}, {8, 0x00010000u, 524297u}, {0, 0xFFFFFFFFu, 0xFFFF0000u + 0xFFFFu}};
    for (const Case& c : cases) {
        EXPECT_EQ(KR::CStateMatchTossCreateResults::ComputeSeed(c.sum, c.value), c.seed) << c.sum << " " << c.value;
    }
    EXPECT_EQ(KR::CStatePlayerTeamTossCreateResults::MakeTossValue(8, 0), 524296u);
    // The high half of the raw draw reaches the low half of the value.
    EXPECT_EQ(KR::CStatePlayerTeamTossCreateResults::MakeTossValue(0, 0x12340000u), 0x1234u);
}

TEST_F(TossFlow, TwoComputerSidesTossAndTheWinnerReceives) {
    BuildFlowWorld();
    m_variables.Set(KR::CStatePlayerTeamTossCreateResults::kTestHookTossSeed, Sdk::CAny(int32_t(0)));
    RunToss();

    EXPECT_TRUE(Log().HasLine("TOSS")) << Log().All();
    EXPECT_EQ(Log().Count("Team   : "), 1);
    EXPECT_EQ(Log().Count("Result : "), 1);
    EXPECT_EQ(Log().Count("CStatePlayerTeamTossCreateResults sends Randomize"), 1);
    const int32_t winner = Match().GetTossResult(0);
    ASSERT_TRUE(winner == 0 || winner == 1);
    EXPECT_EQ(Team(winner).GetKickoffRole(), 1) << "the computer receives";
    EXPECT_EQ(Team(winner).GetSecondHalfRole(), 0);
    EXPECT_EQ(Team(1 - winner).GetKickoffRole(), 0);
    EXPECT_EQ(Team(1 - winner).GetSecondHalfRole(), 1);
    for (int32_t text : {1065, 30, 36}) EXPECT_EQ(Gui().CountMatchLogEntries(6, text), 1u) << text;
    EXPECT_EQ(Gui().CountMatchLogEntries(6, 1658), 1u) << "one weather roll";
    EXPECT_GE(Match().GetWeatherKind(), 0);
    EXPECT_EQ(Match().GetWeather(), Match().GetWeatherKind());
}

TEST_F(TossFlow, TheTestSwitchMakesTheTossRepeatable) {
    std::vector<std::vector<std::string>> digests;
    std::vector<int32_t> winners;
    for (int run = 0; run < 2; ++run) {
        BuildFlowWorld();
        m_variables.Set(KR::CStatePlayerTeamTossCreateResults::kTestHookTossSeed, Sdk::CAny(int32_t(77)));
        RunToss();
        digests.push_back(MatchLogDigest());
        winners.push_back(Match().GetTossResult(0));
        DestroyWorld();
    }
    EXPECT_EQ(digests[0], digests[1]);
    EXPECT_EQ(winners[0], winners[1]);
}

TEST_F(TossFlow, ACallEqualToTheCoinKeepsTheToss) {
    BuildFlowWorld();
    struct Case {
        int32_t caller, coin, call, winner;
    };
    const Case cases[] = {{0, 1, 1, 0}, {0, 1, 0, 1}, {1, 0, 0, 1}, {1, 0, 1, 0}, {1, 1, 7, 1}};
    for (const Case& c : cases) {
        Match().SetTossResult(0, c.caller);
        Match().SetTossResult(1, c.coin);
        ASSERT_TRUE(Match().ChangeState(new KR::CStateMatchTossChooseGob()));
        Match().HandleMessage(KR::CStateMsgTossChoiceResult(c.call), false);
        // A second call before the change is ignored.
        Match().HandleMessage(KR::CStateMsgTossChoiceResult(c.call == 0 ? 1 : 0), false);
        EXPECT_EQ(Match().GetTossResult(0), c.winner) << c.caller << " " << c.coin << " " << c.call;
    }
}

TEST_F(TossFlow, ScenarioHooksForceTheHomeTeamsRole) {
    BuildFlowWorld();
    struct Case {
        bool receiver, kicker;
        int32_t winner, role, homeRole;
    };
    const Case cases[] = {
        {false, false, 1, 0, 1}, // the away winner kicks
        {true, false, 1, 0, 1},  // 48: home receives
        {false, true, 1, 1, 0},  // 7: home kicks
        {true, true, 0, 0, 1},   // 48 before 7
    };
    for (const Case& c : cases) {
        if (c.receiver && c.kicker) ForceHooks({{48, 1}, {7, 1}});
        else if (c.receiver) ForceHooks({{48, 1}});
        else if (c.kicker) ForceHooks({{7, 1}});
        else ClearHooks();
        Match().SetTossResult(0, c.winner);
        ASSERT_TRUE(Match().ChangeState(new KR::CStateMatchTossChooseRole()));
        Match().HandleMessage(KR::CStateMsgTossChoiceRole(c.role), false);
        EXPECT_EQ(Team(0).GetKickoffRole(), c.homeRole) << c.receiver << c.kicker;
        EXPECT_EQ(Team(1).GetKickoffRole(), 1 - c.homeRole);
        EXPECT_EQ(Team(0).GetSecondHalfRole(), 1 - c.homeRole);
        EXPECT_EQ(Match().GetReceivingTeam(), c.homeRole == 1 ? 0 : 1);
    }
}

// ---------------------------------------------------------------- weather

TEST(WeatherNumbers, SumsKindsCuesAndLabels) {
    const int32_t kinds[13] = {0, 0, 0, 1, 2, 2, 2, 2, 2, 2, 2, 3, 4};
    for (int32_t sum = 2; sum <= 12; ++sum) EXPECT_EQ(CActorMatch::GetWeatherKindOfSum(sum), kinds[sum]) << sum;
    struct Cue {
        int32_t kind, current, cue;
    };
    const Cue cues[] = {{0, -1, 95}, {1, 2, 96}, {2, -1, 93}, {2, 3, -1}, {3, 2, 94}, {4, 2, 92}};
    for (const Cue& c : cues) EXPECT_EQ(CActorMatch::GetWeatherAnnouncementCue(c.kind, c.current), c.cue);
    EXPECT_EQ(CActorMatch::GetWeatherLabelText(0), 102780);
    EXPECT_EQ(CActorMatch::GetWeatherLabelText(4), 102784);
}

TEST_F(TossFlow, NiceGivesAnExtraBounceOnlyOutsideThePreMatchRoll) {
    BuildFlowWorld();
    Match().SetWeather(KR::WEATHER_POURING_RAIN, 20.0f);
    Ball().SetExtraBounces(0);
    ASSERT_TRUE(Match().ChangeState(new KR::CStateMatchWeather()));
    Match().ChangeWeather(KR::WEATHER_NICE, 2, 2);
    EXPECT_EQ(Match().GetWeatherKind(), KR::WEATHER_NICE);
    EXPECT_EQ(Ball().GetExtraBounces(), 0) << "the pre-match roll";

    Match().SetWeather(KR::WEATHER_BLIZZARD, 20.0f);
    ASSERT_TRUE(Match().ChangeState(new KR::CStateMatchTossScene()));
    Match().ChangeWeather(KR::WEATHER_NICE, 3, 4);
    EXPECT_EQ(Ball().GetExtraBounces(), 1) << "a kick-off event's Nice";
    EXPECT_EQ(Gui().CountMatchLogEntries(6, 1658), 2u);
    EXPECT_EQ(Gui().GetMatchLog().back().GetArg("RESULT"), "7");
}

TEST_F(TossFlow, TheWeatherCommandRollsOnTheMatchGenerator) {
    BuildFlowWorld();
    const uint64_t before = DrawCount();
    Match().OnWeatherMessage(KR::CStateMsgMatchWeather(255, 0, 0));
    EXPECT_EQ(DrawCount(), before + 2) << "two dice";
    ASSERT_EQ(Gui().CountMatchLogEntries(6, 1658), 1u);
    const KR::SMatchLogEntry& entry = Gui().GetMatchLog().back();
    const int sum = std::stoi(entry.GetArg("DICE1")) + std::stoi(entry.GetArg("DICE2"));
    EXPECT_EQ(Match().GetWeatherKind(), CActorMatch::GetWeatherKindOfSum(sum));
    // A kind out of range is dropped.
    Match().OnWeatherMessage(KR::CStateMsgMatchWeather(9, 1, 1));
    EXPECT_EQ(Gui().CountMatchLogEntries(6, 1658), 1u);
}

// ---------------------------------------------------------------- scenes

TEST(IntroScene, IntroCamIsUsedOnlyWhenItNamesACamera) {
    struct Case {
        int32_t count, random, introCam, index;
    };
    const Case cases[] = {{3, 5, -1, 2}, {3, 1, 2, 2}, {3, 1, 3, 1}, {3, 1, 40, 1}, {0, 4, 0, -1}, {1, 7, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(KR::CStateMatchIntroScene::ChooseIntroCamera(c.count, c.random, c.introCam), c.index)
            << c.count << " " << c.random << " " << c.introCam;
    EXPECT_EQ(KR::CStateMatchIntroScene::IntroCameraName(4), "Camera_Intro_04");
}

TEST(SceneClock, RunsOnScaledFrameTimeAndSkipsOnlyBeforeTheFade) {
    KR::CGame game;
    game.SetFloatParam(4.0f, 0);
    EXPECT_FLOAT_EQ(KR::CMatchSceneClock::StepSeconds(16), 0.064f);
    EXPECT_TRUE(KR::CMatchSceneClock::IsSkipSpeed());
    game.SetFloatParam(0.33f, 0);
    EXPECT_FLOAT_EQ(KR::CMatchSceneClock::StepSeconds(10), 0.003f) << "truncated to whole ms";
    EXPECT_FALSE(KR::CMatchSceneClock::IsSkipSpeed());

    int camera = 0;
    KR::CMatchSceneClock clock;
    clock.Start(&camera, 4.0f);
    clock.Skip();
    EXPECT_FLOAT_EQ(clock.m_fElapsed, 3.5f);
    EXPECT_TRUE(clock.Advance(10));
    EXPECT_FALSE(clock.m_bSkippable) << "the fade has begun";
    const float elapsed = clock.m_fElapsed;
    clock.Skip();
    EXPECT_FLOAT_EQ(clock.m_fElapsed, elapsed);
}

TEST_F(TossFlow, TheIntroWithoutCamerasEndsAtOnceAndPausesNoLonger) {
    BuildFlowWorld();
    KR::CGame game;
    Match().PostChangeToIntroScene();
    RunFrame();
    ASSERT_TRUE(IsCurrent<KR::CStateMatchIntroScene>());
    EXPECT_TRUE(Log().Has("IntroScenes pushes CStateMatchTossCreateResults"));
    RunFrame();
    EXPECT_FALSE(game.IsFloatParamOff(1)) << "the pause is over";
    EXPECT_TRUE(Log().Has("IntroScenes ends the pause"));
    EXPECT_TRUE(Match().IsGiveUpAllowed());
    EXPECT_TRUE(RunUntilState<KR::CStateMatchTossCreateResults>(3));
}

} // namespace

// ---------------------------------------------------------------- drive start

class DriveStart : public TossFlow {
protected:
    // Team 0's first character is a secret weapon who took part in the drive.
    void BuildSecretWeaponWorld(int32_t controller, uint8_t bribes) {
        MatchWorld::SWorldOptions options;
        options.bActionPhase = false;
        options.rows[0] = {{.strName = "Bomber", .skills = {{54, 0.0f}}}, {.strName = "Lineman", .skills = {}}};
        options.rows[1] = {{.strName = "Away", .skills = {}}};
        BuildWorld(options);
        Net().StartLockstep();
        Team(0).SetPlayerKind(controller);
        Team(0).SetBriberies(bribes);
        Character(0, 0)->SetTakenPart(true);
    }
    static std::string RollArg(const KR::SMatchLogEntry& entry, const char* name) { return entry.GetArg(name); }
};

TEST_F(DriveStart, TheComputerBribesTheRefereeAndTheKickingPlacementFollows) {
    BuildSecretWeaponWorld(1, 1);
    ASSERT_TRUE(Match().ChangeState(new KR::CStateMatchPrePlacementReferee()));
    ASSERT_TRUE(RunUntilState<KR::CStateMatchPlacementKicker>(20)) << Log().All();
    EXPECT_EQ(Team(0).GetBriberies(), 0);
    EXPECT_FALSE(Character(0, 0)->HasTakenPart()) << "the bribe worked: no send-off";
}

TEST_F(DriveStart, AHumanWhoDoesNotAnswerRefusesAfterTenSeconds) {
    BuildSecretWeaponWorld(0, 1);
    auto* referee = new KR::CStateMatchPrePlacementReferee();
    ASSERT_TRUE(Match().ChangeState(referee));
    RunFrames(50);
    ASSERT_TRUE(IsCurrent<KR::CStateMatchPrePlacementReferee>());
    EXPECT_TRUE(referee->IsBoxOpen());
    EXPECT_TRUE(Gui().IsMessageBoxShown(KR::CActorGui::MSGBOX_MATCH_YES_NO));
    ASSERT_TRUE(RunUntilState<KR::CStateMatchPlacementKicker>(100));
    EXPECT_FALSE(Gui().IsMessageBoxShown(KR::CActorGui::MSGBOX_MATCH_YES_NO));
    EXPECT_EQ(Team(0).GetBriberies(), 1);
    EXPECT_TRUE(Character(0, 0)->HasTakenPart());
}

TEST_F(DriveStart, NobodyIsAskedWithoutBribesOrWithTheRefereeAway) {
    struct Case {
        uint8_t bribes;
        bool refereeAway;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        BuildSecretWeaponWorld(1, c.bribes);
        Match().SetRefereeAway(c.refereeAway);
        ASSERT_TRUE(Match().ChangeState(new KR::CStateMatchPrePlacementReferee()));
        ASSERT_TRUE(RunUntilState<KR::CStateMatchPlacementKicker>(3)) << c.refereeAway;
        EXPECT_EQ(Team(0).GetBriberies(), c.bribes);
        DestroyWorld();
    }
}

TEST_F(DriveStart, AfterABreakTheDugoutSceneResetsTheTeamsThenTheKickerPlaces) {
    BuildSecretWeaponWorld(1, 0);
    ASSERT_TRUE(Match().ChangeState(new CStillHalfend()));
    ASSERT_TRUE(Match().ChangeState(new KR::CStateMatchPrePlacementReferee()));
    ASSERT_TRUE(RunUntilState<KR::CStateMatchPrePlacement>(3));
    ASSERT_TRUE(RunUntilState<KR::CStateMatchPlacementKicker>(5));
}

TEST_F(DriveStart, KnockedOutPlayersComeBackOnTheirRollWithCheerleadersCappedAtSix) {
    BuildFlowWorld();
    Team(0).SetSponsorCheerleaders(2);
    for (int n = 0; n < 3; ++n) {
        Team(0).RemoveCharacterFromZone(Character(0, n), KR::CActorTeam::ZONE_KNOCKED_OUT, false);
        Character(0, n)->GetStatus()->SetStatus(KR::STATUS_KNOCKED_OUT);
    }
    std::vector<KR::CActorCharacter*> recovered[2];
    KR::CDriveStart::ResetTeamsForDrive(recovered);
    const int32_t target = KR::CDriveStart::GetRecoveryTarget();
    ASSERT_EQ(Gui().CountMatchLogEntries(2, 49), 3u);
    size_t back = 0;
    for (const KR::SMatchLogEntry& entry : Gui().GetMatchLog()) {
        const int rolled = std::stoi(RollArg(entry, "DETAIL"));
        const int result = std::stoi(RollArg(entry, "DICERESULT"));
        EXPECT_EQ(result, std::min(rolled + 2, 6)) << RollArg(entry, "DETAIL");
        EXPECT_EQ(RollArg(entry, "REQUIREDRESULT"), std::to_string(target));
        EXPECT_EQ(entry.iResult, result >= target ? 1 : 2);
        back += result >= target;
    }
    EXPECT_EQ(recovered[0].size(), back);
    for (KR::CActorCharacter* character : recovered[0]) {
        EXPECT_EQ(character->GetZone(), KR::CActorTeam::ZONE_RESERVES);
        EXPECT_EQ(character->GetStatus()->GetStatus(), KR::STATUS_OK);
    }
}

TEST_F(DriveStart, AHeatCollapseMissesOneDriveOnly) {
    // The first seed whose heat rolls take someone down.
    bool collapsed = false;
    for (uint32_t seed = 1; seed < 40 && !collapsed; ++seed) {
        MatchWorld::SWorldOptions options;
        options.bActionPhase = false;
        options.uSeed = seed;
        BuildWorld(options);
        Match().SetWeather(KR::WEATHER_SWELTERING_HEAT, 20.0f);
        for (int t = 0; t < 2; ++t)
            for (int n = 0; n < 3; ++n) Place(t, n, 3 + n, t == 0 ? 8 : 16);
        std::vector<KR::CActorCharacter*> recovered[2];
        KR::CDriveStart::ResetTeamsForDrive(recovered);
        std::vector<KR::CActorCharacter*> victims;
        for (int t = 0; t < 2; ++t)
            for (int n = 0; n < 3; ++n)
                if (Character(t, n)->GetZone() == KR::CActorTeam::ZONE_KNOCKED_OUT) victims.push_back(Character(t, n));
        EXPECT_EQ(Gui().CountMatchLogEntries(2, 49), victims.size()) << "only a 1 is logged";
        for (const KR::SMatchLogEntry& entry : Gui().GetMatchLog()) EXPECT_EQ(entry.GetArg("DICERESULT"), "1");
        if (!victims.empty()) {
            collapsed = true;
            for (KR::CActorCharacter* victim : victims)
                EXPECT_EQ(victim->GetStatus()->GetStatus(), KR::STATUS_SWELTERING_HEAT);
            // The next drive: back in the reserves without a recovery roll.
            Match().SetWeather(KR::WEATHER_NICE, 20.0f);
            Gui().ClearMatchLog();
            KR::CDriveStart::ResetTeamsForDrive(recovered);
            EXPECT_EQ(Gui().CountMatchLogEntries(2, 49), 0u);
            for (KR::CActorCharacter* victim : victims) {
                EXPECT_EQ(victim->GetZone(), KR::CActorTeam::ZONE_RESERVES);
                EXPECT_EQ(victim->GetStatus()->GetStatus(), KR::STATUS_OK);
            }
        }
        DestroyWorld();
    }
    EXPECT_TRUE(collapsed);
}

TEST_F(TossFlow, TheComputerCallsHalfASecondAfterItsStateStarts) {
    BuildFlowWorld();
    auto* call = new KR::CStatePlayerTeamTossChooseGobAI();
    ASSERT_TRUE(Team(1).GetPlayerTeam()->PushState(call));
    RunFrames(4);
    EXPECT_FALSE(call->HasSent()) << "400 ms";
    RunFrame();
    EXPECT_TRUE(call->HasSent()) << "500 ms";
}

TEST_F(TossFlow, TheCheerleadersAfterALevelHalfDrawOnTheMatchGenerator) {
    struct Case {
        uint8_t home, away;
        uint64_t draws;
    };
    for (const Case c : {Case{1, 1, 1}, Case{2, 1, 0}}) {
        BuildFlowWorld();
        Team(0).SetScore(c.home);
        Team(1).SetScore(c.away);
        ASSERT_TRUE(Match().ChangeState(new CStillHalfend()));
        const uint64_t before = DrawCount();
        auto* scene = new KR::CStateMatchPomPomScene();
        ASSERT_TRUE(Match().ChangeState(scene));
        EXPECT_TRUE(scene->CameFromHalfTime());
        EXPECT_EQ(DrawCount() - before, c.draws) << int(c.home) << "-" << int(c.away);
        // No stadium camera: the scene ends at once and the touchdown scene
        // follows (which, without its own camera, hands over when entered).
        EXPECT_TRUE(RunUntil([this] { return Log().Has("Enter CStateMatchTouchdownScene"); }, 3));
        DestroyWorld();
    }
}
