#include "game/Game/Actors/GameCenter/ActorGameCenter.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorGameCenter, "CActorGameCenter", &KR::CActor::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateGameCenterPlaying, "CStateGameCenterPlaying", &Sdk::CState::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CActorLeaderboards, "CActorLeaderboards", &KR::CActor::GetClassDesc())

CActorGameCenter::CActorGameCenter() = default;
CActorGameCenter::~CActorGameCenter() = default;
CStateGameCenterPlaying::CStateGameCenterPlaying() = default;
CStateGameCenterPlaying::~CStateGameCenterPlaying() = default;
CActorLeaderboards::CActorLeaderboards() = default;
CActorLeaderboards::~CActorLeaderboards() = default;

} // namespace KR
