// Computer sides block, blitz, foul and use their skills headless: the
// coach's order goes out as the lockstep commands of local mode (the action
// on a target, command 26, then the planned path, command 25, its last cell
// carrying the order), both sides are played by the computer, and every
// question on the way (block die, push destination, follow-up, stab,
// juggernaut, wrestle, bribe) is answered by the computer's choice states
// through their own commands. Faces, armour and injury are forced where the
// outcome matters; every run is bounded.
//
// The turn-based flow's selection and action states are not in this tree:
// once the path is complete the test does what the side's action state does,
// it lets the match's acting character launch its prepared action
// (`ExecutePathOrder`).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterBlock.h"
#include "game/Game/Actors/Character/StateCharacterFoul.h"
#include "game/Game/Actors/Character/StateCharacterLying.h"
#include "game/Game/Actors/Character/StateCharacterOrders.h"
#include "game/Game/Actors/Character/StateCharacterTeleport.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/Skills.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"

namespace {

using KR::CActorCharacter;
using Hooks = std::initializer_list<std::pair<int, int32_t>>;

class ComputerBlocksTest : public MatchWorld::CMatchWorldFixture {
protected:
    // Match-log kinds and texts read here.
    static constexpr int32_t kRollKind = 2;
    static constexpr int32_t kArmourText = 49;
    static constexpr int32_t kInjuryText = 53;
    static constexpr int32_t kBlockText = 55;
    static constexpr int32_t kKeptFaceText = 65;
    static constexpr int32_t kBlitzText = 52;
    static constexpr int32_t kSkillKind = 11;
    // Scenario hooks: the first block die's face, armour held or broken,
    // the injury's outcome.
    static constexpr int kFirstDie = 0;
    static constexpr int kArmourHolds = 41;
    static constexpr int kArmourBreaks = 42;
    static constexpr int kInjuryStunned = 43;

    // Two computer sides of three from their rows; the lockstep running.
    void Build(std::vector<MatchWorld::SCharacterRow> home, std::vector<MatchWorld::SCharacterRow> away,
               int32_t reRolls = 0) {
        MatchWorld::SWorldOptions options;
        options.iReRolls = reRolls;
        options.rows[0] = std::move(home);
        options.rows[1] = std::move(away);
        for (auto& rows : options.rows) rows.resize(3);
        BuildWorld(options);
        for (int t = 0; t < 2; ++t) ASSERT_EQ(Team(t).GetPlayerKind(), 1) << "played by the computer";
        ASSERT_TRUE(Net().StartLockstep());
    }
    static MatchWorld::SCharacterRow Row(const char* name, std::vector<std::pair<int32_t, float>> skills = {}) {
        MatchWorld::SCharacterRow row;
        row.strName = name;
        row.skills = std::move(skills);
        return row;
    }
    // The character stands idle on (x, y).
    CActorCharacter* Stand(int t, int n, int x, int y, int32_t status = KR::STATUS_OK) {
        Place(t, n, x, y);
        CActorCharacter* character = Character(t, n);
        character->m_fTurnSpeed = 1000.0f;
        character->GetStatus()->SetStatus(status);
        // (Idle takes a knocked-down character to its lying state.)
        EXPECT_TRUE(character->ChangeStateIdle());
        return character;
    }

    // The coach's order: the action on the target (command 26), then the
    // planned path (command 25): the approach cells, the target's cell last
    // with the order. Once the commands have run and the path is complete,
    // the match's acting character launches it as the action state would.
    void Order(CActorCharacter* character, CActorCharacter* target, int32_t kind,
               const std::vector<std::pair<int, int>>& approach = {}) {
        ASSERT_TRUE(Net().MakeActionOnTarget(character, target, static_cast<uint8_t>(kind), nullptr, 0));
        uint8_t index = 0;
        for (const auto& [x, y] : approach)
            ASSERT_TRUE(Net().MakePathCell(character, Cell(x, y), index++, CActorCharacter::ORDER_NONE));
        ASSERT_TRUE(Net().MakePathCell(character, target->GetCell(), index, CActorCharacter::ORDER_ACTION_ON_TARGET));
        ASSERT_TRUE(RunUntil(
            [&] {
                return Match().GetActiveCharacter() == character &&
                       character->GetPathOrderType() == CActorCharacter::ORDER_ACTION_ON_TARGET &&
                       character->GetPlannedPath().size() == approach.size() + 1;
            },
            40))
            << "the order's commands run";
        ASSERT_TRUE(Match().GetActiveCharacter()->ExecutePathOrder());
    }

    template <class T>
    static bool Holds(const CActorCharacter* character) {
        for (size_t depth = 0; depth < character->GetStateCount(); ++depth)
            if (Sdk::IsKindOf<T>(character->GetState(static_cast<int>(depth)))) return true;
        return false;
    }
    // Back at rest: idle, lying or off the pitch, with no action left.
    static bool AtRest(const CActorCharacter* character) {
        const Sdk::CState* state = character->GetCurrentState();
        return !Holds<KR::CStateCharacterActionOnTarget>(character) && !Holds<KR::CStateCharacterPendingAction>(character) &&
               !Holds<KR::CStateCharacterWaitAction>(character) && !Holds<KR::CStateCharacterFoulsAction>(character) &&
               (Sdk::IsKindOf<KR::CStateCharacterIdle>(state) || Sdk::IsKindOf<KR::CStateCharacterKnockedDownTT>(state) ||
                Sdk::IsKindOf<KR::CStateCharacterStunned>(state) ||
                Sdk::IsKindOf<KR::CStateCharacterIsOutOfField>(state));
    }
    // Frames until the characters are at rest; the states they and both
    // sides went through are noted by class name (Seen).
    bool RunToRest(std::initializer_list<CActorCharacter*> characters, int frames = 600) {
        return RunUntil(
            [&] {
                bool rest = true;
                for (const CActorCharacter* c : characters) {
                    Note(c->GetCurrentState());
                    rest = rest && AtRest(c);
                }
                for (int t = 0; t < 2; ++t) Note(Team(t).GetPlayerTeam()->GetCurrentState());
                return rest;
            },
            frames);
    }
    bool Seen(const char* stateName) const { return m_seen.count(stateName) > 0; }
    // A block of two standing characters under forced hooks: the order,
    // the block's start, both at rest again.
    void PlayBlock(CActorCharacter* attacker, CActorCharacter* defender, Hooks hooks) {
        RunFrame();
        ForceHooks(hooks);
        Order(attacker, defender, KR::ACTION_BLOCK);
        ASSERT_TRUE(RunUntil([&] { return Holds<KR::CStateCharacterBlockAction>(attacker); }, 60)) << "the block starts";
        ASSERT_TRUE(RunToRest({attacker, defender})) << "the block ends " << Stack(attacker) << "| " << Stack(defender);
    }

    void Note(const Sdk::CState* state) {
        if (state != nullptr) m_seen.insert(state->GetName());
    }
    std::set<std::string> m_seen;

    std::string Stack(const CActorCharacter* c) {
        std::string out;
        for (size_t d = 0; d < c->GetStateCount(); ++d) {
            const Sdk::CState* st = c->GetState(static_cast<int>(d));
            out += std::string(st ? st->GetName() : std::string("null")) + " ";
        }
        return out;
    }
    // The skill uses logged for the character (kind 11).
    size_t SkillUses(const CActorCharacter* character) {
        size_t count = 0;
        for (const KR::SMatchLogEntry& entry : Gui().GetMatchLog())
            if (entry.iKind == kSkillKind && entry.GetArg("CHARA") == character->GetCharacteristics().m_strName) ++count;
        return count;
    }
    size_t Rolls(int32_t text) { return Gui().CountMatchLogEntries(kRollKind, text); }
    // Turnovers the team recorded for the character with that reason.
    size_t Turnovers(int t, const CActorCharacter* character, int32_t reason) {
        size_t count = 0;
        for (const auto& turnover : Team(t).GetTurnovers())
            if (turnover.pCharacter == character && turnover.iReason == reason) ++count;
        return count;
    }
    int32_t StatusOf(const CActorCharacter* character) { return character->GetStatus()->GetStatus(); }
    bool IsAt(const CActorCharacter* character, int x, int y) {
        return character->GetCell() == Cell(x, y) && Cell(x, y)->GetOccupant() == character;
    }
    // No side waits for an answer any more.
    bool NoDecisionPending() {
        return !Team(0).GetPlayerTeam()->IsDecisionPending() && !Team(1).GetPlayerTeam()->IsDecisionPending();
    }
};

// A block: defender down. The computer picks the push, follows up; the
// defender's armour holds and it lies knocked down on its new cell.
TEST_F(ComputerBlocksTest, ABlockPushesKnocksDownAndFollowsUp) {
    Build({Row("Grimm")}, {Row("Vask")});
    CActorCharacter* attacker = Stand(0, 0, 7, 10);
    CActorCharacter* defender = Stand(1, 0, 7, 11);
    ASSERT_NO_FATAL_FAILURE(PlayBlock(attacker, defender, {{kFirstDie, 6}, {kArmourHolds, 1}}));

    EXPECT_EQ(Rolls(kBlockText), 1u);
    EXPECT_EQ(Gui().CountMatchLogEntries(kRollKind, kKeptFaceText), 1u) << "the kept face";
    EXPECT_EQ(Rolls(kArmourText), 1u);
    EXPECT_EQ(Rolls(kInjuryText), 0u);
    EXPECT_EQ(StatusOf(attacker), KR::STATUS_OK);
    EXPECT_EQ(StatusOf(defender), KR::STATUS_KNOCKED_DOWN);
    EXPECT_EQ(defender->GetCell()->GetY(), 12) << "pushed one row on";
    EXPECT_TRUE(IsAt(attacker, 7, 11)) << "the computer follows up";
    EXPECT_TRUE(Team(0).GetTurnovers().empty());
    EXPECT_TRUE(NoDecisionPending());
    EXPECT_FALSE(attacker->GetStatus()->m_bBusy);
    // The questions on the way, each answered by the computer's side.
    for (const char* question : {"CStatePlayerTeamChooseReRollBlockAITT", "CStatePlayerTeamChooseOptionalSkillsAI",
                                 "CStatePlayerTeamPushCharacterAITT", "CStateCharacterChooseIfFollow"})
        EXPECT_TRUE(Seen(question)) << question;
}

// A block that goes wrong: attacker down. Its armour holds, it lies knocked
// down where it stood and its side's turn is over.
TEST_F(ComputerBlocksTest, AnAttackerDownIsATurnover) {
    Build({Row("Grimm")}, {Row("Vask")});
    CActorCharacter* attacker = Stand(0, 0, 7, 10);
    CActorCharacter* defender = Stand(1, 0, 7, 11);
    ASSERT_NO_FATAL_FAILURE(PlayBlock(attacker, defender, {{kFirstDie, 1}, {kArmourHolds, 1}}));

    EXPECT_EQ(Rolls(kBlockText), 1u);
    EXPECT_EQ(Rolls(kArmourText), 1u);
    EXPECT_EQ(StatusOf(attacker), KR::STATUS_KNOCKED_DOWN);
    EXPECT_EQ(StatusOf(defender), KR::STATUS_OK);
    EXPECT_TRUE(IsAt(attacker, 7, 10));
    EXPECT_TRUE(IsAt(defender, 7, 11));
    EXPECT_EQ(Match().GetTurnoverTeam(), 0) << "the block ended the turn";
    EXPECT_GE(Turnovers(0, attacker, 0), 1u);
    EXPECT_TRUE(NoDecisionPending());
}

// A blitz: the blitz is declared (command 33), the blitzer walks three
// squares and blocks. Both down against a Juggernaut blitzer: the computer
// uses Juggernaut (command 104), which makes it a push that Stand Firm cannot
// stop; the blitzer follows up.
TEST_F(ComputerBlocksTest, ABlitzWalksThenBlocksAndJuggernautPushes) {
    Build({Row("Brakk", {{KR::SKILL_JUGGERNAUT, 0.0f}})}, {Row("Tor", {{KR::SKILL_STAND_FIRM, 0.0f}})});
    CActorCharacter* blitzer = Stand(0, 0, 3, 5);
    CActorCharacter* target = Stand(1, 0, 3, 9);
    RunFrame();
    ASSERT_TRUE(Net().MakeSetActiveCharacter(blitzer, 1));
    ASSERT_TRUE(RunUntil([&] { return Team(0).GetLeaderCharacter() == blitzer; }, 40)) << "the blitz is declared";
    ForceHooks({{kFirstDie, 2}});
    Order(blitzer, target, KR::ACTION_BLOCK, {{3, 6}, {3, 7}, {3, 8}});
    EXPECT_EQ(Gui().CountMatchLogEntries(kBlitzText, kBlitzText), 1u) << "the blitz is announced";
    ASSERT_TRUE(RunUntil([&] { return Holds<KR::CStateCharacterBlockAction>(blitzer); }, 200))
        << "the blitzer arrives and blocks " << Stack(blitzer);
    EXPECT_EQ(blitzer->GetSquaresMoved(), 3 + 1) << "three squares and the block";
    ASSERT_TRUE(RunToRest({blitzer, target})) << "the blitz ends " << Stack(blitzer) << "| " << Stack(target);

    EXPECT_EQ(Rolls(kBlockText), 1u);
    EXPECT_EQ(Rolls(kArmourText), 0u) << "nobody falls";
    EXPECT_EQ(StatusOf(blitzer), KR::STATUS_OK);
    EXPECT_EQ(StatusOf(target), KR::STATUS_OK);
    EXPECT_EQ(target->GetCell()->GetY(), 10) << "pushed in spite of Stand Firm";
    EXPECT_TRUE(IsAt(blitzer, 3, 9)) << "the blitzer follows up";
    EXPECT_TRUE(Seen("CStateCharacterChooseUseJuggernaut")) << "the computer was asked";
    EXPECT_EQ(SkillUses(blitzer), 1u) << "Juggernaut";
    EXPECT_EQ(SkillUses(target), 0u) << "Stand Firm is not used";
    EXPECT_FALSE(Team(0).CanBlitz()) << "the blitz of the turn is used";
    EXPECT_TRUE(Team(0).GetTurnovers().empty());
    EXPECT_TRUE(NoDecisionPending());
}

// A foul on a lying opponent. The armour holds on a double: the referee
// sends the fouler off (turnover 7) unless its computer side holds a bribe,
// which it uses (command 43).
TEST_F(ComputerBlocksTest, AFoulIsSeenByTheRefereeAndTheComputerBribes) {
    for (const int32_t bribes : {0, 1}) {
        SCOPED_TRACE(bribes);
        Build({Row("Orla")}, {Row("Ilse")});
        Team(0).SetBriberies(bribes);
        CActorCharacter* fouler = Stand(0, 0, 5, 5);
        CActorCharacter* victim = Stand(1, 0, 6, 5, KR::STATUS_KNOCKED_DOWN);
        RunFrame();
        ForceHooks({{kArmourHolds, 1}});
        Order(fouler, victim, KR::ACTION_FOUL);
        ASSERT_TRUE(RunUntil([&] { return Holds<KR::CStateCharacterFoulsAction>(fouler); }, 60)) << "the foul starts";
        ASSERT_TRUE(RunToRest({fouler, victim})) << "the foul ends " << Stack(fouler) << "| " << Stack(victim);

        EXPECT_EQ(Rolls(kArmourText), 1u);
        EXPECT_EQ(Rolls(KR::CStateCharacterFoulsActionTT::kTextArmourDouble), 1u) << "the referee saw the double";
        EXPECT_EQ(StatusOf(victim), KR::STATUS_KNOCKED_DOWN) << "the armour held";
        EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterKnockedDownTT>(victim->GetCurrentState())) << Stack(victim);
        EXPECT_EQ(Cell(5, 6)->GetTackleZones(1), 0) << "a lying victim marks nobody";
        EXPECT_TRUE(IsAt(victim, 6, 5));
        EXPECT_TRUE(Match().IsFoulUsed());
        EXPECT_EQ(Team(0).GetBriberies(), 0);
        const bool sentOff = bribes == 0;
        EXPECT_EQ(StatusOf(fouler), sentOff ? KR::STATUS_OUT_BY_REFEREE : KR::STATUS_OK);
        EXPECT_EQ(Turnovers(0, fouler, KR::CStateCharacterFoulsActionTT::kTurnoverSentOff), sentOff ? 1u : 0u);
        if (!sentOff) {
            EXPECT_TRUE(IsAt(fouler, 5, 5));
        }
        EXPECT_TRUE(NoDecisionPending());
        DestroyWorld();
        m_seen.clear();
    }
}

// Stab: the computer stabs (command 56) rather than throw the block dice;
// the armour breaks and the victim is stunned where it stands.
TEST_F(ComputerBlocksTest, TheComputerStabs) {
    Build({Row("Grimm", {{KR::SKILL_STAB, 0.0f}})}, {Row("Vask")});
    CActorCharacter* attacker = Stand(0, 0, 7, 10);
    CActorCharacter* defender = Stand(1, 0, 7, 11);
    ASSERT_NO_FATAL_FAILURE(PlayBlock(attacker, defender, {{kArmourBreaks, 1}, {kInjuryStunned, 1}}));

    EXPECT_TRUE(Seen("CStateCharacterChooseUseStab"));
    EXPECT_EQ(SkillUses(attacker), 1u) << "Stab";
    EXPECT_EQ(Rolls(kBlockText), 0u) << "no block dice";
    EXPECT_EQ(Rolls(kArmourText), 1u);
    EXPECT_EQ(Rolls(kInjuryText), 1u);
    EXPECT_EQ(StatusOf(defender), KR::STATUS_STUNNED);
    EXPECT_TRUE(IsAt(defender, 7, 11)) << "a stab pushes nobody";
    EXPECT_TRUE(IsAt(attacker, 7, 10));
    EXPECT_EQ(StatusOf(attacker), KR::STATUS_OK);
    EXPECT_TRUE(Team(0).GetTurnovers().empty());
    EXPECT_TRUE(NoDecisionPending());
}

// Wrestle: both down against a wrestler; the attacker, without Block, is
// asked and the computer wrestles (command 55): both lie down, no armour is
// rolled and the attacker's side keeps its turn.
TEST_F(ComputerBlocksTest, TheComputerWrestles) {
    Build({Row("Grimm")}, {Row("Vask", {{KR::SKILL_WRESTLE, 0.0f}})});
    CActorCharacter* attacker = Stand(0, 0, 7, 10);
    CActorCharacter* defender = Stand(1, 0, 7, 11);
    ASSERT_NO_FATAL_FAILURE(PlayBlock(attacker, defender, {{kFirstDie, 2}}));

    EXPECT_TRUE(Seen("CStateCharacterChooseUseWrestle"));
    EXPECT_EQ(Rolls(kBlockText), 1u);
    EXPECT_EQ(Rolls(kArmourText), 0u);
    EXPECT_EQ(StatusOf(attacker), KR::STATUS_KNOCKED_DOWN);
    EXPECT_EQ(StatusOf(defender), KR::STATUS_KNOCKED_DOWN);
    EXPECT_TRUE(IsAt(attacker, 7, 10));
    EXPECT_TRUE(IsAt(defender, 7, 11));
    EXPECT_EQ(SkillUses(attacker) + SkillUses(defender), 1u) << "Wrestle, once";
    EXPECT_TRUE(Team(0).GetTurnovers().empty()) << "the attacker carried no ball";
    EXPECT_TRUE(NoDecisionPending());
}

} // namespace
