// The move states: entering them, walking the planned path, the leave-cell
// checks in their order, the tackler's choice and the arrival.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Game/Actors/Character/StateCharacterLying.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateCharacterMove.h"
#include "game/Game/Actors/Character/StateCharacterTackle.h"
#include "game/Game/Actors/Character/StateCharacterThrowDice.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/GoingForIt.h"
#include "game/Game/Match/Skills.h"
#include "game/Game/Scenario/Hooks.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"

namespace {

using MatchWorld::CMatchWorldFixture;

class MoveStatesTest : public CMatchWorldFixture {
protected:
    template <class T>
    static bool Is(const KR::CActorCharacter* character) {
        return Sdk::IsKindOf<T>(character->GetCurrentState());
    }
    // A state of that class anywhere on the character's stack.
    template <class T>
    static bool Holds(const KR::CActorCharacter* character) {
        for (size_t depth = 0; depth < character->GetStateCount(); ++depth)
            if (Sdk::IsKindOf<T>(character->GetState(static_cast<int>(depth)))) return true;
        return false;
    }
    // The world with the lockstep running, so that the commands execute.
    void Build(const MatchWorld::SWorldOptions& options = MatchWorld::SWorldOptions()) {
        BuildWorld(options);
        ASSERT_TRUE(Net().StartLockstep());
    }
    // The character stands idle on (x, y) with status OK and walks at the
    // run speed of the shipped speed keys (the fixture's characters are
    // built without the game's configuration).
    KR::CActorCharacter* Stand(int t, int n, int x, int y) {
        Place(t, n, x, y);
        KR::CActorCharacter* character = Character(t, n);
        character->GetStatus()->SetStatus(KR::STATUS_OK);
        character->m_fRunSpeed = KR::CActorCharacter::ComputeRunSpeed(character->GetMovementAllowance(), 3.0f, 6.0f);
        character->ChangeStateIdle();
        return character;
    }
    // Gives the character the planned path of these cells and pushes MoveTT
    // over its idle state (what the action on move does).
    void StartMove(KR::CActorCharacter* character, const std::vector<std::pair<int, int>>& cells) {
        character->ClearPath();
        for (size_t i = 0; i < cells.size(); ++i)
            character->SetPathCell(static_cast<uint8_t>(i), Cell(cells[i].first, cells[i].second));
        character->SetDestinationCell(Cell(cells.back().first, cells.back().second));
        ASSERT_TRUE(character->PushStateMoveTT());
    }
    // The required results of the rolls logged so far, in order (the
    // going-for-it roll needs 2, the agility-3 dodge more).
    std::vector<std::string> RollRequirements() {
        std::vector<std::string> required;
        for (const KR::SMatchLogEntry& entry : Gui().GetMatchLog())
            if (entry.iKind == 2) required.push_back(entry.GetArg("REQUIREDRESULT"));
        return required;
    }
    bool Settled(const KR::CActorCharacter* character) const {
        return Is<KR::CStateCharacterIdle>(character) || Holds<KR::CStateCharacterKnockedDown>(character) ||
               Holds<KR::CStateCharacterStunned>(character);
    }
};

TEST_F(MoveStatesTest, TheEntryOperationsEnterTheFormOfTheirName) {
    Build();
    KR::CActorCharacter* character = Stand(0, 0, 7, 10);
    ASSERT_TRUE(character->PushStateMoveTT());
    EXPECT_TRUE(Is<KR::CStateCharacterMoveTT>(character));
    ASSERT_TRUE(character->ChangeStateMoveRT());
    EXPECT_TRUE(Is<KR::CStateCharacterMoveRT>(character));
    character->ChangeStateIdle();
    ASSERT_TRUE(character->PushStateMoveRT());
    EXPECT_TRUE(Is<KR::CStateCharacterMoveRT>(character));

    character->ChangeStateIdle();
    ASSERT_TRUE(character->PostChangeStateMoveTT());
    EXPECT_TRUE(Is<KR::CStateCharacterIdle>(character)) << "queued entries wait for the machine";
    character->ExecuteCommands();
    EXPECT_TRUE(Is<KR::CStateCharacterMoveTT>(character));
    character->ChangeStateIdle();
    ASSERT_TRUE(character->PostPushStateMove());
    character->ExecuteCommands();
    EXPECT_TRUE(Is<KR::CStateCharacterMoveTT>(character)) << "the turn-based match's form";
}

TEST_F(MoveStatesTest, PathCellsInAnyOrderStartTheMoveAndTheCharacterWalksThePath) {
    Build();
    KR::CActorCharacter* character = Stand(0, 0, 7, 10);
    // The cells arrive out of order; the last one carries the move order.
    ASSERT_TRUE(Net().MakePathCell(character, Cell(7, 13), 2, KR::NetCmdMoveTo));
    ASSERT_TRUE(Net().MakePathCell(character, Cell(7, 11), 0, KR::CActorCharacter::ORDER_NONE));
    ASSERT_TRUE(Net().MakePathCell(character, Cell(7, 12), 1, KR::CActorCharacter::ORDER_NONE));
    ASSERT_TRUE(RunUntil([&] { return character->GetPlannedPathLength() == 3 && character->GetPlannedPathCell(1) != nullptr; }, 50));
    // The match's action state runs the order of a complete path.
    ASSERT_TRUE(character->ExecutePathOrder());
    ASSERT_TRUE(RunUntil([&] { return Is<KR::CStateCharacterMoveTT>(character); }, 10));

    std::vector<KR::CCell*> visited{character->GetCell()};
    ASSERT_TRUE(RunUntil(
        [&] {
            if (character->GetCell() != visited.back()) visited.push_back(character->GetCell());
            return Is<KR::CStateCharacterIdle>(character);
        },
        400));
    EXPECT_EQ(visited, (std::vector<KR::CCell*>{Cell(7, 10), Cell(7, 11), Cell(7, 12), Cell(7, 13)}));
    EXPECT_TRUE(character->IsAtCell(Cell(7, 13)));
    EXPECT_EQ(character->m_uiSquaresMoved, 3);
    EXPECT_EQ(Cell(7, 10)->GetOccupant(), nullptr);
    EXPECT_EQ(Cell(7, 13)->GetOccupant(), character);
    EXPECT_TRUE(character->GetPlannedPath().empty()) << "arrived: the path is cleared";
    EXPECT_FALSE(character->m_bMarkedAsMoving);
}

TEST_F(MoveStatesTest, AMoveStopsShortOfAnOccupiedCell) {
    Build();
    KR::CActorCharacter* character = Stand(0, 0, 7, 10);
    Stand(0, 1, 7, 12);
    StartMove(character, {{7, 11}, {7, 12}, {7, 13}});
    ASSERT_TRUE(RunUntil([&] { return Is<KR::CStateCharacterIdle>(character); }, 400));
    EXPECT_EQ(character->GetCell(), Cell(7, 11));
    EXPECT_TRUE(character->IsAtCell(Cell(7, 11)));
}

TEST_F(MoveStatesTest, ATacklerWithTackleIsChosenWithoutADraw) {
    MatchWorld::SWorldOptions options;
    options.rows[1] = {MatchWorld::SCharacterRow{"Plain", 1, 6, 3, 3, 8, {}},
                       MatchWorld::SCharacterRow{"Tackler", 1, 6, 3, 3, 8, {{KR::SKILL_TACKLE, 1.0f}}}};
    Build(options);
    KR::CActorCharacter* mover = Stand(0, 0, 7, 10);
    Stand(1, 0, 6, 10);
    Stand(1, 1, 8, 10);
    const uint64_t draws = DrawCount();
    EXPECT_EQ(KR::CStateCharacterMove::ChooseTackler(mover, nullptr), Character(1, 1));
    EXPECT_EQ(DrawCount(), draws) << "a single best candidate needs no draw";
}

TEST_F(MoveStatesTest, TwoEqualTacklersAreSettledByOneDrawOfTheMatchGenerator) {
    const std::vector<std::pair<int32_t, float>> both{{KR::SKILL_PREHENSIVE_TAIL, 1.0f}, {KR::SKILL_TACKLE, 1.0f}};
    MatchWorld::SWorldOptions options;
    options.rows[1] = {MatchWorld::SCharacterRow{"Left", 1, 6, 3, 3, 8, both},
                       MatchWorld::SCharacterRow{"Right", 1, 6, 3, 3, 8, both},
                       MatchWorld::SCharacterRow{"Plain", 1, 6, 3, 3, 8, {}}};
    Build(options);
    KR::CActorCharacter* mover = Stand(0, 0, 7, 10);
    Stand(1, 0, 6, 10);
    Stand(1, 1, 8, 10);
    Stand(1, 2, 7, 11);
    const uint64_t draws = DrawCount();
    KR::CActorCharacter* chosen = KR::CStateCharacterMove::ChooseTackler(mover, nullptr);
    EXPECT_EQ(DrawCount(), draws + 1);
    EXPECT_TRUE(chosen == Character(1, 0) || chosen == Character(1, 1));

    // The same seed chooses the same tackler.
    Random().SetState({12345, 0});
    EXPECT_EQ(KR::CStateCharacterMove::ChooseTackler(mover, nullptr), chosen);
}

TEST_F(MoveStatesTest, NoTacklerLeavesTheFollowerOrNobody) {
    Build();
    KR::CActorCharacter* mover = Stand(0, 0, 7, 10);
    Stand(0, 1, 6, 10);  // a team-mate never tackles
    KR::CActorCharacter* lying = Stand(1, 0, 8, 10);
    lying->GetStatus()->SetStatus(KR::STATUS_KNOCKED_DOWN);
    KR::CActorCharacter* busy = Stand(1, 1, 8, 11);
    busy->GetStatus()->m_bBusy = true;
    KR::CActorCharacter* far = Stand(1, 2, 7, 13);
    EXPECT_EQ(KR::CStateCharacterMove::ChooseTackler(mover, nullptr), nullptr);
    EXPECT_EQ(KR::CStateCharacterMove::ChooseTackler(mover, far), far);
}

// Scenario hook 58 and the other conditions of the tackle check: whether
// the mover leaving a cell beside an opponent is tackled.
TEST_F(MoveStatesTest, TheTackleCheckFollowsHook58AndTheMatchOption) {
    struct SCase {
        const char* name;
        bool hook58;
        bool zoneOption;
        bool tackled;
    };
    const SCase cases[] = {
        {"plain", false, true, true},
        {"hook 58 DisableActionsTackle", true, true, false},
        {"tackle zones off", false, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        if (c.hook58) ForceHooks({{KR::Scenario::HOOK_DISABLE_ACTIONS_TACKLE, 1}});
        Match().SetTackleZoneOption(c.zoneOption);
        KR::CActorCharacter* mover = Stand(0, 0, 7, 10);
        KR::CActorCharacter* opponent = Stand(1, 0, 8, 12);
        StartMove(mover, {{7, 11}, {7, 12}, {7, 13}, {7, 14}});
        ASSERT_TRUE(RunUntil([&] { return Settled(mover) && !Holds<KR::CStateCharacterMove>(mover); }, 600));
        EXPECT_EQ(!RollRequirements().empty(), c.tackled) << "a tackle makes the mover dodge";
        EXPECT_EQ(opponent->GetActionTarget(), nullptr);
        if (!c.tackled) {
            EXPECT_EQ(mover->GetCell(), Cell(7, 14));
        }
        DestroyWorld();
    }
}

TEST_F(MoveStatesTest, ADodgingMoverIsCheckedOnEveryCellItLeavesBesideTheTackler) {
    Build();
    ForceHooks({{KR::Scenario::HOOK_FORCING_DODGE, 1}});
    KR::CActorCharacter* mover = Stand(0, 0, 7, 10);
    KR::CActorCharacter* opponent = Stand(1, 0, 8, 12);
    StartMove(mover, {{7, 11}, {7, 12}, {7, 13}});
    ASSERT_TRUE(RunUntil([&] { return !Holds<KR::CStateCharacterMove>(mover) && Settled(mover); }, 800));
    // (7, 11) and (7, 12) lie beside the opponent and are left; the last
    // cell is not left, so two dodges.
    EXPECT_EQ(RollRequirements().size(), 2u);
    EXPECT_EQ(mover->GetStatus()->GetStatus(), KR::STATUS_OK);
    EXPECT_EQ(mover->GetCell(), Cell(7, 13));
    EXPECT_EQ(mover->m_pDodgeFromCell, Cell(7, 11)) << "a left cell beside the tackler, else the cell entered";
    EXPECT_EQ(mover->GetSustainedTackles(), 0);
    EXPECT_TRUE(Is<KR::CStateCharacterIdle>(opponent)) << "the tackle has ended";
    EXPECT_EQ(opponent->GetActionTarget(), nullptr);
    EXPECT_FALSE(opponent->GetStatus()->m_bBusy);
}

TEST_F(MoveStatesTest, ADodgeIntoACellNoOpponentTouchesNeedsFourPlus) {
    Build();
    ForceHooks({{KR::Scenario::HOOK_FORCING_DODGE, 1}});
    KR::CActorCharacter* mover = Stand(0, 0, 7, 10);
    Stand(1, 0, 8, 11);
    // Checked on (7, 11) beside the opponent; (6, 12) is out of its reach.
    StartMove(mover, {{7, 11}, {6, 12}, {6, 13}});
    ASSERT_TRUE(RunUntil([&] { return !Holds<KR::CStateCharacterMove>(mover) && Settled(mover); }, 800));
    EXPECT_EQ(RollRequirements(), std::vector<std::string>{"4"});
    EXPECT_EQ(mover->GetCell(), Cell(6, 13));
}

TEST_F(MoveStatesTest, AMovingDodgerCountsTheZonesOfTheCellItMovesInto) {
    Build();
    KR::CActorCharacter* mover = Stand(0, 0, 7, 11);
    KR::CActorCharacter* tackler = Stand(1, 0, 8, 12);
    mover->SetNextPathCell(Cell(7, 12));
    mover->SetDestinationCell(Cell(7, 20));
    mover->m_bMarkedAsMoving = true;
    EXPECT_EQ(KR::CDiceLinks::GetDestinationCell(mover), Cell(7, 12)) << "the next cell of the path";
    float zones = 0.0f, skills = 0.0f;
    mover->GetDodgeModifiers(tackler, 0, nullptr, &zones, &skills);
    EXPECT_LT(zones, 0.0f) << "the tackler's zone lies on (7, 12)";
    mover->m_bMarkedAsMoving = false;
    EXPECT_EQ(KR::CDiceLinks::GetDestinationCell(mover), Cell(7, 20)) << "not moving: the destination cell";
    mover->GetDodgeModifiers(tackler, 0, nullptr, &zones, &skills);
    EXPECT_FLOAT_EQ(zones, 0.0f);
}

TEST_F(MoveStatesTest, ForcedDodgeFailureStopsTheMoverInTheCellItWasMovingInto) {
    Build();
    ForceHooks({{KR::Scenario::HOOK_FORCING_DODGE_FAIL, 1}});
    KR::CActorCharacter* mover = Stand(0, 0, 7, 10);
    Stand(1, 0, 8, 12);
    StartMove(mover, {{7, 11}, {7, 12}, {7, 13}, {7, 14}});
    ASSERT_TRUE(RunUntil([&] { return !Holds<KR::CStateCharacterMove>(mover) && Settled(mover); }, 800));
    EXPECT_NE(mover->GetStatus()->GetStatus(), KR::STATUS_OK);
    EXPECT_EQ(mover->GetCell(), Cell(7, 12));
}

TEST_F(MoveStatesTest, GoingForItIsRolledWhenTheCellIsLeftBeforeTheTackleCheck) {
    MatchWorld::SWorldOptions options;
    options.rows[0] = {MatchWorld::SCharacterRow{"Short", 1, 2, 3, 3, 8, {}}};
    Build(options);
    ForceHooks({{KR::Scenario::HOOK_FORCING_DODGE, 1}});
    KR::CActorCharacter* mover = Stand(0, 0, 7, 10);
    Stand(1, 0, 8, 14);
    // Two squares of allowance: the third and fourth cells are going-for-it
    // squares; the third lies beside the opponent and is left.
    StartMove(mover, {{7, 11}, {7, 12}, {7, 13}, {7, 14}});
    ASSERT_TRUE(RunUntil([&] { return !Holds<KR::CStateCharacterMove>(mover) && Settled(mover); }, 800));
    const std::vector<std::string> rolls = RollRequirements();
    ASSERT_FALSE(rolls.empty());
    EXPECT_EQ(rolls[0], "2") << "the going-for-it roll of the third cell comes first";
    if (mover->GetStatus()->GetStatus() == KR::STATUS_OK) {
        // Then the dodge of that cell, then the fourth cell's going-for-it roll.
        ASSERT_EQ(rolls.size(), 3u);
        EXPECT_NE(rolls[1], "2");
        EXPECT_EQ(rolls[2], "2");
        EXPECT_EQ(mover->GetCell(), Cell(7, 14));
    } else {
        EXPECT_EQ(rolls.size(), 1u) << "a fallen mover is not checked for the tackle";
    }
}

TEST_F(MoveStatesTest, AnArrivingCharacterWithTheActionLockChangesToWaitAction) {
    Build();
    KR::CActorCharacter* character = Stand(0, 0, 7, 10);
    character->SetActionLocked(true);
    StartMove(character, {{7, 11}, {7, 12}});
    ASSERT_TRUE(RunUntil([&] { return !Holds<KR::CStateCharacterMove>(character); }, 400));
    EXPECT_TRUE(Is<KR::CStateCharacterWaitAction>(character));
    ASSERT_EQ(character->GetStateCount(), 2u) << "changed, not pushed over the move";
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterIdle>(character->GetState(1)));
    EXPECT_FALSE(character->IsActionLocked());
    EXPECT_TRUE(character->GetPlannedPath().empty());
    EXPECT_EQ(character->GetDestinationCell(), nullptr);
    EXPECT_EQ(character->GetCell(), Cell(7, 12));
}

TEST_F(MoveStatesTest, ARealTimeMoveAsksForGoingForItOnceAndSprints) {
    MatchWorld::SWorldOptions options;
    options.bRealTime = true;
    Build(options);
    Match().GetRulesTuning().m_iGoingForItDurationMs = 60000;
    Match().GetRulesTuning().m_uGoingForItMaxActivation = 1;
    KR::CActorCharacter* mover = Stand(0, 0, 7, 10);
    mover->SetDestinationCell(Cell(7, 14));
    mover->GetGoingForItObject()->SetGoingForIt(true);
    ASSERT_TRUE(mover->GetGoingForItObject()->IsGoingForIt());
    ASSERT_TRUE(mover->PushStateMoveRT());
    auto* move = Sdk::DynamicCast<KR::CStateCharacterMoveRT>(mover->GetCurrentState());
    ASSERT_NE(move, nullptr);
    EXPECT_FLOAT_EQ(move->GetSprintSpeedFactor(), 1.5f) << "the real-time match's SprintSpeedFactor";
    ASSERT_TRUE(RunUntil([&] { return !Holds<KR::CStateCharacterMove>(mover) && Settled(mover); }, 800));
    EXPECT_EQ(RollRequirements(), std::vector<std::string>{"2"}) << "only the first cell left asks";
    size_t sprintTexts = 0;
    for (const KR::SFloatingText& text : Gui().GetFloatingTexts()) sprintTexts += text.iTextId == 486 ? 1u : 0u;
    if (mover->GetStatus()->GetStatus() == KR::STATUS_OK) {
        // Shown when the sprint starts, and again when the move resumes
        // after the roll (each entry starts the sprint look afresh).
        EXPECT_GE(sprintTexts, 1u);
        EXPECT_EQ(mover->GetCell(), Cell(7, 14));
        EXPECT_FLOAT_EQ(mover->m_afSpeedFactor[0], 1.0f) << "back to a walk in Idle";
    }
}

TEST_F(MoveStatesTest, ARealTimeChaserStopsBesideItsTarget) {
    MatchWorld::SWorldOptions options;
    options.bRealTime = true;
    Build(options);
    KR::CActorCharacter* chaser = Stand(0, 0, 7, 10);
    KR::CActorCharacter* target = Stand(1, 0, 7, 15);
    chaser->SetActionTarget(target);
    ASSERT_TRUE(chaser->PushStateMoveRT());
    EXPECT_EQ(chaser->GetDestinationCell(), target->GetCell()) << "the chase heads for the target's cell";
    ASSERT_TRUE(RunUntil([&] { return !Holds<KR::CStateCharacterMove>(chaser); }, 800));
    EXPECT_TRUE(chaser->GetCell()->IsNeighbour(target->GetCell()));
    EXPECT_EQ(target->GetCell(), Cell(7, 15));
}

} // namespace
