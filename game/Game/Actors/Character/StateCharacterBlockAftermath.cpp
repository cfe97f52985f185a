// The block's aftermath, frame by frame: the pushed characters walk to their
// cells, the crowd victim's body is carried off, Strip Ball, Piling On, the
// end of the block with Frenzy's second block, and the block's animations.

#include <algorithm>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/Utility/Random.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/AnimationKeyTimes.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateCharacterBlock.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"
#include "game/Gfx/AnimManager.h"
#include "game/Gfx/ThrownObject.h"

namespace KR {

namespace {

// The block's animation sets: number, the character animation that shows
// it, its default length (ms).
struct SBlockAnimationSet {
    int iSet;
    const char* szName;
    int32_t iDuration;
};

const SBlockAnimationSet kBlockAnimationSets[] = {
    {0, "Breathing", 2000}, {6, "StandBy", 1000},     {7, "Wait", 1000},        {29, "Hit", 1000},
    {30, "HitPush", 1000},  {31, "Push", 1000},       {32, "RunTacle", 1333},   {33, "HitCrush", 1333},
    {39, "Dodge", 1000},    {48, "WaitFallF", 2000},  {49, "WaitFallB", 2000},  {52, "Call", 2000},
    {60, "BoxGroundB", 2000}, {67, "RunDodge", 1000}, {68, "FallBtoF", 1000},   {69, "BoxGroundF", 2000},
    {70, "FallPushB", 1333}, {71, "FallCrushB", 1333}, {72, "Box", 1000},
};

const SBlockAnimationSet* FindBlockAnimationSet(int set) {
    for (const SBlockAnimationSet& entry : kBlockAnimationSets)
        if (entry.iSet == set) return &entry;
    return nullptr;
}

// One of `count` sets from `first`, drawn from the presentation generator.
int PickBlockAnimationSet(int first, int count) {
    Sdk::CRandomGenerator* random = CThrowableObject::GetGeneralRandom();
    return first + (random != nullptr ? static_cast<int>(random->Next() % static_cast<uint32_t>(count)) : 0);
}

bool IsBlockAnimationPlaying(const CActorCharacter* character, int set) {
    const SBlockAnimationSet* entry = FindBlockAnimationSet(set);
    return entry != nullptr && character->GetCurrentAnimation() != nullptr &&
           character->GetCurrentAnimation() == FindCharacterAnimation(entry->szName);
}

void PlayBlockAnimationSet(CActorCharacter* character, int set, bool oneShot) {
    const SBlockAnimationSet* entry = character != nullptr ? FindBlockAnimationSet(set) : nullptr;
    if (entry == nullptr || IsBlockAnimationPlaying(character, set)) return;
    if (oneShot) character->PlayOneShotAnimation(entry->szName, -1, 0);
    else character->PlayAnimation(FindCharacterAnimation(entry->szName));
}

// The resting set of a character by its status: standing none, knocked down
// 48, other 49.
int RestingBlockSet(const CActorCharacter* character) {
    const int32_t status = character->GetStatus()->GetStatus();
    if (status == STATUS_OK) return -1;
    return status == STATUS_KNOCKED_DOWN ? 48 : 49;
}

// A fallen character's set: 70 knocked down, 71 another status, `standing`
// when it stands.
int FallenBlockSet(const CActorCharacter* character, int standing) {
    const int32_t status = character->GetStatus()->GetStatus();
    if (status == STATUS_OK) return standing;
    return status == STATUS_KNOCKED_DOWN ? 70 : 71;
}

} // namespace

int32_t CStateCharacterBlockAction::GetAnimationSetDuration(int set) {
    const SBlockAnimationSet* entry = FindBlockAnimationSet(set);
    return entry != nullptr ? entry->iDuration : 0;
}

void PlayBlockAnimationPair(CActorCharacter* attacker, int attackerSet, CActorCharacter* defender, int defenderSet) {
    if (attacker != nullptr && attackerSet >= 0) {
        if ((attackerSet == 32 || attackerSet == 34) && !IsBlockAnimationPlaying(attacker, attackerSet)) {
            float x = 0.0f, y = 0.0f;
            attacker->GetPosition2D(x, y);
            attacker->SetPosition2D(x, y);
        }
        PlayBlockAnimationSet(attacker, attackerSet, false);
    }
    if (defender != nullptr && defenderSet >= 0) PlayBlockAnimationSet(defender, defenderSet, false);
}

// ---------------------------------------------------------------- per frame

bool CStateCharacterBlockAction::Update(int32_t dt) {
    const bool result = CStateCharacterShadowable::Update(dt);
    CActorCharacter* attacker = GetCharacter();
    if (attacker == nullptr || m_iAnimationTime != 0 || !IsAnimationEnded(attacker)) return result;
    const int attackerSet =
        m_bFollowUp ? (CActorBall::IsCarrier(attacker) ? 7 : 6) : RestingBlockSet(attacker);
    PlayBlockAnimationSet(attacker, attackerSet, false);
    CActorCharacter* defender = GetDefender();
    if (defender != nullptr && defender != m_pCrowdVictim && IsAnimationEnded(defender))
        PlayBlockAnimationSet(defender, RestingBlockSet(defender), false);
    if (m_pCrowdVictim != nullptr && IsAnimationEnded(m_pCrowdVictim)) PlayBlockAnimationSet(m_pCrowdVictim, 49, false);
    return result;
}

bool CStateCharacterBlockAction::Step(int32_t dt) {
    CActorCharacter* attacker = GetCharacter();
    if (attacker == nullptr) return true;
    // 1. Piling On waits for the ball.
    if (m_bWaitBallForPilingOn) {
        if (IsBallSettledForBlock()) {
            m_bWaitBallForPilingOn = false;
            if (m_bBallHeld) CDiceLinks::ChangeBallHold(2, 1);
            m_bBallHeld = false;
            m_bPilingOnDone = true;
            attacker->PostPushStatePilingOn();
        }
        return true;
    }
    // 2. The pushed characters and the follow-up.
    if (!StepPushedCharacters(dt)) return true;
    // 3. The block waits for the ball before it starts.
    if (m_bWaitBall) {
        if (IsBallSettledForBlock()) {
            m_bWaitBall = false;
            if (IsRulesVersionAbove(2, 0, 0, 6)) {
                m_iBlockResult = FACE_NONE;
                ContinueBlock(this);
            } else {
                attacker->PostChangeStateBlockAction();
            }
        }
        return true;
    }
    // 4. The push settles.
    StepPushAndFollowUp(dt);
    return true;
}

bool CStateCharacterShadowable::StepPushedCharactersArrived() const {
    for (const CActorCharacter* pushed : m_vPushedCharacters)
        if (pushed != nullptr && pushed != m_pCrowdVictim && pushed->GetCell() != nullptr &&
            !pushed->IsAtCell(pushed->GetCell()))
            return false;
    if (m_pCrowdVictim != nullptr) {
        float x = 0.0f, y = 0.0f;
        m_pCrowdVictim->GetPosition2D(x, y);
        const float dx = m_vCrowdTarget[0] - x;
        const float dy = m_vCrowdTarget[1] - y;
        if (m_pCrowdVictim->GetInterpolatedObject() != nullptr && dx * dx + dy * dy > 1.0e-6f) return false;
    }
    return true;
}

void CStateCharacterBlockAction::StepPushAndFollowUp(int32_t /*dt*/) {
    CActorCharacter* attacker = GetCharacter();
    CActorCharacter* defender = GetDefender();
    if (attacker == nullptr) return;
    const CActorMatch* match = CActorMatch::GetCurrent();
    CActorBall* ball = match != nullptr ? match->GetBall(false) : nullptr;
    // 1. Strip Ball.
    if (!m_bStripBallDone && defender != nullptr && ball != nullptr && ball->GetCarrier() == defender &&
        (m_iBlockResult == FACE_PUSHED || m_iBlockResult == FACE_DEFENDER_STUMBLES) &&
        defender->GetStatus()->GetStatus() == STATUS_OK && attacker->CanUseSkill(SKILL_STRIP_BALL, true) &&
        !defender->CanUseSkill(SKILL_SURE_HANDS, true)) {
        m_bStripBallDone = true;
        attacker->UseSkill(SKILL_STRIP_BALL);
        CDiceLinks::LooseBallOf(defender);
    }
    // 2. Everyone arrives.
    if (attacker != m_pCrowdVictim && attacker->GetCell() != nullptr) {
        if (!attacker->IsAtCell(attacker->GetCell())) return;
        if (m_bFollowUpMoving) {
            m_bFollowUpMoving = false;
            SendShadowerToStartCell();
            attacker->SetBaseSpeed(0.0f);
        }
    }
    if (!StepPushedCharactersArrived()) return;
    for (CActorCharacter* pushed : m_vPushedCharacters)
        if (pushed != nullptr) pushed->SetBaseSpeed(0.0f);
    // 3. Piling On (turn-based).
    if (!IsRealTimeFlow() && !m_bPilingOnDone && defender != nullptr && attacker->CanUseSkill(SKILL_PILING_ON, true) &&
        attacker->GetStatus()->GetStatus() == STATUS_OK) {
        const int32_t status = defender->GetStatus()->GetStatus();
        const bool down = status >= STATUS_KNOCKED_OUT && status <= STATUS_STUNNED;
        const CCell* cell = attacker->GetCell();
        const CSkillsManager* skills = attacker->GetSkills();
        const bool stabSpent = IsRulesVersionAbove(1, 0, 1, 10) && skills != nullptr && skills->HasSkill(SKILL_STAB) &&
                               !attacker->CanUseSkill(SKILL_STAB, true);
        const bool chainsawLeft = IsRulesVersionAbove(1, 1, 3, 3) && skills != nullptr &&
                                  skills->HasSkill(SKILL_CHAINSAW) && attacker->CanUseSkill(SKILL_CHAINSAW, true);
        const bool rooted = IsRulesVersionAbove(2, 0, 0, 6) && attacker->IsSkillActivated(SKILL_TAKE_ROOT);
        if (down && cell != nullptr && defender->GetCell() != nullptr && cell->IsNeighbour(defender->GetCell()) &&
            !stabSpent && !chainsawLeft && !rooted) {
            if (IsRulesVersionAbove(2, 0, 1, 0) && !IsBallSettledForBlock()) {
                m_bWaitBallForPilingOn = true;
                if (ball != nullptr && ball->HasHold(2)) {
                    CDiceLinks::ChangeBallHold(2, -1);
                    m_bBallHeld = true;
                }
            } else {
                m_bPilingOnDone = true;
                attacker->PostPushStatePilingOn();
            }
            return;
        }
    }
    // 4. The end.
    EndBlock();
}

void CStateCharacterBlockAction::EndBlock() {
    CActorCharacter* attacker = GetCharacter();
    CActorCharacter* defender = GetDefender();
    // 1. No defender left, or it scored.
    if (attacker == nullptr || defender == nullptr) return;
    if (IsKindOfName(defender->GetCurrentState(), "CStateCharacterTouchDown")) {
        PopBlock();
        return;
    }
    const bool juggernaut = IsJuggernautBlitzer(attacker);
    const CCell* attackerCell = attacker->GetCell();
    const CCell* defenderCell = defender->GetCell();
    const bool adjacent = attackerCell != nullptr && defenderCell != nullptr && attackerCell->IsNeighbour(defenderCell);
    // 2. Fend keeps the attacker off unless it stands next to the defender.
    const bool fend = !juggernaut && defender->CanUseSkill(SKILL_FEND, true) && !adjacent;
    // 3. Frenzy's second block.
    const bool turnBased = !IsRealTimeFlow();
    const int32_t attackerStatus = attacker->GetStatus()->GetStatus();
    bool second = attacker->CanUseSkill(SKILL_FRENZY, true) && !attacker->IsSkillActivated(SKILL_MULTIPLE_BLOCK) &&
                  !fend && !m_bFrenzySecondBlock &&
                  (m_iBlockResult == FACE_PUSHED || m_iBlockResult == FACE_DEFENDER_STUMBLES) &&
                  attackerStatus == STATUS_OK && !attacker->GetStatus()->CanReceiveApothecary() &&
                  defender != m_pCrowdVictim && defender->GetStatus()->GetStatus() == STATUS_OK;
    if (second && turnBased) second = attacker->GetRemainingMovesWithGoingForIt() > 0;
    if (second && IsRulesVersionAbove(1, 0, 1, 8)) second = !attacker->CanUseSkill(SKILL_BALL_CHAIN, true);
    if (second && IsRulesVersionAbove(1, 0, 1, 3)) second = !attacker->CanUseSkill(SKILL_CHAINSAW, true);
    if (second && IsRulesVersionAbove(1, 1, 3, 3) && attacker->IsSkillActivated(SKILL_TAKE_ROOT)) second = adjacent;
    if (second && CActorBall::IsCarrier(defender) && defenderCell != nullptr) {
        // A carrier beyond half the pitch towards its scoring end.
        const int row = defenderCell->GetY();
        const bool beyond = defender->GetTeamSide() == 1 ? IsRowInSecondHalf(row) : IsRowInFirstHalf(row);
        if (beyond) second = false;
    }
    // 4. The end of this block for the others.
    if (m_pCrowdVictim != nullptr && m_pCrowdVictim != attacker && m_pCrowdVictim != defender) {
        m_pCrowdVictim->GetStatus()->m_bBusy = true;
        PopCurrentStateOf(m_pCrowdVictim);
    }
    if (Sdk::IsKindOf<CStateCharacterWaitAction>(defender->GetCurrentState())) PopCurrentStateOf(defender);
    if (!second) {
        // 5. Rezav Lust, or the end.
        if (turnBased && attackerStatus == STATUS_OK && !attacker->GetRezavLustMark() &&
            attacker->CanUseSkill(SKILL_REZAV_LUST, true) && !attacker->IsSkillActivated(SKILL_REZAV_LUST) &&
            !IsBlitzer(attacker) && attacker != m_pCrowdVictim) {
            attacker->PushStateRezavLust();
            return;
        }
        PopBlock();
        return;
    }
    // 6. The second block: the ball first, then the player teams' states.
    if (!IsBallSettledForBlock()) return;
    if (turnBased && IsRulesVersionAbove(1, 0, 1, 6)) {
        const CActorTeam* own = attacker->GetTeam();
        const CActorTeam* other = attacker->GetOpposingTeam();
        const CActorPlayerTeam* ownSide = own != nullptr ? own->GetPlayerTeam() : nullptr;
        const CActorPlayerTeam* otherSide = other != nullptr ? other->GetPlayerTeam() : nullptr;
        // The player teams keep no action and waiting states yet: the second
        // block waits while either side still has a question open.
        if ((ownSide != nullptr && ownSide->IsDecisionPending()) ||
            (otherSide != nullptr && otherSide->IsDecisionPending()))
            return;
    }
    attacker->UseSkill(SKILL_FRENZY);
    if (IsRulesVersionAbove(1, 1, 3, 3)) attacker->SetSkillActivated(SKILL_FRENZY, true);
    PlayBlockAnimationSet(attacker, 0, false);
    attacker->SetTargetCell(defender->GetCell());
    attacker->LookAtCell(defender->GetCell());
    attacker->PostChangeStateBlockAction();
}

// ---------------------------------------------------------------- animations

void CStateCharacterBlockAction::PlayBlockAnimations() {
    CActorCharacter* attacker = GetCharacter();
    CActorCharacter* defender = GetDefender();
    if (attacker == nullptr || defender == nullptr) return;
    const bool chain = !m_vPushChain.empty();
    const bool ballChain = attacker->CanUseSkill(SKILL_BALL_CHAIN, true);
    int attackerSet = 0;
    int defenderSet = 0;
    switch (m_iBlockResult) {
    case FACE_ATTACKER_DOWN:
        attackerSet = FallenBlockSet(attacker, 71);
        defenderSet = 33;
        break;
    case FACE_BOTH_DOWN:
        attackerSet = FallenBlockSet(attacker, 33);
        defenderSet = FallenBlockSet(defender, 33);
        break;
    case FACE_PUSHED:
        attackerSet = ballChain ? 6 : (m_bFollowUp && chain ? 32 : PickBlockAnimationSet(29, 3));
        if (defender == m_pCrowdVictim) {
            defenderSet = 71;
            m_iDefenderAnimationTime = GetAnimationSetDuration(71);
        } else {
            defenderSet = chain ? 39 : PickBlockAnimationSet(67, 2);
        }
        break;
    case FACE_DEFENDER_STUMBLES:
    case FACE_DEFENDER_DOWN:
        attackerSet = ballChain ? 6 : (m_bFollowUp && chain ? 32 : (!chain || m_bFollowUp ? 33 : PickBlockAnimationSet(29, 3)));
        if (defender == m_pCrowdVictim) {
            defenderSet = 71;
            m_iDefenderAnimationTime = GetAnimationSetDuration(71);
        } else {
            defenderSet = FallenBlockSet(defender, 71);
        }
        break;
    default: break;
    }
    if (m_bChainsawUsed && m_iChainsawResult == 0) {
        attackerSet = FallenBlockSet(attacker, 33) == 33 ? 33 : 71;
        defenderSet = 0;
    } else if (m_bChainsawUsed && m_iChainsawResult == 1) {
        attackerSet = 33;
        defenderSet = defender->GetStatus()->GetStatus() != STATUS_OK ? 71 : 0;
    } else if (m_bStabUsed) {
        attackerSet = 72;
        defenderSet = defender->GetStatus()->GetStatus() != STATUS_OK ? 71 : 0;
    }
    PlayBlockAnimationPair(attacker, attackerSet, defender, defenderSet);

    for (CActorCharacter* pushed : m_vPushedCharacters) {
        if (pushed == nullptr || pushed == defender || pushed == attacker) continue;
        const CAnimSet* current = pushed->GetCurrentAnimation();
        const bool wasLying49 = current != nullptr && current == FindCharacterAnimation("WaitFallB");
        const bool wasLying48 = current != nullptr && current == FindCharacterAnimation("WaitFallF");
        PlayBlockAnimationSet(pushed, wasLying49 ? 60 : (wasLying48 ? 69 : 39), true);
    }
    if (m_pCrowdVictim != nullptr && m_pCrowdVictim != defender && m_pCrowdVictim != attacker) {
        const CAnimSet* current = m_pCrowdVictim->GetCurrentAnimation();
        const bool wasLying49 = current != nullptr && current == FindCharacterAnimation("WaitFallB");
        const bool wasLying48 = current != nullptr && current == FindCharacterAnimation("WaitFallF");
        PlayBlockAnimationSet(m_pCrowdVictim, wasLying49 ? 60 : (wasLying48 ? 69 : 71), true);
    }
    if (!m_bChainsawUsed && !m_bStabUsed)
        for (CActorCharacter* assistant : m_vAssistants) PlayBlockAnimationSet(assistant, PickBlockAnimationSet(29, 3), true);
    m_iAnimationTime = GetAnimationSetDuration(attackerSet);
}

} // namespace KR
