// The managers' shared values and queries: number lists and quadruples,
// columns by position, player equipment, sponsor contracts and objectives,
// the skill queries, the match-record forms of the character look-ups, the
// forced score and the name generator's and coach manager's Lua functions.

#include <cstdlib>
#include <list>
#include <string>
#include <vector>

#include "Sdk/Common/ListParse.h"
#include "Sdk/Script/ScriptLua.h"
#include "Sdk/Serialize/ArchiveData.h"
#include "game/App/GameVariables.h"
#include "game/Game/Match/Skills.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/DatabaseUserFilter.h"
#include "game/DB/Query.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerCharacter.h"
#include "game/Manager/ManagerCoach.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/ManagerSponsor.h"
#include "game/Manager/ManagerValues.h"
#include "game/Manager/MatchPlayerInit.h"
#include "game/Manager/NameGenerator.h"
#include "game/UserData/Saves.h"
#include "game/UserData/UserData.h"
#include "tests/game/Game/Match/RulesFakes.h"
#include "tests/game/Manager/ManagerTestSupport.h"

namespace Test {
namespace {

using namespace KR;

// ------------------------------------------------------------------ lists

TEST(ManagerValuesTest, ListsOfNumbersGoThroughTheOneReader) {
    struct SCase {
        const char* text;
        bool found;
        std::vector<int32_t> values;
    };
    const SCase cases[] = {
        {"(1,2,3)", true, {1, 2, 3}},   {"(4, ,6)", true, {4, 0, 6}},       {"x(7)", true, {7}},
        {"( 1 , 2 )", true, {1, 2}},    {"(1,(2,3),4)", true, {1, 0, 4}},   {"((1,2),(3,4))", true, {1, 3}},
        {"(1,2", true, {1, 2}},         {"(1,2,)", true, {1, 2, 0}},        {"5", false, {42}},
        {"()", true, {42}},  // the destination stays as it was
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<int32_t> out{42};
        size_t cursor = 0;
        EXPECT_EQ(ParseIntList(c.text, cursor, out), c.found);
        EXPECT_EQ(out, c.values);
    }
    size_t cursor = 0;
    std::vector<int32_t> out;
    ASSERT_TRUE(ParseIntList("(1,2", cursor, out));
    EXPECT_EQ(cursor, 4u);
    EXPECT_FALSE(ParseIntList("(1,2", cursor, out));  // nothing further

    // Bytes keep the low 8 bits; linked lists and values read the same way.
    std::vector<uint8_t> bytes;
    cursor = 0;
    ASSERT_TRUE(ParseByteList("(10,300,-1)", cursor, bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{10, 44, 255}));
    std::list<int32_t> linked;
    cursor = 0;
    ASSERT_TRUE(ParseIntLinkedList("(3,4)", cursor, linked));
    EXPECT_EQ(linked, (std::list<int32_t>{3, 4}));
    bytes.clear();
    Sdk::CAny("(60,75)").GetByteVector(bytes);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{60, 75}));
    Sdk::CAny(int32_t(9)).GetByteVector(bytes);  // no list: unchanged
    EXPECT_EQ(bytes, (std::vector<uint8_t>{60, 75}));
    EXPECT_EQ(ParseIntVector("(4,2,6,6)"), (std::vector<int32_t>{4, 2, 6, 6}));

    // The game variables' reader is the same reader, bounded by its array.
    int32_t values[2] = {-1, -1};
    size_t written = 0;
    cursor = 0;
    EXPECT_TRUE(ParseParenthesisedList("((8,9),(5,6),7)", cursor, values, 2, &written));
    EXPECT_EQ(written, 2u);
    EXPECT_EQ(values[0], 8);
    EXPECT_EQ(values[1], 5);

    EXPECT_EQ(MakeBoolString(true), "1");
    EXPECT_EQ(MakeBoolString(false), "0");
}

TEST(ManagerValuesTest, FloatQuadruplesThroughAnArchive) {
    float values[4] = {0.5f, 1.0f, 2.0f, 3.0f};
    std::string text;
    ASSERT_TRUE(FormatFloat4List(values, text));
    size_t cursor = 0;
    float back[4] = {};
    ASSERT_TRUE(ParseFloatArray(text.c_str(), cursor, back));
    EXPECT_EQ(std::vector<float>(back, back + 4), std::vector<float>(values, values + 4));
    // At most the array's capacity; a list of groups is no float list.
    float three[3] = {9, 9, 9};
    cursor = 0;
    EXPECT_TRUE(ParseFloatArray("(1,2,3,4,5)", cursor, three, 3));
    EXPECT_EQ(three[2], 3.0f);
    cursor = 0;
    EXPECT_FALSE(ParseFloatArray("((1,2),3)", cursor, three, 3));

    Sdk::CDataTree root("archive");
    Sdk::CArchiveData store;
    store.PushNode(&root);
    store.SetStoring(true);
    ASSERT_TRUE(SerializeFloat4(&store, "afBuffCharacteristics", values));
    Sdk::CArchiveData load;
    load.PushNode(&root);
    float loaded[4] = {};
    ASSERT_TRUE(SerializeFloat4(&load, "afBuffCharacteristics", loaded));
    EXPECT_EQ(std::vector<float>(loaded, loaded + 4), std::vector<float>(values, values + 4));
    EXPECT_FALSE(SerializeFloat4(&load, "afDebuffCharacteristics", loaded));  // not held: unchanged
    EXPECT_EQ(loaded[0], 0.5f);
    EXPECT_FALSE(SerializeFloat4(nullptr, "afBuffCharacteristics", loaded));
}

// ------------------------------------------------------------------ columns

TEST(ManagerColumnsTest, ColumnsByPosition) {
    struct SCase {
        CDBColumn (*lookup)(int);
        int position;
        const char* name;
    };
    const SCase cases[] = {
        {DBColumnAt_Player_Types, 2, "idRaces"},      {DBColumnAt_Team_Listing, 2, "idRaces"},
        {DBColumnAt_Player_Listing, 6, "idRaces"},    {DBColumnAt_Team_Listing, 14, "bEdited"},
        {DBColumnAt_Player_Listing, 41, "bEdited"},   {DBColumnAt_Player_Types, 6, "strName"},
        {DBColumnAt_Team_Listing, 1, "strName"},      {DBColumnAt_Player_Listing, 2, "strName"},
        {DBColumnAt_Rule_Listing, 4, "strName"},      {DBColumnAt_Player_Listing, 43, "strLevelUp"},
        {DBColumnAt_Rule_Listing, 45, "bRacialScrolls"},
        // Position 0 and every position past the last give "ID".
        {DBColumnAt_Player_Types, 13, "ID"},          {DBColumnAt_Team_Listing, 20, "ID"},
        {DBColumnAt_Player_Listing, 44, "ID"},        {DBColumnAt_Rule_Listing, 46, "ID"},
        {DBColumnAt_Rule_Listing, 0, "ID"},
    };
    for (const SCase& c : cases) {
        const CDBColumn column = c.lookup(c.position);
        EXPECT_EQ(column.GetName(), c.name) << c.position;
        EXPECT_EQ(column.GetIndex(), std::string(c.name) == "ID" ? 0 : c.position);
    }
    EXPECT_EQ(&CManagerCharacter::GetClassDesc(), &CManagerCharacter::GetClassDesc());

    CDBRow row(3);
    row[1] = Sdk::CAny("12");
    row[2] = Sdk::CAny(int32_t(7));
    EXPECT_EQ(row.GetIntAt(1), 12);
    EXPECT_EQ(row.GetFloatAt(2), 7.0f);
    EXPECT_EQ(Sdk::CAny("abc").ToInt(), 0);
}

// ------------------------------------------------------------------ equipment

TEST_F(ContentManagerTest, PlayerEquipmentByLevelAndSlot) {
    ASSERT_TRUE(Start()) << Dump();
    const CManagerCharacter& characters = *m_manager->GetManagerCharacter();
    CDBRow player(DBColumnCount_Player_Listing);
    ASSERT_TRUE(characters.LoadPlayerById(1, Main(), &player));
    const int32_t type = player.GetInt(DBColumn_idPlayer_Types_3());

    // The standard item of the type's level-1 kit, durability 0.
    CDBRow chosen = player;
    chosen[23] = Sdk::CAny(int32_t(5));
    ASSERT_TRUE(characters.ChooseEquipment(Main(), 1, &chosen, 1)) << Dump();
    EXPECT_EQ(chosen.GetIntAt(19), 1000 + 10 * type + 1);
    EXPECT_EQ(chosen.GetIntAt(23), 0);
    // Level 0 looks for level ID 0: nothing, the row unchanged.
    CDBRow unchanged = player;
    EXPECT_FALSE(characters.ChooseEquipment(Main(), 2, &unchanged, 0));
    EXPECT_EQ(Count("Query FAILED on TABLE Equipment_Listing"), 1) << Dump();
    EXPECT_EQ(unchanged.GetIntAt(20), player.GetIntAt(20));
    EXPECT_FALSE(characters.ChooseEquipment(Main(), 5, &unchanged, 1));  // no such slot

    auto fresh = [] {
        std::vector<CDBRow> items(4, CDBRow(DBColumnCount_Equipment_Listing));
        return items;
    };
    std::vector<CDBRow> items = fresh();
    ASSERT_TRUE(characters.LoadPlayerEquipment(player, Main(), items.data(), false));
    for (int slot = 1; slot <= 4; ++slot) {
        EXPECT_EQ(items[slot - 1].GetIntAt(0), player.GetIntAt(18 + slot)) << slot;
        EXPECT_EQ(items[slot - 1].GetIntAt(5), slot);
    }
    std::vector<CDBRow> byId = fresh();
    const int32_t id = 1;
    ASSERT_TRUE(characters.LoadPlayerEquipmentById(&id, Main(), byId.data())) << Dump();
    for (int k = 0; k < 4; ++k) EXPECT_EQ(byId[k].GetIntAt(0), items[k].GetIntAt(0));
    const int32_t nobody = 9999;
    std::vector<CDBRow> none = fresh();
    EXPECT_TRUE(characters.LoadPlayerEquipmentById(&nobody, Main(), none.data()));
    EXPECT_EQ(none[0].GetIntAt(0), 0);
    // In the running match: slot numbers only, nothing read.
    std::vector<CDBRow> bare = fresh();
    ASSERT_TRUE(characters.LoadPlayerEquipment(player, nullptr, bare.data(), true));
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(bare[k].GetIntAt(0), 0);
        EXPECT_EQ(bare[k].GetIntAt(5), k + 1);
    }
    EXPECT_FALSE(characters.LoadPlayerEquipment(player, Main(), nullptr, false));
}

// ------------------------------------------------------------------ sponsors

// The championship tables a sponsor contract needs.
class SponsorTablesFilter : public CDatabaseUserTablesFilter {
public:
    void GetTables(TUserTableRuleList& rules, const CDatabase*) const override {
        for (const char* table : {"Team_Listing", "Team_Sponsors", "Rule_Listing", "SavedGameInfo"})
            AddTableRule(rules, table, table);
    }
};

TEST_F(ContentManagerTest, SponsorContractsAndObjectives) {
    ASSERT_TRUE(Start()) << Dump();
    const CManagerSponsor& sponsors = *m_manager->GetManagerSponsor();
    std::vector<CDBRow> objectives;
    EXPECT_FALSE(sponsors.GetSponsorObjectives(1, Main(), &objectives));
    EXPECT_EQ(Count("No championship loaded"), 1) << Dump();
    std::vector<CDBRow> names;
    ASSERT_TRUE(sponsors.GetSponsorNames(&names));
    EXPECT_EQ(names.size(), 4u);

    CDatabaseUser* championship = m_set.GetUser(CDatabaseSet::USER_CHAMPIONSHIP);
    const SponsorTablesFilter filter;
    ASSERT_TRUE(championship->InitRebuild(Main(), m_dir.File("Championship.db"), &filter, &m_log)) << Dump();
    ASSERT_TRUE(RunScript(*championship, "DELETE FROM Rule_Listing; INSERT INTO Rule_Listing (ID, iNbTeams) VALUES "
                                         "(1, 16); UPDATE Team_Listing SET iValue = 120000 WHERE ID = 1;"));

    // A contract appears at the first call, in the championship only.
    CDBRow contract(DBColumnCount_Team_Sponsors);
    ASSERT_TRUE(sponsors.GetTeamSponsor(1, championship, &contract)) << Dump();
    EXPECT_GT(contract.GetIntAt(0), 0);
    EXPECT_EQ(contract.GetIntAt(2), 1);
    EXPECT_EQ(contract.GetIntAt(3), sponsors.GetConfig()->m_uiDefaultRelationship);
    EXPECT_EQ(contract.GetIntAt(7), 6);
    CDBRow again(DBColumnCount_Team_Sponsors);
    ASSERT_TRUE(sponsors.GetTeamSponsor(1, championship, &again));
    EXPECT_EQ(again.GetIntAt(0), contract.GetIntAt(0));
    EXPECT_EQ(Rows(*championship, "Team_Sponsors"), 1);
    CDBRow elsewhere(DBColumnCount_Team_Sponsors);
    EXPECT_TRUE(sponsors.GetTeamSponsor(1, Main(), &elsewhere));
    EXPECT_EQ(Rows(*Main(), "Team_Sponsors"), 0);

    ASSERT_TRUE(sponsors.GetSponsorObjectives(1, championship, &objectives)) << Dump();
    ASSERT_EQ(objectives.size(), 6u);
    for (size_t i = 1; i < objectives.size(); ++i)
        EXPECT_GE(objectives[i - 1].GetIntAt(4), objectives[i].GetIntAt(4));
    for (const CDBRow& objective : objectives) {
        const int32_t id = objective.GetIntAt(0);
        const int32_t target = objective.GetIntAt(3);
        if (id == 2) {
            EXPECT_EQ(target, 4);  // 25 % of 16 teams
        } else if (id == 4) {
            EXPECT_EQ(target, 132000);  // value + 10 %
        } else if (id == 3) {
            EXPECT_EQ(target, 2);  // as stored
        }
    }
    ASSERT_TRUE(RunScript(*championship, "UPDATE Rule_Listing SET iNbTeams = 10;"));
    objectives.clear();
    ASSERT_TRUE(sponsors.GetSponsorObjectives(1, championship, &objectives));
    for (const CDBRow& objective : objectives) {
        if (objective.GetIntAt(0) == 2) {
            EXPECT_EQ(objective.GetIntAt(3), 2);  // truncated
        }
    }
}

// ------------------------------------------------------------------ skills

TEST_F(ContentManagerTest, SkillQueriesOfTypesAndCategories) {
    ASSERT_TRUE(Start()) << Dump();
    const CManagerCharacter& characters = *m_manager->GetManagerCharacter();
    const int32_t lineman = 1;
    CManagerCharacter::TRowList typeSkills;
    EXPECT_FALSE(characters.LoadPlayerTypeSkills(0, Main(), &typeSkills));
    ASSERT_TRUE(characters.LoadPlayerTypeSkills(lineman, Main(), &typeSkills));

    for (const bool doubles : {false, true}) {
        SCOPED_TRACE(doubles);
        CManagerCharacter::TRowList learnable;
        ASSERT_TRUE(characters.LoadLearnableSkills(lineman, Main(), &learnable, doubles)) << Dump();
        ASSERT_FALSE(learnable.empty());
        for (size_t i = 0; i < learnable.size(); ++i) {
            EXPECT_NE(learnable[i].GetIntAt(9), 0);
            if (i) {
                EXPECT_LE(learnable[i - 1].GetIntAt(9), learnable[i].GetIntAt(9));
            }
            EXPECT_FALSE(CManagerCharacter::HasSkill(learnable[i].GetIntAt(0), typeSkills));
        }
    }
    CManagerCharacter::TRowList category;
    ASSERT_TRUE(characters.LoadSkillsOfCategory(1, &category));
    ASSERT_FALSE(category.empty());
    for (const CDBRow& row : category) EXPECT_EQ(row.GetIntAt(4), 1);
    // The type's own skills of a category are among its starting skills.
    for (int32_t c = 0; c <= 6; ++c) {
        CManagerCharacter::TRowList own;
        ASSERT_TRUE(characters.LoadPlayerTypeSkillsOfCategory(lineman, c, Main(), &own)) << Dump();
        for (const CDBRow& row : own) {
            EXPECT_EQ(row.GetIntAt(4), c);
            EXPECT_TRUE(CManagerCharacter::HasSkill(row.GetIntAt(0), typeSkills));
        }
    }
    EXPECT_EQ(Warnings(), 0) << Dump();
}

TEST_F(ContentManagerTest, MatchRecordsAnswerWithoutADatabase) {
    ASSERT_TRUE(Start()) << Dump();
    const CManagerCharacter& characters = *m_manager->GetManagerCharacter();
    CMatchPlayerInit record;
    record.m_iInjuryDiceModifier = 2;
    CDBRow stunty(CManagerCharacter::kSkillRowWidth);
    stunty[0] = Sdk::CAny(int32_t(59));
    record.m_skills.push_back(stunty);
    EXPECT_EQ(characters.GetNbNiggles(1, nullptr, &record), 3);
    CManagerCharacter::TRowList rows(5);
    ASSERT_TRUE(characters.LoadPlayerSkills(1, 1, nullptr, &rows, &record));
    ASSERT_EQ(rows.size(), 1u);  // replaced
    EXPECT_EQ(rows[0].GetIntAt(0), 59);

    CMatchPlayerResult result;
    int32_t index = -1;
    struct SCase {
        const char* text;
        int32_t index;
    };
    for (const SCase& c : {SCase{"(4,2,6,6)", 3}, SCase{"(3)", 0}, SCase{"()", 0}, SCase{"0", 0}}) {
        result.m_player[43] = Sdk::CAny(c.text);
        ASSERT_TRUE(characters.GetLastLevelUpRollIndex(result, &index, Main()));
        EXPECT_EQ(index, c.index) << c.text;
    }
    EXPECT_FALSE(characters.GetLastLevelUpRollIndex(result, &index, nullptr));
}

class CStoredPlayer : public KRTest::CFakeCharacter {
public:
    int32_t GetPlayerId() const override { return m_iPlayerId; }
    int32_t m_iPlayerId = 0;
};

TEST_F(ContentManagerTest, SkillsOfAMatchCharacterComeThroughTheCharacterManager) {
    ASSERT_TRUE(Start()) << Dump();
    const CManagerCharacter& characters = *m_manager->GetManagerCharacter();
    // A predefined player whose type starts with skills.
    CStoredPlayer player;
    player.m_iPlayerId = std::atoi(Scalar(*Main(), "SELECT Player_Listing.ID FROM Player_Listing, Player_Type_Skills "
                                                   "WHERE Player_Type_Skills.idPlayer_Types = "
                                                   "Player_Listing.idPlayer_Types LIMIT 1").c_str());
    ASSERT_GT(player.m_iPlayerId, 0);
    CDBRow row(DBColumnCount_Player_Listing);
    ASSERT_TRUE(characters.LoadPlayerById(player.m_iPlayerId, Main(), &row));
    player.m_iType = row.GetIntAt(3);
    CManagerCharacter::TRowList expected;
    ASSERT_TRUE(characters.LoadPlayerSkills(player.m_iPlayerId, player.m_iType, Main(), &expected));
    ASSERT_FALSE(expected.empty());

    CSkillsLoadSource source;
    source.m_pCharacters = &characters;
    source.m_pDatabase = Main();
    ASSERT_TRUE(player.m_skills.Load(&player, source)) << Dump();
    for (const CDBRow& skill : expected) {
        const int32_t id = skill.GetIntAt(0);
        if (id >= 1 && id <= 87) {
            EXPECT_TRUE(player.m_skills.HasSkill(id)) << id;
        }
    }
    // The match record's rows, without a database.
    CMatchPlayerInit record;
    CDBRow dodge(CManagerCharacter::kSkillRowWidth);
    ASSERT_TRUE(characters.LoadSkillsMap(7, &dodge));
    record.m_skills.push_back(dodge);
    source.m_pDatabase = nullptr;
    source.m_pRecord = &record;
    ASSERT_TRUE(player.m_skills.Load(&player, source));
    EXPECT_TRUE(player.m_skills.HasSkill(7));
    EXPECT_TRUE(player.m_skills.HasSkill(87));  // Dodge brings its second use
    source.m_pRecord = nullptr;
    EXPECT_FALSE(player.m_skills.Load(&player, source));  // no database
    EXPECT_FALSE(player.m_skills.Load(nullptr, source));
}

TEST(ManagerJourneymenTest, LonerLeavesLivingJourneymenOnly) {
    CManagerMatch match;
    EXPECT_FALSE(match.RemoveJourneymenSkill(0));  // no teams
    match.CreateTeams();
    auto skill = [](int32_t id) {
        CDBRow row(CManagerCharacter::kSkillRowWidth);
        row[0] = Sdk::CAny(id);
        return row;
    };
    auto player = [&](bool generated, bool dead) {
        CMatchPlayerInit init;
        init.m_player[39] = Sdk::CAny(generated);
        init.m_player[42] = Sdk::CAny(dead);
        init.m_skills = {skill(6), skill(44), skill(44)};
        return init;
    };
    std::vector<CMatchPlayerInit>& players = match.GetTeam(1)->m_vecPlayersInit;
    players = {player(true, false), player(true, true), player(false, false)};
    ASSERT_TRUE(match.RemoveJourneymenSkill(1));
    EXPECT_EQ(players[0].m_skills.size(), 2u);  // the first Loner row only
    EXPECT_EQ(players[0].m_skills[1].GetIntAt(0), 44);
    EXPECT_EQ(players[1].m_skills.size(), 3u);  // dead
    EXPECT_EQ(players[2].m_skills.size(), 3u);  // not generated
    EXPECT_FALSE(match.RemoveJourneymenSkill(2));
}

// ------------------------------------------------------------------ Lua functions

class CScriptGameLink : public CManagerGameLink {
public:
    bool IsDebug() const override { return m_bDebug; }
    bool HasMatchActor() const override { return m_bMatch; }
    void SetLeavingMatch() override { ++m_iLeaving; }
    void WriteConsole(const std::string& text) override { m_console.push_back(text); }
    void ShowMessage(const std::string& text) override { m_messages.push_back(text); }

    bool m_bDebug = true;
    bool m_bMatch = false;
    int m_iLeaving = 0;
    std::vector<std::string> m_console;
    std::vector<std::string> m_messages;
};

class ManagerScriptTest : public ContentManagerTest {
protected:
    ManagerScriptTest() { m_services.m_pGame = &m_link; }
    ~ManagerScriptTest() override {
        for (const char* name : {"ForceScore", "HomeScore", "AwayScore"}) CGameVariables::Remove(name);
    }
    bool Run(const std::string& text) { return m_variables.GetScript()->DoString(text); }

    CGameVariables m_variables;  // the binding the managers register on
    CScriptGameLink m_link;
};

TEST_F(ManagerScriptTest, ScoreIsForcedOnlyDuringAMatch) {
    ASSERT_TRUE(Start()) << Dump();
    ASSERT_TRUE(Run("score(2, 1)"));
    EXPECT_FALSE(CGameVariables::Exists("ForceScore"));
    EXPECT_EQ(m_link.m_iLeaving, 0);
    m_link.m_bMatch = true;
    ASSERT_TRUE(Run("score(2.9, 1.2)"));
    EXPECT_TRUE(CGameVariables::GetBool("ForceScore", false));
    EXPECT_EQ(CGameVariables::GetValue("HomeScore").GetUInt32(), 2u);
    EXPECT_EQ(CGameVariables::GetValue("AwayScore").GetUInt32(), 1u);
    EXPECT_EQ(m_link.m_iLeaving, 1);
    ASSERT_TRUE(Run("score(-1, 0)"));
    EXPECT_EQ(CGameVariables::GetValue("HomeScore").GetUInt32(), 4294967295u);
}

TEST_F(ManagerScriptTest, ScoreIsADebugCommand) {
    m_link.m_bDebug = false;
    ASSERT_TRUE(Start()) << Dump();
    m_link.m_bMatch = true;
    EXPECT_FALSE(m_variables.GetScript()->DoString("score(2, 1)", true, false));
    EXPECT_FALSE(CGameVariables::Exists("ForceScore"));
}

TEST_F(ManagerScriptTest, NameGeneratorCommands) {
    ASSERT_TRUE(Start()) << Dump();
    ASSERT_TRUE(Run("NameGeneratorGenerate(1)"));
    ASSERT_EQ(m_link.m_console.size(), 1u);
    EXPECT_FALSE(m_link.m_console[0].empty());
    EXPECT_EQ(Count("Name Generated: " + m_link.m_console[0]), 1) << Dump();

    m_link.m_console.clear();
    ASSERT_TRUE(Run("NameGeneratorTest(1)"));
    const CNameTypeState* state = m_manager->GetNameGenerator()->FindNameType(1);
    ASSERT_NE(state, nullptr);
    ASSERT_GE(m_link.m_console.size(), 2u);
    EXPECT_EQ(m_link.m_console.front(), "Nb: " + std::to_string(state->m_uTotal));
    EXPECT_EQ(m_link.m_console.back(), "Already gen: 0");  // a whole cycle never repeats

    m_link.m_console.clear();
    ASSERT_TRUE(Run("NameGeneratorDump()"));
    EXPECT_EQ(m_link.m_console, (std::vector<std::string>{"Processing...", "OK!"}));
    EXPECT_EQ(Count("Begin Player name type ID : 1"), 1) << Dump();
    EXPECT_EQ(Count("End Player name type ID : 1"), 1);
    ASSERT_TRUE(Run("NameGeneratorInitMain()"));
    EXPECT_EQ(m_manager->GetNameGenerator()->GetWorkingDatabase(), Main());
}

TEST_F(ManagerScriptTest, CoachCommandsWithoutSaves) {
    ASSERT_TRUE(Start()) << Dump();
    CDBRow coach(DBColumnCount_Coach);
    EXPECT_FALSE(m_manager->GetManagerCoach()->LoadCoach(&coach));
    EXPECT_EQ(Count("No championship loaded"), 1) << Dump();
    ASSERT_TRUE(Run("MgrCoachIsLoaded() MgrCoachShowList() MgrCoachLoad('') MgrCoachDelete('Nobody') "
                    "MgrCoachCreate('Mira')"));
    EXPECT_EQ(m_link.m_console, std::vector<std::string>{"no"});
    EXPECT_EQ(m_link.m_messages,
              (std::vector<std::string>{"Failed", "Failed", "Coach Mira cannot be created"}));
}

// The coach commands over the real saved games of a user folder of the test.
class CoachSavesTest : public ManagerScriptTest {
protected:
    CoachSavesTest() {
        setenv("KRUNBALL_USER_DIR", m_user.Str().c_str(), 1);
        m_userFs.SetBasePath(m_user.Str());
        m_userFs.SetSubFolder("KrunballEvergild");
        m_gameConfig = Sdk::CDataParser::ParseText("<Game><Config><Options><Video><Fullscreen>1</Fullscreen></Video></Options></Config></Game>");
        CUserData::SServices services;
        services.pDataFileSystem = &m_dataFiles;
        services.pUserFileSystem = &m_userFs;
        services.pGameConfig = m_gameConfig.get();
        services.options.pLanguages = &m_languages;
        services.options.videoModes = [] { return std::vector<SAdapterModes>{{{{1024, 768, 32, 60, 0}}, {}}}; };
        m_userData.SetServices(services);
    }
    ~CoachSavesTest() override {
        m_manager.reset();
        m_set.Release();
        m_userData.Release();
        unsetenv("KRUNBALL_USER_DIR");
    }
    bool StartWithSaves() {
        if (!m_userData.Init(nullptr) || !m_userData.GetSaves()) return false;
        m_userData.GetSaves()->SetDatabases(&m_set);
        m_services.m_pSaves = m_userData.GetSaves();
        return Start();
    }

    CTempDir m_user;
    Sdk::CFileSystem m_userFs;
    std::unique_ptr<Sdk::CDataTree> m_gameConfig;
    std::vector<std::string> m_languages{"English"};
    CUserData m_userData;
};

TEST_F(CoachSavesTest, CoachesAreCreatedListedLoadedAndDeleted) {
    ASSERT_TRUE(StartWithSaves()) << Dump();
    ASSERT_TRUE(Run("MgrCoachShowList()"));
    EXPECT_TRUE(m_link.m_console.empty());  // an empty slot writes nothing
    CManagerCoach& coaches = *m_manager->GetManagerCoach();
    ASSERT_TRUE(Run("MgrCoachCreate('Mira Holt')"));
    ASSERT_EQ(m_link.m_messages, std::vector<std::string>{"OK"}) << Dump();
    CDBRow coach(DBColumnCount_Coach);
    ASSERT_TRUE(coaches.LoadCoach(&coach)) << Dump();
    EXPECT_EQ(coach.GetValueAsString(1), "Mira Holt");

    ASSERT_TRUE(Run("MgrCoachCreate('MIRA HOLT') MgrCoachCreate('Mi%ra') MgrCoachShowList()"));
    EXPECT_EQ(m_link.m_messages[1], "Coach MIRA HOLT already exists");
    EXPECT_EQ(m_link.m_messages[2], "Coach Mi%ra cannot be created");
    EXPECT_EQ(m_link.m_console, std::vector<std::string>{"Mira Holt"});

    m_link.m_console.clear();
    ASSERT_TRUE(Run("MgrCoachUnload() MgrCoachIsLoaded() MgrCoachLoad('mira holt') MgrCoachIsLoaded()"));
    EXPECT_EQ(m_link.m_console, (std::vector<std::string>{"no", "yes"}));
    EXPECT_EQ(m_link.m_messages.back(), "OK") << Dump();

    ASSERT_TRUE(Run("MgrCoachUnload() MgrCoachDelete('Nobody') MgrCoachDelete('Mira Holt')"));
    EXPECT_EQ(m_link.m_messages[m_link.m_messages.size() - 2], "Failed");
    EXPECT_EQ(m_link.m_messages.back(), "OK");
    EXPECT_FALSE(m_userData.GetSaves()->HasSlot(CManagerCoach::kSaveKind, "Mira Holt"));
}

TEST_F(CoachSavesTest, AnUnfilledCoachSaveIsDroppedAgain) {
    {
        // A coach name the coach table refuses: the population fails after the save was made.
        Sdk::CDatabase main;
        ASSERT_TRUE(main.Open(m_environment.m_strMainDatabasePath));
        ASSERT_TRUE(RunScript(main, "DROP TABLE Coach; CREATE TABLE Coach (ID INTEGER PRIMARY KEY, strName TEXT "
                                    "CHECK (strName <> 'Vex'));"));
    }
    ASSERT_TRUE(StartWithSaves()) << Dump();
    ASSERT_TRUE(Run("MgrCoachCreate('Vex')"));
    EXPECT_EQ(m_link.m_messages, std::vector<std::string>{"Populating coach DB failed"}) << Dump();
    EXPECT_FALSE(m_userData.GetSaves()->HasSlot(CManagerCoach::kSaveKind, "Vex"));
    std::string path;
    ASSERT_TRUE(m_userData.GetSaves()->GetSaveFileName(CManagerCoach::kSaveKind, "Vex", path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
} // namespace Test
