#pragma once
// KR::CManagerCharacter: the character (player) manager. It holds the tuning
// of everything that happens to players off the pitch (configuration node
// "Character": generation, level-ups, experience gains, ageing, negotiation,
// player value, equipment) and caches four tables of the main database: the
// skills (87 rows by skill ID), the casualty types, the levels (ascending
// "iLevel") and the skill progression of each player type (135 lists).
//
// Init fails, before reading anything, when one of the 38 required keys is
// missing; it also fails (with a warning) on a "PlayerValue/Dividor", an
// "AgeingDivisor" or an experience gain of 0, which every later value,
// contract or award would divide or multiply by.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Sdk/Common/Any.h"
#include "Sdk/Common/ClassDesc.h"
#include "game/DB/DBRow.h"
#include "game/Manager/ManagerBase.h"

namespace KR {

class CDatabase;
class CLearnableSkillsCache;
class CManagerChampionship;
class CManagerRace;
class CManagerRanking;
class CManagerTeam;
class CNameGenerator;
struct CMatchCharacterInfo;
struct CMatchPlayer;
using CMatchPlayerInit = CMatchPlayer;
struct CMatchPlayerResult;

class CManagerCharacter : public CManagerBase {
    SDK_DECLARE_ROOT_CLASS(CManagerCharacter)
public:
    static constexpr size_t kListCount = 135;   // player-type IDs 0 .. 134
    static constexpr size_t kSkillCount = 87;   // skill IDs 0 .. 86
    static constexpr size_t kSkillRowWidth = 10;
    using TRowList = std::vector<CDBRow>;
    using TIntList = std::vector<int32_t>;

    struct SGenerationTuning {
        float m_fDefaultAgeing = 0.0f;
        float m_fRookiePricePercentage = 0.0f;
        uint8_t m_uiRookiesPerType = 0;
        uint8_t m_uiExperiencedPerType = 0;
        std::pair<int32_t, int32_t> m_RandomLevel{0, 0};
        std::pair<float, float> m_RandomAgeingModifier{0.0f, 0.0f};
        uint8_t m_uiRookieContractDuration = 0;
        uint8_t m_uiRookieContractDurationAtTeamCreation = 0;
    };
    struct SLevelUpTuning {
        uint8_t m_uiNbDiceSides = 0;
        uint8_t m_uiMaxCharacteristicIncrease = 0;
        uint8_t m_uiIncreaseARorMV = 0;
        uint8_t m_uiIncreaseAG = 0;
        uint8_t m_uiIncreaseST = 0;
        std::vector<float> m_armourValueSteps;  // ascending
    };
    // In the order of the awards: touchdown, interception, MVP, pass, casualty.
    struct SExperienceGains {
        uint8_t m_uiTouchdown = 0;
        uint8_t m_uiInterception = 0;
        uint8_t m_uiMVP = 0;
        uint8_t m_uiPassingCompletion = 0;
        uint8_t m_uiCasualty = 0;
    };
    struct SAgeingStep {
        int32_t m_iMin = 0;
        int32_t m_iMax = 0;
        float m_fDecrease = 0.0f;
    };
    struct SAgeingLosses {
        float m_fPerKO = 0.0f;
        float m_fPerStun = 0.0f;
        float m_fPerCasualty = 0.0f;
        float m_fWhenPlayingMatch = 0.0f;
        std::vector<SAgeingStep> m_steps;
    };
    struct SNegotiationTuning {
        uint8_t m_uiDefaultNbRemainingTries = 0;
        std::pair<float, float> m_SalaryRandomModifier{0.0f, 0.0f};
        int32_t m_iSalaryExperienceMultiplier = 0;
        int32_t m_iAddToPlayerTypePrice = 0;
        std::pair<int32_t, int32_t> m_RangeContractDuration{0, 0};
        float m_fSubtractToAgeing = 0.0f;
        float m_fAgeingDivisor = 0.0f;
        uint8_t m_uiDefaultDuration = 0;
        std::pair<int32_t, int32_t> m_RandomMinTotalExperience{0, 0};
        std::pair<int32_t, int32_t> m_RandomMinRanking{0, 0};
        float m_fMoreOrLessExperienceThreshold = 0.0f;
    };
    struct SPlayerValueTuning {
        uint32_t m_uiDividor = 0;
        uint32_t m_uiSkillValue = 0;
        uint32_t m_uiDoubleSkillValue = 0;
        uint32_t m_uiMVorAVValue = 0;
        uint32_t m_uiAGValue = 0;
        uint32_t m_uiSTValue = 0;
    };
    struct SEquipmentTuning {
        std::pair<int32_t, int32_t> m_RangeDurability{0, 0};
        std::pair<float, float> m_RangeBonus{0.0f, 0.0f};
        float m_fStepBonus = 0.0f;
    };

    CManagerCharacter();
    ~CManagerCharacter() override;

    bool Init(const Sdk::CDataTree* node) override;
    // Drops the tuning blocks and the skill, casualty and level caches.
    void Release() override;

    // ------------------------------------------------------------- configuration
    // True when all 38 required keys are present (no message).
    static bool CheckConfiguration(const Sdk::CDataTree* node);
    static bool HasAllTuningKeys(const Sdk::CDataTree* node) { return CheckConfiguration(node); }
    // The 38 required keys, in the order of the check.
    static const std::vector<const char*>& GetRequiredKeys();
    // Appends every "Step" child's float and sorts the steps ascending.
    bool LoadArmourValueSteps(const Sdk::CDataTree* node);
    // Appends one step per "Step" child ("Range", swapped when reversed, and
    // "DecreaseCaracBy"); false for a step without either.
    bool LoadAgeingSteps(const Sdk::CDataTree* node);

    const SGenerationTuning* GetGeneration() const { return m_pGeneration.get(); }
    const SLevelUpTuning* GetLevelUp() const { return m_pLevelUp.get(); }
    const SExperienceGains* GetExperienceGains() const { return m_pExperienceGains.get(); }
    const SAgeingLosses* GetAgeingLosses() const { return m_pAgeingLosses.get(); }
    const SNegotiationTuning* GetNegotiation() const { return m_pNegotiation.get(); }
    const SPlayerValueTuning* GetPlayerValue() const { return m_pPlayerValue.get(); }
    const SEquipmentTuning* GetEquipment() const { return m_pEquipment.get(); }

    // ------------------------------------------------------------- caches
    // Fills the skill table from "Skill_Listing" of the database (each row at
    // its ID; rows of IDs outside 0 .. 86 are skipped with a warning).
    bool LoadSkillTable(CDatabase* mainDatabase);
    // The 10 first values of the skill's row into *row (which holds at least
    // 10 values). False for a null row, before Init, or a skill outside 0 .. 86.
    bool LoadSkillsMap(int32_t skillId, CDBRow* row) const;
    // Copies of the cached casualty types (ascending ID) / levels (ascending
    // "iLevel"); the list is replaced. False before Init or for a null list.
    bool GetCasualtyTypes(TRowList* list) const;
    bool GetPlayerLevels(TRowList* list) const;
    // The skill progression of a player type (null outside 0 .. 134), and
    // whether the main database has one.
    const TIntList* GetSkillProgression(int32_t typeId) const {
        return typeId >= 0 && static_cast<size_t>(typeId) < kListCount ? &m_aProgression[typeId] : nullptr;
    }
    bool HasSkillProgression() const { return m_bHasProgression; }

    // ------------------------------------------------------------- records
    bool LoadPlayerById(const int& playerId, CDatabase* database, CDBRow* row) const;
    // Inserts the record as a new "Player_Listing" row (the database picks the ID).
    bool InsertPlayer(const CDBRow& row, CDatabase* database, int32_t* newId) const;
    bool RenamePlayer(const int& playerId, CDatabase* database, const std::string& name) const;
    // The player's value: (type price + normal skills x SkillValue + double
    // skills x DoubleSkillValue + ST increases x STValue + AG increases x
    // AGValue + MV and AV increases x MVorAVValue) / Dividor; a skill whose
    // category is both a normal and a double one of the type counts once, as
    // normal. 0 on failure. With mainAttached false the main database is
    // attached as "MainDB" for the call.
    int32_t ComputePlayerValue(const int& playerId, CDatabase* database, bool mainAttached) const;
    // Stores the computed value in the player's "iValue"; false when it is 0.
    bool UpdatePlayerValue(const int& playerId, CDatabase* database, bool mainAttached) const;

    // ------------------------------------------------------------- player queries
    bool LoadPlayerSkillIds(const int32_t& playerId, CDatabase* database, TIntList* skills) const;
    bool HasPlayerSkill(int32_t skillId, const int32_t& playerId, CDatabase* database) const;
    // Casualty type IDs of the player, newest first (appended).
    bool LoadPlayerCasualties(const int32_t& playerId, CDatabase* database, TIntList* casualties) const;
    bool LoadCasualtyTypeById(const int32_t& casualtyTypeId, CDBRow* row) const;
    bool LoadNegotiationConditionTypeById(const int32_t& conditionId, CDBRow* row) const;
    // Puts the item in the slot with its full durability; an item that does
    // not exist is refused (nothing written).
    bool EquipPlayer(const int32_t& playerId, CDatabase* database, int slotKind, int32_t itemId) const;

    // The standard item (not custom) of the slot (1 .. 4) for the player's
    // type at that level number: its ID into the slot's item column, durability
    // 0 (an item that does not wear). The first item the database returns
    // wins; false (the row unchanged) when there is none.
    bool ChooseEquipment(CDatabase* database, int slot, CDBRow* player, uint8_t level) const;
    // The four item rows of a player row into items[0 .. 3] (helmet, pauldron,
    // gauntlet, boot; "Equipment_Listing" rows by their slot). A slot without
    // an item keeps its row. bare: the player is in the running match, whose
    // characters carry their own equipment: each row only gets its slot number
    // ("idEquipment_Types") and nothing is read.
    bool LoadPlayerEquipment(const CDBRow& player, CDatabase* database, CDBRow* items, bool bare) const;
    // The same for a stored player, in one statement (true also when the
    // player does not exist or wears nothing).
    bool LoadPlayerEquipmentById(const int32_t* playerId, CDatabase* database, CDBRow* items) const;

    // All injury types (the list is emptied first); with a node, each type's
    // "iProbability" is the node's child named by its key (0 without one).
    bool GetInjuryTypes(TRowList* list, const Sdk::CDataTree* probabilities = nullptr) const;
    // The casualty types of a player's casualties, each once.
    bool GetPlayerCasualtyTypes(const int32_t& playerId, CDatabase* database, TRowList* list) const;
    bool GetCharacteristics(TRowList* list, bool orderById) const;
    // The skills a player may still take: not held, not a starting skill of
    // its type, of a normal (or, with doubles, double) category; 36 and 37
    // exclude each other.
    bool GetLearnableSkills(const int32_t& playerId, CDatabase* database, TRowList* list, bool doubles) const;
    // The skill categories open to a type (normal and / or double); false
    // without a flag or a database.
    bool GetSkillCategoriesOfPlayerType(const int32_t& typeId, CDatabase* database, TRowList* list, bool normal,
                                        bool doubles) const;
    bool GetAllEquipment(CDatabase* database, TRowList* list) const;
    // Living players without a team who have played, or who came from a team.
    bool GetFreePlayersOfRace(const int32_t& raceId, CDatabase* database, TRowList* list) const;
    bool GetFreePlayersOfType(const int32_t& typeId, CDatabase* database, TRowList* list) const;

    // ------------------------------------------------------------- skills
    // One shown point up (skills 2 ST, 3 AG, 4 MA, 5 AV) of the row's
    // characteristic; the skill ID is appended to the list when one is given.
    bool ApplyCharacteristicSkill(const int32_t* skillId, CDBRow* player, TIntList* skills = nullptr) const;
    // One shown point down; the first occurrence leaves the list.
    bool RevertCharacteristicSkill(const int32_t* skillId, CDBRow* player, TIntList* skills = nullptr) const;
    // A copy of the player row with the characteristic the casualty type
    // lowers one point down (never below 2.777778).
    bool ApplyCasualtyCharacteristic(const CDBRow& player, const int32_t* casualtyTypeId, CDBRow* out) const;
    // Gives a stored player one skill / takes one occurrence away, and writes
    // the characteristic step back to the player row, all in one transaction
    // (nothing stays changed when a step fails). Removing a skill the player
    // does not hold changes nothing and is false.
    bool AddPlayerSkill(const int32_t* playerId, CDatabase* database, const int32_t* skillId) const;
    bool RemovePlayerSkill(const int32_t* playerId, CDatabase* database, const int32_t* skillId) const;
    // Whether a row of the list has that skill ID.
    static bool HasSkill(int32_t skillId, const TRowList& skills);
    // The value of a player row with its skill rows ("Skill_Listing" rows),
    // reading the type's price and categories from the database. A skill in
    // both category lists counts once, as normal. 0 on failure.
    uint32_t ComputePlayerValueFromRows(const CDBRow& player, const TRowList& skills, CDatabase* database) const;

    // ------------------------------------------------------------- negotiation
    // Sets the tries and draws the player's condition and demanded figure
    // (no condition with one chance in two; no ranking condition while a
    // campaign is loaded). Draws from the unsynchronised generator.
    bool InitNegotiation(CDatabase* database, CDBRow* player);
    // The salary the player asks for: experience x multiplier + added amount
    // + type price + the worn items (price x durability left / item
    // durability), plus a random percentage cut to whole thousands.
    bool ComputeNegotiationSalary(const CDBRow& player, CDatabase* database, int32_t* salary);
    // The salary of a base amount and a percentage: F plus r percent of F,
    // the added part cut toward zero to whole thousands.
    static int32_t ApplySalaryModifier(int32_t base, float percent);
    // (preferred duration of the level + 5 - |trunc((ageing - SubtractToAgeing)
    // / AgeingDivisor)|) / 2, within the negotiable range.
    bool ComputeNegotiationContractDuration(const CDBRow& player, int32_t* duration) const;
    // Both contract columns (times the campaign's multiplier while one is loaded).
    bool SetContractDuration(int32_t duration, CDBRow* player) const;
    bool SetPlayerSalary(const int32_t* playerId, CDatabase* database, int32_t salary) const;
    bool SetPlayerContractDuration(const int32_t* playerId, CDatabase* database, int32_t duration) const;
    // The campaign's contract-duration multiplier (the owner passes the
    // campaign manager's; 1 by default).
    void SetCampaignContractMultiplier(float multiplier) { m_fCampaignContractMultiplier = multiplier; }

    // One offer of salary and contract length: a try is used, the demand is
    // recomputed (5 percent of the salary per year of difference, cut to
    // whole thousands), the answer's feedback row drawn from its type (1
    // accepted, 2 refused, 3 refused for the last time) and the player stored
    // with the demand as its salary. A player with no try left gets no offer
    // (false, nothing changed).
    bool Negotiate(CDatabase* database, int32_t salary, int32_t duration, CDBRow* player, CDBRow* feedback);
    bool GetNegotiationFeedbacks(int32_t type, TRowList* list) const;
    // Writes the whole player row back to "Player_Listing" (by its ID).
    bool UpdatePlayer(const CDBRow& player, CDatabase* database) const;
    // The same write under the name the championship's careers use.
    bool SavePlayer(const CDBRow& player, CDatabase* database) const { return UpdatePlayer(player, database); }

    // ------------------------------------------------------------- generation
    // A rookie of the player type, in memory: name from the type's name type,
    // the type's race and characteristics, value price / Dividor, salary the
    // price, default ageing, level 1 and that level's equipment.
    bool GenerateRookiePlayer(const int32_t& typeId, CDatabase* database, CDBRow* player);
    // Writes the IDs of the type's non-custom items of that level into the
    // equipment columns; false for an item of no slot.
    bool EquipPlayerForLevel(CDatabase* database, CDBRow* player, uint8_t level) const;
    // The career of an experienced player of X experience points, shared out
    // by the base type's percentages (passing completion, casualty,
    // interception, touchdown, MVP: "Player_BaseTypes" positions 2 .. 6):
    // counts = (share x X / 100) / gain, then the remainder goes, largest
    // share first, to whatever still fits. Types 10, 31 and 46 make no pass,
    // interception or touchdown. Answers the experience the counts add up to.
    struct SCareer {
        int32_t m_iCasualties = 0;
        int32_t m_iMVP = 0;
        int32_t m_iPasses = 0;
        int32_t m_iInterceptions = 0;
        int32_t m_iTouchdowns = 0;
    };
    int32_t ShareExperience(int32_t experience, const CDBRow& baseType, int32_t typeId, SCareer* career) const;
    // The managers generation asks for types and names (set by KR::CManager).
    // ---- negotiation condition (CharacterNegotiationCheck.cpp)
    // Whether the team meets the player's negotiation demand: 0 met (or a
    // condition type outside 1 .. 4), 1 not met, 2 no negotiation (no tries
    // left, or the team's players cannot be read). Type 1: the team's
    // position last season in the competition's rule type is 1 .. demand;
    // 2: its players' experience adds up to the demand; 3 / 4: the share of
    // its players more experienced than the player is above / below the
    // threshold (an empty team has a share of 0).
    int32_t CheckNegotiationCondition(const CDBRow& player, CDatabase* database, const CDBRow& team) const;
    // The managers the condition check reads (set by KR::CManager).
    void SetNegotiationManagers(const CManagerTeam* teams, const CManagerRanking* ranking,
                                const CManagerChampionship* championship) {
        m_pNegotiationTeams = teams;
        m_pNegotiationRanking = ranking;
        m_pNegotiationChampionship = championship;
    }

    void SetGenerationManagers(const CManagerRace* races, CNameGenerator* names) {
        m_pRaces = races;
        m_pNames = names;
    }

    // ------------------------------------------------------------- casualties
    // Records a casualty of the player (at most two lowering one
    // characteristic: a third is discarded, true), suspends the player for
    // the next match when the type says so and lowers the characteristic one
    // point (never below 1 shown, armour 2). With a row the suspension and
    // the characteristic change the row; without one the stored player, in
    // one transaction with the casualty row (nothing stays on a failure).
    bool AddCasualty(const int32_t& playerId, const int32_t& casualtyTypeId, CDatabase* database, CDBRow* player);
    // The niggling injuries of a player: its persistent casualties, plus one
    // for skill 59. 0 on failure. With a match record: its injury dice
    // modifier plus one for skill 59 among its skill rows (nothing is read).
    int32_t GetNbNiggles(const int32_t& playerId, CDatabase* database,
                         const CMatchPlayerInit* record = nullptr) const;

    // ------------------------------------------------------------- increase limits
    // Every casualty type of the main database into the map (entries of
    // other IDs stay).
    bool LoadCasualtyTypeMap(std::map<int32_t, CDBRow>* map) const;
    // Which characteristics the player may still raise at a level-up: its
    // increases (results 2 ST, 3 AG, 4 MA, 5 AV) less its casualties lowering
    // that characteristic stay below "LevelUp/MaxCharacteristicIncrease", and
    // the board value after the increase is at most 10. The casualties are
    // read from the database when no list is given.
    bool GetCharacteristicIncreaseLimits(const CDBRow& player, const TIntList& results, CDatabase* database,
                                         const TIntList* casualties, bool& armour, bool& agility, bool& strength,
                                         bool& movement) const;

    // The skill-table rows of a player's own skills ("Player_Skills"), then
    // of its type's starting skills ("Player_Type_Skills"), appended; an ID
    // of 0 skips its part (both 0: false). With a match record the rows are
    // replaced by the record's skill rows (nothing is read).
    bool LoadPlayerSkills(const int32_t& playerId, const int32_t& typeId, CDatabase* database, TRowList* rows,
                          const CMatchPlayerInit* record = nullptr) const;
    // The type's starting skills alone (type 0: false, no message).
    bool LoadPlayerTypeSkills(const int32_t& typeId, CDatabase* database, TRowList* rows) const;
    // Every "Skill_Listing" row of the category (main database), appended.
    bool LoadSkillsOfCategory(const int32_t& categoryId, TRowList* rows) const;
    // The type's starting skills of that category, as "Skill_Listing" rows.
    bool LoadPlayerTypeSkillsOfCategory(const int32_t& typeId, const int32_t& categoryId, CDatabase* database,
                                        TRowList* rows) const;
    // The skills the computer may teach a type: not a starting skill, of a
    // normal (with doubles, also a double) category, "AI_iWeight" set and not
    // 0; lowest weight first.
    bool LoadLearnableSkills(const int32_t& typeId, CDatabase* database, TRowList* rows, bool doubles) const;

    // ------------------------------------------------------------- level-up choice
    // The skills a type may learn (from the cache): not one it starts with,
    // not an excluded one (36 and 37 exclude each other), of a normal
    // category or, with doubles, a double one; appended as skill-table rows,
    // their "AI_iWeight" added to *weightSum when given.
    bool LoadLearnableSkillsCached(int32_t typeId, CDatabase* database, TRowList* rows, bool doubles,
                                   int32_t* weightSum, const TIntList& excluded,
                                   const CLearnableSkillsCache* cache) const;
    // The computer's result for one roll: a permitted characteristic increase
    // for its dice total, else the type's preferred progression, else a skill
    // drawn by weight (unsynchronised source). 0 when there is none.
    int32_t ChooseLevelUpResult(CDatabase* database, uint8_t last, uint8_t previous, const CDBRow& player,
                                const TIntList* casualties, const TIntList& results,
                                const CLearnableSkillsCache* cache);
    // Applies the newest pending roll: the chosen result joins the results,
    // the roll goes, a characteristic result raises the characteristic, and
    // the value grows by the result's amount / Dividor.
    bool ApplyNextLevelUp(CDBRow* player, CDatabase* database, const TIntList* casualties, TIntList* results,
                          const CLearnableSkillsCache* cache);
    // An experienced player of the type: a level drawn in the configured
    // range (never above the highest cached level), experience within that
    // level, ageing lowered by the experience, the given equipment, every
    // level-up applied, the career shared into the statistics row ("iMVP" 3,
    // "Inflicted_iPasses" 4, "Inflicted_iInterceptions" 6,
    // "Inflicted_iTouchdowns" 7, "Inflicted_iCasualties" 8) and the asked
    // salary. A null cache is built from the database for the call.
    bool GenerateExperiencedPlayer(const CDBRow& type, const CDBRow* equipment, CDatabase* database, CDBRow* player,
                                   TIntList* results, CDBRow* statistics,
                                   const CLearnableSkillsCache* cache = nullptr);

    // ------------------------------------------------------------- level-up rolls
    // The pending rolls of "strLevelUp", two dice each, newest last ("()",
    // "" and "0" hold none).
    static TIntList GetLevelUpRolls(const CDBRow& player);
    static bool HasPendingLevelUp(const CDBRow& player);
    bool HasPendingLevelUpById(const int32_t& playerId, CDatabase* database) const;
    bool AddLevelUpRoll(uint8_t first, uint8_t second, CDBRow* player) const;
    bool PopLevelUpRoll(CDBRow* player) const;
    bool PopLevelUpRollById(const int32_t& playerId, CDatabase* database) const;
    bool GetLevelUpRoll(uint8_t* last, uint8_t* previous, const CDBRow& player) const;
    bool GetLevelUpRollById(const int32_t& playerId, CDatabase* database, uint8_t* last, uint8_t* previous) const;
    // The index of the last pending entry of the result's player row (n - 1
    // for n >= 2 entries, else 0).
    bool GetLastLevelUpRollIndex(const CMatchPlayerResult& result, int32_t* index, CDatabase* database) const;

    // The slot's item / durability column position (0 for a kind outside 1 .. 4).
    static int GetEquipmentColumnIndex(int slotKind);
    static int GetEquipmentDurabilityColumnIndex(int slotKind);

    // ------------------------------------------------------------- levels
    // "ID" of the highest cached level (the integer 0 with no level cached).
    Sdk::CAny GetTopPlayerLevelId() const;
    Sdk::CAny GetHighestLevelId() const { return GetTopPlayerLevelId(); }
    // Level number of a level ID (1 when unknown).
    int32_t GetPlayerLevel(const int32_t* levelId, const CMatchCharacterInfo* character = nullptr) const;
    bool GetPlayerLevelRow(const int32_t* levelId, CDBRow* row, const CMatchCharacterInfo* character = nullptr) const;
    bool GetPlayerLevelRowByLevel(uint8_t level, CDBRow* row) const;
    int32_t GetMaxExperience(const int32_t* levelId) const;
    bool GetPlayerLevelRowForExperience(uint32_t experience, CDBRow* row) const;

    // ------------------------------------------------------------- debug script commands (CharacterScript.cpp)
    // "MgrCharacterAddCasualty" and "MgrCharacterAddExperience", registered
    // by Init in debug mode only; both work on the competition's database.
    void RegisterDebugScriptCommands();
    void UnregisterDebugScriptCommands();
    bool AddCasualtyFromScript(int32_t playerId, int32_t casualtyTypeId);
    // Adds the points to the player's experience, moves the player to the
    // level they reach (the highest level past the last bound) and appends
    // one pending roll of two dice (unsynchronised source) per level gained;
    // the row is written back.
    bool AddExperience(int32_t playerId, int32_t experience);

    // Test hook: the progression list of a type (null outside 0 .. 134).
    TIntList* GetList(size_t index) { return index < kListCount ? &m_aProgression[index] : nullptr; }

private:
    CDatabase* GetMainDatabase() const;
    // The current competition's database (the championship manager's), or null.
    CDatabase* GetCompetitionDatabase() const;
    bool LoadCasualtyTypes(CDatabase* main);
    bool LoadLevels(CDatabase* main);
    bool LoadProgression(CDatabase* main);
    // Adds or removes the skill row and writes the player row back; the
    // caller holds the transaction.
    bool ChangePlayerSkill(int32_t playerId, CDatabase* database, int32_t skillId, bool add) const;
    bool GetFreePlayers(const char* column, int32_t id, CDatabase* database, TRowList* list) const;

    std::unique_ptr<SGenerationTuning> m_pGeneration;
    std::unique_ptr<SLevelUpTuning> m_pLevelUp;
    std::unique_ptr<SExperienceGains> m_pExperienceGains;
    std::unique_ptr<SAgeingLosses> m_pAgeingLosses;
    std::unique_ptr<SNegotiationTuning> m_pNegotiation;
    std::unique_ptr<SPlayerValueTuning> m_pPlayerValue;
    std::unique_ptr<SEquipmentTuning> m_pEquipment;
    std::unique_ptr<TRowList> m_pSkills;                      // kSkillCount rows
    std::unique_ptr<std::map<int32_t, CDBRow>> m_pCasualtyTypes;
    std::unique_ptr<TRowList> m_pLevels;
    bool IsCampaignLoaded() const;

    float m_fCampaignContractMultiplier = 1.0f;
    const CManagerRace* m_pRaces = nullptr;
    CNameGenerator* m_pNames = nullptr;
    const CManagerTeam* m_pNegotiationTeams = nullptr;
    const CManagerRanking* m_pNegotiationRanking = nullptr;
    const CManagerChampionship* m_pNegotiationChampionship = nullptr;
    bool m_bHasProgression = false;
    std::array<TIntList, kListCount> m_aProgression;
};

} // namespace KR
