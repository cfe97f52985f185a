#include "game/Game/Actors/Character/CharacterCues.h"

#include <algorithm>
#include <array>

#include "Sdk/Common/Output.h"
#include "game/DB/DBRow.h"
#include "game/Sound/SoundRaces.h"

namespace KR {

namespace {

// Slots 0-27, in slot order.
constexpr std::array<const char*, 28> kFixedCueNames = {
    "ImpactHeavyArmorLightFist", "ImpactHeavyArmorHeavyFist", "ImpactLightArmorHeavyFist",
    "ImpactLightArmorLightFist", "ActionBallFailedPick",      "ActionBallPick",
    "ActionBallLoose",           "ActionFoulLarge",           "ActionFoulSmall",
    "ActionFallLarge",           "ActionFallMed",             "ActionFallSmall",
    "ActionDodge",               "ActionBlock",               "ActionBlitz",
    "ActionRerollMiss",          "ActionRerollWin",           "ActionPassFast",
    "ActionPassMed",             "ActionPassLong",            "ActionGoForIt",
    "FootstepLarge",             "FootstepMed",               "FootstepSmall",
    "FootstepPogoer",            "FootstepDeathRoller",       "FootstepGoblinFanatic",
    "FootstepBeastOfMorbrax"};

struct SSkillCue {
    int32_t iSkill;
    const char* pName;
};

// Slots 34-77: slot 34 + the position in this list.
constexpr std::array<SSkillCue, 44> kSkillCues = {{
    {18, "AlwaysHungry"}, {30, "Block"},         {31, "BoneHead"},       {22, "BreakTackle"},
    {6, "Catch"},         {25, "Chainsaw"},      {26, "Dauntless"},      {28, "DivingCatch"},
    {34, "DivingTackle"}, {7, "Dodge"},          {29, "DumpOff"},        {10, "FoulAppearance"},
    {36, "Frenzy"},       {37, "Grab"},          {39, "HailMaryPass"},   {15, "Horns"},
    {40, "Juggernaut"},   {41, "JumpUp"},        {11, "Leap"},           {44, "Loner"},
    {47, "Pass"},         {9, "PassBlock"},      {48, "PilingOn"},       {49, "PrehensiveTail"},
    {50, "Pro"},          {51, "ReallyStupid"},  {19, "Regeneration"},   {53, "SafeThrow"},
    {55, "Shadowing"},    {56, "SideStep"},      {17, "StandFirm"},      {1, "StripBall"},
    {59, "Stunty"},       {60, "SureFeet"},      {61, "SureHands"},      {57, "Tackle"},
    {20, "TakeRoot"},     {69, "Tentacles"},     {64, "ThrowTeamMate"},  {67, "WildAnimal"},
    {68, "Wrestle"},      {70, "MultipleBlock"}, {72, "KickOffReturn"},  {84, "RezavLust"},
}};
static_assert(CUE_FIRST_SKILL + static_cast<int>(kSkillCues.size()) == CUE_SLOT_COUNT, "one slot per skill cue");

// The voice suffixes of slots 28-33.
constexpr std::array<const char*, 6> kVoiceSuffixes = {"Dead", "KO", "Hurt", "Wound", "TouchDown", "Wait"};

// The highest player-type number a voice can have.
constexpr int32_t kLastVoiceNumber = 134;

std::string VoiceCueName(int32_t voiceNumber, const char* suffix) {
    const std::string base = GetVoiceBase(voiceNumber);
    return (base.empty() ? std::string("Common") : base) + suffix;
}

// Splits "Prefix_Race_Name" into its three parts (false for another form).
bool SplitVoiceKey(const std::string& key, std::string& prefix, std::string& race, std::string& name) {
    const size_t first = key.find('_');
    if (first == std::string::npos) return false;
    const size_t second = key.find('_', first + 1);
    if (second == std::string::npos || second == first + 1 || second + 1 >= key.size()) return false;
    prefix = key.substr(0, first);
    race = key.substr(first + 1, second - first - 1);
    name = key.substr(second + 1);
    return true;
}

int CueHeightSign(float value) { return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0); }

} // namespace

std::string GetCharacterCueName(int slot) {
    if (slot >= 0 && slot < static_cast<int>(kFixedCueNames.size())) return kFixedCueNames[static_cast<size_t>(slot)];
    const int32_t skill = GetSkillOfCueSlot(slot);
    return skill != 0 ? "Skill" + GetSkillCueSkillName(skill) : std::string();
}

int GetSkillCueSlot(int32_t skillId) {
    for (size_t i = 0; i < kSkillCues.size(); ++i)
        if (kSkillCues[i].iSkill == skillId) return CUE_FIRST_SKILL + static_cast<int>(i);
    return -1;
}

int32_t GetSkillOfCueSlot(int slot) {
    if (slot < CUE_FIRST_SKILL || slot >= CUE_SLOT_COUNT) return 0;
    return kSkillCues[static_cast<size_t>(slot - CUE_FIRST_SKILL)].iSkill;
}

std::string GetSkillCueSkillName(int32_t skillId) {
    const int slot = GetSkillCueSlot(skillId);
    return slot >= 0 ? kSkillCues[static_cast<size_t>(slot - CUE_FIRST_SKILL)].pName : std::string();
}

std::string GetVoiceBase(int32_t voiceNumber) { return voiceNumber > 0 ? GetSoundVoiceKey(voiceNumber) : std::string(); }

std::string GetDeadCueName(int32_t voiceNumber) { return VoiceCueName(voiceNumber, "Dead"); }
std::string GetKOCueName(int32_t voiceNumber) { return VoiceCueName(voiceNumber, "KO"); }
std::string GetHurtCueName(int32_t voiceNumber) { return VoiceCueName(voiceNumber, "Hurt"); }
std::string GetWoundCueName(int32_t voiceNumber) { return VoiceCueName(voiceNumber, "Wound"); }
std::string GetTouchDownCueName(int32_t voiceNumber) { return VoiceCueName(voiceNumber, "TouchDown"); }
std::string GetWaitCueName(int32_t voiceNumber) { return VoiceCueName(voiceNumber, "Wait"); }

std::string GetVoiceCueName(int32_t voiceNumber, int slot) {
    if (slot < CUE_VOICE_DEAD || slot > CUE_VOICE_WAIT) return std::string();
    return VoiceCueName(voiceNumber, kVoiceSuffixes[static_cast<size_t>(slot - CUE_VOICE_DEAD)]);
}

int32_t GetVoiceNumberOfKey(const std::string& key, int32_t typeId) {
    std::string prefix, race, name;
    if (!SplitVoiceKey(key, prefix, race, name)) return 0;
    if (prefix == "AllStar") {
        const std::string star = race + "Star" + std::to_string(typeId);
        return typeId > 0 && GetSoundVoiceKey(typeId) == star ? typeId : 0;
    }
    if (prefix != "Team" && prefix != "BigGuy") return 0;
    const std::string base = race + name;
    for (int32_t number = 1; number <= kLastVoiceNumber; ++number)
        if (GetSoundVoiceKey(number) == base) return number;
    return 0;
}

bool GetVoiceNumber(const CDBRow* playerTypeRow, int32_t* out) {
    if (out == nullptr) {
        SDK_WARNING("Trying to use a null pointer as output");
        return false;
    }
    *out = 0;
    // "ID" and "DATA_CONSTANT" are the first two columns of a player-type row.
    if (playerTypeRow == nullptr || !playerTypeRow->HasPosition(1)) return true;
    *out = GetVoiceNumberOfKey(playerTypeRow->GetValueAsString(1), playerTypeRow->GetIntAt(0));
    return true;
}

int GetImpactCueSlot(int gaitClass, int armourClass) {
    const bool heavyArmour = armourClass == 3;
    if (gaitClass == 2) return heavyArmour ? CUE_IMPACT_HEAVY_ARMOR_HEAVY_FIST : CUE_IMPACT_LIGHT_ARMOR_HEAVY_FIST;
    return heavyArmour ? CUE_IMPACT_HEAVY_ARMOR_LIGHT_FIST : CUE_IMPACT_LIGHT_ARMOR_LIGHT_FIST;
}

int GetFoulCueSlot(int gaitClass) { return gaitClass == 2 ? CUE_FOUL_LARGE : CUE_FOUL_SMALL; }

int GetPassCueSlot(float distance, float fastDistance, float medDistance) {
    if (distance <= fastDistance) return CUE_PASS_FAST;
    if (distance <= medDistance) return CUE_PASS_MED;
    return CUE_PASS_LONG;
}

int GetFootstepCueSlot(int32_t playerTypeId, int gaitClass) {
    switch (playerTypeId) {
    case 10: return CUE_FOOTSTEP_DEATH_ROLLER;
    case 45:
    case 100: return CUE_FOOTSTEP_POGOER;
    case 46: return CUE_FOOTSTEP_GOBLIN_FANATIC;
    case 94: return CUE_FOOTSTEP_BEAST_OF_MORBRAX;
    case 90: return CUE_FOOTSTEP_MED;
    default: break;
    }
    if (gaitClass == 0) return CUE_FOOTSTEP_SMALL;
    if (gaitClass == 1) return CUE_FOOTSTEP_MED;
    return CUE_FOOTSTEP_LARGE;
}

int GetInjuryVoiceCueSlot(int injuryResult) {
    switch (injuryResult) {
    case 0: return CUE_VOICE_KO;
    case 1: return CUE_VOICE_WOUND;
    case 2: return CUE_VOICE_DEAD;
    default: return -1;
    }
}

// ---------------------------------------------------------------- footsteps

float CFootstepTracker::GetFootShare(int32_t playerTypeId) {
    return playerTypeId == 45 || playerTypeId == 46 ? kHighFootShare : kLowFootShare;
}

void CFootstepTracker::Update(float leftHeight, float rightHeight, float share, int32_t frameMs, bool stepped[2]) {
    const float heights[2] = {leftHeight, rightHeight};
    for (float height : heights) {
        if (!m_bSeen) {
            m_fLowest = m_fHighest = height;
            m_bSeen = true;
        }
        m_fLowest = std::min(m_fLowest, height);
        m_fHighest = std::max(m_fHighest, height);
    }
    const float limit = (m_fHighest - m_fLowest) * share;
    for (int foot = 0; foot < 2; ++foot) {
        const float height = heights[foot];
        const int newest = CueHeightSign(height - m_afHeights[foot][0]);
        const int before = CueHeightSign(m_afHeights[foot][0] - m_afHeights[foot][1]);
        stepped[foot] = newest == 1 && before != 1 && height <= limit &&
                        m_fClock - m_afLastStep[foot] >= kMinStepInterval;
        m_afHeights[foot][1] = m_afHeights[foot][0];
        m_afHeights[foot][0] = height;
        if (stepped[foot]) m_afLastStep[foot] = m_fClock;
    }
    m_fClock += static_cast<float>(frameMs) * 0.001f;
}

} // namespace KR
