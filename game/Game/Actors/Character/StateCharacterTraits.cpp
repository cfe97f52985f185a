// The negative traits, blood lust, the hypnotic gaze and the skill contests.

#include "game/Game/Actors/Character/StateCharacterTraits.h"

#include <algorithm>
#include <string>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/StrFormat.h"
#include "Sdk/Data/DataTree.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/AnimationKeyTimes.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateCharacterChoices.h"
#include "game/Game/Actors/Character/StateCharacterOrders.h"
#include "game/Game/Actors/Character/StateCharacterThrowDiceSkills.h"
#include "game/Game/Actors/Character/StateCharacterWait.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"
#include "game/Gfx/AnimManager.h"

SDK_IMPLEMENT_CLASS(KR::CStateCharacterSkillsLostControl, "CStateCharacterSkillsLostControl",
                    &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterAnimosity, "CStateCharacterAnimosity", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterRezavLust, "CStateCharacterRezavLust", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterBiteCharacter, "CStateCharacterBiteCharacter",
                    &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterHypnoticGaze, "CStateCharacterHypnoticGaze",
                    &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterSkillContest, "CStateCharacterSkillContest",
                    &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterUseTentacles, "CStateCharacterUseTentacles",
                    &KR::CStateCharacterSkillContest::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterShadowing, "CStateCharacterShadowing",
                    &KR::CStateCharacterSkillContest::GetClassDesc())

namespace KR {

bool CActorCharacter::PushStateSkillsLostControl() { return PushStateTo<CStateCharacterSkillsLostControl>(); }
bool CActorCharacter::PushStateAnimosity() { return PushStateTo<CStateCharacterAnimosity>(); }
bool CActorCharacter::PushStateRezavLust() { return PushStateTo<CStateCharacterRezavLust>(); }
bool CActorCharacter::ChangeStateRezavLust() { return ChangeStateTo<CStateCharacterRezavLust>(); }
bool CActorCharacter::PushStateBiteCharacter() { return PushStateTo<CStateCharacterBiteCharacter>(); }
bool CActorCharacter::PushStateUseTentacles() { return PushStateTo<CStateCharacterUseTentacles>(); }
bool CActorCharacter::PushStateShadowing() { return PushStateTo<CStateCharacterShadowing>(); }
bool CActorCharacter::PushStateHypnoticGaze() { return PushStateTo<CStateCharacterHypnoticGaze>(); }
bool CActorCharacter::PushStateRezavLustForBite() {
    SetPathOrderType(ORDER_BITE);
    return PushStateRezavLust();
}

// Helpers of this file (class-scoped names would not be shorter; prefixed so
// that they never meet another file's in a unity batch).
namespace {

constexpr int32_t kTraitsThrallType = 97;
// Lasting visual effects of a lost-control skill use.
constexpr int32_t kTraitsEffectBoneHead = 49;
constexpr int32_t kTraitsEffectReallyStupid = 51;
constexpr int32_t kTraitsEffectTakeRoot = 52;
constexpr int32_t kTraitsEffectWildAnimal = 53;
// Texts of the contests' log entries and their result words.
constexpr int32_t kTraitsTextContest = 505;
constexpr int32_t kTraitsTextShadowing = 1759;
constexpr int32_t kTraitsTextCaught = 102239;
constexpr int32_t kTraitsTextEscaped = 102240;

bool TraitsRulesAbove(int a, int b, int c, int d) { return IsRulesVersionAbove(a, b, c, d); }

bool TraitsCanUse(const CActorCharacter* character, int32_t skill) {
    return character != nullptr && character->CanUseSkill(skill, true);
}

bool TraitsIsSwitchedOn(const CActorCharacter* character, int32_t skill) {
    return character != nullptr && character->IsSkillActivated(skill);
}

// The value of two die faces on the percentage scale: a die below it is a 1.
float TraitsTwoFaces() { return FacesToPercent(2); }

void TraitsSendRezavLust(CActorCharacter* vampire, bool inLust) {
    CStateMsgCharacterIsInRezavLust message;
    message.SetCharacter(vampire);
    message.SetValue(0, inLust ? 1 : 0);
    CDiceLinks::PostToGame(message);
}

// The character's current state is popped once its machine runs its queue
// (nothing when another state is current by then).
void TraitsPostPopCurrent(CActorCharacter* character) {
    if (character != nullptr && character->GetCurrentState() != nullptr)
        character->PostPopState(character->GetCurrentState());
}

// The real-time hold of a tentacle ("RT/Characters/BlockTentaclesDuration",
// seconds) in ms; 0 without a configuration.
int32_t TraitsTentacleHoldTimeMs() {
    const CGame* game = CGame::GetInstance();
    const Sdk::CDataTree* root = game != nullptr ? game->GetConfigTree() : nullptr;
    const Sdk::CDataTree* node =
        Sdk::CDataTree::FindChildOf(root, "Actors/Game/Match/RT/Characters/BlockTentaclesDuration");
    return node != nullptr ? static_cast<int32_t>(node->GetValueFloat() * 1000.0f) : 0;
}

} // namespace

// ================================================================ lost control

int32_t CStateCharacterSkillsLostControl::GetTraitSkill(int trait) {
    static const int32_t kSkills[TRAIT_COUNT] = {SKILL_BONE_HEAD, SKILL_TAKE_ROOT, SKILL_WILD_ANIMAL,
                                                 SKILL_REALLY_STUPID};
    return trait >= 0 && trait < TRAIT_COUNT ? kSkills[trait] : -1;
}

CRollRequest* CStateCharacterSkillsLostControl::GetRoll(int trait) const {
    switch (trait) {
    case TRAIT_BONE_HEAD: return m_pBoneHeadRoll.get();
    case TRAIT_TAKE_ROOT: return m_pTakeRootRoll.get();
    case TRAIT_WILD_ANIMAL: return m_pWildAnimalRoll.get();
    case TRAIT_REALLY_STUPID: return m_pReallyStupidRoll.get();
    default: return nullptr;
    }
}

bool CStateCharacterSkillsLostControl::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    m_pBoneHeadRoll = std::make_unique<CRollRequest>();
    m_pTakeRootRoll = std::make_unique<CRollRequest>();
    m_pWildAnimalRoll = std::make_unique<CRollRequest>();
    m_pReallyStupidRoll = std::make_unique<CRollRequest>();
    const CActorCharacter* character = GetCharacter();
    for (int trait = 0; trait < TRAIT_COUNT; ++trait) {
        m_afDice[trait] = -1.0f;
        if (TraitsCanUse(character, GetTraitSkill(trait))) GetRoll(trait)->Want();
    }
    return true;
}

bool CStateCharacterSkillsLostControl::Release() {
    m_pBoneHeadRoll.reset();
    m_pTakeRootRoll.reset();
    m_pWildAnimalRoll.reset();
    m_pReallyStupidRoll.reset();
    for (float& die : m_afDice) die = -1.0f;
    return CStateCharacter::Release();
}

void CStateCharacterSkillsLostControl::PopSelf() {
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PopStateIfCurrent(this);
}

void CStateCharacterSkillsLostControl::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return;

    // 1. The kick-off event 9: the traits count as used, nothing is rolled.
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (match != nullptr && match->GetKickOffEvent() == 9) {
        for (int trait = 0; trait < TRAIT_COUNT; ++trait)
            if (TraitsCanUse(character, GetTraitSkill(trait))) character->SetSkillUsed(GetTraitSkill(trait), true);
        PopSelf();
        return;
    }
    // 2. The returning throw's die.
    for (int trait = 0; trait < TRAIT_COUNT; ++trait)
        if (GetRoll(trait)->TakeResult(previous)) m_afDice[trait] = std::max(GetRoll(trait)->m_fValue, 0.0f);
    // 3. The next roll, in the traits' order.
    for (int trait = 0; trait < TRAIT_COUNT; ++trait) {
        CRollRequest* roll = GetRoll(trait);
        if (!roll->IsToRoll()) continue;
        roll->MarkAsked();
        switch (trait) {
        case TRAIT_BONE_HEAD: character->PushStateThrowDiceBoneHead(); break;
        case TRAIT_TAKE_ROOT: character->PushStateThrowDiceTakeRoot(); break;
        case TRAIT_WILD_ANIMAL:
            character->SetRulesSubject(character);
            character->PushStateThrowDiceWildAnimal();
            break;
        default:
            character->SetRulesSubject(character);
            character->PushStateThrowDiceReallyStupid();
            break;
        }
        return;
    }
    for (int trait = 0; trait < TRAIT_COUNT; ++trait)
        if (GetRoll(trait)->IsAsked()) return; // a throw still runs above
    // 4. All rolls in: the first trait with a die decides.
    Decide(character);
    // 5.
    PopSelf();
}

void CStateCharacterSkillsLostControl::LoseControl(CActorCharacter* character, int trait, bool asBoneHead) {
    static const int32_t kEffects[TRAIT_COUNT] = {kTraitsEffectBoneHead, kTraitsEffectTakeRoot,
                                                  kTraitsEffectWildAnimal, kTraitsEffectReallyStupid};
    const int32_t skill = GetTraitSkill(trait);
    const bool realTime = CActorCharacter::IsRealTimeMatch();
    // TakeRoot's use is logged; the others are silent.
    character->UseSkill(skill, trait != TRAIT_TAKE_ROOT, kEffects[trait], true);
    if (!asBoneHead || realTime) return;
    character->SetSkillActivated(skill, true);
    character->SetFirstTurnToAct(1);
    character->ClearPath();
    if (character->GetCurrentActionKind() == ACTION_FOUL)
        if (CActorMatch* match = CActorMatch::GetCurrent()) match->SetFoulUsed(true);
}

void CStateCharacterSkillsLostControl::Decide(CActorCharacter* character) {
    int trait = 0;
    while (trait < TRAIT_COUNT && m_afDice[trait] < 0.0f) ++trait;
    if (trait == TRAIT_COUNT) return;
    const int32_t skill = GetTraitSkill(trait);
    float die = m_afDice[trait];
    const bool newer = TraitsRulesAbove(1, 0, 1, 7);
    switch (trait) {
    case TRAIT_BONE_HEAD:
        if (character->GetSkillValue(skill) > die) {
            LoseControl(character, trait, true);
        } else {
            character->SetSkillUsed(skill, true);
            character->SetSkillActivated(skill, false);
        }
        break;
    case TRAIT_TAKE_ROOT:
        if (character->GetSkillValue(skill) > die) {
            LoseControl(character, trait, false);
            character->SetSkillActivated(skill, true);
            if (TraitsRulesAbove(2, 0, 1, 3)) character->ClearPath();
        } else {
            character->SetSkillUsed(skill, true);
        }
        break;
    case TRAIT_WILD_ANIMAL:
        if (newer) die = character->GetWildAnimalValue(die);
        if (character->GetWildAnimalTarget() > die) {
            LoseControl(character, trait, false);
            if (newer) character->ClearPath();
            if (!CActorCharacter::IsRealTimeMatch() && character->GetCurrentActionKind() == ACTION_FOUL)
                if (CActorMatch* match = CActorMatch::GetCurrent()) match->SetFoulUsed(true);
        } else {
            character->SetSkillUsed(skill, true);
        }
        break;
    default:
        if (newer) die = character->GetReallyStupidValue(die);
        if (character->GetReallyStupidTarget() > die) {
            LoseControl(character, trait, true);
        } else {
            character->SetSkillUsed(skill, true);
            character->SetSkillActivated(skill, false);
        }
        break;
    }
}

// ================================================================ animosity

bool CStateCharacterAnimosity::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    m_pAnimosityRoll = std::make_unique<CRollRequest>();
    m_pAnimosityRoll->Want();
    return true;
}

bool CStateCharacterAnimosity::Release() {
    m_pAnimosityRoll.reset();
    return CStateCharacter::Release();
}

void CStateCharacterAnimosity::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return;
    // 1. A natural 1 switches Animosity on.
    if (m_pAnimosityRoll->TakeResult(previous) && m_pAnimosityRoll->m_fValue < TraitsTwoFaces()) {
        character->UseSkill(SKILL_ANIMOSITY);
        character->SetSkillActivated(SKILL_ANIMOSITY, true);
    }
    // 2.
    if (m_pAnimosityRoll->IsToRoll()) {
        character->SetRulesSubject(character);
        m_pAnimosityRoll->MarkAsked();
        character->PushStateThrowDiceAnimosity();
        return;
    }
    if (m_pAnimosityRoll->IsAsked()) return;
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PopStateIfCurrent(this);
}

// ================================================================ blood lust

void CStateCharacterRezavLust::ClearFields() {
    m_iRezavLustResult = -1;
    m_pSavedTarget = nullptr;
    m_pChosen = nullptr;
    m_bFromIdle = false;
    m_bWaitingForVictim = false;
    m_bVictimTaken = false;
}

bool CStateCharacterRezavLust::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    ClearFields();
    m_pRezavLustRoll = std::make_unique<CRollRequest>();
    // A vampire already in blood lust (the end of its action) is not rolled
    // for again: it bites.
    const CActorCharacter* vampire = GetCharacter();
    if (vampire != nullptr && !vampire->GetStatus()->m_bPendingFeed) m_pRezavLustRoll->Want();
    return true;
}

bool CStateCharacterRezavLust::Release() {
    ClearFields();
    m_pRezavLustRoll.reset();
    return CStateCharacter::Release();
}

void CStateCharacterRezavLust::PopSelf() {
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PopStateIfCurrent(this);
}

void CStateCharacterRezavLust::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* vampire = GetCharacter();
    if (vampire == nullptr) return;
    CCharacterStatus* status = vampire->GetStatus();
    const bool newer = TraitsRulesAbove(2, 0, 0, 6);

    // 1.
    m_bFromIdle = m_bFromIdle || Sdk::IsKindOf<CStateCharacterIdle>(previous);
    // 2. and 3. Back from a bite.
    if (Sdk::IsKindOf<CStateCharacterBiteCharacter>(previous)) {
        if (status->m_bFed) {
            if (m_bFromIdle) vampire->SetFirstTurnToAct(1);
            TraitsSendRezavLust(vampire, false);
            vampire->SetActionTarget(nullptr);
            if (m_pSavedTarget != nullptr) vampire->SetPassReceiver(m_pSavedTarget);
            PopSelf();
            return;
        }
        CActorCharacter* target = vampire->GetActionTarget();
        if (target != nullptr && Sdk::IsKindOf<CStateCharacterWaitHeal>(target->GetCurrentState())) {
            m_bWaitingForVictim = true;
            return;
        }
    }
    // 4. The blood-lust roll came back.
    if (m_pRezavLustRoll->TakeResult(previous)) {
        m_iRezavLustResult = m_pRezavLustRoll->m_fValue < TraitsTwoFaces() ? 1 : 0;
        status->m_bFed = m_iRezavLustResult == 0;
        if (m_iRezavLustResult == 1 || !newer) {
            // The use is logged: always under older rules, on a failure else.
            vampire->UseSkill(SKILL_REZAV_LUST);
        }
        vampire->SetSkillUsed(SKILL_REZAV_LUST, true);
        if (m_iRezavLustResult == 1) {
            status->m_bPendingFeed = true;
            if (CActorTeam* team = vampire->GetTeam())
                if (CActorPlayerTeam* playerTeam = team->GetPlayerTeam()) playerTeam->SetCurrentCharacter(vampire);
            if (newer) {
                switch (vampire->GetCurrentActionKind()) {
                case ACTION_GO_NEXT_TO_MATE:
                case ACTION_HYPNOTIC_GAZE: vampire->RestrictToAction(1u); break;
                case ACTION_BLOCK: vampire->RestrictToAction(CActorCharacter::ACTION_BLOCKED); break;
                case ACTION_THROW_TEAM_MATE:
                case ACTION_TEAM_MATE_IN_FLIGHT:
                case ACTION_PASS: vampire->RestrictToAction(CActorCharacter::ACTION_PASSED); break;
                case ACTION_HAND_OFF: vampire->RestrictToAction(CActorCharacter::ACTION_HANDED_OFF); break;
                case ACTION_FOUL: vampire->RestrictToAction(CActorCharacter::ACTION_FOULED); break;
                default: break;
                }
                vampire->SetRezavLustMark(true);
            }
        }
        TraitsSendRezavLust(vampire, status->m_bPendingFeed);
    }
    // 5. The roll is to be thrown.
    if (m_pRezavLustRoll->IsToRoll()) {
        vampire->SetRulesSubject(vampire);
        m_pRezavLustRoll->MarkAsked();
        vampire->PushStateThrowDiceRezavLust();
        return;
    }
    if (m_pRezavLustRoll->IsAsked()) return;
    // 6. The end of an action in blood lust: which thrall is bitten.
    const bool rolledNow = m_pRezavLustRoll->HasResult();
    if (!rolledNow && status->m_bPendingFeed) {
        if (CActorTeam* team = vampire->GetTeam())
            if (CActorPlayerTeam* playerTeam = team->GetPlayerTeam()) playerTeam->AskRezavLust(false, vampire);
        return;
    }
    // 7.
    PopSelf();
}

bool CStateCharacterRezavLust::IsThrallNextTo(const CActorCharacter* vampire, const CActorCharacter* victim) {
    if (vampire == nullptr || victim == nullptr || victim == vampire) return false;
    if (victim->GetTeam() != vampire->GetTeam() || victim->GetPlayerTypeId() != kTraitsThrallType) return false;
    const CCell* cell = vampire->GetCell();
    return cell != nullptr && victim->GetCell() != nullptr && cell->IsNeighbour(victim->GetCell());
}

bool CStateCharacterRezavLust::TakeVictim(CActorCharacter* victim) {
    CActorCharacter* vampire = GetCharacter();
    if (vampire == nullptr || m_bVictimTaken) return false;
    if (victim != nullptr && !IsThrallNextTo(vampire, victim)) {
        SDK_LOG(GetLog()).Printf("%s: refused victim %s (not a thrall next to %s)", GetName().c_str(),
                                 victim->GetName().c_str(), vampire->GetName().c_str());
        return false;
    }
    m_bVictimTaken = true;
    m_pChosen = victim;
    SetAnswer(victim != nullptr ? 1 : 0);
    // 1. The side's question closes.
    CActorTeam* team = vampire->GetTeam();
    CActorPlayerTeam* playerTeam = team != nullptr ? team->GetPlayerTeam() : nullptr;
    if (playerTeam != nullptr && Sdk::IsKindOf<CStatePlayerTeamRezavLust>(playerTeam->GetCurrentState()))
        playerTeam->PostPopState(playerTeam->GetCurrentState());
    // 2. A thrall: the bite.
    if (victim != nullptr) {
        if (playerTeam != nullptr) playerTeam->SetCurrentCharacter(nullptr);
        m_pSavedTarget = vampire->GetActionTarget();
        vampire->SetPassReceiver(victim);
        if (!Sdk::IsKindOf<CStateCharacterWaitAction>(victim->GetCurrentState())) victim->PushStateWaitAction();
        vampire->PushStateBiteCharacter();
        return true;
    }
    // 3. None: the vampire did not feed.
    vampire->SetSkillActivated(SKILL_REZAV_LUST, true);
    vampire->GetStatus()->SetStatus(STATUS_VAMPIRE_DIDNT_FEED);
    CDiceLinks::LooseBallOf(vampire);
    if (team != nullptr) team->CauseTurnOver(vampire, 8);
    TraitsSendRezavLust(vampire, false);
    PopSelf();
    return true;
}

bool CStateCharacterRezavLust::Step(int32_t /*dt*/) {
    if (!m_bWaitingForVictim) return true;
    CActorCharacter* vampire = GetCharacter();
    if (vampire == nullptr) return true;
    CActorCharacter* target = vampire->GetActionTarget();
    if (target != nullptr && Sdk::IsKindOf<CStateCharacterWaitHeal>(target->GetCurrentState())) return true;
    m_bWaitingForVictim = false;
    vampire->SetActionTarget(m_pSavedTarget);
    PopSelf();
    return true;
}

void CStateCharacterRezavLust::Exit(Sdk::CState* next) {
    CActorCharacter* vampire = GetCharacter();
    if (vampire != nullptr && TraitsRulesAbove(2, 0, 0, 6) && vampire->GetRezavLustMark()) {
        vampire->ClearPath();
        vampire->SetFirstTurnToActValue(-1);
    }
    CStateCharacter::Exit(next);
}

// ================================================================ the bite

void CStateCharacterBiteCharacter::ClearFields() {
    m_bVampireTurning = m_bVictimTurning = m_bAnimationsStarted = false;
    m_iBiteClock = -1;
}

bool CStateCharacterBiteCharacter::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    ClearFields();
    m_pInjuryRoll = std::make_unique<CRollRequest>();
    m_pInjuryRoll->Want();
    return true;
}

bool CStateCharacterBiteCharacter::Release() {
    ClearFields();
    m_pInjuryRoll.reset();
    return CStateCharacter::Release();
}

void CStateCharacterBiteCharacter::PushInjuryRoll(CActorCharacter* vampire, CActorCharacter* victim) {
    victim->GetStatus()->m_bBitten = true;
    vampire->SetRulesSubject(victim);
    m_pInjuryRoll->MarkAsked();
    vampire->PushStateThrowDiceInjury();
}

void CStateCharacterBiteCharacter::Finish(CActorCharacter* victim) {
    CActorCharacter* vampire = GetCharacter();
    vampire->GetStatus()->m_bFed = true;
    victim->PostPopState(victim->GetCurrentState());
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PopStateIfCurrent(this);
}

void CStateCharacterBiteCharacter::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* vampire = GetCharacter();
    if (vampire == nullptr) return;
    CActorCharacter* victim = vampire->GetActionTarget();
    // 1. No victim waiting: no bite.
    if (victim == nullptr || !Sdk::IsKindOf<CStateCharacterWaitAction>(victim->GetCurrentState())) {
        if (Sdk::CStateMachine* owner = GetOwner()) owner->PopStateIfCurrent(this);
        return;
    }
    const bool newer = TraitsRulesAbove(2, 0, 0, 6);
    const bool fromThrow = Sdk::IsKindOf<CStateCharacterThrowDice>(previous);
    // 2. Both turn to face each other; Step goes on.
    if (newer && !fromThrow) {
        vampire->LookAtCell(victim->GetCell());
        if (vampire->NeedsTurn()) {
            m_bVampireTurning = true;
            vampire->PlayAnimationByName(vampire->GetTurnDelta() > 0.0f ? "TurnR90" : "TurnL90");
        }
        CCharacterStatus* victimStatus = victim->GetStatus();
        if (victimStatus->GetStatus() == STATUS_OK && !victimStatus->m_bTackleZoneSuspended) {
            victim->LookAtCell(vampire->GetCell());
            if (victim->NeedsTurn()) {
                m_bVictimTurning = true;
                victim->PlayAnimationByName(victim->GetTurnDelta() > 0.0f ? "TurnR90" : "TurnL90");
            }
        }
        return;
    }
    // 3. The injury roll came back.
    if (m_pInjuryRoll->TakeResult(previous)) {
        CActorCharacter* subject = vampire->GetRulesSubject();
        const int injury = subject->EvaluateInjury(m_pInjuryRoll->m_fValue, true);
        vampire->SetRulesSubject(nullptr);
        const bool carried = CActorBall::IsCarrier(victim);
        victim->KnockDown(vampire, 1, injury, false);
        CCharacterStatus* victimStatus = victim->GetStatus();
        if (injury == 2) victimStatus->m_uCasualtyEntry = 0;
        if (carried) {
            CDiceLinks::LooseBallOf(victim);
            if (CActorTeam* team = vampire->GetTeam()) team->CauseTurnOver(victim, 1);
        }
        victimStatus->SetStatus(injury == 0 ? STATUS_STUNNED : injury == 1 ? STATUS_KNOCKED_OUT : STATUS_INJURED);
        victim->PlayAnimationByName("HitCrushFallF");
    }
    // 4.
    if (newer || m_pInjuryRoll->HasResult()) {
        Finish(victim);
        return;
    }
    // 5. Older rules, first entry: the injury roll at once.
    if (m_pInjuryRoll->IsToRoll()) PushInjuryRoll(vampire, victim);
}

bool CStateCharacterBiteCharacter::Step(int32_t dt) {
    if (!TraitsRulesAbove(2, 0, 0, 6) || !m_pInjuryRoll->IsToRoll()) return true;
    CActorCharacter* vampire = GetCharacter();
    CActorCharacter* victim = vampire != nullptr ? vampire->GetActionTarget() : nullptr;
    if (victim == nullptr) return true;
    if (m_bVampireTurning && !vampire->NeedsTurn()) {
        vampire->PlayAnimationByName("Breathing");
        m_bVampireTurning = false;
    }
    if (m_bVictimTurning && !victim->NeedsTurn()) {
        victim->PlayAnimationByName("Breathing");
        m_bVictimTurning = false;
    }
    if (m_bVampireTurning || m_bVictimTurning) return true;
    if (!m_bAnimationsStarted) {
        m_bAnimationsStarted = true;
        m_iBiteClock = 0;
        vampire->PlayOneShotAnimation("GobTaken", -1, 0);
        const CCharacterStatus* victimStatus = victim->GetStatus();
        if (victimStatus->GetStatus() == STATUS_OK && !victimStatus->m_bTackleZoneSuspended)
            victim->PlayOneShotAnimation("GobTaken", -1, 0);
    }
    m_iBiteClock += dt;
    if (m_iBiteClock >= GetAnimationLength(&AnimSets::GobTaken)) PushInjuryRoll(vampire, victim);
    return true;
}

// ================================================================ hypnotic gaze

bool CStateCharacterHypnoticGaze::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    m_iGazeResult = -1;
    m_pGazeRoll = std::make_unique<CRollRequest>();
    m_pGazeRoll->Want();
    return true;
}

bool CStateCharacterHypnoticGaze::Release() {
    m_iGazeResult = -1;
    m_pGazeRoll.reset();
    return CStateCharacter::Release();
}

void CStateCharacterHypnoticGaze::PopBoth(CActorCharacter* victim) {
    TraitsPostPopCurrent(victim);
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PostPopState(this);
}

void CStateCharacterHypnoticGaze::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* gazer = GetCharacter();
    if (gazer == nullptr) return;
    CActorCharacter* victim = gazer->GetActionTarget();
    // 1. Back from the gazer's blood lust.
    if (Sdk::IsKindOf<CStateCharacterRezavLust>(previous) || victim == nullptr) {
        PopBoth(victim);
        return;
    }
    // 2.
    if (m_pGazeRoll->TakeResult(previous)) {
        m_iGazeResult = gazer->GetRulesSubject()->TestHypnoticGaze(m_pGazeRoll->m_fValue);
        gazer->SetRulesSubject(nullptr);
    }
    // 3. The roll is made.
    if (m_pGazeRoll->HasResult()) {
        if (m_iGazeResult == 0) {
            gazer->UseSkill(SKILL_HYPNOTIC_GAZE);
            victim->GetStatus()->m_bTackleZoneSuspended = true;
        }
        if (!CActorCharacter::IsRealTimeMatch() && !gazer->GetStatus()->m_bFed &&
            TraitsCanUse(gazer, SKILL_REZAV_LUST) && !TraitsIsSwitchedOn(gazer, SKILL_REZAV_LUST)) {
            gazer->PushStateRezavLust();
            return;
        }
        PopBoth(victim);
        return;
    }
    if (m_pGazeRoll->IsAsked()) return;
    // 4.
    gazer->SetRulesSubject(gazer);
    m_pGazeRoll->MarkAsked();
    gazer->PushStateThrowDiceHypnoticGaze();
}

// ================================================================ the contests

bool CStateCharacterSkillContest::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    m_pUserRoll = std::make_unique<CRollRequest>();
    m_pMoverRoll = std::make_unique<CRollRequest>();
    // Under newer rules only the mover rolls.
    if (!TraitsRulesAbove(1, 1, 3, 3)) m_pUserRoll->Want();
    m_pMoverRoll->Want();
    m_iUserValue = m_iMoverValue = m_iRequired = 0;
    m_iCaught = -1;
    m_bFinished = false;
    return true;
}

bool CStateCharacterSkillContest::Release() {
    m_pUserRoll.reset();
    m_pMoverRoll.reset();
    m_iUserValue = m_iMoverValue = m_iRequired = 0;
    m_iCaught = -1;
    return CStateCharacter::Release();
}

void CStateCharacterSkillContest::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* user = GetCharacter();
    if (user == nullptr || m_bFinished) return;
    CActorCharacter* mover = user->GetActionTarget();
    // 1.
    if (mover == nullptr) {
        if (Sdk::CStateMachine* owner = GetOwner()) owner->PostPopState(this);
        return;
    }
    // 2. The returning throw.
    if (m_pUserRoll->TakeResult(previous)) {
        m_iUserValue = GetContestValue(user->GetRulesSubject(), m_pUserRoll->m_fValue);
    } else if (m_pMoverRoll->IsAsked() && Sdk::IsKindOf<CStateCharacterThrowDice>(previous)) {
        auto* thrown = static_cast<CStateCharacterThrowDice*>(previous);
        m_iRequired = ConvertValueRulesVersion(thrown->GetRequiredValue());
        m_pMoverRoll->TakeResult(previous);
        m_iMoverValue = GetContestValue(user->GetRulesSubject(), m_pMoverRoll->m_fValue);
    }
    user->SetRulesSubject(nullptr);
    // 3. The user's roll (older rules).
    if (m_pUserRoll->IsToRoll()) {
        m_pUserRoll->MarkAsked();
        user->SetRulesSubject(user);
        PushThrow(user);
        return;
    }
    // 4. The mover's roll.
    if (m_pMoverRoll->IsToRoll()) {
        m_pMoverRoll->MarkAsked();
        LinkMover(mover, user);
        user->SetRulesSubject(mover);
        PushThrow(user);
        return;
    }
    if (m_pUserRoll->IsAsked() || m_pMoverRoll->IsAsked()) return;
    // 5.
    Finish(user, mover);
}

bool CStateCharacterSkillContest::Decide() const {
    if (TraitsRulesAbove(1, 1, 3, 3)) return m_iMoverValue < m_iRequired;
    if (!IsShadowing()) return m_iMoverValue < m_iUserValue;
    if (TraitsRulesAbove(1, 0, 1, 7)) return m_iMoverValue <= m_iUserValue;
    return m_iMoverValue < m_iUserValue;
}

void CStateCharacterSkillContest::WriteLog(CActorCharacter* user, CActorCharacter* mover, bool caught) const {
    const bool newer = TraitsRulesAbove(1, 1, 3, 3);
    if (newer && !IsShadowing()) return;
    // Under newer rules the shadowing entry names the mover twice.
    const CActorCharacter* first = newer ? mover : user;
    const int32_t firstValue = newer ? m_iMoverValue : m_iUserValue;
    const CTextArgs args{
        {"SKILLRESULT", CDiceLinks::GetText(caught ? kTraitsTextCaught : kTraitsTextEscaped)},
        {"IDCHARAC", first->GetNumberText()},
        {"NAMECHARAC", first->GetName()},
        {"TEAMCHARAC", CDiceLinks::GetTeamDisplayName(first->GetTeam())},
        {"RESULTCHARAC", Sdk::StrFormat("%d", firstValue)},
        {"IDTARGET", mover->GetNumberText()},
        {"NAMETARGET", mover->GetName()},
        {"TEAMTARGET", CDiceLinks::GetTeamDisplayName(mover->GetTeam())},
        {"RESULTTARGET", Sdk::StrFormat("%d", m_iMoverValue)},
    };
    CDiceLinks::AddMatchLogEntry(2, newer ? kTraitsTextShadowing : kTraitsTextContest, args, 0);
}

void CStateCharacterSkillContest::Finish(CActorCharacter* user, CActorCharacter* mover) {
    m_bFinished = true;
    const bool caught = Decide();
    m_iCaught = caught ? 1 : 0;
    WriteLog(user, mover, caught);
    ApplyOutcome(user, mover, caught);
    // The user's contest ends now; the mover's choice state (on top of its
    // move or action) is popped by the mover's own machine.
    Sdk::CState* choice = mover->GetCurrentState();
    const char* choiceClass = IsShadowing() ? "CStateCharacterChooseUseShadowing" : "CStateCharacterChooseUseTentacles";
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PopStateIfCurrent(this);
    if (IsKindOfName(choice, choiceClass)) mover->PostPopState(choice);
}

// ---- tentacles

bool CStateCharacterUseTentacles::PushThrow(CActorCharacter* user) { return user->PushStateThrowDiceTentacles(); }

int32_t CStateCharacterUseTentacles::GetContestValue(CActorCharacter* subject, float die) const {
    return subject != nullptr ? static_cast<int32_t>(subject->GetTentaclesValue(die)) : 0;
}

void CStateCharacterUseTentacles::LinkMover(CActorCharacter* mover, CActorCharacter* user) const {
    mover->SetTentacleHolder(user);
}

void CStateCharacterUseTentacles::ApplyOutcome(CActorCharacter* user, CActorCharacter* mover, bool caught) {
    if (!caught) return;
    mover->StopWhereItStands();
    if (CActorCharacter::IsRealTimeMatch()) {
        mover->SetLinkedCharacter(user, TraitsTentacleHoldTimeMs());
        return;
    }
    mover->SetLinkedCharacter(user, 0);
    mover->SetFirstTurnToAct(1);
    if (mover->IsWaitingForAction() && mover->GetSquaresMoved() < 3) mover->SetSquaresMoved(3);
    user->PlayAnimationByName("Catch");
}

void CStateCharacterUseTentacles::Exit(Sdk::CState* next) {
    if (!Sdk::IsKindOf<CStateCharacterThrowDice>(next)) {
        if (CActorCharacter* user = GetCharacter()) {
            if (CActorCharacter* mover = user->GetActionTarget())
                if (mover->GetTentacleHolder() == user) mover->SetTentacleHolder(nullptr);
            user->SetActionTarget(nullptr);
        }
    }
    CStateCharacterSkillContest::Exit(next);
}

// ---- shadowing

bool CStateCharacterShadowing::PushThrow(CActorCharacter* user) { return user->PushStateThrowDiceShadowing(); }

int32_t CStateCharacterShadowing::GetContestValue(CActorCharacter* subject, float die) const {
    return subject != nullptr ? static_cast<int32_t>(subject->GetShadowingValue(die)) : 0;
}

void CStateCharacterShadowing::LinkMover(CActorCharacter* mover, CActorCharacter* user) const {
    mover->SetShadowingOpponent(user);
}

void CStateCharacterShadowing::ApplyOutcome(CActorCharacter* user, CActorCharacter* mover, bool caught) {
    if (TraitsRulesAbove(2, 0, 1, 0)) mover->SetShadowingOpponent(nullptr);
    user->SetFollowingForMoves(caught);
    m_pShadowedMover = mover;
    user->SetActionTarget(nullptr);
}

void CStateCharacterShadowing::Exit(Sdk::CState* next) {
    if (!Sdk::IsKindOf<CStateCharacterThrowDice>(next)) {
        CActorCharacter* user = GetCharacter();
        CActorCharacter* mover = m_pShadowedMover != nullptr ? m_pShadowedMover
                                 : user != nullptr          ? user->GetActionTarget()
                                                            : nullptr;
        if (mover != nullptr && mover->GetShadowingOpponent() == user) mover->SetShadowingOpponent(nullptr);
    }
    CStateCharacterSkillContest::Exit(next);
}

} // namespace KR
