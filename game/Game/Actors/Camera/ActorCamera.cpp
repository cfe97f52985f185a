#include "game/Game/Actors/Camera/ActorCamera.h"

#include "game/Game/Actors/Game/ActorGame.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateMsgSkipCutScene, "CStateMsgSkipCutScene", &Sdk::CStateMsg::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CActorCamera, "CActorCamera", &KR::CActor::GetClassDesc())

CStateMsgSkipCutScene::~CStateMsgSkipCutScene() = default;
CActorCamera::CActorCamera() = default;
CActorCamera::~CActorCamera() = default;

bool CActorCamera::SaveView(CCameraView& /*view*/) const { return true; }
void CActorCamera::RestoreView(const CCameraView& /*view*/) {}

void CActorCamera::SkipCutSceneVote(uint8_t team) {
    if (team >= 2 || m_abSkipRequests[team]) return;
    m_abSkipRequests[team] = true;
    if (!m_abSkipRequests[0] || !m_abSkipRequests[1]) return;
    m_abSkipRequests[0] = m_abSkipRequests[1] = false;
    if (CActorGame* game = CActorGame::GetCurrent()) game->HandleMessage(CStateMsgSkipCutScene(), true);
}

} // namespace KR
