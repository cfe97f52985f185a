// The pass: KR::CStateCharacterLaunchBall, the pass order and its entry
// operations (least bodies: the state waits for its own code).
#include "game/Game/Actors/Character/StateCharacterPass.h"

#include "game/Game/Actors/Character/ActorCharacter.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterLaunchBall, "CStateCharacterLaunchBall", &KR::CStateCharacter::GetClassDesc())

CStateCharacterLaunchBall::CStateCharacterLaunchBall() = default;
CStateCharacterLaunchBall::~CStateCharacterLaunchBall() = default;

bool CStateCharacterLaunchBall::OnInit() { return CStateCharacter::OnInit(); }
bool CStateCharacterLaunchBall::Release() { return CStateCharacter::Release(); }
void CStateCharacterLaunchBall::Enter(Sdk::CState* previous) { CStateCharacter::Enter(previous); }
void CStateCharacterLaunchBall::Exit(Sdk::CState* next) { CStateCharacter::Exit(next); }
bool CStateCharacterLaunchBall::Step(int32_t dt) { return CStateCharacter::Step(dt); }
void CStateCharacterLaunchBall::OnPassBlockDone() { m_bPassBlockDone = true; }
void CStateCharacterLaunchBall::OnHailMaryChoice(bool /*use*/) { m_bHailMarySettled = true; }
bool CStateCharacterLaunchBall::OnInterceptorChosen(CActorCharacter* interceptor) {
    m_pInterceptor = interceptor;
    m_bInterceptionSettled = true;
    return false;
}

bool CActorCharacter::PushStateLaunchBall() { return PushStateTo<CStateCharacterLaunchBall>(); }
bool CActorCharacter::ChangeStateLaunchBall() { return ChangeStateTo<CStateCharacterLaunchBall>(); }

} // namespace KR
