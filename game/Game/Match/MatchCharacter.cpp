#include "game/Game/Match/MatchCharacter.h"

#include "Sdk/Common/StrFormat.h"
#include "game/Game/Match/Characteristics.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Game/Match/Skills.h"

namespace KR {

namespace {

constexpr int kFloatingTextSkill = 2;
constexpr int kLogKindSkill = 11;
constexpr int32_t kTextSkillUsed = 170;

} // namespace

bool IMatchCharacter::CanUseSkill(int32_t id, bool checkSwitches) const {
    const CSkillsManager* skills = GetSkillsManager();
    return skills && skills->CanUseSkill(id, checkSwitches);
}

void IMatchCharacter::UseSkill(int32_t id, bool noLog, int32_t effectId, bool persistent) {
    CSkillsManager* skills = GetSkillsManager();
    if (!skills || !CanUseSkill(id, true)) return;
    IMatchRulesHost& host = GetMatchRulesHost();
    std::string name;
    skills->GetSkillName(id, name);
    if (!host.IsRealTime()) host.ShowCharacterText(kFloatingTextSkill, *this, name);
    if (!noLog) {
        const CCharacteristics& record = GetCharacteristics();
        host.AddLogEntry(kLogKindSkill, kTextSkillUsed,
                         CTextArgs{{"TEAM", GetTeamDisplayName()},
                                   {"CHARA", record.m_strName},
                                   {"IDCHARA", record.GetNumberText()},
                                   {"SKILL", name}});
    }
    skills->UseSkill(id, effectId, persistent);
}

bool IMatchCharacter::IsSkillActivated(int32_t id) const {
    const CSkillsManager* skills = GetSkillsManager();
    return skills && skills->IsSkillActivated(id);
}

} // namespace KR
