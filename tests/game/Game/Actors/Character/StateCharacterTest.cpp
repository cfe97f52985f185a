// The character states' machinery: the entry forms, the pop-and-read-previous
// protocol, the idle state's tackle zones and status settling, the orders'
// action kinds and the answer messages.
#include <gtest/gtest.h>

#include "game/Game/Actors/Character/StateCharacterLying.h"
#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterLying.h"
#include "game/Game/Actors/Character/StateCharacterOrders.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Match/Cell.h"
#include "game/Net/NetCommandManager.h"
#include "tests/game/Net/NetTestMatch.h"

namespace {

using KR::CActorCharacter;

Sdk::CState* MakeNoState() { return nullptr; }

// Records the state it resumed from.
class CRecordingState : public KR::CStateCharacter {
public:
    void Enter(Sdk::CState* previous) override {
        KR::CStateCharacter::Enter(previous);
        m_pPrevious = previous;
        ++m_iEnters;
        if (auto* choice = Sdk::DynamicCast<KR::CStateCharacterChangeBlockToMove>(previous))
            m_iReadAnswer = choice->GetAnswer();
    }
    Sdk::CState* m_pPrevious = nullptr;
    int m_iEnters = 0;
    int32_t m_iReadAnswer = -1;
};

class StateCharacterTest : public ::testing::Test {
protected:
    explicit StateCharacterTest(bool realTime = false) : m_match(realTime) {}

    CActorCharacter* Place(int team, int number, uint8_t x, uint8_t y) {
        CActorCharacter* character = m_match.Character(team, number);
        character->SetCell(nullptr);
        EXPECT_TRUE(character->TeleportToCell(m_match.m_pMatch->GetCell(x, y)));
        return character;
    }
    // The tackle zones of a team on the eight cells around (x, y).
    std::vector<int> ZonesAround(int team, uint8_t x, uint8_t y) const {
        std::vector<int> out;
        for (const KR::CCell* cell : m_match.m_pMatch->GetCell(x, y)->GetNeighbours())
            out.push_back(cell->GetTackleZones(team));
        return out;
    }

    NetTest::CTestMatch m_match;
    NetTest::CMemoryLog m_log;
};

TEST_F(StateCharacterTest, EntryFormsRefuseANullStateAndQueueInPostingOrder) {
    CActorCharacter* a = m_match.Character(0, 0);
    a->SetLog(m_log.Get());
    // An immediate entry whose factory gives nothing is refused and logged.
    EXPECT_FALSE(a->EnterState(&MakeNoState, CActorCharacter::EStateEntry::Change));
    EXPECT_FALSE(a->EnterState(&MakeNoState, CActorCharacter::EStateEntry::Push));
    EXPECT_FALSE(a->EnterState(nullptr, CActorCharacter::EStateEntry::PostPush));
    EXPECT_EQ(m_log.Count("Could not create state in "), 2u);
    EXPECT_EQ(a->GetStateCount(), 0u);
    EXPECT_EQ(a->GetCommandCount(), 0u);
    a->SetLog(nullptr);

    // Queued entries run in posting order (a knocked-down state keeps only a
    // character lying knocked down).
    a->GetStatus()->SetStatus(KR::STATUS_KNOCKED_DOWN);
    ASSERT_TRUE(a->PushStateWaitAction());
    const bool posted = a->EnterFlowState<KR::CStateCharacterKnockedDownTT, KR::CStateCharacterKnockedDownRT>(
        CActorCharacter::EStateEntry::PostPush);
    ASSERT_TRUE(posted);
    ASSERT_TRUE(a->PostPushStateWaitAction());
    for (int frame = 0; frame < 3 && a->GetCommandCount() != 0; ++frame) a->Process(0);
    ASSERT_EQ(a->GetStateCount(), 3u);
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterWaitAction>(a->GetState(0)));
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterKnockedDownTT>(a->GetState(1)))
        << "the turn-based form in a turn-based match";
}

TEST_F(StateCharacterTest, AShortStateEndsAndTheStateBelowReadsItsOutcome) {
    CActorCharacter* a = m_match.Character(0, 1);
    auto* below = new CRecordingState();
    ASSERT_TRUE(a->PushState(below));
    ASSERT_TRUE(a->PushStateChangeBlockToMove());
    auto* choice = Sdk::DynamicCast<KR::CStateCharacterChangeBlockToMove>(a->GetCurrentState());
    ASSERT_NE(choice, nullptr);
    choice->Answer(1);
    EXPECT_EQ(a->GetCurrentState(), below);
    EXPECT_EQ(below->m_pPrevious, choice);
    EXPECT_EQ(below->m_iReadAnswer, 1) << "the ended state is still readable in Enter";
    EXPECT_EQ(a->GetActionFlags(), ~1u) << "the blitz goes on as a move: no action but the lowest bit";
    EXPECT_EQ(a->GetFirstTurnToAct(), -1);
    // A second pop of the same, no longer current, state changes nothing.
    EXPECT_TRUE(a->PopStateIfCurrent(choice));
    EXPECT_EQ(a->GetCurrentState(), below);
    EXPECT_EQ(below->m_iEnters, 2);
    a->Step(0);
    EXPECT_EQ(a->GetReleasedStateCount(), 0u);
}

TEST_F(StateCharacterTest, IdleCountsItsTackleZoneAndLeavesNoneBehindOffThePitch) {
    CActorCharacter* a = Place(0, 0, 5, 5);
    const std::vector<int> none(8, 0), one(8, 1);
    ASSERT_TRUE(a->ChangeStateIdle());
    auto* idle = Sdk::DynamicCast<KR::CStateCharacterIdle>(a->GetCurrentState());
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(idle->HasTackleZone());
    EXPECT_EQ(ZonesAround(0, 5, 5), one);
    EXPECT_EQ(ZonesAround(1, 5, 5), none);
    EXPECT_FALSE(a->GetStatus()->m_bBusy);

    // Waiting over it: the zone goes with Exit and comes back with Enter.
    ASSERT_TRUE(a->PushStateWaitAction());
    EXPECT_EQ(ZonesAround(0, 5, 5), none);
    ASSERT_TRUE(a->PopState());
    EXPECT_EQ(ZonesAround(0, 5, 5), one);

    // Moving while idle moves the zone.
    ASSERT_TRUE(a->PlaceOnCell(m_match.m_pMatch->GetCell(8, 8)));
    EXPECT_EQ(ZonesAround(0, 5, 5), none);
    EXPECT_EQ(ZonesAround(0, 8, 8), one);

    // Sent off: the character leaves for the casualty box without leaving a
    // zone on the pitch, is announced out and waits for its teleport.
    size_t dies = 0;
    m_match.m_pWatcher->m_onMessage = [&dies, a](const Sdk::CStateMsg& msg) {
        if (const auto* die = Sdk::DynamicCast<KR::CStateMsgCharacterDie>(&msg); die && die->GetCharacter() == a) ++dies;
    };
    a->GetStatus()->SetStatus(KR::STATUS_OUT_BY_REFEREE);
    ASSERT_TRUE(a->ChangeStateIdle());
    EXPECT_EQ(a->GetZone(), CActorCharacter::ZONE_CASUALTY);
    EXPECT_EQ(ZonesAround(0, 8, 8), none);
    EXPECT_EQ(dies, 1u);
    EXPECT_TRUE(a->GetStatus()->m_bBusy) << "it waits for its teleport";
    m_match.m_pWatcher->m_onMessage = nullptr;
}

TEST_F(StateCharacterTest, ActionKindsFollowTheTarget) {
    CActorCharacter* a = Place(0, 0, 5, 5);
    CActorCharacter* mate = Place(0, 1, 5, 7);
    CActorCharacter* opponent = Place(1, 0, 6, 6);
    EXPECT_EQ(a->ChooseActionKind(opponent), KR::ACTION_BLOCK);
    opponent->GetStatus()->SetStatus(KR::STATUS_KNOCKED_DOWN);
    EXPECT_EQ(a->ChooseActionKind(opponent), KR::ACTION_FOUL);
    EXPECT_EQ(a->ChooseActionKind(mate), KR::ACTION_GO_NEXT_TO_MATE);
    m_match.m_pBall->GiveTo(a); // a carries the ball
    EXPECT_EQ(a->ChooseActionKind(mate), KR::ACTION_PASS);
    mate->GetStatus()->m_bThrowMode = true;
    EXPECT_EQ(a->ChooseActionKind(mate), KR::ACTION_NONE);
    opponent->SetZone(CActorCharacter::ZONE_KNOCKED_OUT);
    EXPECT_EQ(a->ChooseActionKind(opponent), KR::ACTION_NONE) << "off the pitch";
    EXPECT_EQ(a->ChooseActionKind(nullptr), KR::ACTION_NONE);
}

TEST_F(StateCharacterTest, AMoveOrderQueuesTheActionOnMoveOrIsRefused) {
    CActorCharacter* a = Place(0, 0, 5, 5);
    ASSERT_TRUE(a->ChangeStateIdle());
    KR::CCell* to = m_match.m_pMatch->GetCell(5, 9);
    a->GetStatus()->SetStatus(KR::STATUS_STUNNED);
    a->MoveToCell(to);
    EXPECT_EQ(a->GetCommandCount(), 0u) << "a stunned character takes no order";
    a->GetStatus()->SetStatus(KR::STATUS_OK);
    a->GetStatus()->m_bThrowMode = true;
    a->MoveToCell(to);
    EXPECT_EQ(a->GetCommandCount(), 0u) << "nor one choosing where to throw";
    a->GetStatus()->m_bThrowMode = false;

    a->MoveToCell(to);
    EXPECT_TRUE(a->GetStatus()->m_bBusy);
    EXPECT_EQ(a->GetDestinationCell(), to);
    ASSERT_EQ(a->GetCommandCount(), 1u) << "turn-based: a queued push";
    a->Process(0);
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterActionOnMoveTT>(a->GetCurrentState()));
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterIdle>(a->GetState(1)));
}

TEST_F(StateCharacterTest, AnswerFlagsRideInTheirOwnFieldNotInTheCharacter) {
    KR::CNetCommandManager net;
    net.SetGameLog(m_log.Get());
    ASSERT_TRUE(net.InitLocal(nullptr));
    int answer = -1;
    const KR::CActorCharacter* character = m_match.Character(0, 0);
    m_match.m_pWatcher->m_onMessage = [&answer, &character](const Sdk::CStateMsg& msg) {
        if (const auto* follow = Sdk::DynamicCast<KR::CStateMsgCharacterFollowPushed>(&msg)) {
            answer = follow->GetAnswer();
            character = follow->GetCharacter();
        }
    };
    KR::CNetCommand record(KR::NetCmdFollowPushed);
    record.SetByte(4, 1);
    EXPECT_TRUE(net.ExecuteCommand(&record, 0));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(character, nullptr);
    m_match.m_pWatcher->m_onMessage = nullptr;
    net.Release();
}

} // namespace
