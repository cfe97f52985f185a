// The negative traits, blood lust and the bite, and the hypnotic gaze: the
// states roll through the dice engine on the fixed-seed match generator.

#include <gtest/gtest.h>

#include "game/Game/Actors/Character/StateCharacterOrders.h"
#include "game/Game/Actors/Character/StateCharacterTraits.h"
#include "game/Game/Actors/Character/StateCharacterWait.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/Skills.h"
#include "game/Net/NetCommandManager.h"
#include "tests/game/Game/Actors/Character/TraitsFixture.h"
#include "tests/game/Net/NetTestMatch.h"
#include "tests/support/LogCapture.h"

namespace {

using KR::CActorCharacter;
using TraitsTest::CRulesVersionGuard;
using TraitsTest::CTraitsMatch;

constexpr float kNever = 101.0f; // a skill value no die reaches
constexpr float kAlways = 0.0f;  // a skill value every die reaches
constexpr int32_t kThrall = 97;

// ---------------------------------------------------------------- lost control

TEST(Traits, TheFirstTraitRolledDecidesAndEveryTraitIsRolled) {
    const struct {
        float boneHead, reallyStupid;
        int32_t actionKind;
        bool lost;
    } cases[] = {
        {kNever, kAlways, KR::ACTION_BLOCK, true},  // BoneHead fails: control lost
        {kAlways, kNever, KR::ACTION_BLOCK, false}, // BoneHead passes: ReallyStupid's 1 is ignored
        {kNever, kAlways, KR::ACTION_FOUL, true},   // a foul counts as made
    };
    for (const auto& c : cases) {
        CTraitsMatch m;
        CActorCharacter* character = m.Character(0, 0);
        m.Skills(0, 0).Give(KR::SKILL_BONE_HEAD, c.boneHead);
        m.Skills(0, 0).Give(KR::SKILL_REALLY_STUPID, c.reallyStupid);
        character->SetCurrentActionKind(c.actionKind);
        character->SetPathCell(0, m.Cell(3, 3));
        m.m_pMatch->SetTurnNumber(4);
        ASSERT_TRUE(character->PushStateSkillsLostControl());
        EXPECT_EQ(character->GetCurrentState(), nullptr) << "both rolls settled, the state popped";
        EXPECT_EQ(m.m_pHost->CountMessages("CStateMsgMatchDice"), 2u) << "both traits rolled";
        EXPECT_EQ(character->IsSkillActivated(KR::SKILL_BONE_HEAD), c.lost);
        EXPECT_FALSE(character->IsSkillActivated(KR::SKILL_REALLY_STUPID)) << "only the first trait decides";
        EXPECT_EQ(m.Skills(0, 0).Uses(KR::SKILL_BONE_HEAD), c.lost ? 1u : 0u);
        EXPECT_EQ(m.Skills(0, 0).Uses(KR::SKILL_REALLY_STUPID), 0u);
        EXPECT_EQ(m.m_pHost->Entries(11).size(), 0u) << "a lost control is used silently";
        EXPECT_EQ(character->GetPlannedPath().empty(), c.lost);
        EXPECT_EQ(character->GetFirstTurnToAct(), c.lost ? 5 : -1);
        EXPECT_EQ(m.m_pMatch->IsFoulUsed(), c.lost && c.actionKind == KR::ACTION_FOUL);
        if (!c.lost) {
            EXPECT_EQ(m.TraitSkills(0, 0).m_marked.count(KR::SKILL_BONE_HEAD), 1u);
        }
    }
}

TEST(Traits, TakeRootIsLoggedAndRootsTheCharacter) {
    CTraitsMatch m;
    CActorCharacter* character = m.Character(0, 0);
    m.Skills(0, 0).Give(KR::SKILL_TAKE_ROOT, kNever);
    character->SetPathCell(0, m.Cell(3, 3));
    ASSERT_TRUE(character->PushStateSkillsLostControl());
    EXPECT_TRUE(character->IsSkillActivated(KR::SKILL_TAKE_ROOT));
    EXPECT_EQ(m.m_pHost->Entries(11, 170).size(), 1u) << "TakeRoot's use is logged";
    EXPECT_TRUE(character->GetPlannedPath().empty());
}

TEST(Traits, KickOffEventNineMarksTheTraitsUsedWithoutRolling) {
    CTraitsMatch m;
    CActorCharacter* character = m.Character(0, 0);
    m.Skills(0, 0).Give(KR::SKILL_BONE_HEAD, kNever);
    m.Skills(0, 0).Give(KR::SKILL_WILD_ANIMAL, kNever);
    m.m_pMatch->SetKickOffEvent(9);
    const uint64_t draws = m.m_pHost->m_random.GetState().m_uDrawCount;
    ASSERT_TRUE(character->PushStateSkillsLostControl());
    EXPECT_EQ(character->GetCurrentState(), nullptr);
    EXPECT_EQ(m.m_pHost->m_random.GetState().m_uDrawCount, draws) << "nothing drawn";
    EXPECT_EQ(m.m_pHost->CountMessages("CStateMsgMatchDice"), 0u);
    EXPECT_EQ(m.TraitSkills(0, 0).m_marked, (std::set<int32_t>{KR::SKILL_BONE_HEAD, KR::SKILL_WILD_ANIMAL}));
    EXPECT_FALSE(character->IsSkillActivated(KR::SKILL_BONE_HEAD));
}

// ---------------------------------------------------------------- animosity

TEST(Traits, AnimosityIsSwitchedOnByANaturalOne) {
    for (int face : {1, 2}) {
        CTraitsMatch m;
        CActorCharacter* character = m.Character(0, 0);
        m.Skills(0, 0).Give(KR::SKILL_ANIMOSITY);
        ASSERT_TRUE(m.NextFaces({face}));
        ASSERT_TRUE(character->PushStateAnimosity());
        EXPECT_EQ(character->GetCurrentState(), nullptr);
        EXPECT_EQ(character->IsSkillActivated(KR::SKILL_ANIMOSITY), face == 1) << face;
        EXPECT_EQ(m.Skills(0, 0).Uses(KR::SKILL_ANIMOSITY), face == 1 ? 1u : 0u);
    }
}

// ---------------------------------------------------------------- blood lust

TEST(Traits, BloodLustRollByRulesVersionAndFace) {
    const struct {
        Sdk::CVersion rules;
        int face;
        bool lust;
        size_t logged;
    } cases[] = {
        {Sdk::CVersion(2, 0, 1, 8), 1, true, 1},
        {Sdk::CVersion(2, 0, 1, 8), 2, false, 0}, // exactly two faces passes
        {Sdk::CVersion(2, 0, 0, 6), 1, true, 1},  // older rules: no restriction, no mark
        {Sdk::CVersion(2, 0, 0, 6), 2, false, 1}, // older rules log every use
    };
    for (const auto& c : cases) {
        CRulesVersionGuard rules(c.rules);
        CTraitsMatch m;
        CActorCharacter* vampire = m.Character(0, 0);
        m.Skills(0, 0).Give(KR::SKILL_REZAV_LUST);
        vampire->SetCurrentActionKind(KR::ACTION_BLOCK);
        const bool newer = c.rules > Sdk::CVersion(2, 0, 0, 6);
        ASSERT_TRUE(m.NextFaces({c.face}));
        ASSERT_TRUE(vampire->PushStateRezavLust());
        EXPECT_EQ(vampire->GetCurrentState(), nullptr);
        const KR::CCharacterStatus* status = vampire->GetStatus();
        EXPECT_EQ(status->m_bPendingFeed, c.lust);
        EXPECT_EQ(status->m_bFed, !c.lust);
        EXPECT_EQ(vampire->GetRezavLustMark(), c.lust && newer);
        EXPECT_EQ(vampire->GetActionFlags(), c.lust && newer ? ~KR::CActorCharacter::ACTION_BLOCKED : 0u)
            << "only the declared block is left";
        EXPECT_EQ(m.Skills(0, 0).Uses(KR::SKILL_REZAV_LUST), c.logged);
        EXPECT_EQ(m.m_pHost->Entries(11, 170).size(), c.logged);
        EXPECT_EQ(m.m_pHost->CountMessages("CStateMsgCharacterIsInRezavLust"), 1u);
        EXPECT_EQ(vampire->GetTeam()->GetPlayerTeam()->GetCurrentCharacter(), c.lust ? vampire : nullptr);
    }
}

TEST(Traits, AVampireWithNoThrallChosenDoesNotFeed) {
    CTraitsMatch m;
    CActorCharacter* vampire = m.Character(0, 0);
    CActorCharacter* opponent = m.Character(1, 0);
    m.Place(opponent, 2, 4);
    m.Skills(0, 0).Give(KR::SKILL_REZAV_LUST);
    vampire->GetStatus()->m_bPendingFeed = true;
    const uint64_t draws = m.m_pHost->m_random.GetState().m_uDrawCount;
    ASSERT_TRUE(vampire->PushStateRezavLust());
    auto* lust = Sdk::DynamicCast<KR::CStateCharacterRezavLust>(vampire->GetCurrentState());
    ASSERT_NE(lust, nullptr) << "the end of an action in blood lust waits for the side's answer";
    EXPECT_EQ(m.m_pHost->m_random.GetState().m_uDrawCount, draws) << "no second roll";
    EXPECT_GT(vampire->GetTeam()->GetPlayerTeam()->GetCommandCount(), 0u) << "the question is queued";

    {
        ::Test::CLogCapture log;
        EXPECT_FALSE(lust->TakeVictim(opponent)) << "an opponent is no thrall";
        EXPECT_EQ(log.Count("refused victim"), 1);
    }
    EXPECT_EQ(vampire->GetCurrentState(), lust);

    EXPECT_TRUE(lust->TakeVictim(nullptr));
    EXPECT_EQ(vampire->GetCurrentState(), nullptr);
    EXPECT_EQ(vampire->GetStatus()->GetStatus(), KR::STATUS_VAMPIRE_DIDNT_FEED);
    EXPECT_TRUE(vampire->IsSkillActivated(KR::SKILL_REZAV_LUST));
    const auto& turnovers = vampire->GetTeam()->GetTurnovers();
    ASSERT_EQ(turnovers.size(), 1u);
    EXPECT_EQ(turnovers[0].pCharacter, vampire);
    EXPECT_EQ(turnovers[0].iReason, 8);
    EXPECT_EQ(m.m_pMatch->GetTurnoverTeam(), 0);
    EXPECT_EQ(m.m_pHost->CountMessages("CStateMsgCharacterIsInRezavLust"), 1u);
}

// The computer's side names the thrall (command 89); the vampire bites it.
class BloodLustCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_net.SetGameLog(m_log.Get());
        ASSERT_TRUE(m_net.InitLocal(nullptr));
        m.m_apTeams[0]->SetPlayerKind(1);
        m.m_apTeams[1]->SetPlayerKind(1);
    }
    void TearDown() override { m_net.Release(); }
    void ExecuteMade() {
        std::vector<KR::CNetCommand> made;
        for (const KR::CNetCommand* record : *m_net.GetCurrentCommandList()) made.push_back(*record);
        for (const KR::CNetCommand& record : made) m_net.ExecuteCommand(&record, 0);
    }
    // Faces the characters towards each other, so that nobody turns.
    static void Face(CActorCharacter* a, CActorCharacter* b) {
        a->LookAtCell(b->GetCell());
        a->SetOrientation(a->GetTargetOrientation());
    }

    NetTest::CMemoryLog m_log;
    CTraitsMatch m;
    KR::CNetCommandManager m_net;
};

TEST_F(BloodLustCommandTest, TheComputerPicksTheThrallAndTheVampireBitesIt) {
    CActorCharacter* vampire = m.Character(0, 0);
    CActorCharacter* thrall = m.Character(0, 1);
    CActorCharacter* stranger = m.Character(0, 2);
    m.Place(thrall, 3, 3);
    m.Place(stranger, 2, 4);
    thrall->SetPlayerTypeId(kThrall);
    m.Skills(0, 0).Give(KR::SKILL_REZAV_LUST);
    vampire->GetStatus()->m_bPendingFeed = true;
    Face(vampire, thrall);
    Face(thrall, vampire);
    ASSERT_TRUE(vampire->PushStateRezavLust());
    KR::CActorPlayerTeam* side = vampire->GetTeam()->GetPlayerTeam();
    side->Process(10);
    auto* choice = Sdk::DynamicCast<KR::CStatePlayerTeamChoice>(side->GetCurrentState());
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->GetName(), "CStatePlayerTeamRezavLustAITT");
    EXPECT_EQ(choice->GetCandidates(), (std::vector<CActorCharacter*>{thrall})) << "only the thrall next to it";
    ASSERT_EQ(m_net.GetCurrentCommandList()->size(), 1u);
    EXPECT_EQ(m_net.GetCurrentCommandList()->front()->GetType(), KR::NetCmdRezavLust);
    ExecuteMade();
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterBiteCharacter>(vampire->GetCurrentState()));
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterWaitAction>(thrall->GetCurrentState()));
    EXPECT_EQ(vampire->GetActionTarget(), thrall);
    // The bite animation runs, then the injury roll settles the bite.
    for (int i = 0; i < 200 && vampire->GetCurrentState() != nullptr; ++i) {
        vampire->Process(16);
        thrall->Process(16);
        side->Process(16);
    }
    EXPECT_EQ(vampire->GetCurrentState(), nullptr) << "the bite and the blood lust are over";
    EXPECT_TRUE(vampire->GetStatus()->m_bFed);
    EXPECT_TRUE(thrall->GetStatus()->m_bBitten);
    const int32_t status = thrall->GetStatus()->GetStatus();
    EXPECT_TRUE(status == KR::STATUS_STUNNED || status == KR::STATUS_KNOCKED_OUT || status == KR::STATUS_INJURED)
        << status;
    EXPECT_EQ(m.m_pHost->Entries(2, 53).size(), 1u) << "one injury roll";
    EXPECT_EQ(thrall->GetCurrentState(), nullptr) << "the thrall's wait ended";
    EXPECT_EQ(vampire->GetActionTarget(), nullptr) << "the saved target is back";
    EXPECT_EQ(m.m_pHost->CountMessages("CStateMsgCharacterIsInRezavLust"), 1u);
    EXPECT_TRUE(vampire->GetTeam()->GetTurnovers().empty());
}

TEST_F(BloodLustCommandTest, AnUnknownVictimIsRefusedNotReadAsNone) {
    CActorCharacter* vampire = m.Character(0, 0);
    vampire->GetStatus()->m_bPendingFeed = true;
    m.Skills(0, 0).Give(KR::SKILL_REZAV_LUST);
    ASSERT_TRUE(vampire->PushStateRezavLust());
    KR::CNetCommand record;
    record.SetType(KR::NetCmdRezavLust);
    record.SetByte(4, 0);
    record.SetByte(5, 0);
    record.SetByte(6, 1);
    record.SetByte(7, 42);
    EXPECT_FALSE(m_net.ExecuteCommand(&record, 0));
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterRezavLust>(vampire->GetCurrentState()));
    EXPECT_EQ(vampire->GetStatus()->GetStatus(), KR::STATUS_OK);
}

// ---------------------------------------------------------------- gaze

TEST(Traits, ASuccessfulGazeSuspendsTheVictimsTackleZones) {
    for (int face : {6, 1}) {
        CTraitsMatch m;
        CActorCharacter* gazer = m.Character(0, 0);
        CActorCharacter* victim = m.Character(1, 0);
        m.Place(victim, 2, 4);
        m.Skills(0, 0).Give(KR::SKILL_HYPNOTIC_GAZE);
        ASSERT_TRUE(victim->ChangeStateIdle());
        KR::CCell* beside = m.Cell(3, 5);
        const uint8_t zones = beside->GetTackleZones(1);
        ASSERT_TRUE(victim->PushStateWaitAction());
        gazer->SetActionTarget(victim);
        gazer->SetCurrentActionKind(KR::ACTION_HYPNOTIC_GAZE);
        ASSERT_TRUE(m.NextFaces({face}));
        ASSERT_TRUE(gazer->PushStateHypnoticGaze());
        gazer->Process(16);
        victim->Process(16);
        EXPECT_EQ(gazer->GetCurrentState(), nullptr);
        EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterIdle>(victim->GetCurrentState())) << "the victim's wait ended";
        const bool hypnotised = face == 6;
        EXPECT_EQ(victim->GetStatus()->m_bTackleZoneSuspended, hypnotised);
        EXPECT_EQ(m.Skills(0, 0).Uses(KR::SKILL_HYPNOTIC_GAZE), hypnotised ? 1u : 0u);
        EXPECT_EQ(beside->GetTackleZones(1), hypnotised ? zones - 1 : zones) << "no tackle zone while hypnotised";
    }
}

} // namespace
