#include "game/Game/Actors/Wizard/ActorWizard.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorWizard, "CActorWizard", &KR::CActor::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateWizard, "CStateWizard", &Sdk::CState::GetClassDesc())

CActorWizard::CActorWizard() = default;
CActorWizard::~CActorWizard() = default;
CStateWizard::~CStateWizard() = default;

} // namespace KR
