// The computer's judgements on the optional skills.
#include "game/Game/Match/AIDecisions.h"

#include <cmath>

#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/Dice.h"
#include "game/Game/Match/Skills.h"

namespace KR {

namespace {

bool AIHasSkill(const CActorCharacter* character, int32_t skill) {
    return character != nullptr && character->CanUseSkill(skill, false);
}

bool AICarriesBall(const CActorCharacter* character) { return CActorBall::IsCarrier(character); }

// The cell of the match's ball: its carrier's when carried.
const CCell* AIBallCell() {
    const CActorMatch* match = CActorMatch::GetCurrent();
    const CActorBall* ball = match != nullptr ? match->GetBall(false) : nullptr;
    if (ball == nullptr) return nullptr;
    if (ball->GetCarrier() != nullptr && ball->GetCarrier()->GetCell() != nullptr) return ball->GetCarrier()->GetCell();
    return ball->GetCell();
}

} // namespace

float EstimateBlockSuccess(const CActorCharacter* attacker, const CActorCharacter* defender, const CCell* cell) {
    if (attacker == nullptr || defender == nullptr) return 0.0f;
    if (cell == nullptr) cell = attacker->GetCell();
    if (cell == nullptr || defender->GetCell() == nullptr) return 0.0f;
    int good = 1;
    if (!AIHasSkill(defender, SKILL_DODGE)) ++good;
    if (AIHasSkill(attacker, SKILL_BLOCK) && !AIHasSkill(defender, SKILL_BLOCK)) ++good;
    const float p = static_cast<float>(good) / 6.0f;
    const int dice = GetBlockDiceCountFor(*attacker, cell, *defender, 0);
    const bool attackerChooses = GetBlockDiceChooser(*attacker, cell, *defender, 0) == attacker;
    if (attackerChooses) return 1.0f - std::pow(1.0f - p, static_cast<float>(dice));
    return std::pow(p, static_cast<float>(dice));
}

bool AIDecideShadowing(const CActorCharacter* candidate, const CActorCharacter* mover) {
    if (candidate == nullptr || mover == nullptr) return false;
    if (AICarriesBall(mover)) return true;
    const CCell* ball = AIBallCell();
    if (ball == nullptr || candidate->GetCell() == nullptr || mover->GetCell() == nullptr) return true;
    return CCell::GetStepDistance(*candidate->GetCell(), *ball) >= CCell::GetStepDistance(*mover->GetCell(), *ball);
}

bool AIDecideStab(const CActorCharacter* blocker, const CActorCharacter* target) {
    if (blocker == nullptr || target == nullptr) return false;
    return EstimateBlockSuccess(blocker, target, blocker->GetCell()) < 0.8f;
}

bool AIDecideWrestle(const CActorCharacter* character, const CActorCharacter* other) {
    if (character == nullptr || other == nullptr) return false;
    if (AICarriesBall(character)) return false;
    if (AICarriesBall(other)) return true;
    if (!AIHasSkill(character, SKILL_BLOCK)) return true;
    if (!AIHasSkill(other, SKILL_BLOCK)) return false;
    const CCharacteristics& own = character->GetCharacteristics();
    const CCharacteristics& their = other->GetCharacteristics();
    return their.GetTotalST() + their.GetTotalAG() > own.GetTotalST() + own.GetTotalAG();
}

CActorCharacter* AIChooseDivingTackler(const std::vector<CActorCharacter*>& candidates,
                                       const CActorCharacter* tackler) {
    if (tackler == nullptr) return nullptr;
    // The dodger is the tackler's rules subject while the dodge roll runs
    // (the turn-based tackle does not make it the action target).
    const CActorCharacter* subject = tackler->GetRulesSubject();
    if (!AICarriesBall(tackler) && !AICarriesBall(tackler->GetActionTarget()) &&
        !(subject != tackler && AICarriesBall(subject)))
        return nullptr;
    CActorCharacter* chosen = nullptr;
    int farthest = -1;
    for (CActorCharacter* candidate : candidates) {
        if (candidate == nullptr || AICarriesBall(candidate)) continue;
        const int distance = static_cast<int>(GetStepDistanceSafe(candidate->GetCell(), tackler->GetCell()));
        if (distance > farthest) {
            chosen = candidate;
            farthest = distance;
        }
    }
    return chosen;
}

} // namespace KR
