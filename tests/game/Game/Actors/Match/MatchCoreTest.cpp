// The match actor's core: Init from the match keys (and its refusals), the
// halves, prolongation, the turn timer, the reseed clock, the teleport cues,
// the game actor's team lookups and the stop of all characters.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Sdk/App/ActorStore.h"
#include "Sdk/Data/DataTree.h"
#include "game/App/Game.h"
#include "game/Game/Actors/AI/AIParameters.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Match/ActorMatchInit.h"
#include "game/Game/Actors/Match/ObjectThrower.h"
#include "game/Game/Actors/Match/StateMatchStopAll.h"
#include "game/Game/Actors/PlayerTeam/StatePlayerTeamChoice.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/Zone.h"
#include "tests/game/Game/Actors/Match/MatchServicesFixture.h"

namespace {

class MatchCoreTest : public MatchServices::CMatchServicesFixture {
protected:
    // A turn-based match actor initialised from the node in a store of its
    // own (null when Init refused).
    KR::CActorMatchTT* InitMatch(Sdk::CDataTree* node) {
        KR::CActorMatchInit init(node);
        return static_cast<KR::CActorMatchTT*>(m_store.AddActor(new KR::CActorMatchTT(), &init));
    }
    std::unique_ptr<Sdk::CDataTree> ShippedMatchNode() { return MatchNode().Clone(); }

    Sdk::CActorStore m_store;
};

TEST_F(MatchCoreTest, InitReadsTheShippedMatchKeys) {
    BuildWorld();
    auto node = ShippedMatchNode();
    KR::CActorMatchTT* match = InitMatch(node.get());
    ASSERT_NE(match, nullptr);
    EXPECT_TRUE(match->IsInitialised());
    EXPECT_EQ(match->GetTurnsPerHalf(), 8);  // NbTurn 16
    EXPECT_EQ(match->GetTurnNumber(), 0);
    EXPECT_EQ(match->GetHalf(), 0);
    EXPECT_EQ(match->GetReceivingTeam(), -1);
    EXPECT_EQ(match->GetWizardOpponentTurnDuration(), 15000);
    EXPECT_GE(match->GetMinNbCharacterOnField(), match->GetMinNbCharacterOnKickZone());
    EXPECT_EQ(match->GetPlacementTimeout() % 1000, 0);
    EXPECT_EQ(match->GetReseedPeriod(), 2000u);
    ASSERT_NE(match->GetAIParameters(), nullptr);
    ASSERT_NE(match->GetObjectThrower(), nullptr);
    EXPECT_TRUE(match->GetObjectThrower()->GetObjectKinds().empty());
    for (int side = 0; side < 2; ++side)
        for (int kind = KR::ZONE_FIELD; kind <= KR::ZONE_CHEERLEADER; ++kind)
            EXPECT_NE(match->GetZone(side, kind), nullptr) << side << "/" << kind;
    EXPECT_EQ(match->GetZone(2, 0), nullptr);
    EXPECT_FLOAT_EQ(GameObject().GetFloatParam(2), 1.0f);
    m_store.DestroyActor(match);
}

TEST_F(MatchCoreTest, InitRefusesAMatchNodeWithoutARequiredNode) {
    BuildWorld();
    for (const char* required : {"ActionProbabilities", "PublicPointsPool", "AI", "PublicThrowInsPositions",
                                 "ThrownObjects", "TT"}) {
        auto node = ShippedMatchNode();
        ASSERT_TRUE(node->RemoveChild(required)) << required;
        EXPECT_EQ(InitMatch(node.get()), nullptr) << required;
    }
    KR::CActorMatchInit noNode(nullptr);
    EXPECT_EQ(m_store.AddActor(new KR::CActorMatchTT(), &noNode), nullptr);
}

TEST_F(MatchCoreTest, MissingSpeedCoefficientsKeepPlayMoving) {
    BuildWorld();
    auto node = ShippedMatchNode();
    Sdk::CDataTree* tt = node->FindChild("TT");
    ASSERT_NE(tt, nullptr);
    tt->RemoveChild("GameSpeedCoeff");
    ASSERT_NE(tt->FindChild("Characters"), nullptr);
    tt->FindChild("Characters")->RemoveChild("MoveSpeedCoeff");
    GameObject().SetFloatParam(0.25f, 2);
    KR::CActorMatchTT* match = InitMatch(node.get());
    ASSERT_NE(match, nullptr);
    EXPECT_FLOAT_EQ(match->GetMoveSpeedCoeff(), 1.0f);
    EXPECT_FLOAT_EQ(GameObject().GetFloatParam(2), 1.0f);
    m_store.DestroyActor(match);
}

TEST_F(MatchCoreTest, KickZoneMinimumRaisesTheFieldMinimumAndOddTurnsRoundDown) {
    BuildWorld();
    auto node = ShippedMatchNode();
    node->FindChild("MinNbCharacterOnField")->SetValue(Sdk::CAny(std::string("2")));
    node->FindChild("MinNbCharacterOnKickZone")->SetValue(Sdk::CAny(std::string("5")));
    node->FindChild("TT/NbTurn")->SetValue(Sdk::CAny(std::string("17")));
    KR::CActorMatchTT* match = InitMatch(node.get());
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->GetMinNbCharacterOnField(), 5);
    EXPECT_EQ(match->GetTurnsPerHalf(), 8);
    m_store.DestroyActor(match);
}

TEST_F(MatchCoreTest, ProlongationOnlyAfterALevelSecondHalf) {
    BuildWorld();
    struct SCase {
        int32_t half;
        uint8_t homeScore, awayScore;
        bool allowed;
        bool added;
    };
    const SCase cases[] = {
        {1, 1, 1, true, true}, {0, 1, 1, true, false}, {1, 2, 1, true, false}, {1, 0, 0, false, false}};
    for (const SCase& c : cases) {
        KR::CActorMatch& match = Match();
        match.StartHalf(c.half);
        match.SetTurnsPerHalf(8);
        match.SetProlongationTurns(0);
        match.SetProlongationNbTurn(2);
        match.SetTurnCounter(8);
        match.SetProlongationAllowed(c.allowed);
        Team(0).SetScore(c.homeScore);
        Team(1).SetScore(c.awayScore);
        EXPECT_TRUE(match.IsHalfOver());
        match.AddProlongationIfDue();
        EXPECT_EQ(match.IsInProlongation(), c.added) << c.half << " " << int(c.homeScore) << "-" << int(c.awayScore);
        EXPECT_EQ(match.IsHalfOver(), !c.added);
        if (c.added) {
            match.SetTurnCounter(10);
            match.AddProlongationIfDue();  // still level: two more
            EXPECT_EQ(match.GetProlongationTurns(), 4);
        }
    }
}

TEST_F(MatchCoreTest, TurnTimerStopsAtZero) {
    BuildWorld();
    Net().StartLockstep();
    KR::CActorMatch& match = Match();
    match.SetActiveTeam(&Team(0));
    ASSERT_NE(Team(0).GetPlayerTeam(), nullptr);
    match.SetTurnTimeLeft(1000);
    // Without the player team's flag the timer stands.
    match.Process(400);
    EXPECT_EQ(match.GetTurnTimeLeft(), 1000);
    Team(0).GetPlayerTeam()->SetTurnTimerOn(true);
    match.Process(400);
    EXPECT_EQ(match.GetTurnTimeLeft(), 600);
    match.Process(700);
    EXPECT_EQ(match.GetTurnTimeLeft(), 0);
    match.Process(700);
    EXPECT_EQ(match.GetTurnTimeLeft(), 0);
    // A recorded turnover stops it too.
    match.SetTurnTimeLeft(500);
    match.SetTurnoverReason(1);
    match.Process(100);
    EXPECT_EQ(match.GetTurnTimeLeft(), 500);
}

TEST_F(MatchCoreTest, ReseedClockRunsOnlyWithAConnection) {
    BuildWorld();
    KR::CActorMatch& match = Match();
    // A local match (both sides at this machine) has no peer to agree with.
    ASSERT_TRUE(Net().IsLocalMode());
    for (int i = 0; i < 200; ++i) match.Process(16);
    EXPECT_EQ(match.GetReseedElapsed(), 0u);

    Net().LeaveLocalMode();
    Net().SetSessionFlag(false);
    for (int i = 0; i < 200; ++i) match.Process(16);
    EXPECT_EQ(match.GetReseedElapsed(), 0u);

    Net().SetSessionFlag(true);
    for (int i = 0; i < 125; ++i) match.Process(16);
    EXPECT_EQ(match.GetReseedElapsed(), 2000u);  // exactly the period: not yet
    match.Process(16);
    EXPECT_EQ(match.GetReseedElapsed(), 16u);  // fired on the 126th frame, the excess kept
    for (int i = 0; i < 125; ++i) match.Process(16);
    EXPECT_EQ(match.GetReseedElapsed(), 16u);  // and again 125 frames later
    Net().SetSessionFlag(false);
}

TEST_F(MatchCoreTest, TeleportCuesWrapWithTheirByteCounter) {
    BuildWorld();
    KR::CActorMatch& match = Match();
    for (int call = 1; call <= 257; ++call) {
        const int32_t expected = call <= 8 ? 219 + call : (call <= 256 ? 228 : 220);
        ASSERT_EQ(match.PlayTeleportCue(), expected) << "call " << call;
    }
}

TEST_F(MatchCoreTest, GameActorFindsTeamsBySideAndKickoffRole) {
    BuildWorld();
    Team(0).SetKickoffRole(KR::CActorTeam::KICKOFF_ROLE_RECEIVING);
    Team(1).SetKickoffRole(KR::CActorTeam::KICKOFF_ROLE_KICKING);
    EXPECT_EQ(Game().GetTeamByKickoffRole(0), &Team(1));
    EXPECT_EQ(Game().GetTeamByKickoffRole(1), &Team(0));
    EXPECT_EQ(Game().GetTeamByKickoffRole(2), nullptr);
    EXPECT_EQ(Game().GetTeamById(Team(0).GetSide()), &Team(0));
    EXPECT_EQ(Game().GetTeamById(Team(1).GetSide()), &Team(1));
    EXPECT_EQ(Game().GetTeamById(5), nullptr);
}

TEST_F(MatchCoreTest, BallCarrierMessageSetsBothCarrierTeams) {
    BuildWorld();
    KR::CActorMatch& match = Match();
    EXPECT_EQ(match.GetBallCarrierTeam(), -1);
    KR::CStateMsgBallCarrier msg;
    msg.SetCharacter(Character(1, 0));
    match.OnMessage(msg);
    EXPECT_EQ(match.GetBallCarrierTeam(), 1);
    EXPECT_EQ(match.GetPreviousBallCarrierTeam(), 1);
}

TEST_F(MatchCoreTest, StopAllCharactersWaitsThenStandsTheFallenUp) {
    BuildWorld();
    Net().StartLockstep();
    ASSERT_TRUE(World().StandIdle(0, 0, 7, 10));
    ASSERT_TRUE(World().StandIdle(1, 0, 12, 10));
    Character(0, 0)->GetStatus()->SetStatus(KR::STATUS_KNOCKED_DOWN);
    Character(1, 0)->GetStatus()->SetStatus(KR::STATUS_KNOCKED_OUT);
    KR::CActorMatch& match = Match();
    const size_t depth = match.GetStateCount();
    match.PostPushStopAllCharacters();
    RunFrames(1);
    ASSERT_TRUE(Sdk::IsKindOf<KR::CStateMatchStopAllCharacters>(match.GetCurrentState()));
    for (int t = 0; t < 2; ++t)
        EXPECT_TRUE(Sdk::IsKindOf<KR::CStatePlayerTeamWaiting>(Team(t).GetPlayerTeam()->GetCurrentState()));
    RunFrames(100);
    EXPECT_EQ(match.GetStateCount(), depth);
    EXPECT_EQ(Character(0, 0)->GetStatus()->GetStatus(), KR::STATUS_OK);
    EXPECT_EQ(Character(1, 0)->GetStatus()->GetStatus(), KR::STATUS_KNOCKED_OUT);
}

} // namespace
