// KR::CStateCharacterIdle: the resting state of a character.

#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/Skills.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterIdle, "CStateCharacterIdle", &KR::CStateCharacter::GetClassDesc())

CStateCharacterIdle::CStateCharacterIdle() = default;
CStateCharacterIdle::~CStateCharacterIdle() = default;

void CStateCharacterIdle::ClearFields() {
    m_bTurning = false;
    m_bStandAnimStarted = false;
    m_bBallTried = false;
    m_bTackleZone = false;
    m_iFidgetTimer = 0;
    m_iFacingTimer = 0;
}

bool CStateCharacterIdle::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    ClearFields();
    return true;
}

bool CStateCharacterIdle::Release() {
    ClearFields();
    if (CActorCharacter* character = GetCharacter()) character->ClearPendingList();
    return CStateCharacter::Release();
}

bool CStateCharacterIdle::CanExertTackleZone(const CActorCharacter* character) {
    if (character == nullptr || character->GetTeam() == nullptr || character->GetZone() != 0) return false;
    const CSkillsManager* skills = character->GetSkills();
    if (skills != nullptr &&
        (skills->IsSkillActivated(SKILL_BONE_HEAD) || skills->IsSkillActivated(SKILL_REALLY_STUPID)))
        return false;
    return true;
}

void CStateCharacterIdle::SetTackleZone(bool on) {
    if (on == m_bTackleZone) return;
    m_bTackleZone = on;
    CActorCharacter* character = GetCharacter();
    if (character == nullptr || character->GetCell() == nullptr) return;
    character->GetCell()->ExertTackleZone(character->GetTeamIndex(), on);
}

void CStateCharacterIdle::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return;
    if (CanExertTackleZone(character)) SetTackleZone(true);
}

bool CStateCharacterIdle::SettleOffPitch(CActorCharacter*, Sdk::CState*) { return true; }
void CStateCharacterIdle::SettleOk(CActorCharacter*, Sdk::CState*) {}
void CStateCharacterIdle::StepLooseBall(CActorCharacter*) {}

void CStateCharacterIdle::Exit(Sdk::CState* next) {
    SetTackleZone(false);
    m_iFidgetTimer = 0;
    CStateCharacter::Exit(next);
}

bool CStateCharacterIdle::Update(int32_t) { return true; }

bool CStateCharacterIdle::Step(int32_t) {
    if (!m_bTackleZone && CanExertTackleZone(GetCharacter())) SetTackleZone(true);
    return true;
}

} // namespace KR
