#include "game/Game/Match/Characteristics.h"

#include <algorithm>
#include <atomic>

#include "Sdk/Common/Output.h"
#include "Sdk/Common/StrFormat.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/MatchCharacter.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Game/Match/MatchRulesMessages.h"
#include "game/Game/Match/MatchRulesTuning.h"
#include "game/Game/Match/RandomMersenneTwister.h"

SDK_IMPLEMENT_CLASS(KR::CCharacteristicsManager, "CCharacteristicsManager")

namespace KR {

namespace {

constexpr int32_t kTextAttributeChange = 501;
constexpr int32_t kTextDrawLog = 404;
constexpr int kFloatingTextCharacteristic = 1;
constexpr int kLogKindDraw = 14;

bool IsCharacteristicKind(int kind) { return kind >= CHARAC_MA && kind <= CHARAC_AV; }

float BuffAmount(int kind) {
    switch (kind) {
    case CHARAC_MA: return 8.333333f;
    case CHARAC_ST: return 10.0f;
    case CHARAC_AG: return GetFaceStep();
    case CHARAC_AV: return 1.0f;
    default: return 0.0f;
    }
}

} // namespace

int32_t GetCharacteristicNameTextId(int kind) {
    return IsCharacteristicKind(kind) ? 10 + (kind - 1) : 0;
}

// ---------------------------------------------------------------- record

std::string CCharacteristics::FormatNumberText(unsigned number) {
    return Sdk::StrFormat("%02u", number);
}

float* CCharacteristics::BuffField(int kind) {
    switch (kind) {
    case CHARAC_MA: return &m_fBuffMA;
    case CHARAC_ST: return &m_fBuffST;
    case CHARAC_AG: return &m_fBuffAG;
    case CHARAC_AV: return &m_fBuffAV;
    default: return nullptr;
    }
}

float* CCharacteristics::DebuffField(int kind) {
    switch (kind) {
    case CHARAC_MA: return &m_fDebuffMA;
    case CHARAC_ST: return &m_fDebuffST;
    case CHARAC_AG: return &m_fDebuffAG;
    case CHARAC_AV: return &m_fDebuffAV;
    default: return nullptr;
    }
}

void CCharacteristics::SetBuff(int kind, bool on) {
    if (float* field = BuffField(kind)) *field = on ? BuffAmount(kind) : 0.0f;
}

void CCharacteristics::SetDebuff(int kind, bool on) {
    if (float* field = DebuffField(kind)) *field = on ? -BuffAmount(kind) : 0.0f;
}

float CCharacteristics::GetBuff(int kind) const {
    const float* field = const_cast<CCharacteristics*>(this)->BuffField(kind);
    return field ? *field : 0.0f;
}

float CCharacteristics::GetDebuff(int kind) const {
    const float* field = const_cast<CCharacteristics*>(this)->DebuffField(kind);
    return field ? *field : 0.0f;
}

float CCharacteristics::GetTotalAV() const {
    return StepArmourValue(m_fBaseAV, static_cast<int8_t>(static_cast<int>(m_fBuffAV + m_fDebuffAV)));
}

int32_t CCharacteristics::GetCurrentValue(int kind) const {
    switch (kind) {
    case CHARAC_MA: return static_cast<int32_t>(GetTotalMA());
    case CHARAC_ST: return static_cast<int32_t>(GetTotalST());
    case CHARAC_AG: return static_cast<int32_t>(GetTotalAG());
    case CHARAC_AV: return static_cast<int32_t>(GetTotalAV());
    default: return 0;
    }
}

// ---------------------------------------------------------------- manager

bool CCharacteristicsManager::Init(IMatchCharacter* character, std::string* logText) {
    if (!character) return false;
    m_pOwner = character;
    CCharacteristics& record = character->GetCharacteristics();
    for (int kind = CHARAC_MA; kind <= CHARAC_AV; ++kind) {
        const int i = kind - 1;
        record.SetBuff(kind, false);
        record.SetDebuff(kind, false);
        m_afBuffChance[i] = 0.0f;
        m_afDebuffChance[i] = 0.0f;
        m_abBuffForced[i] = false;
        m_abDebuffForced[i] = false;
        if (logText) {
            *logText += Sdk::StrFormat(" C%02d:Buff=%02d%%,Debuff=%02d%%", kind,
                                       static_cast<int>(m_afBuffChance[i]), static_cast<int>(m_afDebuffChance[i]));
        }
    }
    m_iNextDraw = 0;
    m_bLogDraws = false;
    return true;
}

bool CCharacteristicsManager::RefreshEffect() {
    if (m_effect.HasObject()) GetMatchRulesHost().PositionEffect(m_effect);
    return true;
}

void CCharacteristicsManager::AnnounceChange() {
    CStateMsgCharacterAttributesChanges msg(m_pOwner);
    GetMatchRulesHost().PostToGuiActor(msg, true);
}

void CCharacteristicsManager::ShowChange(int kind, bool raised) {
    IMatchRulesHost& host = GetMatchRulesHost();
    std::string name;
    host.GetText(GetCharacteristicNameTextId(kind), name);
    std::string text;
    host.GetFormattedText(kTextAttributeChange, CTextArgs{{"SIGN", raised ? "+" : "-"}, {"CHARAC", name}}, text);
    host.ShowCharacterText(kFloatingTextCharacteristic, *m_pOwner, text);
}

void CCharacteristicsManager::ApplyDraws() {
    if (!m_pOwner) return;
    IMatchRulesHost& host = GetMatchRulesHost();
    const bool realTime = host.IsRealTime();
    if (realTime ? m_iNextDraw > 0 : m_iNextDraw > host.GetTurnNumber()) return;

    CRandomMersenneTwister* random = GetMatchRandom();
    if (!random) {
        static std::atomic<bool> s_bReported{false};
        if (!s_bReported.exchange(true)) SDK_ERROR("No match random generator: characteristic draws skipped");
    }
    CCharacteristics& record = m_pOwner->GetCharacteristics();
    for (int kind = CHARAC_MA; kind <= CHARAC_AV; ++kind) {
        const int i = kind - 1;
        const int32_t oldValue = record.GetCurrentValue(kind);
        uint32_t buffRoll = 0, debuffRoll = 0;
        if (random && m_afBuffChance[i] > 0.0f && !m_abBuffForced[i]) {
            buffRoll = static_cast<uint32_t>(random->NextInt()) % 101;
            record.SetBuff(kind, m_afBuffChance[i] >= static_cast<float>(buffRoll));
        }
        if (random && m_afDebuffChance[i] > 0.0f && !m_abDebuffForced[i]) {
            debuffRoll = static_cast<uint32_t>(random->NextInt()) % 101;
            record.SetDebuff(kind, m_afDebuffChance[i] >= static_cast<float>(debuffRoll));
        }
        const int32_t newValue = record.GetCurrentValue(kind);
        if (newValue != oldValue && m_pOwner->GetTextSuppression() == 0) {
            ShowChange(kind, static_cast<uint32_t>(newValue) > static_cast<uint32_t>(oldValue));
            AnnounceChange();
        }
        m_iNextDraw = host.GetNextDrawValue();
        if (kind == CHARAC_MA && realTime) UpdateSpeed();
        if (m_bLogDraws) {
            const CCharacteristics& c = m_pOwner->GetCharacteristics();
            host.AddLogEntry(kLogKindDraw, kTextDrawLog,
                             CTextArgs{{"TEAM", m_pOwner->GetTeamDisplayName()},
                                       {"IDCHARA", c.GetNumberText()},
                                       {"CHARA", c.m_strName},
                                       {"BUFFRESULT", std::to_string(static_cast<uint32_t>(m_afBuffChance[i]))},
                                       {"BUFFLIMIT", std::to_string(buffRoll)},
                                       {"MALUSRESULT", std::to_string(static_cast<uint32_t>(m_afDebuffChance[i]))},
                                       {"MALUSLIMIT", std::to_string(debuffRoll)},
                                       {"NEWVALUE", std::to_string(newValue)},
                                       {"OLDVALUE", std::to_string(oldValue)}});
        }
    }
}

void CCharacteristicsManager::Expire() {
    const bool realTime = GetMatchRulesHost().IsRealTime();
    CCharacteristics& record = m_pOwner->GetCharacteristics();
    for (int kind = CHARAC_MA; kind <= CHARAC_AV; ++kind) {
        const int i = kind - 1;
        bool changed = false;
        if (!m_abBuffForced[i] && record.GetBuff(kind) != 0.0f) {
            record.SetBuff(kind, false);
            changed = true;
        }
        if (!m_abDebuffForced[i] && record.GetDebuff(kind) != 0.0f) {
            record.SetDebuff(kind, false);
            changed = true;
        }
        if (changed) {
            if (kind == CHARAC_MA && realTime) UpdateSpeed();
            AnnounceChange();
        }
    }
}

bool CCharacteristicsManager::Update(int32_t& elapsedMs) {
    if (!m_pOwner) return true;
    IMatchRulesHost& host = GetMatchRulesHost();
    if (host.IsRealTime()) {
        if (m_iNextDraw > 0) {
            m_iNextDraw -= elapsedMs;
            if (m_iNextDraw <= 0) Expire();
        }
    } else if (m_iNextDraw <= host.GetTurnNumber()) {
        Expire();
    }
    return true;
}

void CCharacteristicsManager::SetBuff(int kind, bool on) {
    if (!IsCharacteristicKind(kind) || !m_pOwner) return;
    m_abBuffForced[kind - 1] = on;
    m_pOwner->GetCharacteristics().SetBuff(kind, on);
    AnnounceChange();
    if (kind == CHARAC_MA && GetMatchRulesHost().IsRealTime()) UpdateSpeed();
    if (on) ShowChange(kind, true);
}

void CCharacteristicsManager::SetDebuff(int kind, bool on) {
    if (!IsCharacteristicKind(kind) || !m_pOwner) return;
    m_abDebuffForced[kind - 1] = on;
    m_pOwner->GetCharacteristics().SetDebuff(kind, on);
    AnnounceChange();
    if (kind == CHARAC_MA && GetMatchRulesHost().IsRealTime()) UpdateSpeed();
    if (on) ShowChange(kind, false);
}

void CCharacteristicsManager::UpdateSpeed() {
    if (!m_pOwner) return;
    const CMatchRulesTuning& tuning = GetMatchRulesHost().GetMatchTuning();
    const float m = std::clamp(m_pOwner->GetCharacteristics().GetTotalMA(), 8.33f, 100.0f);
    const float d = std::clamp((m - 8.33f) / 91.67f, 0.0f, 1.0f);
    const float speed = (1.0f - d) * tuning.m_fSlowestSpeed + d * tuning.m_fFastestSpeed;
    m_pOwner->SetRunningSpeed(speed / m_pOwner->GetSpeedDivisor());
}

bool CCharacteristicsManager::HasForcedBuff() const {
    return std::any_of(std::begin(m_abBuffForced), std::end(m_abBuffForced), [](bool forced) { return forced; });
}

void CCharacteristicsManager::SetBuffChance(int kind, float percent) {
    if (IsCharacteristicKind(kind)) m_afBuffChance[kind - 1] = percent;
}

void CCharacteristicsManager::SetDebuffChance(int kind, float percent) {
    if (IsCharacteristicKind(kind)) m_afDebuffChance[kind - 1] = percent;
}

float CCharacteristicsManager::GetBuffChance(int kind) const {
    return IsCharacteristicKind(kind) ? m_afBuffChance[kind - 1] : 0.0f;
}

float CCharacteristicsManager::GetDebuffChance(int kind) const {
    return IsCharacteristicKind(kind) ? m_afDebuffChance[kind - 1] : 0.0f;
}

bool CCharacteristicsManager::IsBuffForced(int kind) const {
    return IsCharacteristicKind(kind) && m_abBuffForced[kind - 1];
}

bool CCharacteristicsManager::IsDebuffForced(int kind) const {
    return IsCharacteristicKind(kind) && m_abDebuffForced[kind - 1];
}

} // namespace KR
