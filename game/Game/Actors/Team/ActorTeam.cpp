#include "game/Game/Actors/Team/ActorTeam.h"

#include "Sdk/App/ActorStore.h"

#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Scenario/Hooks.h"
#include "game/Net/NetManager.h"

namespace KR {

CActorPlayerTeam* CActorTeam::GetPlayerTeam() const {
    if (m_pPlayerTeam == nullptr) return nullptr;
    // Reached through the store by its ID, so that a destroyed one reads as
    // none; a player team of no store, or of another store than this team's,
    // keeps the plain link.
    const Sdk::CActorStore* store = GetStore();
    if (store == nullptr || !m_playerTeamId.IsValid() || m_playerTeamId.GetStoreId() != store->GetStoreId())
        return m_pPlayerTeam;
    const Sdk::CActor* found = store->FindActor(m_playerTeamId);
    return found != nullptr && found == static_cast<const Sdk::CActor*>(m_pPlayerTeam) ? m_pPlayerTeam : nullptr;
}

void CActorTeam::SetPlayerTeam(CActorPlayerTeam* playerTeam) {
    m_pPlayerTeam = playerTeam;
    m_playerTeamId = playerTeam != nullptr ? playerTeam->GetID() : Sdk::ID();
}

SDK_IMPLEMENT_CLASS(KR::CActorTeam, "CActorTeam", &KR::CActor::GetClassDesc())

CActorTeam::CActorTeam() = default;
CActorTeam::~CActorTeam() = default;

CActorCharacter* CActorTeam::GetCharacter(size_t number) const {
    return number < m_characters.size() ? m_characters[number] : nullptr;
}

bool CActorTeam::CanBlitz() const {
    const CActorGame* game = CActorGame::GetCurrent();
    if (game != nullptr && game->IsScenarioHookActive(Scenario::HOOK_DISABLE_BLITZ_LIMIT)) return true;
    return !m_bBlitzDeclared;
}

bool CActorTeam::HasBlitzerBlocked() const {
    const CActorGame* game = CActorGame::GetCurrent();
    if (game != nullptr && game->IsScenarioHookActive(Scenario::HOOK_DISABLE_BLITZ_LIMIT)) return false;
    return m_bBlitzerBlocked;
}

void CActorTeam::UseBlitz(CActorCharacter* character) {
    m_pBlitzDeclarer = character;
    m_bBlitzDeclared = character != nullptr;
}

CActorCharacter* CActorTeam::GetLeaderCharacter() const {
    const CActorMatch* match = CActorMatch::GetCurrent();
    return match != nullptr && match->IsRealTime() ? m_apSlots[2] : m_apSlots[0];
}

bool CActorTeam::SetActiveCharacter(CActorCharacter* character, bool flag) {
    m_apSlots[0] = flag ? character : nullptr;
    return true;
}

static int32_t CurrentTurnDurationForTeam() {
    const CNetManager* manager = CNetManager::GetInstance();
    return manager != nullptr ? static_cast<int32_t>(manager->GetTurnDuration()) : 0;
}

void CActorTeam::StartCarrierTimer(CActorCharacter* character) {
    const bool carrier = character != nullptr && CActorBall::IsCarrier(character);
    m_iArcadeDodgeTimer =
        CurrentTurnDurationForTeam() + (carrier ? m_iArcadeDodgeDurationCarrier : m_iArcadeDodgeDuration);
}

void CActorTeam::SetTimerCharacter(CActorCharacter* character) {
    m_pTimerCharacter = character;
    if (character != nullptr) m_iArcadeInterceptTimer = CurrentTurnDurationForTeam() + m_iArcadeInterceptDuration;
}

namespace {
// The scenario hook that keeps both public bars full.
constexpr int kTeamHookEnableFullPublicBar = 75;
// The designation slot a real-time cool-down timer frees when it runs out.
constexpr size_t kTeamSlotOfCoolDown[4] = {2, 3, 4, 1};
} // namespace

bool CActorTeam::Process(int32_t dt) {
    if (!CActor::Process(dt)) return false;
    const CActorGame* game = CActorGame::GetCurrent();
    if (game != nullptr && game->IsScenarioHookActive(kTeamHookEnableFullPublicBar) &&
        m_publicBar.GetPoints() < m_publicBar.GetTotal())
        m_publicBar.SetPoints(m_publicBar.GetTotal());
    // The cool-downs run in the real-time match only.
    const CActorMatch* match = game != nullptr ? game->GetMatchActor() : CActorMatch::GetCurrent();
    if (match != nullptr && match->IsRealTime()) {
        for (size_t i = 0; i < kCoolDownCount; ++i) {
            if (dt <= m_aiCoolDownTimers[i]) {
                m_aiCoolDownTimers[i] -= dt;
                continue;
            }
            m_aiCoolDownTimers[i] = 0;
            if (i < 4) m_apSlots[kTeamSlotOfCoolDown[i]] = nullptr;
        }
    }
    if (m_pPossessionTimer) m_pPossessionTimer->Step(dt);
    return true;
}

} // namespace KR
