#include "game/Game/Actors/Match/ActorMatch.h"

#include "game/Game/Actors/AI/AIParameters.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Gui/StateMsgGui.h"
#include "game/Game/Actors/Match/MatchHotkeys.h"
#include "game/Game/Actors/Match/ObjectThrower.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Zone.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorMatch, "CActorMatch", &KR::CActor::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CActorMatchTT, "CActorMatchTT", &KR::CActorMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CActorMatchRT, "CActorMatchRT", &KR::CActorMatch::GetClassDesc())

CActorMatch::CActorMatch() {
    m_grid.Build();
}

CActorMatch::~CActorMatch() = default;

CActorMatch* CActorMatch::GetCurrent() {
    CActorGame* game = CActorGame::GetCurrent();
    return game != nullptr ? game->GetMatchActor() : nullptr;
}

CActorBall* CActorMatch::GetBall(bool ignoreBomb) const {
    if (!ignoreBomb && m_bBombInPlay && m_pBomb != nullptr) return m_pBomb;
    return m_pBall;
}

int32_t CActorMatch::GetActiveTeamIndex() const {
    return m_pActiveTeam != nullptr ? m_pActiveTeam->GetIndex() : -1;
}

bool CActorMatch::OnPreMessage(const Sdk::CStateMsg& msg) {
    OnMessage(msg);
    if (Sdk::IsKindOf<CStateMsgGuiHideGrid>(&msg)) {
        m_pitchGrid.SetGridVisible(false);
        if (m_pHotkeys) m_pHotkeys->SetGridMode(CMatchHotkeys::kGridHidden);
    }
    return CActor::OnPreMessage(msg);
}

void CActorMatch::QueueReseed(const SMatchReseed& reseed) {
    m_reseeds.push_back(reseed);
    while (m_reseeds.size() > kMaxQueuedReseeds) m_reseeds.pop_front();
}

bool CActorMatch::TakeReseed(SMatchReseed& reseed) {
    if (m_reseeds.empty()) return false;
    reseed = m_reseeds.front();
    m_reseeds.pop_front();
    return true;
}

bool CActorMatchRT::IsTeamFlagged(const CActorTeam* team) const {
    return team != nullptr && (m_apFlagged[0] == team || m_apFlagged[1] == team);
}

void CActorMatchRT::TeamPause(CActorTeam* team, CActorTeam* other, uint8_t on) {
    const size_t slot = other != nullptr && other->GetIndex() == 1 ? 1 : 0;
    if (on != 0) {
        if (IsTeamFlagged(team)) return;
        m_apFlagged[slot] = other;
        m_bPaused = true;
    } else {
        m_apFlagged[slot] = nullptr;
        m_bPaused = m_apFlagged[0] != nullptr || m_apFlagged[1] != nullptr;
    }
}

} // namespace KR
