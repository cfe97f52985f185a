#include "game/Game/Match/Skills.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/StrFormat.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/MatchCharacter.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Manager/ManagerCharacter.h"

SDK_IMPLEMENT_CLASS(KR::CSkillsManager, "CSkillsManager")

namespace KR {

namespace {

constexpr size_t kMaxSkillRows = 255;

// Key names by id (empty: no key).
constexpr const char* kSkillKeys[SKILL_SLOT_COUNT] = {
    "", "StripBall", "IncreaseStrength", "IncreaseAgility", "IncreaseMovement", "IncreaseArmour", "Catch",
    "Dodge", "Sprint", "PassBlock", "FoulAppearance", "Leap", "ExtraArm", "MightyBlow", "Leader", "Horns",
    "TwoHeads", "StandFirm", "AlwaysHungry", "Regeneration", "TakeRoot", "Accurate", "BreakTackle",
    "SneakyGit", "", "Chainsaw", "Dauntless", "DirtyPlayer", "DivingCatch", "DumpOff", "Block", "BoneHead",
    "LongLegs", "DisturbingPresence", "DivingTackle", "Fend", "Frenzy", "Grab", "Guard", "HailMaryPass",
    "Juggernaut", "JumpUp", "", "", "Loner", "NervesOfSteel", "NoHands", "Pass", "PilingOn",
    "PrehensiveTail", "Pro", "ReallyStupid", "RightStuff", "SafeThrow", "SecretWeapon", "Shadowing",
    "SideStep", "Tackle", "StrongArm", "Stunty", "SureFeet", "SureHands", "", "ThickSkull", "ThrowTeamMate",
    "", "", "WildAnimal", "Wrestle", "Tentacles", "MultipleBlock", "Kick", "KickOffReturn", "", "BigHand",
    "Claw", "BallChain", "Stab", "HypnoticGaze", "Stakes", "Bombardier", "Decay", "MorbraxsRot", "Titchy",
    "RezavLust", "FanFavourite", "Animosity", "",
};

bool IsIn(int32_t id, std::initializer_list<int32_t> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool IsStrengthScaleSkill(int32_t id) { return IsIn(id, {2, 15, 70}); }

bool IsAgilityScaleSkill(int32_t id) {
    return IsIn(id, {3, 10, 12, 16, 18, 19, 20, 21, 31, 32, 33, 34, 41, 44, 49, 50, 51, 58, 59, 64, 67, 69});
}

// Counts a running timer down by dt; 0 once dt reaches it.
int32_t CountDown(int32_t timer, int32_t dt) {
    const uint32_t left = static_cast<uint32_t>(timer);
    const uint32_t step = static_cast<uint32_t>(dt);
    return step >= left ? 0 : static_cast<int32_t>(left - step);
}

} // namespace

const char* GetSkillKeyName(int32_t id) {
    return (id >= 0 && id < SKILL_SLOT_COUNT) ? kSkillKeys[id] : "";
}

int32_t GetSkillIdFromKey(const std::string& key) {
    if (key.empty()) return SKILL_NONE;
    for (int32_t id = 1; id < SKILL_SLOT_COUNT; ++id) {
        if (kSkillKeys[id][0] != '\0' && strcasecmp(kSkillKeys[id], key.c_str()) == 0) return id;
    }
    return SKILL_NONE;
}

bool IsSkillAlwaysEnabled(int32_t id) {
    return IsIn(id, {2, 3, 4, 5, 8, 10, 11, 14, 16, 18, 19, 20, 25, 31, 33, 36, 44, 46, 51, 52, 54, 59,
                     63, 64, 67, 74, 76, 78, 80, 81, 82, 83, 84, 85, 86});
}

bool IsSkillNeverAsked(int32_t id) {
    return IsIn(id, {7, 11, 15, 22, 23, 26, 38, 57, 71, 72, 78, 80});
}

bool IsCharacteristicIncreaseSkillId(int32_t id) {
    return id >= SKILL_INCREASE_STRENGTH && id <= SKILL_INCREASE_ARMOUR;
}

int32_t GetCharacteristicIncreaseTextId(int32_t id) {
    switch (id) {
    case SKILL_INCREASE_STRENGTH: return 343;
    case SKILL_INCREASE_AGILITY: return 344;
    case SKILL_INCREASE_MOVEMENT: return 342;
    case SKILL_INCREASE_ARMOUR: return 345;
    default: return 0;
    }
}

bool HasSkillCue(int32_t id, bool realTime) {
    if (id < 1 || id > 84) return false;
    if (realTime && IsIn(id, {7, 10, 13, 17, 26, 30, 31, 33, 34, 37, 49, 51, 55, 56, 57, 59, 69, 75})) return false;
    return IsIn(id, {1, 6, 7, 9, 10, 11, 15, 17, 18, 19, 20, 22, 25, 26, 28, 29, 30, 31, 34, 36, 37, 39, 40,
                     41, 44, 47, 48, 49, 50, 51, 53, 55, 56, 57, 59, 60, 61, 64, 67, 68, 69, 70, 72, 84});
}

bool IsCharacteristicIncreaseSkill(const CSkillInfo& info) {
    return IsCharacteristicIncreaseSkillId(info.m_iId);
}

int GetSkillDisplayValue(int32_t id, float bonus) {
    if (IsStrengthScaleSkill(id)) {
        return std::clamp(static_cast<int>(std::floor(std::fabs(bonus) / 10.0f + 0.5f)), 0, 10);
    }
    if (IsAgilityScaleSkill(id)) return AgilityToPoints(bonus);
    if (id == SKILL_INCREASE_MOVEMENT) return RatingToStars(bonus);
    return static_cast<int>(bonus);
}

int GetSkillInfoDisplayValue(const CSkillInfo* info) {
    return info ? GetSkillDisplayValue(info->m_iId, info->m_fBonus) : -1;
}

bool IsAnimosityRefused(const IMatchCharacter* a, const IMatchCharacter* b) {
    if (!a || !b || !a->CanUseSkill(SKILL_ANIMOSITY, true)) return false;
    const int32_t typeA = a->GetPlayerTypeId();
    const int32_t typeB = b->GetPlayerTypeId();
    if (typeA == 123) return typeB != 123;
    auto isVerminar = [](int32_t type) { return type == 124 || type == 125 || type == 126; };
    return isVerminar(typeA) && !isVerminar(typeB);
}

// ---------------------------------------------------------------- skill

CSkill::CSkill(const SDefinition& definition) : m_def(definition) {}

bool CSkill::RefreshEffect() {
    IMatchRulesHost& host = GetMatchRulesHost();
    if (IsActivated()) {
        if (m_effect.HasObject()) host.PositionEffect(m_effect);
    } else if (m_effect.HasObject()) {
        host.ReleaseEffect(m_effect);
        m_effect.Clear();
    }
    return true;
}

bool CSkill::UpdateTimers(int32_t dt) {
    if (m_def.m_iCooldownMs == 0 || m_iCooldownTimerMs == 0) return true;
    m_iCooldownTimerMs = CountDown(m_iCooldownTimerMs, dt);
    // An activation without limit stays on.
    if (GetMatchRulesHost().IsRealTime() && m_iActivation > 0) m_iActivation = CountDown(m_iActivation, dt);
    return true;
}

bool CSkill::IsAvailable() const {
    if (m_def.m_iCooldownMs == 0) return true;
    const IMatchRulesHost& host = GetMatchRulesHost();
    if (host.IsRealTime()) return m_iCooldownTimerMs == 0;
    return m_iUsableFromTurn <= host.GetTurnNumber();
}

void CSkill::MarkUsed() {
    if (!IsAvailable()) return;
    m_iActivation = m_def.m_iDurationMs;
    const IMatchRulesHost& host = GetMatchRulesHost();
    if (host.IsRealTime()) m_iCooldownTimerMs = m_def.m_iCooldownMs;
    else m_iUsableFromTurn = host.GetTurnNumber() + 1;
}

void CSkill::SetUsed(bool used) {
    const IMatchRulesHost& host = GetMatchRulesHost();
    if (host.IsRealTime()) m_iCooldownTimerMs = used ? m_def.m_iCooldownMs : 0;
    else m_iUsableFromTurn = host.GetTurnNumber() + (used ? 1 : 0);
}

void CSkill::SetActivated(bool on) {
    m_iActivation = on ? -1 : 0;
}

void CSkill::GetName(std::string& out) const {
    GetMatchRulesHost().GetText(m_def.m_iNameTextId, out);
}

void CSkill::StartEffect(int32_t effectId, IMatchCharacter* owner, bool persistent) {
    if (effectId == -1 || !owner) return;
    IMatchRulesHost& host = GetMatchRulesHost();
    if (!persistent) {
        host.PlayEffect(effectId, *owner);
        return;
    }
    if (m_effect.HasObject()) return;
    host.StartEffect(effectId, *owner, m_effect);
    if (m_effect.HasObject()) host.PositionEffect(m_effect);
}

// ---------------------------------------------------------------- manager

CSkillsManager::~CSkillsManager() {
    DeleteSkills();
}

void CSkillsManager::DeleteSkills() {
    for (CSkill*& skill : m_apSkills) {
        delete skill;
        skill = nullptr;
    }
}

bool CSkillsManager::ReadDefinition(const CRulesRow& row, int32_t& id, CSkill::SDefinition& def) {
    const Sdk::CAny* idValue = GetRowValue(row, SKILL_COL_ID);
    id = idValue ? idValue->GetInt32() : 0;
    if (row.size() < SKILL_COL_COUNT) return false;
    def.m_fBonus = row[SKILL_COL_BONUS].GetFloat();
    def.m_iCooldownMs = row[SKILL_COL_COOLDOWN].GetInt32() * 1000;
    def.m_iDurationMs = row[SKILL_COL_DURATION].GetInt32() * 1000;
    def.m_iNameTextId = row[SKILL_COL_NAME_TEXT].GetInt32();
    def.m_iInfoTextId = row[SKILL_COL_INFO_TEXT].GetInt32();
    def.m_bNoEffect = row[SKILL_COL_CATEGORY].GetInt32() == SKILL_CATEGORY_NO_EFFECT;
    return true;
}

bool CSkillsManager::Load(IMatchCharacter* owner, const CSkillsLoadSource& source) {
    if (!owner || !source.m_pCharacters) return false;
    CManagerCharacter::TRowList rows;
    if (!source.m_pCharacters->LoadPlayerSkills(owner->GetPlayerId(), owner->GetPlayerTypeId(), source.m_pDatabase,
                                                &rows, source.m_pRecord))
        return false;
    return LoadFromRows(owner, std::vector<CRulesRow>(rows.begin(), rows.end()), source.m_listedIds);
}

bool CSkillsManager::LoadFromRows(IMatchCharacter* owner, const std::vector<CRulesRow>& rows,
                                  const std::vector<int32_t>& listedIds) {
    if (!owner) return false;
    m_pOwner = owner;
    DeleteSkills();
    std::fill(std::begin(m_auSwitches), std::end(m_auSwitches), 0u);

    Sdk::CLog* log = GetMatchRulesHost().GetLog();
    if (rows.size() > kMaxSkillRows) {
        SDK_LOG(log).Printf("Player has %zu skill rows: only the first %zu are read", rows.size(), kMaxSkillRows);
    }
    const size_t count = std::min(rows.size(), kMaxSkillRows);
    for (size_t i = 0; i < count; ++i) {
        int32_t id = 0;
        CSkill::SDefinition def;
        if (!ReadDefinition(rows[i], id, def)) {
            SDK_LOG(log).Printf("Skill row of skill %d has %zu columns, %d expected", id, rows[i].size(),
                                static_cast<int>(SKILL_COL_COUNT));
            DeleteSkills();
            return false;
        }
        if (!IsValidSkillId(id)) continue;
        def.m_bUnlisted = std::find(listedIds.begin(), listedIds.end(), id) == listedIds.end();
        if (IsCharacteristicIncreaseSkillId(id) && m_apSkills[id]) {
            m_apSkills[id]->AddBonus(def.m_fBonus);
            continue;
        }
        if (!m_apSkills[id]) m_apSkills[id] = new CSkill(def);
    }

    if (m_apSkills[SKILL_DODGE] && !m_apSkills[SKILL_DODGE_IN_BLOCK]) {
        CSkill::SDefinition dodge;
        dodge.m_iNameTextId = m_apSkills[SKILL_DODGE]->GetNameTextId();
        dodge.m_iInfoTextId = m_apSkills[SKILL_DODGE]->GetInfoTextId();
        m_apSkills[SKILL_DODGE_IN_BLOCK] = new CSkill(dodge);
    }
    return true;
}

int CSkillsManager::Clear() {
    m_pOwner = nullptr;
    DeleteSkills();
    return 0;
}

bool CSkillsManager::RefreshEffects() {
    for (int32_t id = 1; id <= SKILL_ID_MAX; ++id) {
        if (m_apSkills[id] && !m_apSkills[id]->RefreshEffect()) return false;
    }
    return true;
}

bool CSkillsManager::UpdateTimers(int32_t& dt) {
    for (int32_t id = 1; id <= SKILL_ID_MAX; ++id) {
        if (m_apSkills[id] && !m_apSkills[id]->UpdateTimers(dt)) return false;
    }
    return true;
}

bool CSkillsManager::HasSkill(int32_t id) const {
    return GetSkill(id) != nullptr;
}

bool CSkillsManager::CanUseSkill(int32_t id, bool checkSwitches) const {
    if (!IsValidSkillId(id)) return false;
    if (checkSwitches && (m_auSwitches[id] & ((1u << SWITCH_OFF_FOR_MATCH) | (1u << SWITCH_OFF_FOR_TURN)))) {
        return false;
    }
    const CSkill* skill = m_apSkills[id];
    return skill && skill->IsAvailable();
}

float CSkillsManager::GetBonus(int32_t id) const {
    const CSkill* skill = GetSkill(id);
    return skill ? skill->GetBonus() : 0.0f;
}

void CSkillsManager::UseSkill(int32_t id, int32_t effectId, bool persistent) {
    if (!CanUseSkill(id, true)) return;
    CSkill* skill = m_apSkills[id];
    skill->MarkUsed();
    if (!skill->HasNoEffect()) skill->StartEffect(effectId, m_pOwner, persistent);
    IMatchRulesHost& host = GetMatchRulesHost();
    if (m_pOwner && HasSkillCue(id, host.IsRealTime())) host.PlaySkillCue(*m_pOwner, id);
}

bool CSkillsManager::IsSkillActivated(int32_t id) const {
    const CSkill* skill = GetSkill(id);
    return skill && skill->IsActivated();
}

void CSkillsManager::SetSkillUsed(int32_t id, bool used) {
    if (CSkill* skill = GetSkill(id)) skill->SetUsed(used);
}

void CSkillsManager::SetSkillActivated(int32_t id, bool on) {
    if (CSkill* skill = GetSkill(id)) skill->SetActivated(on);
}

void CSkillsManager::GetSkillName(int32_t id, std::string& out) const {
    if (const CSkill* skill = GetSkill(id)) skill->GetName(out);
}

bool CSkillsManager::GetSkillInfos(std::vector<CSkillInfo>& out) const {
    for (int32_t id = 1; id < SKILL_DODGE_IN_BLOCK; ++id) {
        const CSkill* skill = m_apSkills[id];
        if (!skill) continue;
        CSkillInfo info;
        info.m_iId = id;
        info.m_iNameTextId = skill->GetNameTextId();
        info.m_iInfoTextId = skill->GetInfoTextId();
        info.m_fBonus = skill->GetBonus();
        info.m_iCooldownMs = skill->GetCooldown();
        info.m_bTemporary = skill->IsTemporary();
        info.m_bUnlisted = skill->IsUnlisted();
        out.push_back(info);
    }
    return true;
}

bool CSkillsManager::SetSkillSwitch(int32_t id, int bit, bool on) {
    if (!IsValidSkillId(id) || bit < 0 || bit > 31) return false;
    if (on) m_auSwitches[id] |= 1u << bit;
    else m_auSwitches[id] &= ~(1u << bit);
    return true;
}

bool CSkillsManager::IsSkillBlocked(int32_t id, int bit) const {
    if (!IsValidSkillId(id) || bit < 0 || bit > 31) return false;
    return (m_auSwitches[id] >> bit) & 1u;
}

void CSkillsManager::ClearSkillSwitchForAll(int bit) {
    if (bit < 0 || bit > 31) return;
    for (int32_t id = 1; id < SKILL_DODGE_IN_BLOCK; ++id) m_auSwitches[id] &= ~(1u << bit);
}

void CSkillsManager::ResetTurnLimits() {
    for (int32_t id = 1; id <= SKILL_ID_MAX; ++id) {
        if (m_apSkills[id]) m_apSkills[id]->SetUsableFromTurn(-1);
    }
}

bool CSkillsManager::SetTemporarySkill(int32_t id, bool on) {
    if (!IsValidSkillId(id)) return false;
    if (!on) {
        if (m_apSkills[id] && m_apSkills[id]->IsTemporary()) {
            delete m_apSkills[id];
            m_apSkills[id] = nullptr;
        }
        return true;
    }
    if (m_apSkills[id]) return true;
    IMatchRulesHost& host = GetMatchRulesHost();
    CRulesRow row;
    int32_t rowId = 0;
    CSkill::SDefinition def;
    if (!host.LoadSkillRow(id, row) || !ReadDefinition(row, rowId, def)) {
        SDK_LOG(host.GetLog()).Printf("Skill %d has no complete Skill_Listing row: not granted", id);
        return false;
    }
    def.m_bTemporary = true;
    def.m_bUnlisted = false;
    m_apSkills[id] = new CSkill(def);
    return true;
}

} // namespace KR
