#include <gtest/gtest.h>

#include "game/Gfx/FXPreloadFilter.h"
#include "game/Manager/ManagerMatch.h"

using KR::CMatchTeam;

namespace {

CMatchTeam MakeTeam(int32_t race, std::initializer_list<int32_t> skills) {
    CMatchTeam team;
    team.m_iRaceId = race;
    KR::CMatchPlayer player;
    for (int32_t skill : skills) {
        KR::CDBRow row(3);
        row[0].SetInt32(skill);
        player.m_skills.push_back(row);
    }
    team.m_vecPlayersInit.push_back(player);
    return team;
}

} // namespace

TEST(FXPreloadFilter, WizardSkillAndRaiseTheDeadEffects) {
    const CMatchTeam highElves = MakeTeam(15, {30});
    const CMatchTeam chaosDwarves = MakeTeam(21, {20});
    const CMatchTeam humans = MakeTeam(1, {});
    const CMatchTeam stunties = MakeTeam(6, {59});

    struct SCase {
        const char* name;
        const CMatchTeam* home;
        const CMatchTeam* away;
        bool needed;
    };
    const SCase cases[] = {
        {"WizardHighElfTarget", &highElves, &humans, true},
        {"WizardHighElfTarget", &chaosDwarves, &humans, false},
        {"WizardChaosDwarfImpact", &humans, &chaosDwarves, true},
        {"WizardChaosDwarfImpact", &humans, &highElves, false},
        {"WizardLizardManTarget", &humans, &humans, true},  // no race name of the list (letter case)
        {"WizardLightningBoltImpact", &humans, &humans, true},
        {"SkillTakeRoot", &humans, &highElves, false},
        {"SkillTakeRoot", &humans, &chaosDwarves, true},
        {"SkillBlock", &highElves, &humans, true},
        {"SkillUnknownThing", &humans, &humans, true},
        {"RaiseTheDead", &humans, &humans, false},
        {"RaiseTheDead", &humans, &stunties, true},
        {"raisethedead", &humans, &humans, true},
        {"Ball", &humans, &humans, true},
        {"WizardHighElfTarget", nullptr, &humans, true},  // no match with two teams
    };
    for (const SCase& c : cases)
        EXPECT_EQ(KR::IsEffectNeededForTeams(c.name, c.home, c.away), c.needed) << c.name;

    EXPECT_EQ(KR::GetWizardEffectRace("WizardDarkElfImpactEnnemy"), 9);
    EXPECT_EQ(KR::GetSkillEffectSkill("SkillKickOffReturn"), 72);
    // Without a game nothing is loaded: every effect is needed.
    EXPECT_TRUE(KR::IsEffectNeeded("WizardHighElfTarget"));
}
