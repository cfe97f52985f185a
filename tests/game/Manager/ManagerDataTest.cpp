// The team, race, character, sponsor and name managers on the authored
// content and on small fixture databases: required configuration keys, the
// predefined teams, palettes, player values, level look-ups and generated
// names.

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Sdk/Utility/Random.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/DatabaseUserFilter.h"
#include "game/DB/Query.h"
#include "game/DB/Schema.h"
#include "game/Localize/Localize.h"
#include "game/Manager/CharacterMatchStatistics.h"
#include "game/Manager/LearnableSkillsCache.h"
#include "game/Manager/ManagerCharacter.h"
#include "game/Manager/ManagerCoach.h"
#include "game/Manager/ManagerRace.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerSponsor.h"
#include "game/Manager/ManagerTeam.h"
#include "game/Manager/NameGenerator.h"
#include "tests/game/Game/Match/RulesFakes.h"
#include "tests/game/Manager/ManagerTestSupport.h"

namespace Test {
namespace {

using namespace KR;

// ------------------------------------------------------------------ configuration

TEST(ManagerConfigTest, ShippedConfigurationHoldsEveryRequiredKey) {
    const auto config = LoadShippedManagerConfig(KRUNBALL_DATA_DIR "/KrunballEvergild.xml");
    const Sdk::CDataTree* team = config->FindChild("Team");
    ASSERT_NE(team, nullptr);
    for (const char* key : {"TeamValueDividor", "RangeNbPlayers", "Training/NbMostValuablePlayers"})
        EXPECT_TRUE(team->HasChild(key)) << key;
    const Sdk::CDataTree* character = config->FindChild("Character");
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(CManagerCharacter::GetRequiredKeys().size(), 38u);
    for (const char* key : CManagerCharacter::GetRequiredKeys()) EXPECT_TRUE(character->HasChild(key)) << key;
    EXPECT_TRUE(character->HasChild("AgeingLosses/Step/Range"));
    const Sdk::CDataTree* sponsor = config->FindChild("Sponsor");
    ASSERT_NE(sponsor, nullptr);
    EXPECT_EQ(CManagerSponsor::GetRequiredKeys().size(), 8u);
    for (const char* key : CManagerSponsor::GetRequiredKeys()) EXPECT_TRUE(sponsor->HasChild(key)) << key;
}

// A missing required key stops the manager set at its manager; the later
// managers are not made. A zero divisor fails as well.
TEST_F(ContentManagerTest, MissingOrZeroKeysStopTheManagers) {
    struct SCase {
        const char* m_szNode;
        const char* m_szKey;
        bool m_bRemove;  // else set to 0
        CManager::EManager m_eFailing;
    };
    const SCase cases[] = {
        {"Team", "TeamValueDividor", true, CManager::MANAGER_TEAM},
        {"Team", "TeamValueDividor", false, CManager::MANAGER_TEAM},
        {"Character", "PlayerValue/STValue", true, CManager::MANAGER_CHARACTER},
        {"Character", "PlayerValue/Dividor", false, CManager::MANAGER_CHARACTER},
        {"Character", "Negotiation/ContractDuration/AgeingDivisor", false, CManager::MANAGER_CHARACTER},
        {"Character", "ExperienceGains/PerMVP", false, CManager::MANAGER_CHARACTER},
        {"Sponsor", "Budget/AddCash", true, CManager::MANAGER_SPONSOR},
    };
    ASSERT_TRUE(m_set.Init(m_environment)) << Dump();
    for (const SCase& test : cases) {
        m_config = LoadShippedManagerConfig();
        Sdk::CDataTree* node = m_config->FindChild(test.m_szNode);
        if (test.m_bRemove) {
            std::string key = test.m_szKey;
            const size_t slash = key.rfind('/');
            Sdk::CDataTree* parent = slash == std::string::npos ? node : node->FindChild(key.substr(0, slash));
            ASSERT_TRUE(parent->RemoveChild(slash == std::string::npos ? key : key.substr(slash + 1)));
        } else {
            node->FindChild(test.m_szKey)->GetValue() = Sdk::CAny(int32_t(0));
        }
        CManager manager(m_services);
        EXPECT_FALSE(manager.Init(m_config.get())) << test.m_szKey;
        EXPECT_NE(manager.GetManager(test.m_eFailing), nullptr) << test.m_szKey;
        EXPECT_EQ(manager.GetNameGenerator(), nullptr) << test.m_szKey;
        if (test.m_eFailing == CManager::MANAGER_CHARACTER) {
            EXPECT_EQ(manager.GetManagerTeam(), nullptr);
        }
    }
}

// ------------------------------------------------------------------ predefined teams

// Every predefined team loads with its race, types, players, values, levels,
// colours and equipment visual sets, and nothing warns.
TEST_F(ContentManagerTest, PredefinedTeamsLoadWithoutAWarning) {
    ASSERT_TRUE(Start()) << Dump();
    ClearLines();
    CManagerTeam& teams = *m_manager->GetManagerTeam();
    CManagerRace& races = *m_manager->GetManagerRace();
    CManagerCharacter& characters = *m_manager->GetManagerCharacter();

    std::vector<int32_t> teamIds;
    {
        Sdk::CDatabaseQuery query(Main(), "SELECT ID FROM Team_Listing ORDER BY ID");
        while (query.Step()) {
            int32_t id = 0;
            query.GetColumnInt(0, id);
            teamIds.push_back(id);
        }
    }
    ASSERT_GE(teamIds.size(), 2u);
    std::set<int32_t> racesSeen;
    for (const int32_t teamId : teamIds) {
        SCOPED_TRACE("team " + std::to_string(teamId));
        CDBRow team(DBColumnCount_Team_Listing);
        ASSERT_TRUE(teams.LoadTeamById(teamId, Main(), &team));
        EXPECT_FALSE(team.GetValueAsString(1).empty());
        const int32_t raceId = team.GetInt(DBColumn_idRaces_2());
        racesSeen.insert(raceId);

        CDBRow race(DBColumnCount_Races);
        ASSERT_TRUE(races.LoadRaceById(raceId, Main(), &race));
        EXPECT_EQ(CManagerRace::GetRaceIdFromRow(race), raceId);
        EXPECT_GT(races.GetRerollPrice(raceId, Main()), 0);

        CManagerRace::TRowList types;
        ASSERT_TRUE(races.LoadPlayerTypesOfRace(raceId, Main(), &types, true));
        ASSERT_FALSE(types.empty());
        std::set<int32_t> typeIds;
        for (const CDBRow& type : types) {
            int characterType = 0;
            EXPECT_TRUE(races.GetCharacterTypeFromRow(type, &characterType)) << type.GetValueAsString(1);
            EXPECT_EQ(characterType, type.GetInt(DBColumn_ID_0()));
            typeIds.insert(type.GetInt(DBColumn_ID_0()));
        }
        CDBRow journeyman(DBColumnCount_Player_Types);
        EXPECT_TRUE(races.LoadJourneymanType(raceId, Main(), &journeyman));

        const CManagerTeam::Palette* palette = nullptr;
        int defaultIndex = -1;
        ASSERT_TRUE(teams.GetRaceColors(raceId, &palette, &defaultIndex));
        ASSERT_NE(palette, nullptr);
        EXPECT_FALSE(palette->empty());
        const CTeamColor color = teams.GetTeamColor(teamId, Main());
        EXPECT_EQ(color, (*palette)[static_cast<size_t>(team.GetInt(DBColumn_iTeamColor_4()))]);
        EXPECT_EQ(teams.GetTeamColor(teamId, Main(), &team), color);
        EXPECT_EQ(teams.GetTeamRerolls(teamId, Main()), team.GetInt(DBColumn_iRerolls_13()));
        EXPECT_GE(teams.GetTeamRerolls(teamId, Main()), 2);
        EXPECT_EQ(teams.GetTeamValue(teamId, Main()), static_cast<uint32_t>(team.GetInt(DBColumn_iValue_7())));
        EXPECT_EQ(teams.GetTeamRace(teamId, Main()), raceId);

        CManagerTeam::TRowList players;
        ASSERT_TRUE(teams.LoadTeamPlayers(teamId, Main(), &players));
        EXPECT_GE(static_cast<int32_t>(players.size()), teams.GetRangeNbPlayers().first);
        EXPECT_LE(static_cast<int32_t>(players.size()), teams.GetRangeNbPlayers().second);
        int32_t previousNumber = 0;
        for (const CDBRow& player : players) {
            const int32_t playerId = player.GetInt(DBColumn_ID_0());
            SCOPED_TRACE("player " + std::to_string(playerId));
            EXPECT_GT(player.GetInt(DBColumn_iNumber_12()), previousNumber);  // shirt order
            previousNumber = player.GetInt(DBColumn_iNumber_12());
            EXPECT_TRUE(typeIds.count(player.GetInt(DBColumn_idPlayer_Types_3())));
            EXPECT_FALSE(player.GetValueAsString(2).empty());

            CDBRow loaded(DBColumnCount_Player_Listing);
            ASSERT_TRUE(characters.LoadPlayerById(playerId, Main(), &loaded));
            const int32_t value = characters.ComputePlayerValue(playerId, Main(), false);
            EXPECT_GT(value, 0);
            EXPECT_EQ(value, loaded.GetInt(DBColumn_iValue_33()));

            const int32_t levelId = loaded.GetInt(DBColumn_idPlayer_Levels_17());
            CDBRow level(DBColumnCount_Player_Levels);
            ASSERT_TRUE(characters.GetPlayerLevelRow(&levelId, &level));
            EXPECT_EQ(level.GetInt(DBColumn_ID_0()), levelId);
            EXPECT_EQ(characters.GetPlayerLevel(&levelId), 1);

            CDBRow baseType(DBColumnCount_Player_BaseTypes);
            EXPECT_TRUE(races.LoadPlayerBaseType(loaded.GetInt(DBColumn_idPlayer_Types_3()), Main(), &baseType));
            CDBRow starting[4];
            const int32_t typeId = loaded.GetInt(DBColumn_idPlayer_Types_3());
            ASSERT_TRUE(races.LoadStartingEquipment(typeId, Main(), starting));
            for (int slot = 1; slot <= 4; ++slot) {
                EXPECT_EQ(starting[slot - 1].GetInt(DBColumn_ID_0()), 1000 + 10 * typeId + slot);
                const int32_t item = loaded[CManagerCharacter::GetEquipmentColumnIndex(slot)].GetInt32();
                CDBRow equipment(DBColumnCount_Equipment_Listing);
                ASSERT_TRUE(CQuery::SelectById(DBTable_Equipment_Listing(), Main(), item, &equipment));
                EXPECT_EQ(races.GetEquipmentVisualSet(equipment), 1);
                EXPECT_EQ(races.GetEquipmentLevel(item, Main()), 1);
            }
        }
    }
    EXPECT_GE(racesSeen.size(), 2u);
    EXPECT_EQ(Warnings(), 0) << Dump();
}

TEST_F(ContentManagerTest, RosterQueries) {
    ASSERT_TRUE(Start()) << Dump();
    CManagerTeam& teams = *m_manager->GetManagerTeam();
    const int human = 1;
    CManagerTeam::TRowList rows;
    ASSERT_TRUE(teams.LoadPlayersWithLevelUp(human, Main(), &rows));
    EXPECT_TRUE(rows.empty());
    ASSERT_TRUE(RunScript(*Main(), "UPDATE Player_Listing SET strLevelUp = '(3,3)' WHERE ID = 3;"
                                   "UPDATE Player_Listing SET strLevelUp = '0' WHERE ID = 4;"
                                   "UPDATE Player_Listing SET idTeam_Listing = 0, idTeam_Listing_Previous = 1 "
                                   "WHERE ID IN (5, 6);"
                                   "UPDATE Player_Listing SET bDead = 1 WHERE ID = 6;"
                                   "INSERT INTO Player_Skills (idPlayer_Listing, idSkill_Listing) VALUES (1, 30), (13, 7);"));
    ASSERT_TRUE(teams.LoadPlayersWithLevelUp(human, Main(), &rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].GetInt(DBColumn_ID_0()), 3);
    rows.clear();
    ASSERT_TRUE(teams.LoadFormerPlayers(human, Main(), &rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].GetInt(DBColumn_ID_0()), 5);
    rows.assign(3, CDBRow(3));
    ASSERT_TRUE(teams.LoadTeamPlayerSkills(human, Main(), &rows));
    ASSERT_EQ(rows.size(), 1u);  // emptied first; the orc's skill is not ours
    ASSERT_TRUE(teams.LoadTeamPlayerCasualties(human, Main(), &rows));
    EXPECT_TRUE(rows.empty());
    rows.clear();
    ASSERT_TRUE(teams.LoadTeamPlayers(human, Main(), &rows));
    EXPECT_EQ(rows.size(), 10u);
    EXPECT_FALSE(teams.LoadTeamPlayers(human, Main(), &rows, "Team_Listing"));  // not a player table

    // Player queries.
    CManagerCharacter& characters = *m_manager->GetManagerCharacter();
    CManagerCharacter::TIntList ids;
    ASSERT_TRUE(characters.LoadPlayerSkillIds(1, Main(), &ids));
    EXPECT_EQ(ids, CManagerCharacter::TIntList{30});
    EXPECT_TRUE(characters.HasPlayerSkill(30, 1, Main()));
    EXPECT_FALSE(characters.HasPlayerSkill(7, 1, Main()));
    ASSERT_TRUE(RunScript(*Main(), "INSERT INTO Player_Casualties (ID, idPlayer_Listing, idPlayer_Casualty_Types) "
                                   "VALUES (1, 1, 2), (2, 1, 3);"));
    ids.clear();
    ASSERT_TRUE(characters.LoadPlayerCasualties(1, Main(), &ids));
    EXPECT_EQ(ids, (CManagerCharacter::TIntList{3, 2}));
    CDBRow condition(DBColumnCount_Negotiation_Condition_Types);
    EXPECT_TRUE(characters.LoadNegotiationConditionTypeById(2, &condition));
    ASSERT_TRUE(characters.EquipPlayer(1, Main(), 1, 6));  // the iron helmet, durability 8
    EXPECT_EQ(Scalar(*Main(), "SELECT idEquipment_Listing_Helmet || ',' || Durability_iHelmet FROM Player_Listing "
                              "WHERE ID = 1"),
              "6,8");
    EXPECT_FALSE(characters.EquipPlayer(1, Main(), 1, 999));  // no such item: nothing stored
    EXPECT_FALSE(characters.EquipPlayer(1, Main(), 5, 6));
    EXPECT_EQ(Scalar(*Main(), "SELECT Durability_iHelmet FROM Player_Listing WHERE ID = 1"), "8");

    // Skill rows of a player and its type (the rules' skills are made of them).
    CManagerCharacter::TRowList skillRows;
    const int32_t lineman = 1, noType = 0;
    ASSERT_TRUE(characters.LoadPlayerSkills(1, lineman, Main(), &skillRows));
    ASSERT_FALSE(skillRows.empty());
    EXPECT_EQ(skillRows[0].GetInt(DBColumn_ID_0()), 30);  // its own skill first
    EXPECT_FALSE(characters.LoadPlayerSkills(noType, noType, Main(), &skillRows));

    // The player and skill queries of the menus.
    CManagerCharacter::TRowList found;
    ASSERT_TRUE(characters.GetPlayerCasualtyTypes(1, Main(), &found));
    EXPECT_EQ(found.size(), 2u);
    found.clear();
    ASSERT_TRUE(characters.GetFreePlayersOfRace(1, Main(), &found));
    EXPECT_EQ(found.size(), 1u);  // player 5: no team, from team 1, alive (6 is dead)
    found.clear();
    ASSERT_TRUE(characters.GetLearnableSkills(1, Main(), &found, false));
    EXPECT_FALSE(found.empty());
    for (const CDBRow& skill : found) EXPECT_NE(skill.GetInt(DBColumn_ID_0()), 30);  // held already
    const size_t normalOnly = found.size();
    found.clear();
    ASSERT_TRUE(characters.GetLearnableSkills(1, Main(), &found, true));
    EXPECT_GT(found.size(), normalOnly);
    found.clear();
    EXPECT_FALSE(characters.GetSkillCategoriesOfPlayerType(1, Main(), &found, false, false));
    ASSERT_TRUE(characters.GetSkillCategoriesOfPlayerType(1, Main(), &found, true, true));
    EXPECT_EQ(found.size(), 4u);  // general; agility, strength, passing
    found.clear();
    Sdk::CDataTree probabilities("RT");
    probabilities.CreateChild("KO", Sdk::CAny(int32_t(9)));
    ASSERT_TRUE(characters.GetInjuryTypes(&found, &probabilities));
    ASSERT_FALSE(found.empty());
    for (const CDBRow& injury : found)
        EXPECT_EQ(injury[3].GetInt32(), injury.GetValueAsString(4) == "KO" ? 9 : 0);

    // Team lists: teams with players, of offered races, by value.
    rows.clear();
    ASSERT_TRUE(teams.ListTeams(Main(), &rows, 0, -1, false));
    ASSERT_EQ(rows.size(), 23u);  // one predefined team a race, every race offered
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_LE(rows[i - 1].GetInt(DBColumn_iValue_7()), rows[i].GetInt(DBColumn_iValue_7()));
    rows.clear();
    const int orc = 4;
    ASSERT_TRUE(teams.ListTeamsOfRace(orc, Main(), &rows, 0));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].GetInt(DBColumn_idRaces_2()), orc);
    std::vector<STeamSummary> summaries;
    ASSERT_TRUE(teams.ListTeamSummaries(Main(), &summaries, 2));
    EXPECT_TRUE(summaries.empty());  // exported teams only: none
    ASSERT_TRUE(teams.ListTeamSummaries(Main(), &summaries, 0));
    ASSERT_EQ(summaries.size(), 23u);
    EXPECT_FALSE(summaries[0].m_strName.empty());

    // Values of the bought extras (prices: popularity 10000, apothecary 50000;
    // a human re-roll 50000; divisor 1000) and the logo.
    CDBRow team(DBColumnCount_Team_Listing);
    ASSERT_TRUE(teams.LoadTeamById(human, Main(), &team));
    team[8] = Sdk::CAny(int32_t(2));
    team[12] = Sdk::CAny(int32_t(1));
    EXPECT_EQ(teams.GetPopularityValue(team, Main()), 20);
    EXPECT_EQ(teams.GetApothecaryValue(team, Main()), 50);
    EXPECT_EQ(teams.GetRerollsValue(team, Main()), 150);
    team[2] = Sdk::CAny(int32_t(10));  // no apothecary for this race
    EXPECT_EQ(teams.GetApothecaryValue(team, Main()), 0);
    std::string logo;
    EXPECT_EQ(CManagerTeam::GetLogoName(logo, team), "Greymoor");
    team[3] = Sdk::CAny("NULL");
    EXPECT_EQ(CManagerTeam::GetLogoName(logo, team), "Undead_01");

    // Team fields and the team save.
    team = CDBRow(DBColumnCount_Team_Listing);
    ASSERT_TRUE(teams.LoadTeamById(human, Main(), &team));
    team[9] = Sdk::CAny(int32_t(123000));
    team[4] = Sdk::CAny(int32_t(99));  // outside the palette: black
    ASSERT_TRUE(teams.SaveTeam(team, Main()));
    EXPECT_EQ(teams.GetTeamCash(human, Main()), 123000u);
    EXPECT_EQ(teams.GetTeamColor(human, Main()), CTeamColor());
    ClearLines();
    const int missing = 42;
    EXPECT_EQ(teams.GetTeamCash(missing, Main()), 0u);
    EXPECT_EQ(Count("Query FAILED on TABLE Team_Listing with ID 42"), 1) << Dump();
}

// ------------------------------------------------------------------ races

TEST_F(ContentManagerTest, RaceListsAndKeys) {
    ASSERT_TRUE(Start()) << Dump();
    CManagerRace& races = *m_manager->GetManagerRace();
    // Every race has its team-skin folder in the built data folder: all 23
    // are in the (false, true) list and in both masks.
    CManagerRace::TRowList list;
    list.emplace_back(3);
    ASSERT_TRUE(races.GetRaces(Main(), &list, false, true));
    EXPECT_EQ(list.size(), 23u);
    std::vector<int32_t> ids;
    ASSERT_TRUE(races.GetRaceIds(Main(), &ids, false, false));
    EXPECT_EQ(ids.size(), 23u);
    uint32_t mask = 0;
    ASSERT_TRUE(races.GetRaceMask(Main(), &mask, false));
    EXPECT_EQ(mask, 0x7FFFFFu);
    ASSERT_TRUE(races.GetRaceMask(Main(), &mask, true));
    EXPECT_EQ(mask, 0x7FFFFFu);

    // A skin folder in the data folder brings race 12 back.
    std::filesystem::create_directories(m_dir.File("data/3D/Skin/Team/Norse"));
    m_dataFiles.SetBasePath(m_dir.File("data"));  // the file system the managers were given
    EXPECT_TRUE(races.HasTeamSkin(12, "Norse"));
    ids.clear();
    races.RefreshRaceCache();
    ASSERT_TRUE(races.GetRaceIds(Main(), &ids, false, true));
    EXPECT_EQ(ids.size(), 9u);
    EXPECT_NE(std::find(ids.begin(), ids.end(), 12), ids.end());

    CDBRow row(DBColumnCount_Races);
    row[1] = Sdk::CAny("Elf");
    EXPECT_EQ(CManagerRace::GetRaceIdFromRow(row), 14);
    row[1] = Sdk::CAny("human");
    EXPECT_EQ(CManagerRace::GetRaceIdFromRow(row), -1);
    int type = -1;
    CDBRow typeRow(DBColumnCount_Player_Types);
    typeRow[1] = Sdk::CAny("Team_Underworld_Goblin");
    EXPECT_TRUE(races.GetCharacterTypeFromRow(typeRow, &type));
    EXPECT_EQ(type, 123);
    typeRow[1] = Sdk::CAny("Team_Nowhere_Nobody");
    EXPECT_FALSE(races.GetCharacterTypeFromRow(typeRow, &type));
    EXPECT_EQ(type, 0);

    // Star players: with them the Human list holds the two stars; as player
    // records they carry the standard kit and the star flag.
    CManagerRace::TRowList withStars, withoutStars, stars;
    ASSERT_TRUE(races.LoadPlayerTypesOfRace(1, Main(), &withStars, true));
    ASSERT_TRUE(races.LoadPlayerTypesOfRace(1, Main(), &withoutStars, false));
    EXPECT_EQ(withStars.size(), withoutStars.size() + 2);
    EXPECT_EQ(withStars.front().GetInt(DBColumn_iMaxQuantity_12()), 16);
    ASSERT_TRUE(races.LoadStarPlayersOfRace(1, Main(), &stars));
    ASSERT_EQ(stars.size(), 2u);
    EXPECT_EQ(stars[0].GetInt(DBColumn_bStar_40()), 1);
    EXPECT_EQ(stars[0][19].GetInt32(), 2);
    EXPECT_EQ(stars[0][22].GetInt32(), 5);
    EXPECT_GT(stars[0].GetInt(DBColumn_iSalary_27()), 0);
    EXPECT_EQ(CManagerRace::GetPlayerTypePrice(withoutStars.front(), true),
              withoutStars.front().GetInt(DBColumn_iPrice_11()) + 30000);
}

// ------------------------------------------------------------------ training

TEST_F(ContentManagerTest, ComputerTrainingRaisesOneOfTheMostValuable) {
    ASSERT_TRUE(Start()) << Dump();
    CManagerTeam& teams = *m_manager->GetManagerTeam();
    auto player = [](int32_t id, int32_t type, int32_t value, bool fit) {
        CTrainingPlayer entry;
        entry.m_row = CDBRow(DBColumnCount_Player_Listing);
        entry.m_row[0] = Sdk::CAny(id);
        entry.m_row[3] = Sdk::CAny(type);
        entry.m_row[33] = Sdk::CAny(value);
        entry.m_row[42] = Sdk::CAny(int32_t(fit ? 0 : 1));
        return entry;
    };
    CTrainingTeam team;
    team.m_team = CDBRow(DBColumnCount_Team_Listing);
    Sdk::CRandomGenerator random(7);
    // Nobody fit: nothing trained, no draw.
    team.m_players = {player(1, 4, 90, false)};
    ASSERT_TRUE(teams.ProcessAITraining(&random, Main(), &team));
    EXPECT_FALSE(team.m_bTrained);
    EXPECT_EQ(random.GetState().m_uDrawCount, 0u);

    // One fit blitzer: movement (modifier 5) gains 27.777779 and caps at 100.
    team.m_players = {player(1, 4, 90, false), player(2, 4, 90, true)};
    team.m_players[1].m_progress[1] = 90.0f;
    ASSERT_TRUE(teams.ProcessAITraining(&random, Main(), &team));
    ASSERT_TRUE(team.m_bTrained);
    EXPECT_EQ(team.m_pTrainedPlayer, &team.m_players[1]);
    EXPECT_EQ(team.m_iTrainedCharacteristic, 1);
    EXPECT_FLOAT_EQ(team.m_fTrainingGain, 27.777779f);
    EXPECT_FLOAT_EQ(team.m_players[1].m_progress[1], 100.0f);

    // Ten fit players: the draw is among the four most valuable.
    team = CTrainingTeam();
    for (int32_t i = 1; i <= 10; ++i) team.m_players.push_back(player(i, 1, i * 10, true));
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(teams.ProcessAITraining(&random, Main(), &team));
        EXPECT_GE(team.m_pTrainedPlayer->m_row.GetInt(DBColumn_ID_0()), 7);
    }
    // A modifier outside the gain table fails.
    ASSERT_TRUE(RunScript(*Main(), "UPDATE Characteristics SET Training_iAIModifier = 13;"));
    team.m_bTrained = false;
    EXPECT_FALSE(teams.ProcessAITraining(&random, Main(), &team));
    EXPECT_FALSE(team.m_bTrained);
}

// ------------------------------------------------------------------ palettes

// Writes a 32-bit top-left TGA of RGB pixels.
void WritePaletteImage(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb) {
    std::vector<uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(width), 0, uint8_t(height), 0, 32, 0x28};
    for (uint32_t pixel : rgb) bytes.insert(bytes.end(), {uint8_t(pixel), uint8_t(pixel >> 8), uint8_t(pixel >> 16), 255});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST_F(ContentManagerTest, PalettesSkipMagentaAndFallBackToTheDefault) {
    const std::string folder = m_dir.File("data/Manager/Colors");
    std::filesystem::create_directories(folder);
    WritePaletteImage(folder + "/Colors.tga", 2, 2, {0xFF0000, 0xFF00FF, 0x00FF00, 0x0000FF});
    WritePaletteImage(folder + "/Dwarf.tga", 2, 1, {0xFF00FF, 0xFF00FF});  // all holes
    WritePaletteImage(folder + "/Orc.tga", 2, 1, {0x808080, 0xFF00FF});
    std::ofstream(folder + "/Colors.xml") << "<Colors><dwarf>7</dwarf><Orc>3</Orc></Colors>";
    m_dataFiles.SetBasePath(m_dir.File("data"));

    CManagerTeam teams;
    teams.SetServices(&m_services);
    ASSERT_TRUE(teams.LoadColors());
    const CManagerTeam::Palette* palette = nullptr;
    int index = -1;
    ASSERT_TRUE(teams.FindRacePalette("Human", &palette, &index));
    ASSERT_EQ(palette->size(), 3u);  // the magenta pixel is a hole
    EXPECT_EQ((*palette)[1], (CTeamColor{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(index, 0);
    ASSERT_TRUE(teams.FindRacePalette("Dwarf", &palette, &index));
    EXPECT_EQ(palette->size(), 3u);  // the default palette
    EXPECT_EQ(index, 2);             // 7, brought into the palette
    ASSERT_TRUE(teams.FindRacePalette("Orc", &palette, &index));
    EXPECT_EQ(palette->size(), 1u);
    EXPECT_EQ(index, 0);
    const int orc = 4;
    EXPECT_TRUE(teams.GetRaceColors(orc, &palette, &index));
    const int custom = 30;
    EXPECT_FALSE(teams.GetRaceColors(custom, &palette, &index));

    // Without the default palette, races without their own image get none.
    std::filesystem::remove(folder + "/Colors.tga");
    ASSERT_TRUE(teams.LoadColors());
    ASSERT_TRUE(teams.FindRacePalette("Human", &palette, &index));
    EXPECT_TRUE(palette->empty());
    ASSERT_TRUE(teams.FindRacePalette("Orc", &palette, &index));
    EXPECT_EQ(palette->size(), 1u);
}

// ------------------------------------------------------------------ values and levels

// A small database of one player type with categories, and the character
// manager on it.
class CharacterFixtureTest : public FixtureDatabaseTest {
protected:
    CharacterFixtureTest()
        : FixtureDatabaseTest(
            "INSERT INTO Skill_Listing (ID, idSkill_Categories) VALUES (2, 7), (5, 7), (6, 1), (7, 2), (8, 3);"
            "INSERT INTO Player_Types (ID, iPrice) VALUES (1, 70000);"
            "INSERT INTO Player_Type_Skill_Categories_Normal (ID, idPlayer_Types, idSkill_Categories) VALUES "
            "(1, 1, 1), (2, 1, 3);"
            "INSERT INTO Player_Type_Skill_Categories_Double (ID, idPlayer_Types, idSkill_Categories) VALUES "
            "(1, 1, 2), (2, 1, 3);"
            "INSERT INTO Player_Listing (ID, idPlayer_Types) VALUES (1, 1), (2, 1), (3, 1);"
            // Player 1: one normal (6), one double (7), ST (2) and AV (5) increases.
            "INSERT INTO Player_Skills (ID, idPlayer_Listing, idSkill_Listing) VALUES (1, 1, 6), (2, 1, 7), "
            "(3, 1, 2), (4, 1, 5),"
            // Player 3: a skill of a category both normal and double: once, as normal.
            "(5, 3, 8);"
            "UPDATE Player_Listing SET Characteristics_fMovementAllowance = 50, Characteristics_fStrength = 50, "
            "Characteristics_fAgility = 50, Characteristics_fArmourValue = 58.333332;"
            "INSERT INTO Player_Casualty_Types (ID, idCaracs) VALUES (3, 1), (4, 4), (5, 0);"
            "INSERT INTO Player_Levels (ID, iLevel, iMaxExperience, iPreferredContractDuration) VALUES "
            "(11, 1, 5, 2), (12, 2, 15, 2), (13, 3, 30, 2), (14, 4, 50, 3), (15, 5, 75, 3), (16, 6, 175, 4), "
            "(17, 7, 9999, 4);") {
        m_config = LoadShippedManagerConfig();
    }
    ~CharacterFixtureTest() override { m_characters.Release(); }

    bool Start() {
        if (!m_set.Init(m_environment)) return false;
        m_characters.SetServices(&m_services);
        return m_characters.Init(m_config->FindChild("Character"));
    }

    std::unique_ptr<Sdk::CDataTree> m_config;
    CManagerCharacter m_characters;
};

TEST_F(CharacterFixtureTest, PlayerValueFromTheDatabase) {
    ASSERT_TRUE(Start()) << Dump();
    CDatabase* main = m_set.GetMain();
    EXPECT_EQ(m_characters.ComputePlayerValue(1, main, false), 200);  // (70000 + 20000 + 30000 + 50000 + 30000) / 1000
    EXPECT_EQ(m_characters.ComputePlayerValue(2, main, false), 70);
    EXPECT_EQ(m_characters.ComputePlayerValue(3, main, false), 90);  // 70000 + 20000
    ClearLines();
    EXPECT_EQ(m_characters.ComputePlayerValue(42, main, false), 0);
    EXPECT_EQ(Count("Query FAILED on TABLE Player_Listing with ID 42"), 1) << Dump();

    // 1999 / 1000 truncates to 1.
    m_config->FindChild("Character/PlayerValue/SkillValue")->GetValue() = Sdk::CAny(int32_t(0));
    CManagerCharacter cheap;
    cheap.SetServices(&m_services);
    ASSERT_TRUE(RunScript(*main, "UPDATE Player_Types SET iPrice = 1999;"));
    ASSERT_TRUE(cheap.Init(m_config->FindChild("Character")));
    EXPECT_EQ(cheap.ComputePlayerValue(2, main, false), 1);
    EXPECT_TRUE(cheap.UpdatePlayerValue(2, main, false));
    EXPECT_EQ(Scalar(*main, "SELECT iValue FROM Player_Listing WHERE ID = 2"), "1");
}

TEST_F(CharacterFixtureTest, CharacteristicStepsOfSkillsAndCasualties) {
    ASSERT_TRUE(Start()) << Dump();
    struct SStep {
        int32_t m_iSkill;
        int m_iPosition;
        float m_fFrom, m_fUp, m_fDown;
    };
    const SStep steps[] = {
        {2, 14, 50.0f, 60.0f, 40.0f},          {2, 14, 120.0f, 120.0f, 110.0f},
        {4, 13, 50.0f, 58.333332f, 41.666668f}, {4, 13, 100.0f, 100.0f, 91.666664f},
        {5, 16, 58.333332f, 72.222221f, 41.666668f}, {5, 16, 50.0f, 72.222221f, 27.777779f},
        {6, 14, 50.0f, 50.0f, 50.0f},
    };
    for (const SStep& step : steps) {
        CDBRow up(DBColumnCount_Player_Listing), down(DBColumnCount_Player_Listing);
        up[step.m_iPosition].SetFloat(step.m_fFrom);
        down[step.m_iPosition].SetFloat(step.m_fFrom);
        CManagerCharacter::TIntList chosen;
        ASSERT_TRUE(m_characters.ApplyCharacteristicSkill(&step.m_iSkill, &up, &chosen));
        ASSERT_TRUE(m_characters.RevertCharacteristicSkill(&step.m_iSkill, &down, &chosen));
        EXPECT_NEAR(up[step.m_iPosition].GetFloat(), step.m_fUp, 1e-4) << step.m_iSkill << " " << step.m_fFrom;
        EXPECT_NEAR(down[step.m_iPosition].GetFloat(), step.m_fDown, 1e-4) << step.m_iSkill << " " << step.m_fFrom;
        EXPECT_TRUE(chosen.empty());
    }
    CDBRow player(DBColumnCount_Player_Listing), hurt;
    player[13].SetFloat(50.0f);
    player[16].SetFloat(2.777778f);
    const int32_t movement = 3, armour = 4, none = 5, unknown = 9;
    ASSERT_TRUE(m_characters.ApplyCasualtyCharacteristic(player, &movement, &hurt));
    EXPECT_NEAR(hurt[13].GetFloat(), 41.666668f, 1e-4);
    ASSERT_TRUE(m_characters.ApplyCasualtyCharacteristic(player, &armour, &hurt));
    EXPECT_NEAR(hurt[16].GetFloat(), 2.777778f, 1e-5);  // the floor
    ASSERT_TRUE(m_characters.ApplyCasualtyCharacteristic(player, &none, &hurt));
    EXPECT_FALSE(m_characters.ApplyCasualtyCharacteristic(player, &unknown, &hurt));
}

TEST_F(CharacterFixtureTest, AddingAndRemovingSkillsKeepsTheRecordInStep) {
    ASSERT_TRUE(Start()) << Dump();
    CDatabase* main = m_set.GetMain();
    const int32_t player = 2, strength = 2, block = 6, missing = 7, nobody = 77;
    ASSERT_TRUE(m_characters.AddPlayerSkill(&player, main, &strength));
    ASSERT_TRUE(m_characters.AddPlayerSkill(&player, main, &strength));
    EXPECT_EQ(Scalar(*main, "SELECT COUNT(*) FROM Player_Skills WHERE idPlayer_Listing = 2"), "2");
    EXPECT_EQ(Scalar(*main, "SELECT Characteristics_fStrength FROM Player_Listing WHERE ID = 2"), "70.0");
    ASSERT_TRUE(m_characters.RemovePlayerSkill(&player, main, &strength));
    EXPECT_EQ(Scalar(*main, "SELECT COUNT(*) FROM Player_Skills WHERE idPlayer_Listing = 2"), "1");
    EXPECT_EQ(Scalar(*main, "SELECT Characteristics_fStrength FROM Player_Listing WHERE ID = 2"), "60.0");
    // A skill the player lacks: nothing changes.
    EXPECT_FALSE(m_characters.RemovePlayerSkill(&player, main, &missing));
    EXPECT_EQ(Scalar(*main, "SELECT Characteristics_fStrength FROM Player_Listing WHERE ID = 2"), "60.0");
    // A player that does not exist: the skill row is rolled back.
    EXPECT_FALSE(m_characters.AddPlayerSkill(&nobody, main, &block));
    EXPECT_EQ(Scalar(*main, "SELECT COUNT(*) FROM Player_Skills WHERE idPlayer_Listing = 77"), "0");

    // The value from rows agrees with the value from the database.
    CDBRow row(DBColumnCount_Player_Listing);
    ASSERT_TRUE(m_characters.LoadPlayerById(1, main, &row));
    CManagerCharacter::TRowList skills;
    for (const int32_t id : {6, 7, 2, 5}) {
        CDBRow skill(10);
        ASSERT_TRUE(m_characters.LoadSkillsMap(id, &skill));
        skills.push_back(skill);
        EXPECT_TRUE(CManagerCharacter::HasSkill(id, skills));
    }
    EXPECT_EQ(m_characters.ComputePlayerValueFromRows(row, skills, main), 200u);
    CDBRow both(10);
    ASSERT_TRUE(m_characters.LoadSkillsMap(8, &both));
    EXPECT_EQ(m_characters.ComputePlayerValueFromRows(row, {both}, main), 90u);
    EXPECT_EQ(m_characters.ComputePlayerValueFromRows(row, {}, main), 70u);
}

TEST_F(CharacterFixtureTest, NegotiationSalaryAndDuration) {
    ASSERT_TRUE(Start()) << Dump();
    EXPECT_EQ(CManagerCharacter::ApplySalaryModifier(123456, 10.0f), 135456);
    EXPECT_EQ(CManagerCharacter::ApplySalaryModifier(123456, -10.0f), 111456);
    EXPECT_EQ(CManagerCharacter::ApplySalaryModifier(123456, 0.0f), 123456);

    CDBRow player(DBColumnCount_Player_Listing);
    player[17] = Sdk::CAny(int32_t(11));  // preferred duration 2
    // Ageing at the reference (20): (2 + 5) / 2 = 3; 60 or -20 away: (7 - 2) / 2 = 2.
    for (const auto& [ageing, expected] : {std::pair(20.0f, 3), std::pair(60.0f, 2), std::pair(-20.0f, 2),
                                            std::pair(400.0f, 1)}) {
        player[11].SetFloat(ageing);
        int32_t duration = 0;
        ASSERT_TRUE(m_characters.ComputeNegotiationContractDuration(player, &duration));
        EXPECT_EQ(duration, expected) << ageing;
    }
    // The salary draws from the unsynchronised source: the type price (70000)
    // give or take 10 percent, in whole thousands.
    player[3] = Sdk::CAny(int32_t(1));
    int32_t salary = 0;
    ASSERT_TRUE(m_characters.ComputeNegotiationSalary(player, m_set.GetMain(), &salary));
    EXPECT_GE(salary, 63000);
    EXPECT_LE(salary, 77000);
    EXPECT_EQ(salary % 1000, 0);
    ASSERT_TRUE(m_characters.InitNegotiation(m_set.GetMain(), &player));
    EXPECT_EQ(player[31].GetInt32(), 3);
    EXPECT_LE(player[30].GetInt32(), 4);
    ASSERT_TRUE(m_characters.SetContractDuration(2, &player));
    EXPECT_EQ(player[28].GetInt32(), 2);
    EXPECT_EQ(player[29].GetInt32(), 2);
}

TEST_F(CharacterFixtureTest, CharacteristicIncreaseLimits) {
    ASSERT_TRUE(Start()) << Dump();
    std::map<int32_t, CDBRow> casualtyTypes;
    ASSERT_TRUE(m_characters.LoadCasualtyTypeMap(&casualtyTypes));
    EXPECT_EQ(casualtyTypes.size(), 3u);
    CDBRow player(DBColumnCount_Player_Listing);
    player[13].SetFloat(50.0f);  // movement 6
    player[14].SetFloat(50.0f);  // strength 3
    player[15].SetFloat(50.0f);
    player[16].SetFloat(58.333332f);
    bool armour = false, agility = false, strength = false, movement = false;
    // "LevelUp/MaxCharacteristicIncrease" is 2: two strength increases close strength.
    const CManagerCharacter::TIntList twice = {2, 2, 17}, none;
    ASSERT_TRUE(m_characters.GetCharacteristicIncreaseLimits(player, twice, m_set.GetMain(), &none, armour, agility,
                                                             strength, movement));
    EXPECT_FALSE(strength);
    EXPECT_TRUE(armour && agility && movement);
    // A casualty lowering movement (type 3) gives one increase back.
    const CManagerCharacter::TIntList movementCasualty = {3};
    ASSERT_TRUE(m_characters.GetCharacteristicIncreaseLimits(player, {4, 4}, m_set.GetMain(), &movementCasualty,
                                                             armour, agility, strength, movement));
    EXPECT_TRUE(movement);  // 2 increases less 1 casualty
    player[13].SetFloat(91.666664f);  // movement 11: no room on the board
    ASSERT_TRUE(m_characters.GetCharacteristicIncreaseLimits(player, none, nullptr, nullptr, armour, agility,
                                                             strength, movement));
    EXPECT_FALSE(movement);
    EXPECT_TRUE(strength);
}

TEST_F(CharacterFixtureTest, LevelLookupsStayInTheCache) {
    CDBRow row(6);
    // Before Init the cache is empty: no look-up reads past it.
    EXPECT_TRUE(m_characters.GetPlayerLevelRowByLevel(3, &row));
    EXPECT_EQ(m_characters.GetTopPlayerLevelId().GetInt32(), 0);
    ASSERT_TRUE(Start()) << Dump();
    for (const uint8_t level : {uint8_t(7), uint8_t(8), uint8_t(255)}) {
        CDBRow out(6);
        ASSERT_TRUE(m_characters.GetPlayerLevelRowByLevel(level, &out));
        EXPECT_EQ(out.GetInt(DBColumn_ID_0()), 17) << int(level);
    }
    CDBRow untouched(6);
    untouched[0] = Sdk::CAny(int32_t(99));
    ASSERT_TRUE(m_characters.GetPlayerLevelRowByLevel(0, &untouched));
    EXPECT_EQ(untouched.GetInt(DBColumn_ID_0()), 99);
    ASSERT_TRUE(m_characters.GetPlayerLevelRowForExperience(15, &row));
    EXPECT_EQ(row.GetInt(DBColumn_ID_0()), 12);  // the ceiling belongs to its level
    EXPECT_FALSE(m_characters.GetPlayerLevelRowForExperience(10000, &row));
    const int32_t unknown = 3;
    EXPECT_EQ(m_characters.GetPlayerLevel(&unknown), 1);
    EXPECT_EQ(m_characters.GetMaxExperience(&unknown), 0);
    EXPECT_EQ(m_characters.GetTopPlayerLevelId().GetInt32(), 17);
    CDBRow skill(10);
    EXPECT_TRUE(m_characters.LoadSkillsMap(86, &skill));
    EXPECT_FALSE(m_characters.LoadSkillsMap(87, &skill));
    EXPECT_FALSE(m_characters.LoadSkillsMap(-1, &skill));
    EXPECT_EQ(m_characters.GetLevelUp()->m_armourValueSteps.size(), 10u);
    EXPECT_EQ(m_characters.GetAgeingLosses()->m_steps.size(), 2u);
}

TEST_F(ContentManagerTest, NegotiationOffersAndLevelUpRolls) {
    ASSERT_TRUE(Start()) << Dump();
    CManagerCharacter& characters = *m_manager->GetManagerCharacter();
    CDBRow player(DBColumnCount_Player_Listing);
    ASSERT_TRUE(characters.LoadPlayerById(1, Main(), &player));
    player[27] = Sdk::CAny(int32_t(60000));
    player[28] = Sdk::CAny(int32_t(3));
    player[31] = Sdk::CAny(int32_t(3));
    CDBRow feedback(DBColumnCount_Negotiation_Feedbacks);
    ASSERT_TRUE(characters.Negotiate(Main(), 62000, 5, &player, &feedback));
    EXPECT_EQ(feedback.GetInt(DBColumn_idNegotiation_Feedback_Types_1()), 2);
    EXPECT_EQ(player.GetInt(DBColumn_iSalary_27()), 66000);
    EXPECT_EQ(Scalar(*Main(), "SELECT iSalary FROM Player_Listing WHERE ID = 1"), "66000");
    ASSERT_TRUE(characters.Negotiate(Main(), 66000, 3, &player, &feedback));
    EXPECT_EQ(feedback.GetInt(DBColumn_idNegotiation_Feedback_Types_1()), 1);
    ASSERT_TRUE(characters.Negotiate(Main(), 1000, 3, &player, &feedback));
    EXPECT_EQ(feedback.GetInt(DBColumn_idNegotiation_Feedback_Types_1()), 3);
    EXPECT_FALSE(characters.Negotiate(Main(), 1000, 3, &player, &feedback));  // no try left
    EXPECT_EQ(player[31].GetInt32(), 0);

    // Pending level-up rolls.
    player[43] = Sdk::CAny("0");
    EXPECT_FALSE(CManagerCharacter::HasPendingLevelUp(player));
    ASSERT_TRUE(characters.AddLevelUpRoll(4, 2, &player));
    EXPECT_EQ(player.GetValueAsString(43), "(4,2)");
    ASSERT_TRUE(characters.AddLevelUpRoll(6, 6, &player));
    EXPECT_EQ(player.GetValueAsString(43), "(4,2,6,6)");
    uint8_t last = 0, previous = 0;
    ASSERT_TRUE(characters.GetLevelUpRoll(&last, &previous, player));
    EXPECT_EQ(last, 6);
    EXPECT_EQ(previous, 6);
    ASSERT_TRUE(characters.UpdatePlayer(player, Main()));
    ASSERT_TRUE(characters.PopLevelUpRollById(1, Main()));
    EXPECT_EQ(Scalar(*Main(), "SELECT strLevelUp FROM Player_Listing WHERE ID = 1"), "(4,2)");
    ASSERT_TRUE(characters.GetLevelUpRollById(1, Main(), &last, &previous));
    EXPECT_EQ(last, 2);
    EXPECT_EQ(previous, 4);
    ASSERT_TRUE(characters.PopLevelUpRoll(&player));
    ASSERT_TRUE(characters.PopLevelUpRoll(&player));
    EXPECT_EQ(player.GetValueAsString(43), "()");
    EXPECT_FALSE(characters.PopLevelUpRoll(&player));
    EXPECT_EQ(IntListToString({3, 12}), "(3,12)");
    EXPECT_EQ(IntListToString({-4}), "(-4)");
    player[43] = Sdk::CAny("(3)");
    EXPECT_TRUE(CManagerCharacter::HasPendingLevelUp(player));
    EXPECT_FALSE(characters.GetLevelUpRoll(&last, &previous, player));
}

// ------------------------------------------------------------------ experience awards

class CAwardedCharacter : public KRTest::CFakeCharacter {
public:
    std::string GetName() const override { return "Bram Holloway"; }
    uint8_t GetNumber() const override { return 7; }
    bool HasModel() const override { return m_bModel; }
    bool m_bModel = true;
};

class CAwardGameLink : public CManagerGameLink {
public:
    void PostGameLogMessage(const std::string& text, int category) override {
        m_log.push_back(text + " [" + std::to_string(category) + "]");
    }
    void ShowCharacterFloatingText(IMatchCharacter&, const std::string& text, int kind, float) override {
        m_floating.push_back(text + " [" + std::to_string(kind) + "]");
    }
    std::vector<std::string> m_log, m_floating;
};

TEST_F(ContentManagerTest, MatchExperienceAwards) {
    ASSERT_TRUE(Start()) << Dump();
    CLocalizelanguages languages;
    CLocalize localize;
    ASSERT_TRUE(localize.Init(&languages, "English", Main(), &m_log, nullptr, false)) << Dump();
    const CManagerCharacter::SExperienceGains& gains = *m_manager->GetManagerCharacter()->GetExperienceGains();
    const uint8_t table[CCharacterMatchStatistics::GAIN_COUNT] = {gains.m_uiTouchdown, gains.m_uiInterception,
                                                                   gains.m_uiMVP, gains.m_uiPassingCompletion,
                                                                   gains.m_uiCasualty};
    CAwardedCharacter character;
    CAwardGameLink game;
    CCharacterMatchStatistics statistics(table, &character, &localize, &game);
    const uint8_t touchdown = statistics.GetGain(CCharacterMatchStatistics::GAIN_TOUCHDOWN);
    EXPECT_EQ(touchdown, 3);
    statistics.AddExperience(touchdown);
    statistics.ReportExperience(touchdown, CCharacterMatchStatistics::kTextTouchdown);
    EXPECT_EQ(statistics.GetExperienceGained(), 3);
    EXPECT_EQ(game.m_floating, std::vector<std::string>{"+3 SPP [6]"});
    EXPECT_EQ(game.m_log, std::vector<std::string>{"Team0: Bram Holloway (#07) earns 3 SPP for a touchdown [12]"});
    // Without a model the points still count, with the log line but no floating text.
    character.m_bModel = false;
    const uint8_t pass = statistics.GetGain(CCharacterMatchStatistics::GAIN_PASS);
    statistics.AddExperience(pass);
    statistics.AddExperience(pass);
    EXPECT_EQ(statistics.GetExperienceGained(), 5);
    EXPECT_EQ(game.m_floating.size(), 1u);
    EXPECT_EQ(statistics.GetGain(9), 0);
    localize.Release();
}

TEST_F(ContentManagerTest, RookiesAndExperiencedCareers) {
    ASSERT_TRUE(Start()) << Dump();
    CManagerCharacter& characters = *m_manager->GetManagerCharacter();
    CDBRow rookie(DBColumnCount_Player_Listing);
    const int32_t blitzer = 4;
    ASSERT_TRUE(characters.GenerateRookiePlayer(blitzer, Main(), &rookie)) << Dump();
    EXPECT_FALSE(rookie.GetValueAsString(2).empty());
    EXPECT_EQ(rookie.GetInt(DBColumn_idRaces_6()), 1);
    EXPECT_EQ(rookie.GetInt(DBColumn_iValue_33()), 90);
    EXPECT_EQ(rookie.GetInt(DBColumn_iSalary_27()), 90000);
    EXPECT_EQ(rookie.GetInt(DBColumn_idPlayer_Levels_17()), 1);
    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_EQ(rookie[CManagerCharacter::GetEquipmentColumnIndex(slot)].GetInt32(), 1000 + 10 * blitzer + slot);
    int32_t newId = 0;
    ASSERT_TRUE(characters.InsertPlayer(rookie, Main(), &newId));
    EXPECT_EQ(characters.ComputePlayerValue(newId, Main(), false), 90);

    // The worked example: gains 3 TD, 2 interception, 5 MVP, 1 pass, 2
    // casualty; shares 5 pass, 10 casualty, 5 interception, 20 TD, 10 MVP.
    CDBRow baseType(DBColumnCount_Player_BaseTypes);
    const int32_t shares[] = {5, 10, 5, 20, 10};
    for (int i = 0; i < 5; ++i) baseType[2 + i] = Sdk::CAny(shares[i]);
    CManagerCharacter::SCareer career;
    EXPECT_EQ(characters.ShareExperience(51, baseType, 1, &career), 51);
    EXPECT_EQ(career.m_iTouchdowns, 12);
    EXPECT_EQ(career.m_iCasualties, 3);
    EXPECT_EQ(career.m_iMVP, 1);
    EXPECT_EQ(career.m_iPasses, 2);
    EXPECT_EQ(career.m_iInterceptions, 1);
    // Experienced players: a level of the configured range (2 to 4), one
    // applied level-up per level above 1, experience within the level.
    CDBRow lineman(DBColumnCount_Player_Types);
    ASSERT_TRUE(m_manager->GetManagerRace()->LoadPlayerTypeById(1, Main(), &lineman));
    CDBRow kit[4];
    ASSERT_TRUE(m_manager->GetManagerRace()->LoadStartingEquipment(1, Main(), kit));
    CLearnableSkillsCache cache;
    ASSERT_TRUE(cache.Build(Main()));
    for (int i = 0; i < 10; ++i) {
        CDBRow veteran(DBColumnCount_Player_Listing), statistics(DBColumnCount_Statistics_Players);
        CManagerCharacter::TIntList results;
        ASSERT_TRUE(characters.GenerateExperiencedPlayer(lineman, kit, Main(), &veteran, &results, &statistics,
                                                         &cache)) << Dump();
        const int32_t levelId = veteran.GetInt(DBColumn_idPlayer_Levels_17());
        const int32_t level = characters.GetPlayerLevel(&levelId);
        EXPECT_GE(level, 2);
        EXPECT_LE(level, 4);
        EXPECT_EQ(static_cast<int32_t>(results.size()), level - 1);
        EXPECT_FALSE(CManagerCharacter::HasPendingLevelUp(veteran));
        EXPECT_GT(veteran.GetInt(DBColumn_iValue_33()), 50);
        EXPECT_LE(veteran.GetInt(DBColumn_iExperience_18()), characters.GetMaxExperience(&levelId));
        EXPECT_GT(veteran.GetInt(DBColumn_iSalary_27()), 0);
        EXPECT_EQ(veteran[19].GetInt32(), 1011);
    }

    // A type that never handles the ball shares only casualties and awards.
    EXPECT_EQ(characters.ShareExperience(51, baseType, 10, &career), 51);
    EXPECT_EQ(career.m_iTouchdowns + career.m_iPasses + career.m_iInterceptions, 0);
}

TEST_F(ContentManagerTest, CasualtiesLowerOneCharacteristicAtMostTwice) {
    ASSERT_TRUE(Start()) << Dump();
    CManagerCharacter& characters = *m_manager->GetManagerCharacter();
    const int32_t player = 1, hip = 12, ankle = 13, knee = 11, badlyHurt = 1, unknown = 99;
    // Movement 50 (6 shown) loses one point; the player sits out the next match.
    ASSERT_TRUE(characters.AddCasualty(player, hip, Main(), nullptr)) << Dump();
    EXPECT_EQ(Scalar(*Main(), "SELECT iMatchSuspended FROM Player_Listing WHERE ID = 1"), "1");
    CDBRow row(DBColumnCount_Player_Listing);
    ASSERT_TRUE(characters.LoadPlayerById(player, Main(), &row));
    EXPECT_NEAR(row[13].GetFloat(), 41.666668f, 1e-4);
    // With the row, the row changes and the stored player does not.
    ASSERT_TRUE(characters.AddCasualty(player, ankle, Main(), &row));
    EXPECT_NEAR(row[13].GetFloat(), 33.333332f, 1e-4);
    EXPECT_EQ(Scalar(*Main(), "SELECT COUNT(*) FROM Player_Casualties WHERE idPlayer_Listing = 1"), "2");
    // A third movement casualty is discarded.
    ASSERT_TRUE(characters.AddCasualty(player, hip, Main(), &row));
    EXPECT_EQ(Scalar(*Main(), "SELECT COUNT(*) FROM Player_Casualties WHERE idPlayer_Listing = 1"), "2");
    EXPECT_NEAR(row[13].GetFloat(), 33.333332f, 1e-4);
    // A persistent injury is recorded and counts as a niggle; a plain one is not recorded.
    ASSERT_TRUE(characters.AddCasualty(player, knee, Main(), nullptr));
    ASSERT_TRUE(characters.AddCasualty(player, badlyHurt, Main(), nullptr));
    EXPECT_EQ(Scalar(*Main(), "SELECT COUNT(*) FROM Player_Casualties WHERE idPlayer_Listing = 1"), "3");
    EXPECT_EQ(characters.GetNbNiggles(player, Main()), 1);
    EXPECT_FALSE(characters.AddCasualty(player, unknown, Main(), nullptr));
    // A player that does not exist: the casualty row does not stay.
    const int32_t nobody = 777;
    EXPECT_FALSE(characters.AddCasualty(nobody, hip, Main(), nullptr));
    EXPECT_EQ(Scalar(*Main(), "SELECT COUNT(*) FROM Player_Casualties WHERE idPlayer_Listing = 777"), "0");
}

// ------------------------------------------------------------------ coach

TEST_F(ContentManagerTest, CoachDatabaseGetsBothRowsOrNone) {
    ASSERT_TRUE(Start()) << Dump();
    CManagerCoach& coaches = *m_manager->GetManagerCoach();
    CDBRow coach(DBColumnCount_Coach);
    coach[0] = Sdk::CAny(int32_t(7));
    coach[1] = Sdk::CAny("Mira Holt");
    EXPECT_FALSE(coaches.PopulateCoachDatabase(coach));  // no coach database open
    EXPECT_EQ(Count("No coach loaded"), 1) << Dump();

    CDatabaseUser* database = m_set.GetUser(CDatabaseSet::USER_COACH);
    const CDatabaseUserTablesFilterCoach filter;
    ASSERT_TRUE(database->InitRebuild(Main(), m_dir.File("Coach.db"), &filter, &m_log)) << Dump();
    ASSERT_TRUE(coaches.PopulateCoachDatabase(coach));
    EXPECT_EQ(Scalar(*database, "SELECT strName FROM SavedGameInfo"), "Mira Holt");
    EXPECT_EQ(Scalar(*database, "SELECT COUNT(*) FROM Coach"), "1");
    // A failing second row takes the first one back with it.
    ASSERT_TRUE(RunScript(*database, "DROP TABLE SavedGameInfo;"));
    EXPECT_FALSE(coaches.PopulateCoachDatabase(coach));
    EXPECT_EQ(Scalar(*database, "SELECT COUNT(*) FROM Coach"), "1");
}

// ------------------------------------------------------------------ names

class NameGeneratorTest : public FixtureDatabaseTest {
protected:
    NameGeneratorTest()
        : FixtureDatabaseTest(
            "INSERT INTO Player_Name_Types (ID, iRandomSeed, iRandomIndex) VALUES (1, 0, 0), (2, 0, 0);"
            "INSERT INTO Player_Names (ID, English, idPlayer_Name_Types, iPart) VALUES "
            "(1, 'A', 1, 1), (2, 'B', 1, 1), (3, 'C', 1, 1), (4, 'w', 1, 2), (5, 'x', 1, 2), (6, 'y', 1, 2), "
            "(7, 'z', 1, 2), (8, 'Solo', 2, 1);") {
        m_services.m_pUnsyncRandom = &m_unsync;
        m_services.m_pRandom = &m_sync;
    }

    // A save-like database holding the name types.
    CDatabase* OpenSave() {
        m_save.Init(&m_log);
        EXPECT_TRUE(m_save.Open(MakeMainFile("Save.db", "INSERT INTO Player_Name_Types (ID, iRandomSeed, "
                                                        "iRandomIndex) VALUES (1, 0, 0);")));
        return &m_save;
    }

    CDatabase m_save;
    Sdk::CRandomGenerator m_unsync{1234};
    CRandomMersenneTwister m_sync{666};
};

TEST_F(NameGeneratorTest, CyclesThroughEveryCombinationAndResumesAfterAReload) {
    ASSERT_TRUE(m_set.Init(m_environment)) << Dump();
    const Sdk::CRandomState syncBefore = m_sync.GetState();
    CNameGenerator generator;
    generator.SetServices(&m_services);
    ASSERT_TRUE(generator.Init(nullptr));
    EXPECT_FALSE(generator.IsPersistent());
    std::set<std::string> names;
    std::vector<std::string> firstCycle;
    const int32_t type = 1;
    for (int i = 0; i < 12; ++i) {
        std::string name;
        ASSERT_TRUE(generator.GenerateName(type, &name));
        names.insert(name);
        firstCycle.push_back(name);
    }
    EXPECT_EQ(names.size(), 12u);
    std::string next;
    ASSERT_TRUE(generator.GenerateName(type, &next));  // a new cycle, in the same order
    EXPECT_EQ(next, firstCycle[0]);
    EXPECT_EQ(m_sync.GetState().m_uDrawCount, syncBefore.m_uDrawCount);  // the match source is untouched
    EXPECT_EQ(Scalar(*m_set.GetMain(), "SELECT iRandomSeed FROM Player_Name_Types WHERE ID = 1"), "0");

    // Missing parts and type 0.
    std::string kept = "kept";
    const int32_t lonely = 2, none = 0;
    EXPECT_FALSE(generator.GenerateName(lonely, &kept));
    EXPECT_EQ(kept, "kept");
    EXPECT_EQ(Count("Missing parts in name generator"), 1);
    EXPECT_TRUE(generator.GenerateName(none, &kept));
    EXPECT_EQ(kept, "kept");

    // On a save: the seed is stored, the index follows every name, and a
    // reload at index k gives the (k+1)-th name of the order.
    CDatabase* save = OpenSave();
    ASSERT_TRUE(generator.InitOnDatabase(save));
    EXPECT_TRUE(generator.IsPersistent());
    const std::string seed = Scalar(*save, "SELECT iRandomSeed FROM Player_Name_Types WHERE ID = 1");
    EXPECT_NE(seed, "0");
    std::vector<std::string> order;
    for (int i = 0; i < 5; ++i) {
        std::string name;
        ASSERT_TRUE(generator.GenerateName(type, &name));
        order.push_back(name);
    }
    EXPECT_EQ(Scalar(*save, "SELECT iRandomIndex FROM Player_Name_Types WHERE ID = 1"), "5");
    ASSERT_TRUE(RunScript(*save, "UPDATE Player_Name_Types SET iRandomIndex = 3;"));
    CNameGenerator reloaded;
    reloaded.SetServices(&m_services);
    ASSERT_TRUE(reloaded.InitOnDatabase(save));
    EXPECT_EQ(Scalar(*save, "SELECT iRandomSeed FROM Player_Name_Types WHERE ID = 1"), seed);
    std::string fourth;
    ASSERT_TRUE(reloaded.GenerateName(type, &fourth));
    EXPECT_EQ(fourth, order[3]);
    // After the last name of the order the stored index is 0.
    for (int i = 4; i < 12; ++i) ASSERT_TRUE(reloaded.GenerateName(type, &fourth));
    EXPECT_EQ(Scalar(*save, "SELECT iRandomIndex FROM Player_Name_Types WHERE ID = 1"), "0");
    m_save.Release();
}

TEST_F(ContentManagerTest, AuthoredNamesGenerate) {
    ASSERT_TRUE(Start()) << Dump();
    std::string name;
    for (const int32_t type : {1, 2, 3, 4}) {
        ASSERT_TRUE(m_manager->GetNameGenerator()->GenerateName(type, &name)) << type;
        EXPECT_FALSE(name.empty());
    }
}

} // namespace
} // namespace Test
