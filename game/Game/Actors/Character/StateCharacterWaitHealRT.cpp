// The real-time heal wait: the casualty roll of the shared heal wait, then
// the announcement to the game actor (the HUD offers the heal, the computer
// decides it), the apothecary's result kept only when it is better, and the
// time-out after "WaitHealDuration".
#include <string>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/Common/StrFormat.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/AftermathLinks.h"
#include "game/Game/Actors/Character/AnimationKeyTimes.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateCharacterWait.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/PlayerTeam/PlayerTeamComputerRules.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/CharacterStatus.h"

namespace KR {

namespace {

// The match's heal messages (log kind and texts).
constexpr int kHealRTLogKind = 13;
constexpr int32_t kHealRTTextHealed = 366;
constexpr int32_t kHealRTTextBetter = 367;
constexpr int32_t kHealRTTextNotBetter = 368;

void HealRTLog(const CActorCharacter& character, int32_t textId) {
    const CActorTeam* team = character.GetTeam();
    CDiceLinks::AddMatchLogEntry(
        kHealRTLogKind, textId,
        CTextArgs{{"TEAM", CDiceLinks::GetTeamDisplayName(team)},
                  {"CHARA", character.GetName()},
                  {"IDCHARA", CCharacteristics::FormatNumberText(character.GetNumber())}},
        0);
}

bool HealRTMatchStopsCharacters(const CActorMatch& match) {
    return CStateCharacter::IsKindOfName(match.GetCurrentState(), "CStateMatchStopAllCharacters");
}

} // namespace

bool CStateCharacterWaitHealRT::OnInit() {
    if (!CStateCharacterWaitHeal::OnInit()) return false;
    m_iElapsed = 0;
    const CActorMatch* match = CActorMatch::GetCurrent();
    m_iLimit = match != nullptr ? match->GetWorldTuning().iWaitHealDurationMs : 0;
    m_bAnnounced = false;
    return true;
}

void CStateCharacterWaitHealRT::Enter(Sdk::CState* previous) {
    if (!EnterShared(previous) || m_bGivenUp) return;
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return;
    if (!m_bAnnounced) {
        CStateMsgCharacterWaitHeal announce;
        announce.SetCharacter(character);
        announce.SetValue(0, 1);
        CDiceLinks::PostToGame(announce);
        m_bAnnounced = true;
    }
    if (m_aApothecary.IsNone()) return;
    if (m_aApothecary.uEntry != 0) {
        // A lasting result: the apothecary's stands only when it is better.
        const bool better = m_aApothecary.uEntry < m_aFirst.uEntry;
        HealRTLog(*character, better ? kHealRTTextBetter : kHealRTTextNotBetter);
        if (better) m_aFinal = m_aApothecary;
        m_bGivenUp = true; // the wait is over: the timer stops
        if (Sdk::CStateMachine* owner = GetOwner()) owner->PostPopState(this);
        return;
    }
    // No lasting damage: back on its feet, through the reserves.
    HealRTLog(*character, kHealRTTextHealed);
    m_aFinal = SCasualtyResult();
    m_bKnockedOutOnly = true; // nothing left to apply on Exit
    HealOnPitch(*character);
}

bool CStateCharacterWaitHealRT::Update(int32_t /*dt*/) {
    CActorCharacter* character = GetCharacter();
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (character == nullptr || (match != nullptr && match->IsPresentationMode())) return true;
    const CAnimSet* injury = FindCharacterAnimation("Injury");
    if (!CAftermathLinks::IsAnimationRunning(*character) && character->GetCurrentAnimation() != injury)
        CAftermathLinks::PlayAnimation(*character, "Injury");
    // A dead character lies still once it has fallen.
    if (character->GetStatus()->GetStatus() == STATUS_DEAD && character->GetCurrentAnimation() == injury &&
        injury != nullptr && character->GetAnimSpeed() != 0.0f)
        character->SetAnimSpeedMode(-1);
    return true;
}

bool CStateCharacterWaitHealRT::Step(int32_t dt) {
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (match == nullptr || m_bGivenUp) return true;
    if (HealRTMatchStopsCharacters(*match) || CAftermathLinks::IsHookActive(kHookDisableTimeWaitHeal)) return true;
    // A touchdown ends every heal wait at once.
    if (CStateCharacter::IsKindOfName(match->GetCurrentState(), "CStateMatchTouchdown")) m_iElapsed = m_iLimit;
    m_iElapsed += dt;
    if (m_iElapsed < m_iLimit) return true;
    m_bGivenUp = true; // one pop only
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PostPopState(this);
    return true;
}

} // namespace KR
