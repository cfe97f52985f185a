#include "game/Game/Match/CharacterStatus.h"

#include <strings.h>

#include <vector>

#include "game/Game/Match/MatchCharacter.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Game/Match/MatchRulesMessages.h"
#include "game/Game/Match/MatchTuning.h"
#include "game/Game/Match/RulesVersion.h"

namespace KR {

namespace {

constexpr int kHookDisableApothecary = 26;

constexpr const char* kStatusNames[STATUS_COUNT] = {
    "OK", "KnockedOut", "KnockedDown", "Stunned", "OutByReferee", "Injured", "Dead", "VampireDidntFeed",
    "SwelteringHeat",
};

} // namespace

const char* GetStatusName(int32_t status) {
    return (status >= 0 && status < STATUS_COUNT) ? kStatusNames[status] : "";
}

int32_t GetStatusFromName(const std::string& name) {
    for (int32_t i = 0; i < STATUS_COUNT; ++i) {
        if (strcasecmp(name.c_str(), kStatusNames[i]) == 0) return i;
    }
    return -1;
}

// ---------------------------------------------------------------- status

void CCharacterStatus::SetStatus(int32_t status) {
    CStateMsgCharacterStatusChange msg(this, status);
    GetMatchRulesHost().PostToGameActor(msg, false);
    m_iPreviousStatus = m_iStatus;
    m_iStatus = status;
}

bool CCharacterStatus::CanReceiveApothecary() const {
    if (GetMatchRulesHost().IsScenarioHookActive(kHookDisableApothecary)) return false;
    if (m_iStatus == STATUS_DEAD || m_iStatus == STATUS_INJURED) return true;
    return m_iStatus == STATUS_KNOCKED_OUT && IsRulesVersionAbove(1, 1, 3, 3);
}

IMatchCharacter* FindCharacterByStatus(const CCharacterStatus* status) {
    if (!status) return nullptr;
    std::vector<IMatchCharacter*> players;
    for (int team = 0; team < 2; ++team) {
        GetMatchRulesHost().GetTeamCharacters(team, players);
        for (IMatchCharacter* player : players) {
            if (player && player->GetStatus() == status) return player;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- public bar

void CPublicBar::Init(int32_t teamId) {
    m_fPoints = 0.0f;
    m_pParameters = GetMatchRulesHost().GetPublicPointsParameters();
    m_iTeamId = teamId;
    m_bDisabled = false;
}

float CPublicBar::GetInitialPoints() const {
    return m_pParameters ? m_pParameters->m_fPublicPointsInit : 0.0f;
}

float CPublicBar::GetTotal() const {
    return m_pParameters ? m_pParameters->m_fPublicPointsTotal : 0.0f;
}

void CPublicBar::AnnounceFull() {
    CStateMsgPublicBarIsFull msg(m_iTeamId);
    GetMatchRulesHost().PostToGameActor(msg, true);
}

void CPublicBar::SetPoints(float points) {
    const float total = GetTotal();
    if (points < 0.0f) {
        m_fPoints = 0.0f;
    } else if (!(points < total)) {
        m_fPoints = total;
        AnnounceFull();
    } else {
        m_fPoints = points;
    }
}

void CPublicBar::AddEvent(int event) {
    if (m_bDisabled || !m_pParameters || event < 0 || event >= PUBLIC_EVENT_COUNT) return;
    const float boost = static_cast<float>(GetMatchRulesHost().GetSpectatorBoost(m_iTeamId));
    const float v = m_pParameters->GetEventValue(event);
    const float bonus = boost * 0.01f * m_pParameters->m_fBoostMultiplier * v;
    const float points = m_fPoints + bonus + v;
    if (!(points < m_pParameters->m_fPublicPointsTotal)) {
        m_fPoints = m_pParameters->m_fPublicPointsTotal;
        AnnounceFull();
    } else {
        m_fPoints = points;
    }
}

bool CPublicBar::Use() {
    if (!m_pParameters || m_fPoints != m_pParameters->m_fPublicPointsTotal) return false;
    m_fPoints = 0.0f;
    CStateMsgPublicBarIsUsed msg(m_iTeamId);
    GetMatchRulesHost().PostToGameActor(msg, true);
    return true;
}

} // namespace KR
