#include "game/Game/Actors/Game/StateGameMatchLoad.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateGameMatchLoad, "CStateGameMatchLoad", &KR::CStateGame::GetClassDesc())

CStateGameMatchLoad::CStateGameMatchLoad() = default;
CStateGameMatchLoad::~CStateGameMatchLoad() = default;

Sdk::CState* CreateStateGameMatchLoad() { return new CStateGameMatchLoad(); }

} // namespace KR
