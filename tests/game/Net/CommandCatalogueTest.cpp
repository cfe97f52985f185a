// Command records, makers and their execution, and the small numbers of the
// command layer (reseed encoding, versions, the move filter, settings).
#include <gtest/gtest.h>

#include <vector>

#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterThrowDice.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/Match/StateMatch.h"
#include "game/Game/Match/Cell.h"
#include "game/Net/NetCommandManager.h"
#include "game/Net/NetEvent.h"
#include "game/Net/NetVersion.h"
#include "tests/game/Net/NetTestMatch.h"
#include "game/Game/Actors/Character/StateCharacterBallChain.h"
#include "game/Game/Actors/Character/StateCharacterChoices.h"
#include "game/Game/Actors/Character/StateCharacterFoul.h"

namespace {

// A dice-throw state that throws nothing and records the die it is told to keep.
class CCatalogueDice : public KR::CStateCharacterThrowDice {
public:
    void Enter(Sdk::CState* previous) override { KR::CStateCharacter::Enter(previous); }
    void SelectResult(int index) override { m_iSelected = index; }
    void GetRollName(std::string& out) override { out.clear(); }
    uint8_t GetResultDieIndex() override { return 0; }
    int GetDiceKind() override { return 4; }
    float GetRequiredValue() override { return 0.0f; }
    void Throw() override {}
    bool IsSuccess(int) override { return true; }
    KR::EDiceKind GetKind() const override { return KR::DICE_PRO; }
    int m_iSelected = -1;
};

using KR::CNetCommand;
using KR::CNetCommandManager;

class CommandCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_net.SetGameLog(m_log.Get());
        ASSERT_TRUE(m_net.InitLocal(nullptr));
    }
    void TearDown() override { m_net.Release(); }

    // The records made so far (the current list), by value.
    std::vector<CNetCommand> Made() const {
        std::vector<CNetCommand> out;
        for (const CNetCommand* record : *m_net.GetCurrentCommandList()) out.push_back(*record);
        return out;
    }

    NetTest::CMemoryLog m_log;
    NetTest::CTestMatch m_match;
    CNetCommandManager m_net;
};

TEST(NetCommand, IsSixteenLittleEndianBytes) {
    CNetCommand record(25);
    record.SetUInt32(8, 0x04030201u);
    record.SetFloat(12, 1.5f);
    uint8_t wire[CNetCommand::kSize];
    record.Write(wire);
    EXPECT_EQ(wire[0], 25);
    EXPECT_EQ(wire[3], 0);
    EXPECT_EQ(wire[8], 1);
    EXPECT_EQ(wire[11], 4);
    EXPECT_EQ(CNetCommand::Read(wire), record);
    EXPECT_FLOAT_EQ(CNetCommand::Read(wire).GetFloat(12), 1.5f);
}

TEST(NetNumbers, GuideTable) {
    // RandomReseed: any seed and any V of 0..15 come back.
    for (const uint32_t seed : {0u, 1u, 0x12345678u, 0xFFFFFFFFu, 0x8000FFFFu})
        for (uint32_t v = 0; v < 16; ++v)
            EXPECT_EQ(CNetCommandManager::DecodeReseed(CNetCommandManager::EncodeReseed(seed, v), v), seed);
    // Version selection around 1.9.0.0.
    const struct {
        Sdk::CVersion v, w, expected;
    } versions[] = {{{2, 0, 1, 8}, {1, 0, 0, 0}, {2, 0, 1, 8}},
                    {{1, 8, 0, 0}, {2, 0, 1, 8}, {2, 0, 1, 8}},
                    {{1, 8, 0, 0}, {1, 5, 0, 0}, {1, 8, 0, 0}},
                    {{1, 9, 0, 0}, {3, 0, 0, 0}, {1, 9, 0, 0}}};
    for (const auto& c : versions) EXPECT_EQ(KR::SelectVersion(c.v, c.w), c.expected);

    // Turn settings.
    CNetCommandManager net;
    ASSERT_TRUE(net.InitLocal(nullptr));
    net.SetTurnSettings(20, 0, 150);
    EXPECT_EQ(net.GetTurnDuration(), 50u);
    EXPECT_EQ(net.GetResendDuration(), 0u);
    EXPECT_FLOAT_EQ(net.GetLossFraction(), 1.0f);
    net.SetTurnSettings(1000, 500, 5);
    EXPECT_EQ(net.GetTurnDuration(), 800u);
    EXPECT_FLOAT_EQ(net.GetLossFraction(), 0.05f);

    // The move filter: [24 A(t0c3), 10, 24 B(t0c3), 24 C(t1c3)] -> [10, B, C];
    // out-of-table team or character bytes are kept, never written past.
    auto move = [&net](uint8_t team, uint8_t character, uint8_t tag) {
        CNetCommand* record = net.MakeCommand(KR::NetCmdMoveTo);
        record->SetByte(4, team);
        record->SetByte(5, character);
        record->SetByte(6, tag);
    };
    move(0, 3, 'A');
    net.MakeCommand(KR::NetCmdKickOffTarget);
    move(0, 3, 'B');
    move(1, 3, 'C');
    move(255, 3, 'D');
    move(255, 3, 'E');
    move(0, 40, 'F');
    KR::CCommandList list = *net.GetCurrentCommandList();
    net.FilterPendingCommands(list);
    std::vector<int> kept;
    for (const CNetCommand* record : list) kept.push_back(record->GetType() == KR::NetCmdMoveTo ? record->GetByte(6) : 10);
    EXPECT_EQ(kept, (std::vector<int>{10, 'B', 'C', 'D', 'E', 'F'}));
    net.Release();
}

TEST_F(CommandCatalogueTest, MakersEncodeCharactersCellsAndNone) {
    KR::CActorCharacter* a = m_match.Character(0, 2);
    KR::CActorCharacter* b = m_match.Character(1, 1);
    KR::CActorCharacter loose; // no team
    EXPECT_TRUE(m_net.MakeRacesList(4, 0, {1, 2, 5, 0, 40}));
    EXPECT_TRUE(m_net.MakeActionOnTarget(a, b, 10, nullptr, 3));
    EXPECT_TRUE(m_net.MakeSpell(1, nullptr, m_match.m_pMatch->GetCell(4, 9), 2));
    EXPECT_TRUE(m_net.MakeSpell(0, b, m_match.m_pMatch->GetCell(4, 9), 2));
    EXPECT_TRUE(m_net.MakeUseShadowing(1, nullptr));
    EXPECT_TRUE(m_net.MakeSideStepPush(a, b, 1, nullptr));
    EXPECT_TRUE(m_net.MakeNetSettings(200, 0, 150));
    EXPECT_TRUE(m_net.MakeInterceptor(&loose));
    const std::vector<CNetCommand> made = Made();
    ASSERT_EQ(made.size(), 8u);
    EXPECT_EQ(made[0].GetUInt32(8), 0x13u);
    EXPECT_EQ(made[1].GetByte(4), 0);
    EXPECT_EQ(made[1].GetByte(5), 2);
    EXPECT_EQ(made[1].GetByte(6), 1);
    EXPECT_EQ(made[1].GetByte(8), 255) << "no cell";
    EXPECT_EQ(made[1].GetByte(9), 255);
    EXPECT_EQ(made[2].GetByte(5), 0) << "spell without a target: team 0, number 255";
    EXPECT_EQ(made[2].GetByte(6), 255);
    EXPECT_EQ(made[3].GetByte(7), 6) << "the target's cell replaces the given cell";
    EXPECT_EQ(made[3].GetByte(8), 15);
    EXPECT_EQ(made[4].GetByte(5), 255) << "shadowing without a character: none, not a real one";
    EXPECT_EQ(made[5].GetByte(8), 255) << "side-step push without a cell";
    EXPECT_EQ(made[6].GetByte(12), 100);
    EXPECT_EQ(made[7].GetByte(4), 255) << "a character without a team";
    EXPECT_EQ(m_match.m_pWatcher->Count("CStateMsgSpellCast"), 2u);
}

TEST_F(CommandCatalogueTest, MakersRefuseNullAndNeverReportSuccessWithoutACommand) {
    const size_t before = m_net.GetCurrentCommandList()->size();
    EXPECT_FALSE(m_net.MakeDiceChoice(nullptr, 1));
    EXPECT_FALSE(m_net.MakeActionOnTarget(m_match.Character(0, 0), nullptr, 1, nullptr, 0));
    EXPECT_FALSE(m_net.MakeCellPair(nullptr, nullptr, nullptr));
    EXPECT_FALSE(m_net.MakeUseWrestle(nullptr, 1));
    EXPECT_FALSE(m_net.MakeUseStab(nullptr, 1));
    EXPECT_FALSE(m_net.MakeEndTurn(-1, 0));
    EXPECT_FALSE(m_net.MakeGoingForIt(nullptr));
    EXPECT_EQ(m_match.m_pWatcher->Count("CStateMsgCharacterGoingForIt"), 0u);
    EXPECT_EQ(m_net.GetCurrentCommandList()->size(), before);
}

TEST_F(CommandCatalogueTest, ExecutionReachesTheRowsTargets) {
    m_net.SetNetDebugLevel(KR::NET_DEBUG_DETAILED_CMDS);
    KR::CActorCharacter* a = m_match.Character(0, 1);
    auto run = [this](int32_t type, std::vector<uint8_t> bytes, uint8_t deferred = 0) {
        CNetCommand record(type);
        for (size_t i = 0; i < bytes.size(); ++i) record.SetByte(4 + i, bytes[i]);
        return m_net.ExecuteCommand(&record, deferred);
    };
    // Refused types.
    EXPECT_FALSE(run(83, {}));
    EXPECT_FALSE(run(105, {}));
    EXPECT_FALSE(run(-1, {}));
    EXPECT_TRUE(run(97, {}));
    EXPECT_FALSE(run(100, {255, 0}));
    EXPECT_TRUE(run(101, {0, 1}));
    // A dice choice without a dice-throw state changes nothing.
    EXPECT_TRUE(run(KR::NetCmdDiceChoice, {0, 1, 4}));
    // With one, the state gets the choice.
    auto* dice = new CCatalogueDice();
    ASSERT_TRUE(a->PushState(dice));
    EXPECT_TRUE(run(KR::NetCmdDiceChoice, {0, 1, 4}));
    EXPECT_EQ(dice->m_iSelected, 4);
    // A move from a turn delays the team's computer character 3 s; from the
    // character's own queue it does not.
    EXPECT_TRUE(run(KR::NetCmdMoveTo, {0, 1, 7, 8}, 1));
    EXPECT_EQ(m_match.AI(0)->GetRecords()[1].iDelay, 0);
    EXPECT_EQ(a->GetTargetCell(), m_match.m_pMatch->GetCell(7, 8));
    EXPECT_TRUE(run(KR::NetCmdMoveTo, {0, 1, 7, 8}));
    EXPECT_EQ(m_match.AI(0)->GetRecords()[1].iDelay, 3000);
    // An action on a target with cell bytes 255/255 has no cell.
    EXPECT_TRUE(run(KR::NetCmdActionOnTarget, {0, 1, 1, 0, 255, 255, 10, 0, 0}));
    EXPECT_EQ(a->GetLastOrderType(), KR::NetCmdActionOnTarget);
    EXPECT_EQ(a->GetLastOrderCell(), nullptr);
    EXPECT_EQ(a->GetLastOrderTarget(), m_match.Character(1, 0));
    // The detailed receive line.
    m_log.Clear();
    EXPECT_TRUE(run(KR::NetCmdPathCell, {1, 4, 2, 0, 25, 0, 0, 0, 10, 7, 0, 0}));
    EXPECT_EQ(m_log.Count("Cmd.Recv(0025)(1 4 2 0 25 0 0 0 10 7 0 0 )"), 1u);
    // Messages to the tree, and to the match actor alone.
    EXPECT_TRUE(run(KR::NetCmdPause, {1}));
    EXPECT_EQ(m_match.m_pWatcher->Count("CStateMsgMatchPause"), 1u);
    EXPECT_TRUE(run(KR::NetCmdValidateExplain, {1}));
    EXPECT_EQ(m_match.m_pWatcher->Count("CStateMsgValidateExplainMsg"), 0u);
    // Races list: bit 31 is race 32.
    EXPECT_TRUE(run(KR::NetCmdRacesList, {0, 0, 0, 0, 0x13, 0, 0, 0x80}));
    EXPECT_EQ(m_match.m_pWatcher->Count("CNetEventRacesList"), 1u);
    // A reseed is queued only while the lockstep runs.
    EXPECT_TRUE(run(KR::NetCmdRandomReseed, {3, 0, 0, 0, 1, 2, 3, 4}));
    EXPECT_TRUE(m_match.m_pMatch->GetReseeds().empty());
    m_net.ChangeSync(true, 2);
    const uint32_t word = CNetCommandManager::EncodeReseed(0xCAFE1234u, 3);
    EXPECT_TRUE(run(KR::NetCmdRandomReseed, {3, 0, 0, 0, static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                                             static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)}));
    ASSERT_EQ(m_match.m_pMatch->GetReseeds().size(), 1u);
    EXPECT_EQ(m_match.m_pMatch->GetReseeds().front().uSeed, 0xCAFE1234u);
    EXPECT_EQ(m_match.m_pMatch->GetReseeds().front().uSkip, 3u);
    // A multi-block candidate that is idle on the pitch waits for its action.
    KR::CActorCharacter* candidate = m_match.Character(1, 2);
    ASSERT_TRUE(candidate->PushState(new KR::CStateCharacterIdle()));
    EXPECT_TRUE(run(KR::NetCmdUseMultiBlock, {1, 1, 2}));
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterWaitAction>(candidate->GetState(0)));
    // Team pause on the real-time match.
    EXPECT_TRUE(run(KR::NetCmdTeamPause, {0, 1}));
    EXPECT_TRUE(static_cast<KR::CActorMatchRT*>(m_match.m_pMatch)->IsPaused());
    // The deferred flag is back to 0 after every record.
    EXPECT_EQ(m_net.IsExecutingDeferred(), 0);
    EXPECT_FALSE(m_net.ExecuteCommand(nullptr, 0));
}

TEST_F(CommandCatalogueTest, DeferredOrdersRunThroughTheCommandManager) {
    KR::CActorCharacter* a = m_match.Character(0, 0);
    CNetCommand order(KR::NetCmdMoveTo);
    order.SetByte(4, 0);
    order.SetByte(5, 0);
    order.SetByte(6, 9);
    order.SetByte(7, 9);
    a->QueueDeferred(order, false);
    ASSERT_TRUE(a->ExecuteNextDeferred());
    EXPECT_EQ(a->GetTargetCell(), m_match.m_pMatch->GetCell(9, 9));
    EXPECT_EQ(m_match.AI(0)->GetRecords()[0].iDelay, 0) << "a queued order does not delay the computer again";
    EXPECT_FALSE(a->ExecuteNextDeferred());
}

TEST(NetClassDescriptors, TestsFollowTheNamedBases) {
    KR::CStateCharacterPilingOnTT pilingOn;
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterPilingOn>(&pilingOn));
    KR::CStateCharacter plain;
    EXPECT_FALSE(Sdk::IsKindOf<KR::CStateCharacterIdle>(&plain));
    KR::CStateMsgSpellCast spell;
    EXPECT_FALSE(Sdk::IsKindOf<KR::CStateMsgCharacter>(&spell));
    KR::CStateMsgCharacterHeal heal;
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateMsgCharacter>(&heal));
    KR::CNetEventChat chat("a", "b");
    EXPECT_TRUE(Sdk::IsKindOf<KR::CNetEvent>(&chat));
    KR::CStateCharacterChooseUseJuggernaut juggernaut;
    EXPECT_FALSE(Sdk::IsKindOf<KR::CStateCharacterChooseUseSecondMultiBlock>(&juggernaut));
}

} // namespace
