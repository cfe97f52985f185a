#include "game/Sound/SoundRaces.h"

#include <gtest/gtest.h>

namespace {

TEST(SoundRaces, AnOrcTeamBringsGoblinsAndTheRostersKeepTheirVoices) {
    KR::CSoundKeySet races;
    KR::CSoundKeySet skip;
    // Orc (4) against Human (1); the rosters field Human linemen and an Orc troll.
    KR::CollectMatchSoundKeysFor({4, 1}, {1, 26, 999}, races, &skip);
    EXPECT_EQ(races, (KR::CSoundKeySet{"Goblin", "Human", "Orc", "StarPlayers"}));
    EXPECT_EQ(skip.count("HumanLineman"), 0u);
    EXPECT_EQ(skip.count("OrcTroll"), 0u);
    EXPECT_EQ(skip.count("HumanCatcher"), 1u);
    EXPECT_EQ(skip.count("GoblinFanatic"), 1u);
    EXPECT_EQ(skip.count("ChaosStar36"), 1u) << "every star player's voice goes unless fielded";
    EXPECT_EQ(skip.count("ChaosWarrior"), 0u) << "races not in the match are not listed";
    KR::CollectMatchSoundKeysFor({}, {}, races, nullptr);
    EXPECT_EQ(races, (KR::CSoundKeySet{"StarPlayers"}));
    EXPECT_EQ(KR::GetSoundVoiceKey(124), "UnderworldVerminarLineman");
    EXPECT_EQ(KR::GetSoundVoiceKey(35), "");
}

TEST(SoundRaces, RaceSpecificNamesFollowTheLongestKeyAndTheGenders) {
    struct SCase {
        const char* name;
        int race;
    };
    const SCase names[] = {{"HistoricalChaosDwarf", 21}, {"HistoricalHighElf", 15}, {"ActionSpellMagicLizardMan", 5},
                           {"HistoricalElf", 14},        {"GobThrow", -1},          {"HistoricalVarious", -1}};
    for (const SCase& c : names) {
        int race = 0;
        KR::GetRaceFromSoundName(c.name, &race, nullptr);
        EXPECT_EQ(race, c.race) << c.name;
    }
    const KR::CSoundKeySet humanOrc = {"Goblin", "Human", "Orc", "StarPlayers"};
    EXPECT_TRUE(KR::IsRaceSoundGenderInMatch(0, humanOrc, "HistoricalHuman"));
    EXPECT_TRUE(KR::IsRaceSoundGenderInMatch(1, humanOrc, "HistoricalHuman"));
    EXPECT_TRUE(KR::IsRaceSoundGenderInMatch(0, humanOrc, "HistoricalOrc"));
    EXPECT_FALSE(KR::IsRaceSoundGenderInMatch(1, humanOrc, "HistoricalOrc"));
    EXPECT_TRUE(KR::IsRaceSoundInMatch(humanOrc, "ActionSpellMagicGoblin"));
    EXPECT_FALSE(KR::IsRaceSoundInMatch(humanOrc, "HistoricalChaos"));
    const KR::CSoundKeySet amazonChaos = {"Amazon", "Chaos", "StarPlayers"};
    EXPECT_FALSE(KR::IsRaceSoundGenderInMatch(0, amazonChaos, "HistoricalAmazon"));
    EXPECT_TRUE(KR::IsRaceSoundGenderInMatch(1, amazonChaos, "HistoricalAmazon"));
    EXPECT_FALSE(KR::IsRaceSoundGenderInMatch(1, amazonChaos, "HistoricalChaos"));
    EXPECT_TRUE(KR::IsRaceSoundGenderInMatch(1, amazonChaos, "GobLand"));
}

} // namespace
