#pragma once
// KR::CManagerRace: the race manager, with the race rules that several
// managers share: which races may have an apothecary, which skills a player
// may take, and what a player costs.
//
// The characteristics MA, ST, AG and AV that these rules take are the small
// whole values shown to the player, not the stored ones.
//
// In memory it keeps the re-roll price of every race of the main database
// (read by Init) and one cached race list for the flags (false, true), the
// pair most callers ask for; everything else is read from the database the
// caller passes. Failures are one warning each and a false (or 0) answer.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Sdk/Common/ClassDesc.h"
#include "game/DB/DBRow.h"
#include "game/Manager/ManagerBase.h"

namespace Sdk {
class CRandomGenerator;
}

namespace KR {

class CDatabase;
class CManagerCharacter;
struct CMatchCharacterInfo;

class CManagerRace : public CManagerBase {
    SDK_DECLARE_ROOT_CLASS(CManagerRace)
public:
    using TRowList = std::vector<CDBRow>;

    CManagerRace();
    ~CManagerRace() override;

    // Reads the re-roll prices of the main database and fills the race-list
    // cache (the node is not read). False without an open main database or
    // when the price query cannot run.
    bool Init(const Sdk::CDataTree* node) override;
    // Drops the cached race list (the prices stay).
    void Release() override;

    // ------------------------------------------------------------- races
    bool LoadRaceById(const int& raceId, CDatabase* database, CDBRow* row) const;
    // The first row of a races table ("Races" or a side's copy).
    bool LoadFirstRace(CDatabase* database, CDBRow* row, const std::string& table) const;
    // The re-roll price of a race: the preloaded one, else read from the
    // database given; 0 when unknown.
    int32_t GetRerollPrice(const int& raceId, CDatabase* database) const;
    // A motto text ID that teams of the race use, drawn at random.
    bool GetRandomLeitmotiv(const int& raceId, CDatabase* database, Sdk::CRandomGenerator* random,
                            int32_t* textId) const;
    // The races ordered by their display name in the current language,
    // appended: with onlyWithSkin only races with a team-skin folder, with
    // extrasNeedSkin races of ID 9 or more only with one.
    bool LoadRaces(CDatabase* database, TRowList* list, bool onlyWithSkin, bool extrasNeedSkin) const;
    // LoadRaces through the cache (the list is replaced by the cached rows for
    // the key (false, true)); always true.
    bool GetRaces(CDatabase* database, TRowList* list, bool onlyWithSkin, bool extrasNeedSkin);
    bool GetRaceIds(CDatabase* database, std::vector<int32_t>* ids, bool onlyWithSkin, bool extrasNeedSkin);
    // Bit (ID - 1) for every listed race of ID 1 to 31.
    bool GetRaceMask(CDatabase* database, uint32_t* mask, bool onlyWithSkin);
    // Rebuilds the cached list from the main database.
    void RefreshRaceCache();
    // Whether a race has a team-skin folder ("3D/Skin/Team/<race>") in the
    // user's documents or in the data folder.
    bool HasTeamSkin(int32_t raceId, const std::string& raceKey) const;

    // ------------------------------------------------------------- player types
    bool LoadPlayerTypeById(const int& typeId, CDatabase* database, CDBRow* row) const;
    // The race's types (with its star players, or without "AllStar" types),
    // most numerous first, then by name type; appended.
    bool LoadPlayerTypesOfRace(const int& raceId, CDatabase* database, TRowList* list, bool withStarPlayers) const;
    bool LoadPlayerTypesFromTable(CDatabase* database, TRowList* list, bool withStarPlayers,
                                  const std::string& table) const;
    // The race's most numerous type (journeymen are made of it).
    bool LoadJourneymanType(const int& raceId, CDatabase* database, CDBRow* row) const;
    bool GetPlayerTypeName(const int& typeId, CDatabase* database, std::string* name,
                           const CMatchCharacterInfo* character = nullptr) const;
    // "iPrice" of the row, 30000 more for a mercenary.
    static int32_t GetPlayerTypePrice(const CDBRow& type, bool mercenary);
    bool LoadPlayerBaseType(const int& typeId, CDatabase* database, CDBRow* row,
                            const CMatchCharacterInfo* character = nullptr) const;
    bool LoadSkillProgression(const int& typeId, std::vector<int32_t>* skills) const;
    // The race's star players as player records (44 values, ID 0).
    bool LoadStarPlayersOfRace(const int& raceId, CDatabase* database, TRowList* list) const;
    bool LoadPlayersOfRace(const int& raceId, CDatabase* database, TRowList* list) const;

    // ------------------------------------------------------------- equipment
    // The items of a player type by equipment type (entry k - 1 for type k),
    // appended: only usable ones with onlyUseable, custom ones only with withCustom.
    bool LoadEquipmentOfPlayerType(const int& typeId, CDatabase* database, TRowList* lists, bool onlyUseable,
                                   bool withCustom) const;
    bool LoadEquipmentTypes(TRowList* list) const;
    // The type's level-1 items of durability 0, one per equipment type.
    bool LoadStartingEquipment(const int& typeId, CDatabase* database, CDBRow* rows) const;
    // The level number an item requires (0 on failure).
    uint8_t GetEquipmentLevel(const int& equipmentId, CDatabase* database) const;
    // The visual set of an item ("Equipment_Visuals.iSet"), or the record's.
    uint8_t GetEquipmentVisualSet(const CDBRow& equipment, const CMatchCharacterInfo* character = nullptr) const;
    // The character manager whose level table the equipment level reads.
    void SetManagerCharacter(const CManagerCharacter* characters) { m_pCharacters = characters; }

    // ------------------------------------------------------------- keys
    // The built-in race ID of a "Races" row (its exact key), or -1.
    static int GetRaceIdFromRow(const CDBRow& raceRow);
    // The character-type number of a "Player_Types" row (0, false, for a key
    // of no built-in type).
    bool GetCharacterTypeFromRow(const CDBRow& playerTypeRow, int* characterType) const;

    // False for the races 10, 16, 17 and 18.
    static bool CanHaveApothecary(int raceId);
    // Whether a player of those characteristics may take the skill (MA and AV
    // play no part).
    static bool IsSkillAllowed(int ma, int st, int ag, int av, int skillId);
    // The price steps a skill adds to a player (characteristics play no part).
    static int8_t GetSkillPriceSteps(int ma, int st, int ag, int av, int skillId);
    // The price of a player of those characteristics and skills.
    static int32_t ComputePlayerPrice(int ma, int st, int ag, int av, const std::vector<int32_t>& skillIds);
    // Whether a skill may be added to a player type of those characteristics
    // and price: allowed, and the price with the skill stays within 30000 to
    // 130000.
    static bool CanAddSkill(int ma, int st, int ag, int av, int32_t typePrice, int skillId);

    // Price steps to price: s x 10000 up to 10 steps, (s + 10) x 5000 above.
    static int32_t StepsToPrice(int32_t steps);

    // ============================================================= custom races
    // (CustomRace.cpp, CustomRaceTypes.cpp, CustomRaceRules.cpp; docs/custom-races.md)
    //
    // A custom race lives in a race file of its own: user database 3 of the
    // game's database set (the race editor's open race). Every operation that
    // writes more than one statement runs in one transaction of its database
    // and leaves it as it was when a step fails.

    // ---- race file: creation and population
    // (Re)builds the race file at the path from the main database through the
    // race table filter and opens it as the custom-race database, with an
    // information row of ID 1 (the name and the latest version) when the
    // filter brought none. All or nothing: a failure leaves an old file as it was.
    bool CreateCustomRaceDatabase(const std::string& path, const std::string& name);
    // Fills the new race file with a race started from scratch: the race row
    // gets a new ID and no localised name, the file's template types get
    // distinct IDs (their skills, categories and equipment follow them) and
    // the information row 1 takes the race's name and the latest version.
    bool PopulateNewRace(CDBRow& raceRow);
    // Fills the new race file with a race of the main database (attached as
    // "MainDB"): the race row, its types (without star players' skills and
    // categories) with their skills and categories, and its equipment, with
    // their IDs; a new information row, and the race named `raceName`.
    bool PopulateFromRace(const int& raceId, const std::string& raceName);

    // ---- player types of the race file
    // Inserts a new type of the race (its new ID written into the row) with
    // its skills and normal and double categories.
    bool InsertPlayerType(const CDBRow& raceRow, CDBRow& typeRow, const std::vector<int32_t>& skills,
                          const std::vector<int32_t>& normalCategories, const std::vector<int32_t>& doubleCategories);
    // Rewrites a type by its ID and replaces its skills and categories.
    bool SetPlayerType(const CDBRow& typeRow, CDatabase* database, const std::vector<int32_t>& skills,
                       const std::vector<int32_t>& normalCategories, const std::vector<int32_t>& doubleCategories);
    // One row per value, in list order, in the custom-race database.
    bool InsertPlayerTypeSkills(const int& typeId, const std::vector<int32_t>& skills);
    bool InsertPlayerTypeNormalCategories(const int& typeId, const std::vector<int32_t>& categories);
    bool InsertPlayerTypeDoubleCategories(const int& typeId, const std::vector<int32_t>& categories);
    // Deletes a type with its skills, categories and equipment.
    bool DeletePlayerType(const int& typeId, CDatabase* database);
    // Inserts an item of the type (the item takes the type's race and no
    // localised name; its "idPlayer_Types" is the caller's).
    bool InsertPlayerTypeEquipment(const CDBRow& typeRow, CDBRow& equipmentRow, CDatabase* database);
    bool UpdatePlayerTypeEquipment(const CDBRow& equipmentRow, CDatabase* database);

    // ---- copies into a competition database
    // Copies the race of a race file into the destination under new IDs (race,
    // types, their skill, category and equipment rows re-linked); on success
    // the team row (may be null) points at the new race.
    bool InsertCustomRace(CDatabase* destination, CDatabase* source, CDBRow* teamRow);
    // Copies one type with its skills from the main database, keeping its IDs.
    bool CopyPlayerTypeFromMain(const int& typeId, CDatabase* mainDatabase, CDatabase* destination);

    // ---- editor rules (shown characteristics; no database)
    enum ECharacteristicKind {
        CHARACTERISTIC_MOVEMENT = 1,
        CHARACTERISTIC_STRENGTH = 2,
        CHARACTERISTIC_AGILITY = 3,
        CHARACTERISTIC_ARMOUR = 4,
    };
    static constexpr int32_t kPlayerTypeMinPrice = 30000;
    static constexpr int32_t kPlayerTypeMaxPrice = 130000;
    static bool IsPlayerTypePriceInRange(int32_t price);
    // Price to price steps: (p - 50000) / 5000 from 105000 on, else p / 10000.
    static int32_t PriceToSteps(int32_t price);
    // A raise keeps every characteristic within its limits, strength plus
    // agility at most 7 (raising either), every chosen skill allowed and the
    // price in range.
    static bool CanRaiseCharacteristic(int kind, const CDBRow& typeRow, const std::vector<int32_t>& skills);
    static bool CanLowerCharacteristic(int kind, const CDBRow& typeRow, const std::vector<int32_t>& skills);
    // Applies an allowed change and writes the new price.
    static bool RaiseCharacteristic(int kind, CDBRow* typeRow, const std::vector<int32_t>& skills);
    static bool LowerCharacteristic(int kind, CDBRow* typeRow, const std::vector<int32_t>& skills);
    static bool UpdatePlayerTypePrice(CDBRow* typeRow, const std::vector<int32_t>& skills);
    // Whether the skill may be added to (removed from) the type at its stored price.
    static bool CanAddSkill(const CDBRow& typeRow, const int& skillId);
    static bool CanRemoveSkill(const CDBRow& typeRow, const int& skillId);
    static bool IsPriceInRange(const CDBRow& typeRow);
    // ============================================================= end of custom races

private:
    CDatabase* GetCustomRaceDatabase() const;
    bool InsertPlayerTypeValues(CDatabase* database, const std::string& table, const std::string& valueColumn,
                                const int& typeId, const std::vector<int32_t>& values) const;
    bool CopyCustomRaceTypes(CDatabase* destination, CDatabase* source, int32_t raceId) const;

    CDatabase* GetMainDatabase() const;

    std::unique_ptr<TRowList> m_pRaceCache;
    bool m_bCacheOnlyWithSkin = false;
    bool m_bCacheExtrasNeedSkin = true;
    std::map<int32_t, int32_t> m_mapRerollPrices;
    const CManagerCharacter* m_pCharacters = nullptr;
};

} // namespace KR
