#include "game/Game/Actors/Wizard/ActorWizard.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorWizard, "CActorWizard", &KR::CActor::GetClassDesc())

CActorWizard::CActorWizard() = default;
CActorWizard::~CActorWizard() = default;

} // namespace KR
