#include "game/Gfx/FXPreloadFilter.h"

#include <cstdint>
#include <cstring>

#include "game/App/Game.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerMatch.h"

namespace KR {

namespace {

struct SFxNamedId {
    const char* pName;
    int32_t iId;
};

// In the order in which they are tried.
constexpr SFxNamedId kEffectRaces[] = {
    {"Amazon", 13}, {"Chaos", 8},     {"ChaosDwarf", 21}, {"DarkElf", 9},      {"Dwarf", 2},      {"Elf", 14},
    {"Goblin", 6},  {"Halfling", 11}, {"HighElf", 15},    {"Human", 1},        {"Tombara", 16},   {"Gorvath", 23},
    {"Lizardman", 5}, {"Necromantic", 17}, {"Norse", 12}, {"Morbrax", 18},     {"Ogre", 19},      {"Orc", 4},
    {"Verminar", 3}, {"Undead", 10},  {"Underworld", 22}, {"Vampire", 20},     {"WoodElf", 7},
};

constexpr SFxNamedId kEffectSkills[] = {
    {"Accurate", 21},        {"AlwaysHungry", 18},   {"Animosity", 86},      {"BallChain", 76},
    {"BigHand", 74},         {"Block", 30},          {"RezavLust", 84},      {"Bombardier", 80},
    {"BoneHead", 31},        {"BreakTackle", 22},    {"Catch", 6},           {"Chainsaw", 25},
    {"Claw", 75},            {"Dauntless", 26},      {"Decay", 81},          {"DirtyPlayer", 27},
    {"DisturbingPresence", 33}, {"DivingCatch", 28}, {"DivingTackle", 34},   {"Dodge", 7},
    {"DumpOff", 29},         {"ExtraArm", 12},       {"FanFavourite", 85},   {"Fend", 35},
    {"FoulAppearance", 10},  {"Frenzy", 36},         {"Grab", 37},           {"Guard", 38},
    {"HailMaryPass", 39},    {"Horns", 15},          {"HypnoticGaze", 78},   {"IncreaseAgility", 3},
    {"IncreaseArmour", 5},   {"IncreaseMovement", 4}, {"IncreaseStrength", 2}, {"Juggernaut", 40},
    {"JumpUp", 41},          {"Kick", 71},           {"KickOffReturn", 72},  {"Leader", 14},
    {"Leap", 11},            {"Loner", 44},          {"LongLegs", 32},       {"MightyBlow", 13},
    {"MultipleBlock", 70},   {"NervesOfSteel", 45},  {"NoHands", 46},        {"MorbraxsRot", 82},
    {"Pass", 47},            {"PassBlock", 9},       {"PilingOn", 48},       {"PrehensiveTail", 49},
    {"Pro", 50},             {"ReallyStupid", 51},   {"Regeneration", 19},   {"RightStuff", 52},
    {"SafeThrow", 53},       {"SecretWeapon", 54},   {"Shadowing", 55},      {"SideStep", 56},
    {"SneakyGit", 23},       {"Sprint", 8},          {"Stab", 77},           {"Stakes", 79},
    {"StandFirm", 17},       {"StripBall", 1},       {"StrongArm", 58},      {"Stunty", 59},
    {"SureFeet", 60},        {"SureHands", 61},      {"Tackle", 57},         {"TakeRoot", 20},
    {"Tentacles", 69},       {"ThickSkull", 63},     {"ThrowTeamMate", 64},  {"Titchy", 83},
    {"TwoHeads", 16},        {"WildAnimal", 67},     {"Wrestle", 68},
};

// Skills whose players can raise the dead.
constexpr int32_t kRaiseTheDeadSkills[] = {19, 59};

bool FxNameStartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

bool FxNameEndsWith(const std::string& text, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

bool FxTeamHasRace(const CMatchTeam* team, int32_t race) { return team->m_iRaceId == race; }

// Whether a player of either team (home first, roster order) has a skill row
// whose "ID" is one of the skills.
template <size_t N>
bool FxAnyPlayerHasSkill(const CMatchTeam* home, const CMatchTeam* away, const int32_t (&skills)[N]) {
    for (const CMatchTeam* team : {home, away}) {
        for (const CMatchPlayer& player : team->m_vecPlayersInit) {
            for (const CDBRow& row : player.m_skills) {
                if (row.empty()) continue;
                const int32_t id = row.GetIntAt(0);
                for (int32_t skill : skills)
                    if (id == skill) return true;
            }
        }
    }
    return false;
}

} // namespace

int32_t GetWizardEffectRace(const std::string& effectName) {
    const SFxNamedId* best = nullptr;
    size_t bestLength = 0;
    for (const SFxNamedId& race : kEffectRaces) {
        const size_t length = std::strlen(race.pName);
        if (length > bestLength && effectName.find(race.pName) != std::string::npos) {
            best = &race;
            bestLength = length;
        }
    }
    return best ? best->iId : 0;
}

int32_t GetSkillEffectSkill(const std::string& effectName) {
    for (const SFxNamedId& skill : kEffectSkills)
        if (FxNameEndsWith(effectName, skill.pName)) return skill.iId;
    return 0;
}

bool IsEffectNeededForTeams(const std::string& effectName, const CMatchTeam* home, const CMatchTeam* away) {
    if (home == nullptr || away == nullptr) return true;
    if (FxNameStartsWith(effectName, "Wizard")) {
        const int32_t race = GetWizardEffectRace(effectName);
        if (race != 0 && !FxTeamHasRace(home, race) && !FxTeamHasRace(away, race)) return false;
    }
    if (FxNameStartsWith(effectName, "Skill")) {
        const int32_t skill = GetSkillEffectSkill(effectName);
        if (skill != 0) {
            const int32_t skills[] = {skill};
            if (!FxAnyPlayerHasSkill(home, away, skills)) return false;
        }
    }
    if (effectName == "RaiseTheDead") return FxAnyPlayerHasSkill(home, away, kRaiseTheDeadSkills);
    return true;
}

bool IsEffectNeeded(const std::string& effectName) {
    CGame* game = CGame::GetInstance();
    CManager* managers = game ? game->GetManager() : nullptr;
    CManagerMatch* match = managers ? managers->GetManagerMatch() : nullptr;
    if (match == nullptr || !match->IsMatchLoaded()) return true;
    return IsEffectNeededForTeams(effectName, match->GetTeam(0), match->GetTeam(1));
}

} // namespace KR
