#include "game/Game/Match/GoingForIt.h"

#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/MatchCharacter.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Game/Match/MatchRulesTuning.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"

SDK_IMPLEMENT_CLASS(KR::CGoingForIt, "CGoingForIt")
SDK_IMPLEMENT_CLASS(KR::CGoingForItRT, "CGoingForItRT", &KR::CGoingForIt::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CGoingForItTT, "CGoingForItTT", &KR::CGoingForIt::GetClassDesc())

namespace KR {

namespace {

bool IsStatusOk(const IMatchCharacter* character) {
    const CCharacterStatus* status = character ? character->GetStatus() : nullptr;
    return status && status->GetStatus() == STATUS_OK;
}

} // namespace

// ---------------------------------------------------------------- turn-based

CGoingForItTT::~CGoingForItTT() {
    m_bEnabled = false;
    m_uSquares = 0;
}

bool CGoingForItTT::Init(IMatchCharacter* character) {
    m_pCharacter = character;
    m_bEnabled = false;
    m_uSquares = 0;
    return true;
}

void CGoingForItTT::Release() {
    m_pCharacter = nullptr;
    m_bEnabled = false;
    m_uSquares = 0;
}

void CGoingForItTT::ComputeSquares() {
    m_uSquares = 0;
    if (!m_pCharacter) return;
    size_t cells = m_pCharacter->GetPlannedPathLength();
    if (!IsRulesAbove_1_0_1_7() && cells > 0) {
        const CCell* last = m_pCharacter->GetPlannedPathCell(cells - 1);
        const IMatchCharacter* occupant = last ? last->GetOccupant() : nullptr;
        if (occupant &&
            (occupant->GetTeamIndex() == m_pCharacter->GetTeamIndex() || !IsStatusOk(occupant))) {
            --cells;
        }
    }
    const int16_t n = static_cast<int16_t>(static_cast<uint16_t>(cells) - m_pCharacter->GetRemainingMoves());
    m_uSquares = n > 0 ? static_cast<uint16_t>(n) : 0;
}

void CGoingForItTT::UseSquare() {
    if (m_uSquares > 0) --m_uSquares;
}

bool CGoingForItTT::IsGoingForIt() const {
    if (!m_pCharacter || !IsStatusOk(m_pCharacter) || m_uSquares == 0) return false;
    return m_uSquares > m_pCharacter->GetPlannedPathLength();
}

// ---------------------------------------------------------------- real time

CGoingForItRT::~CGoingForItRT() {
    m_iCooldownLeftMs = m_iActivationLeftMs = 0;
    m_uActivations = 0;
}

bool CGoingForItRT::Init(IMatchCharacter* character) {
    m_pCharacter = character;
    m_iCooldownLeftMs = m_iActivationLeftMs = 0;
    m_uActivations = 0;
    return true;
}

void CGoingForItRT::Release() {
    m_pCharacter = nullptr;
    m_iCooldownLeftMs = m_iActivationLeftMs = 0;
    m_uActivations = 0;
}

bool CGoingForItRT::Update(int32_t elapsedMs) {
    if (m_iCooldownLeftMs > 0) {
        if (elapsedMs >= m_iCooldownLeftMs) {
            m_iCooldownLeftMs = 0;
            m_uActivations = 0;
        } else {
            m_iCooldownLeftMs -= elapsedMs;
        }
    }
    if (m_iActivationLeftMs > 0) {
        m_iActivationLeftMs = elapsedMs >= m_iActivationLeftMs ? 0 : m_iActivationLeftMs - elapsedMs;
    }
    return true;
}

void CGoingForItRT::SetGoingForIt(bool on) {
    if (!on) {
        m_iActivationLeftMs = 0;
        return;
    }
    const CMatchRulesTuning& tuning = GetMatchRulesHost().GetMatchTuning();
    const uint8_t maximum = tuning.m_uGoingForItMaxActivation;
    // Sprint gives back one activation of the count (never below none).
    if (m_uActivations == maximum && m_uActivations > 0 && m_pCharacter &&
        m_pCharacter->CanUseSkill(SKILL_SPRINT, true)) {
        --m_uActivations;
        m_pCharacter->UseSkill(SKILL_SPRINT);
    }
    if (m_iActivationLeftMs > 0) return;
    if (m_uActivations >= maximum && m_iCooldownLeftMs > 0) return;
    ++m_uActivations;
    m_iActivationLeftMs = tuning.m_iGoingForItDurationMs;
    m_iCooldownLeftMs = tuning.m_iGoingForItCooldownMs;
}

} // namespace KR
