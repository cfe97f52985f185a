// The sound actor in a match: the match sound loading with its 194
// commentary lines, the comment forms, idle comments, the post-match
// analysis, the Match state's event sounds, the chant that follows the ball
// carrier and the listener that follows the camera. Each runs in a real game
// start over the fake device (a forked child per run, see GameSandbox.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "Sdk/Common/Log.h"
#include "game/App/Game.h"
#include "game/App/GameVariables.h"
#include "game/DB/DBRow.h"
#include "game/DB/Schema.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Camera/ActorCamera.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/Sound/ActorSoundManager.h"
#include "game/Game/Actors/Sound/StateMsgSound.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Actors/Wizard/ActorWizard.h"
#include "game/Game/Scenario/Scenario.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Sound/SoundManager.h"
#include "game/Sound/SoundRaces.h"
#include "tests/game/App/GameSandbox.h"
#include "tests/game/Sound/SoundGameRun.h"
#include "tests/support/FakeSoundBackend.h"

namespace {

using GameTest::CSandbox;
using GameTest::CTestGame;
using GameTest::SRunResult;

// A game over the fake device whose sounds stay playing once the probe runs.
GameTest::SRunResult RunMatchSoundGame(const CSandbox& sandbox, SoundTest::SoundProbe probe) {
    return SoundTest::RunSoundGame(sandbox, SoundTest::EDevice::FakeStill, probe);
}

// The match is over: no match team is left, nor the match sounds.
void EndMatch(CTestGame& game, KR::CActorSoundManager& actor) {
    game.GetActorGame()->ResetTeams();
    actor.UnloadMatchSounds();
    game.GetManager()->GetManagerMatch()->ClearMatch();
}

// The match manager's two match teams with these races and roster types.
void SetUpMatchTeams(CTestGame& game, int homeRace, int awayRace, std::initializer_list<int> homeTypes = {}) {
    KR::CManagerMatch* match = game.GetManager()->GetManagerMatch();
    match->CreateTeams();
    match->CreateResults();
    match->GetTeam(0)->m_iRaceId = homeRace;
    match->GetTeam(1)->m_iRaceId = awayRace;
    for (int type : homeTypes) {
        KR::CMatchPlayerInit player;
        player.m_player = KR::CDBRow(KR::DBColumnCount_Player_Listing);
        player.m_player.SetInt(KR::DBColumn_idPlayer_Types_3(), type);
        match->GetTeam(0)->m_vecPlayersInit.push_back(player);
    }
}

// Instances of the manager playing this ticket.
int CountPlaying(const KR::CSoundManager& manager, const KR::CSoundTicket* ticket) {
    const auto& instances = manager.GetInstances();
    return static_cast<int>(std::count_if(instances.begin(), instances.end(),
                                          [ticket](const KR::CSoundInstance* i) { return i->pTicket == ticket; }));
}

TEST(SoundMatch, AnOrcAndAHumanTeamLoadTheirRacesAndCommentsWithOneLinePerForm) {
    CSandbox sandbox;
    const SRunResult run = RunMatchSoundGame(sandbox, [](CTestGame& g, KR::CSoundManager&, KR::CActorSoundManager& actor) {
        // Orc at home with an Orc troll and a lineman, Human away.
        SetUpMatchTeams(g, 4, 1, {21, 26});
        const bool loaded = actor.LoadMatchSounds(false);
        const auto entry = [&](int index) { return actor.GetTableEntry(index) != nullptr ? 1 : 0; };
        SDK_LOG(g.GetLog()).Printf("PROBE loaded %d orc %d/%d human %d/%d goblin %d chaos %d/%d names %d td %d",
                                  loaded ? 1 : 0, entry(39), entry(97 + 39), entry(37), entry(97 + 37), entry(36),
                                  entry(34), entry(97 + 34), static_cast<int>(actor.GetData().names.size()),
                                  entry(211));
        // The keys come from the match teams; the roster keeps its voices.
        KR::CSoundKeySet races;
        KR::CSoundKeySet skip;
        KR::CollectMatchSoundKeys(races, &skip);
        SDK_LOG(g.GetLog()).Printf("PROBE keys %d skip troll %d blitzer %d", static_cast<int>(races.size()),
                                  static_cast<int>(skip.count("OrcTroll")), static_cast<int>(skip.count("OrcBlitzer")));
        EndMatch(g, actor);
    });
    ASSERT_TRUE(run.bExited) << run.strOutput;
    EXPECT_TRUE(run.Has("PROBE loaded 1 orc 1/0 human 1/1 goblin 1 chaos 0/0 names 30 td 1")) << run.strOutput;
    EXPECT_TRUE(run.Has("PROBE keys 4 skip troll 0 blitzer 1")) << run.strOutput;
    // The race lists in key order, then the 97 male and the 97 female lines.
    const size_t races = run.Find("Races");
    const size_t goblin = run.Find("Goblin\n", races);
    const size_t human = run.Find("Human\n", goblin);
    const size_t orc = run.Find("Orc\n", human);
    const size_t stars = run.Find("StarPlayers\n", orc);
    EXPECT_TRUE(races != std::string::npos && goblin != std::string::npos && human != std::string::npos &&
                orc != std::string::npos && stars != std::string::npos)
        << run.strOutput;
    EXPECT_EQ(run.Count("Loaded! : Male") + run.Count("SKIPPED : Male"), 97);
    EXPECT_EQ(run.Count("Loaded! : Female") + run.Count("SKIPPED : Female"), 97);
    EXPECT_LT(run.Find("WeatherVerySunny"), run.Find("FemaleActionBallRecoverMiss"));
    for (const char* line : {"Loaded! : MaleHistoricalOrc", "SKIPPED : FemaleHistoricalOrc",
                             "Loaded! : FemaleHistoricalHuman", "Loaded! : MaleActionSpellMagicGoblin",
                             "SKIPPED : MaleHistoricalChaos", "Loaded! : FemaleGobThrow",
                             "SKIPPED : MaleActionSpellMagicElf"})
        EXPECT_TRUE(run.Has(line)) << line;
}

TEST(SoundMatch, LevelSixHasNoCrowdAndTheNextLevelReadsItAgain) {
    CSandbox sandbox;
    const SRunResult run = RunMatchSoundGame(sandbox, [](CTestGame& g, KR::CSoundManager&, KR::CActorSoundManager& actor) {
        SetUpMatchTeams(g, 1, 1);
        KR::CGameVariables* variables = KR::CGameVariables::GetInstance();
        std::string counts;
        for (const char* level : {"01", "01", "06", "01"}) {
            variables->Set("Level", Sdk::CAny(std::string(level)));
            if (std::string(level) == "06") actor.SetPublicPositions({Sdk::CFloat3{1.0f, 2.0f, 3.0f}});
            SDK_LOG(g.GetLog()).WriteLine(std::string("PROBE level ") + level);
            actor.LoadMatchSounds(false);
            counts += std::to_string(actor.GetData().publicPositions.size()) + ",";
            // The first two loads have no unloading between them (which would
            // empty the list): the second keeps what the first read.
            if (counts.size() > 2) actor.UnloadMatchSounds();
        }
        SDK_LOG(g.GetLog()).WriteLine("PROBE crowd " + counts);
        EndMatch(g, actor);
    });
    ASSERT_TRUE(run.bExited) << run.strOutput;
    EXPECT_TRUE(run.Has("PROBE crowd 4,4,0,4,")) << run.strOutput;
    // Read for the first match and again after level "06", not for the second.
    EXPECT_EQ(run.Count("Default public positions"), 2) << run.strOutput;
}

TEST(SoundMatch, WithoutADeviceEveryCommentIsSkippedAndTheDefaultCrowdIsAskedFor) {
    CSandbox sandbox;
    const SRunResult run = sandbox.RunGame("", [](CTestGame& game) {
        ::Test::CFakeSoundBackend::Install(/*refuse=*/true);
        game.m_onRunEnd = [](CTestGame& g) {
            KR::CActorSoundManager* actor = g.GetActorGame()->GetSoundActor();
            SetUpMatchTeams(g, 13, 8);
            const bool loaded = actor->LoadMatchSounds(true);
            SDK_LOG(g.GetLog()).Printf("PROBE loaded %d ticket %d names %d", loaded ? 1 : 0,
                                      g.GetSoundManager()->CreateTicket("CommentActionTackle") != nullptr ? 1 : 0,
                                      static_cast<int>(actor->GetData().names.size()));
            g.GetManager()->GetManagerMatch()->ClearMatch();
        };
    });
    ASSERT_TRUE(run.bExited) << run.strOutput;
    EXPECT_TRUE(run.Has("PROBE loaded 1 ticket 0 names 0")) << run.strOutput;
    EXPECT_EQ(run.Count("SKIPPED : "), 194);
    EXPECT_EQ(run.Count("Loaded! : "), 0);
    EXPECT_TRUE(run.Has("Default public positions")) << run.strOutput;
}

TEST(SoundMatch, CommentsTakeTheFormOfTheirPlayerTeamSpellOrWizard) {
    CSandbox sandbox;
    const SRunResult run = RunMatchSoundGame(sandbox, [](CTestGame& g, KR::CSoundManager& manager,
                                                         KR::CActorSoundManager& actor) {
        SetUpMatchTeams(g, 13, 8); // Amazon against Chaos
        actor.LoadMatchSounds(false);
        KR::CActorTeam amazons;
        amazons.SetRaceId(13);
        KR::CActorTeam chaos;
        chaos.SetRaceId(8);
        g.GetActorGame()->SetTeam(0, &amazons);
        g.GetActorGame()->SetTeam(1, &chaos);
        // Each comment is spoken at once (the commentator is freed between them).
        const auto spoken = [&](auto&& say, int entry) {
            actor.StopTutorialLine();
            say();
            return CountPlaying(manager, actor.GetTableEntry(entry));
        };
        KR::CActorCharacter catcher;
        catcher.SetPlayerTypeId(70); // an Amazon catcher
        KR::CActorCharacter warrior;
        warrior.SetPlayerTypeId(33);
        const int tackle = 27;
        const int female = KR::CActorSoundManagerData::COMMENT_KINDS;
        KR::CSpell spell(0);
        KR::CActorWizard wizard;
        wizard.SetTeam(&chaos);
        KR::CStateWizard wizardState(&wizard);
        const int about = spoken([&] { actor.PlayCommentAbout(&catcher, tackle); }, female + tackle);
        const int aboutMale = spoken([&] { actor.PlayCommentAbout(&warrior, tackle); }, tackle);
        const int team = spoken([&] { actor.PlayTeamComment(0, 0); }, female + 0);
        const int spellForm = spoken([&] { actor.PlaySpellComment(&spell, 18); }, female + 18);
        const int wizardForm = spoken([&] { actor.PlayWizardComment(&wizardState, 19); }, 19);
        const int amazon = spoken([&] { actor.PlayHistoricalComment(13); }, female + 44);
        const size_t before = manager.GetInstances().size();
        actor.StopTutorialLine();
        actor.PlayHistoricalComment(24);
        actor.PlayTeamComment(-1, 0);
        const int none = static_cast<int>(manager.GetInstances().size() - before);
        SDK_LOG(g.GetLog()).Printf("PROBE about %d/%d team %d spell %d wizard %d amazon %d none %d", about, aboutMale,
                                  team, spellForm, wizardForm, amazon, none);
        EndMatch(g, actor);
    });
    ASSERT_TRUE(run.bExited) << run.strOutput;
    EXPECT_TRUE(run.Has("PROBE about 1/1 team 1 spell 1 wizard 1 amazon 1 none 0")) << run.strOutput;
    EXPECT_TRUE(run.Has("SKIPPED : MaleHistoricalAmazon")) << run.strOutput;
    EXPECT_TRUE(run.Has("Loaded! : FemaleHistoricalAmazon")) << run.strOutput;
    EXPECT_TRUE(run.Has("Loaded! : MaleHistoricalChaos")) << run.strOutput;
    EXPECT_TRUE(run.Has("SKIPPED : FemaleHistoricalChaos")) << run.strOutput;
}

TEST(SoundMatch, AScenarioLoadsTheTutorialLinesAndItsHookSilencesTheCommentator) {
    CSandbox sandbox;
    const SRunResult run = RunMatchSoundGame(sandbox, [](CTestGame& g, KR::CSoundManager& manager,
                                                         KR::CActorSoundManager& actor) {
        SetUpMatchTeams(g, 1, 4);
        actor.LoadMatchSounds(false);
        const int normal = actor.GetTableEntry(292) != nullptr ? 1 : 0;
        actor.UnloadMatchSounds();
        auto* scenario = new KR::Scenario::CScenario();
        g.GetActorGame()->SetScenario(scenario);
        actor.LoadMatchSounds(false);
        const int tutorial = actor.GetTableEntry(292) != nullptr && actor.GetTableEntry(348) != nullptr ? 1 : 0;
        scenario->SetHook(23, 1); // "DisableComments"
        actor.PlayTutorialLine(0);
        actor.PlayComment(actor.GetTableEntry(0));
        const int silenced = CountPlaying(manager, actor.GetTableEntry(292)) + CountPlaying(manager, actor.GetTableEntry(0));
        scenario->SetHook(23, 0);
        actor.PlayTutorialLine(56);
        const int spoken = CountPlaying(manager, actor.GetTableEntry(348));
        actor.StopTutorialLine();
        const int stopped = CountPlaying(manager, actor.GetTableEntry(348));
        SDK_LOG(g.GetLog()).Printf("PROBE normal %d tutorial %d silenced %d spoken %d stopped %d", normal, tutorial,
                                  silenced, spoken, stopped);
        g.GetActorGame()->SetScenario(nullptr);
        EndMatch(g, actor);
    });
    ASSERT_TRUE(run.bExited) << run.strOutput;
    EXPECT_TRUE(run.Has("PROBE normal 0 tutorial 1 silenced 0 spoken 1 stopped 0")) << run.strOutput;
    EXPECT_TRUE(run.Has("Load sounds Tutorial")) << run.strOutput;
}

TEST(SoundMatch, IdleCommentsNeedATeamAndComeAMinuteApart) {
    CSandbox sandbox;
    const SRunResult run = RunMatchSoundGame(sandbox, [](CTestGame& g, KR::CSoundManager& manager,
                                                         KR::CActorSoundManager& actor) {
        SetUpMatchTeams(g, 1, 1);
        actor.LoadMatchSounds(false);
        actor.EnableIdleComments(true);
        const uint32_t due = actor.GetData().uNextIdle;
        // No team: nothing, and the idle time stays.
        actor.Update(61000);
        const uint32_t stays = actor.GetData().uNextIdle;
        KR::CActorTeam humans;
        humans.SetRaceId(1);
        g.GetActorGame()->SetTeam(0, &humans);
        g.GetActorGame()->SetTeam(1, &humans);
        actor.Update(10);
        const int spoken = CountPlaying(manager, actor.GetTableEntry(52)) + CountPlaying(manager, actor.GetTableEntry(37));
        const KR::CActorSoundManagerData& d = actor.GetData();
        const bool next = d.uNextIdle == std::max(d.uCommentClock + 60000u, d.uCommentEnd + 40000u);
        actor.EnableIdleComments(false);
        SDK_LOG(g.GetLog()).Printf("PROBE due %u stays %d spoken %d next %d never %u", due, stays == due ? 1 : 0,
                                  spoken, next ? 1 : 0, actor.GetData().uNextIdle);
        EndMatch(g, actor);
    });
    ASSERT_TRUE(run.bExited) << run.strOutput;
    EXPECT_TRUE(run.Has("PROBE due 60000 stays 1 spoken 1 next 1 never 4294967295")) << run.strOutput;
}

TEST(SoundMatch, ThePostMatchAnalysisFollowsTheResult) {
    CSandbox sandbox;
    const SRunResult run = RunMatchSoundGame(sandbox, [](CTestGame& g, KR::CSoundManager& manager,
                                                         KR::CActorSoundManager& actor) {
        KR::CManagerMatch* match = g.GetManager()->GetManagerMatch();
        SetUpMatchTeams(g, 1, 4);
        actor.LoadMatchSounds(false);
        actor.UnloadMatchSounds(); // makes the analysis tickets
        // The analysis names spoken now and queued, in order.
        const auto analysis = [&](int home, int away, int conceding) {
            actor.ResetCommentQueue();
            for (int i = 270; i < 292; ++i) manager.StopNow(actor.GetTableEntry(i));
            actor.StopTutorialLine();
            match->GetTeamData(0)->m_uiScore = static_cast<uint8_t>(home);
            match->GetTeamData(1)->m_uiScore = static_cast<uint8_t>(away);
            match->SetConcedingSide(conceding);
            actor.PlayPostMatchAnalysis();
            std::string text;
            const auto name = [&](const KR::CSoundTicket* ticket) {
                for (int i = 270; i < 292; ++i)
                    if (actor.GetTableEntry(i) == ticket)
                        return KR::CActorSoundManager::GetAnalysisNames()[i - 270].substr(14);
                return std::string("?");
            };
            for (const KR::CSoundInstance* instance : manager.GetInstances())
                if (name(instance->pTicket) != "?") text += name(instance->pTicket) + ",";
            for (const auto& queued : actor.GetData().queue) text += name(queued.pTicket) + ",";
            return text;
        };
        const std::string win = analysis(2, 1, -1);
        const std::string loss = analysis(1, 2, -1);
        const std::string draw = analysis(1, 1, -1);
        const std::string conceded = analysis(3, 0, 1);
        // A strong home side: more possession, tackles and the most valuable
        // player; it played in the opponent's half; a good rating, a card
        // and a dope test.
        KR::CMatchTeamResult* home = match->GetTeamData(0);
        home->m_statistics = KR::CDBRow(KR::DBColumnCount_Statistics_Teams);
        home->m_statistics.SetInt(KR::DBColumn_iPossessionBall_36(), 60);
        home->m_statistics.SetInt(KR::DBColumn_Inflicted_iTackles_9(), 5);
        home->m_statistics.SetInt(KR::DBColumn_Occupation_iTheir_38(), 7);
        KR::CMatchPlayerResult star;
        star.m_player.SetInt(KR::DBColumn_iValue_33(), 150000);
        home->m_players.push_back(star);
        match->GetMatchCalendar() = KR::CDBRow(KR::DBColumnCount_Calendar);
        match->GetMatchCalendar().SetInt(KR::DBColumn_iRating_73(), 15);
        match->GetTeamData(1)->m_uiNbSentOff = 1;
        match->GetTeam(1)->m_uiNbDopedPlayers = 1;
        const std::string strong = analysis(2, 1, -1);
        // Placed by the side selection, the away side is the one analysed.
        home->m_iSideSelection = 1;
        const std::string away = analysis(2, 1, -1);
        SDK_LOG(g.GetLog()).Printf("PROBE win %s", win.c_str());
        SDK_LOG(g.GetLog()).Printf("PROBE loss %s", loss.c_str());
        SDK_LOG(g.GetLog()).Printf("PROBE draw %s", draw.c_str());
        SDK_LOG(g.GetLog()).Printf("PROBE conceded %s", conceded.c_str());
        SDK_LOG(g.GetLog()).Printf("PROBE strong %s", strong.c_str());
        SDK_LOG(g.GetLog()).Printf("PROBE away %s", away.c_str());
        match->ClearMatch();
    });
    ASSERT_TRUE(run.bExited) << run.strOutput;
    EXPECT_TRUE(run.Has("PROBE win TeamNoPowerWin,BallNoDomineWin,FieldLess,PostNoDope,RefNoCard,")) << run.strOutput;
    EXPECT_TRUE(run.Has("PROBE loss TeamNoPowerLoss,BallNoDomineLoss,FieldLess,PostNoDope,RefNoCard,"))
        << run.strOutput;
    EXPECT_TRUE(run.Has("PROBE draw DrawGame,BallLess,FieldLess,PostNoDope,RefNoCard,")) << run.strOutput;
    EXPECT_TRUE(run.Has("PROBE conceded GiveUp,")) << run.strOutput;
    EXPECT_TRUE(run.Has("PROBE strong PostGoodNote,TeamPowerWin,BallDomineWin,MvpVictory,FieldMore,PostDope,RefCard,"))
        << run.strOutput;
    EXPECT_TRUE(run.Has("PROBE away PostGoodNote,TeamNoPowerLoss,BallNoDomineLoss,FieldLess,PostDope,RefCard,"))
        << run.strOutput;
}

TEST(SoundMatch, TheMatchStateTurnsMatchEventsIntoSounds) {
    CSandbox sandbox;
    const SRunResult run = RunMatchSoundGame(sandbox, [](CTestGame& g, KR::CSoundManager& manager,
                                                         KR::CActorSoundManager& actor) {
        SetUpMatchTeams(g, 1, 1);
        actor.LoadMatchSounds(false);
        actor.PushState(KR::CreateStateSoundManagerMatch());
        const auto played = [&](const Sdk::CStateMsg& msg) {
            const size_t before = manager.GetInstances().size();
            actor.HandleMessage(msg, false);
            return static_cast<int>(manager.GetInstances().size() - before);
        };
        KR::CActorMatch turnBased;
        KR::CActorMatchRT realTime;
        g.GetActorGame()->SetMatchActor(&turnBased);
        const int touchdown = played(KR::CStateMsgMatchGameplayTouchdown());
        const int diceTT = played(KR::CStateMsgMatchDice());
        const int heal2 = played(KR::CStateMsgCharacterHeal(2));
        const int heal1 = played(KR::CStateMsgCharacterHeal(1));
        const int bribe = played(KR::CStateMsgCharacterUseBribery());
        const int event99 = played(KR::CStateMsgMatchEngagementEvent(99));
        g.GetActorGame()->SetMatchActor(&realTime);
        const int diceRT = played(KR::CStateMsgMatchDice());
        const int event7 = played(KR::CStateMsgMatchEngagementEvent(7));
        const int playback = played(KR::CStateMsgSoundPlaybackControlChanged());
        const int coachDice = CountPlaying(manager, actor.GetTableEntry(KR::CActorSoundManager::ENTRY_COACH_DICE));
        g.GetActorGame()->SetMatchActor(nullptr);
        SDK_LOG(g.GetLog()).Printf("PROBE td %d dice %d/%d heal %d/%d bribe %d event %d/%d playback %d coach %d",
                                  touchdown, diceTT, diceRT, heal2, heal1, bribe, event99, event7, playback, coachDice);
        actor.PopState();
        EndMatch(g, actor);
    });
    ASSERT_TRUE(run.bExited) << run.strOutput;
    // Four crowd positions: "TD" and "PublicTD" at each; the heal's crowd at
    // each, with the apothecary unless its kind is 2.
    EXPECT_TRUE(run.Has("PROBE td 5 dice 1/0 heal 4/5 bribe 1 event 0/1 playback 0 coach 2")) << run.strOutput;
}

TEST(SoundMatch, TheChantFollowsTheBallCarrierAndTheListenerTheCamera) {
    CSandbox sandbox;
    const SRunResult run = RunMatchSoundGame(sandbox, [](CTestGame& g, KR::CSoundManager& manager,
                                                         KR::CActorSoundManager& actor) {
        KR::CActorMatch match;
        KR::CActorBall ball;
        KR::CActorTeam team;
        team.SetSide(1);
        KR::CActorCharacter carrier;
        team.AddCharacter(&carrier);
        match.SetBall(&ball);
        ball.SetCarrier(&carrier);
        g.GetActorGame()->SetMatchActor(&match);
        const auto target = [&](float y) {
            ball.SetPosition2D(3.0f, y);
            return KR::CActorSoundManager::ComputeChantTarget();
        };
        const float atEnd = target(25.0f);
        const float half = target(12.5f);
        const float between = target(20.0f);
        const float wrongWay = target(-25.0f);
        ball.SetCarrier(nullptr);
        const float noCarrier = target(25.0f);
        ball.SetCarrier(&carrier);
        ball.SetPosition2D(0.0f, 25.0f);
        const float before = actor.GetData().fChantVolume;
        actor.Update(100);
        const float ramp = actor.GetData().fChantVolume - before;

        KR::CActorCamera camera;
        camera.SetCameraObject(true);
        camera.SetCameraPosition(100.0f, 200.0f, 300.0f);
        camera.SetTargetPoint(1.0f, 5.0f, 3.0f);
        g.GetActorGame()->SetCameraActor(&camera);
        actor.Update(10);
        const float* position = manager.GetListenerPosition();
        const float* forward = manager.GetListenerForward();
        g.GetActorGame()->SetCameraActor(nullptr);
        g.GetActorGame()->SetMatchActor(nullptr);
        SDK_LOG(g.GetLog()).Printf("PROBE chant %.2f %.2f %.2f %.2f %.2f ramp %.3f", atEnd, half, between, wrongWay,
                                  noCarrier, ramp);
        SDK_LOG(g.GetLog()).Printf("PROBE listener %.1f %.1f %.1f forward %.1f %.1f %.1f", position[0], position[1],
                                  position[2], forward[0], forward[1], forward[2]);
    });
    ASSERT_TRUE(run.bExited) << run.strOutput;
    EXPECT_TRUE(run.Has("PROBE chant 1.00 0.00 0.60 0.00 0.00 ramp 0.050")) << run.strOutput;
    EXPECT_TRUE(run.Has("PROBE listener 1.0 2.0 3.0 forward 0.0 1.0 0.0")) << run.strOutput;
}

TEST(SoundMatch, TheRunningGameLoadsTheMenuSoundsAndPlaysAPostedMenuMessage) {
    CSandbox sandbox;
    const SRunResult run = sandbox.RunGame("", [](CTestGame& game) {
        ::Test::CFakeSoundBackend::Install();
        game.m_iFramesPerRun = 20;
        static size_t s_buffersBefore = 0;
        game.m_onFrame = [](CTestGame& g, int frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (frame != 15) return;
            // What a screen does: the message goes to the game actor, which
            // hands it down its tree at its next command cycle.
            s_buffersBefore = ::Test::CFakeSoundBackend::Last()->GetBuffers().size();
            g.GetActorGame()->PostCall([](Sdk::CStateMachine* machine) {
                machine->HandleMessage(KR::CStateMsgMenusLevelUp(), true);
                return true;
            });
        };
        game.m_onRunEnd = [](CTestGame& g) {
            KR::CActorSoundManager* actor = g.GetActorGame()->GetSoundActor();
            // A sound's device buffer is made when it first plays.
            const size_t played = ::Test::CFakeSoundBackend::Last()->GetBuffers().size() - s_buffersBefore;
            SDK_LOG(g.GetLog()).Printf(
                "PROBE menus %d names %d played %d",
                Sdk::IsKindOf<KR::CStateSoundManagerMenus>(actor->GetCurrentState()) ? 1 : 0,
                static_cast<int>(actor->GetData().names.size()), static_cast<int>(played));
        };
    });
    ASSERT_TRUE(run.bExited) << run.strOutput;
    EXPECT_TRUE(run.Has("PROBE menus 1 names 20 played 1")) << run.strOutput;
}

} // namespace
