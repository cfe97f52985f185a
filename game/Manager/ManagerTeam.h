#pragma once
// KR::CManagerTeam: the team manager. It keeps in memory only its
// configuration ("Team" node), the price of every buyable team item and the
// colour palette and default colour index of every race key; everything else
// is read from and written to the database that the caller passes.
//
// Configuration keys: "TeamValueDividor" (required, not 0), "RangeNbPlayers"
// (required), "Training/NbMostValuablePlayers" (required), "RangePopularity"
// ((1, 18) when absent), "NbRookiesByTypeToBuy" (0 when absent).
//
// Palettes come from the data folder "Manager/Colors": "Colors.tga" (the
// default palette), "Colors.xml" (the default colour index of each race key,
// children named by key, compared without case) and "<key>.tga" per race.
// Pure magenta pixels are holes, every other pixel is one colour.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Sdk/Common/ClassDesc.h"
#include "game/DB/DBRow.h"
#include "game/Manager/ManagerBase.h"

namespace Sdk {
class CRandomGenerator;
}

namespace KR {

class CActorTeam;
class CDatabase;
class CManagerCharacter;
class CManagerChampionship;
class CManagerRace;
class CManagerRanking;

// One team colour: red, green, blue, each 0 .. 1.
struct CTeamColor {
    float m_fRed = 0.0f;
    float m_fGreen = 0.0f;
    float m_fBlue = 0.0f;
    bool operator==(const CTeamColor& other) const {
        return m_fRed == other.m_fRed && m_fGreen == other.m_fGreen && m_fBlue == other.m_fBlue;
    }
};

// A line of the compact team lists.
struct STeamSummary {
    int32_t m_iTeamId = 0;
    int32_t m_iRaceId = 0;
    int32_t m_iValue = 0;
    int32_t m_iPopularity = 0;
    std::string m_strName;
};

// One player of a team being trained by the computer: the player's row first
// (the sorting predicates read it), then the training progress of each
// characteristic by its ID.
struct CTrainingPlayer {
    CDBRow m_row;
    std::map<int32_t, float> m_progress;
};

// What a computer-team training step works on and leaves behind: the team row
// ("strName" names it in the log), its players in roster order, and the
// outputs (the trained player, characteristic and gain).
struct CTrainingTeam {
    CDBRow m_team;
    std::vector<CTrainingPlayer> m_players;
    CTrainingPlayer* m_pTrainedPlayer = nullptr;
    bool m_bTrained = false;
    int32_t m_iTrainedCharacteristic = 0;
    float m_fTrainingGain = 0.0f;
};

struct CMatchTeam;

class CManagerTeam : public CManagerBase {
    SDK_DECLARE_ROOT_CLASS(CManagerTeam)
public:
    // A race's palette.
    using TRaceEntryList = std::vector<CTeamColor>;
    using Palette = TRaceEntryList;
    using TRowList = std::vector<CDBRow>;

    // The buyable team items (IDs of "Team_BuyableItems").
    enum EBuyableItem {
        ITEM_BALMS = 1,
        ITEM_POPULARITY = 2,
        ITEM_CHEERLEADERS = 3,
        ITEM_APOTHECARY = 11,
        ITEM_REROLLS = 12,
        ITEM_ASSISTANT_COACHES = 13,
    };

    CManagerTeam();
    ~CManagerTeam() override;

    // Reads the configuration (fails without a message on a missing required
    // key, and with one on a "TeamValueDividor" of 0), the item prices of the
    // main database ("Query FAILED on TABLE Team_BuyableItems" when the query
    // cannot run) and the palettes.
    bool Init(const Sdk::CDataTree* node) override;
    // Forgets the palettes and default indices (prices and settings stay).
    void Release() override;

    // Rebuilds the palettes from the colour files; always true.
    bool LoadColors();
    // The palette of an image file: every pixel, row by row, that is not pure
    // magenta. False (palette untouched) for a missing or unreadable image or
    // one that is all magenta.
    static bool LoadColorPalette(const std::string& path, Palette* palette);

    // The palette of a race key: the list (null when the key has none) into
    // *list, and into *index the default index, lowered to the last colour
    // when it lies beyond the palette (0 without a palette, an empty palette
    // or a recorded index). Either output may be null. True when the key has
    // a palette.
    bool FindRaceEntries(const std::string& raceKey, const TRaceEntryList** list, int* index) const;
    bool FindRacePalette(const std::string& raceKey, const Palette** palette, int* index) const {
        return FindRaceEntries(raceKey, palette, index);
    }
    // The palette of a race ID: built-in races by their key, other races by
    // the "DATA_CONSTANT" of their row in the database given (the running
    // championship's); false when that row cannot be read or the key has no
    // palette.
    bool GetRaceColors(const int& raceId, const Palette** palette, int* defaultIndex,
                       CDatabase* customRaces = nullptr) const;
    // ------------------------------------------------------------- team fields
    // One column of the team's row (0 on failure); race and colour index are
    // read from the row when one is given (no database then).
    uint8_t GetTeamRerolls(const int& teamId, CDatabase* database) const;
    uint32_t GetTeamCash(const int& teamId, CDatabase* database) const;
    uint32_t GetTeamValue(const int& teamId, CDatabase* database) const;
    int32_t GetTeamRace(const int& teamId, CDatabase* database, const CDBRow* team = nullptr) const;
    int32_t GetTeamColorIndex(const int& teamId, CDatabase* database, const CDBRow* team = nullptr) const;
    // The team's colour: its race's palette at its colour index; black when
    // the race has no palette or the index lies outside it.
    CTeamColor GetTeamColor(const int& teamId, CDatabase* database, const CDBRow* team = nullptr) const;
    CTeamColor GetTeamColorOfRow(const CDBRow& row, CDatabase* database, const CDBRow* team = nullptr) const;
    // The palette of the team's race (built-in races only).
    bool GetTeamRaceColors(const int& teamId, CDatabase* database, const Palette** palette, int* defaultIndex,
                           const CDBRow* team = nullptr) const;
    // Writes the whole row back to "Team_Listing" (by its ID).
    bool SaveTeam(const CDBRow& team, CDatabase* database) const;

    void SetRaceEntries(const std::string& raceKey, TRaceEntryList entries);
    void SetRaceIndex(const std::string& raceKey, int index);

    // ------------------------------------------------------------- records
    // The "Team_Listing" row of that ID.
    bool LoadTeamById(const int& teamId, CDatabase* database, CDBRow* row) const;
    // The first row of a team table ("Team_Listing" or a side's copy).
    bool LoadFirstTeam(CDatabase* database, CDBRow* row, const std::string& table) const;
    // The players of a team (44-value rows, appended): from "Player_Listing"
    // in shirt order, from another player table in its own order.
    bool LoadTeamPlayers(const int& teamId, CDatabase* database, TRowList* list,
                         const std::string& table = "Player_Listing") const;
    // The team's players with a pending level-up ("strLevelUp" other than
    // "0", "" and "()"), appended.
    bool LoadPlayersWithLevelUp(const int& teamId, CDatabase* database, TRowList* list) const;
    // Living players without a team whose previous team is this one, appended.
    bool LoadFormerPlayers(const int& teamId, CDatabase* database, TRowList* list) const;
    // The "Player_Skills" / "Player_Casualties" rows of the team's players
    // (the list is emptied first).
    bool LoadTeamPlayerSkills(const int& teamId, CDatabase* database, TRowList* list) const;
    bool LoadTeamPlayerCasualties(const int& teamId, CDatabase* database, TRowList* list) const;

    // Sorting predicates over entries whose first member is a row: the more
    // valuable player first ("iValue"), the fewer inflicted passes first.
    static bool IsMoreValuable(const void* first, const void* second);
    static bool HasFewerInflictedPasses(const void* first, const void* second);

    // ------------------------------------------------------------- team lists
    // The teams of the filter category that have players (of the race, when
    // raceId > 0) and whose race the race manager offers, by value ascending,
    // appended. The campaign's own list is not kept here: with the campaign
    // flag the call fails (warning).
    bool ListTeams(CDatabase* database, TRowList* list, int32_t filter, int32_t raceId, bool campaign) const;
    bool ListTeamsOfRace(const int& raceId, CDatabase* database, TRowList* list, int32_t filter) const {
        return ListTeams(database, list, filter, raceId, false);
    }
    bool ListTeamSummaries(CDatabase* database, std::vector<STeamSummary>* list, int32_t filter) const;
    // The race manager whose race list the team lists follow (set by KR::CManager).
    void SetManagerRace(CManagerRace* races) { m_pRaces = races; }

    // ------------------------------------------------------------- export (TeamExport.cpp)
    // The alias under which the export attaches its source to the target.
    static constexpr const char* kExportSourceAlias = "SourceDB";
    // Copies the team (its "Team_Listing" row as read from the source) with
    // everything that belongs to it into the target, every row keeping its
    // ID: the team row (with "idTeam_Listing_Filters" 2), its race, a new
    // "SavedGameInfo" row describing the export (team name twice, the data
    // version, cash, value, popularity), then with the source attached as
    // "SourceDB" the race's star-player types the target lacks and the copy
    // table (players, types, skills, categories, casualties, equipment,
    // statistics, rankings, AI tactics and positions), each one statement.
    // All in one transaction: on any failure (warning, false) the target is
    // left as it was.
    bool ExportTeam(const CDBRow& teamRow, CDatabase* sourceDb, CDatabase* targetDb) const;
    // The export's statements on the target: the star players of the race,
    // then one per copy-table entry in order.
    static std::vector<std::string> BuildExportCopyStatements(int32_t raceId);
    // The "SavedGameInfo" row (30 values, no ID) the export writes for a team row.
    static CDBRow BuildExportInfoRow(const CDBRow& teamRow);

    // ------------------------------------------------------------- training
    // One computer training step: one of the (at most 4) most valuable fit
    // players, drawn with the generator, gains the table entry of its
    // characteristic's "Training_iAIModifier" (capped at 100). A modifier
    // outside the 13-entry table fails (warning, nothing changed).
    bool ProcessAITraining(Sdk::CRandomGenerator* random, CDatabase* database, CTrainingTeam* team) const;
    // The same step on a side of the match being set up: the progress lives in
    // each match player, the outputs in the match team record.
    bool ProcessAITraining(Sdk::CRandomGenerator* random, CDatabase* database, CMatchTeam* team) const;
    // The "Characteristics" row that computer training raises for the type.
    bool LoadAITrainingCharacteristic(const int& playerTypeId, CDatabase* database, CDBRow* row) const;

    // ------------------------------------------------------------- values
    // The price of a buyable item (0 when unknown).
    int32_t GetItemPrice(int32_t itemId) const;
    // The value, in team-value units, of one kind of extra of a team row:
    // count x price / "TeamValueDividor" (re-rolls at the race's re-roll
    // price from the race manager); 0 for another kind or a database that is
    // not open.
    int32_t GetItemValue(const CDBRow& team, CDatabase* database, int32_t itemId) const;
    int32_t GetPopularityValue(const CDBRow& team, CDatabase* database) const {
        return GetItemValue(team, database, ITEM_POPULARITY);
    }
    int32_t GetCheerleadersValue(const CDBRow& team, CDatabase* database) const {
        return GetItemValue(team, database, ITEM_CHEERLEADERS);
    }
    // 0 for the races that cannot have an apothecary.
    int32_t GetApothecaryValue(const CDBRow& team, CDatabase* database) const;
    int32_t GetRerollsValue(const CDBRow& team, CDatabase* database) const {
        return GetItemValue(team, database, ITEM_REROLLS);
    }
    int32_t GetAssistantCoachesValue(const CDBRow& team, CDatabase* database) const {
        return GetItemValue(team, database, ITEM_ASSISTANT_COACHES);
    }
    // The team's logo: "strLogo", or the race's model name + "_01" when that
    // is empty, "0" or "NULL".
    static std::string& GetLogoName(std::string& logo, const CDBRow& team);

    // ------------------------------------------------------------- roster and money
    // (TeamRoster.cpp)
    // The number of player rows of the team (of one player type); 0 on
    // failure ("Database not loaded" / "No championship loaded", "Query
    // FAILED on TABLE Player_Listing"). Counts are not cut to 8 bits.
    uint32_t CountTeamPlayers(const int& teamId, CDatabase* database) const;
    uint32_t CountTeamPlayersOfType(const int& teamId, CDatabase* database, const int& playerTypeId) const;
    // The lowest shirt number from 1 up that no player of the team wears
    // (numbers compared by their low 8 bits; repeats and 0 ignored). False,
    // *number unchanged, when the query fails or 1 .. 255 are all worn.
    bool GetFreePlayerNumber(const int& teamId, CDatabase* database, unsigned char* number) const;
    bool GetFreeShirtNumber(const int& teamId, CDatabase* database, unsigned char* number) const {
        return GetFreePlayerNumber(teamId, database, number);
    }
    // The localised name of the team's race (the database need not be
    // flagged loaded, only present).
    bool GetTeamRaceName(const int& teamId, CDatabase* database, std::string* name) const;

    // Stores the team's treasury. In the first temporary team database the
    // stored amount is kept whatever is given (true).
    bool SetTeamCash(const int& teamId, CDatabase* database, int cash);
    // The player joins the team with the shirt number (not 0): previous team
    // 0, not generated, the seasons remaining of a fresh contract.
    bool AddPlayerToTeam(const int& teamId, CDatabase* database, unsigned char number, const int& playerId);
    // The player leaves: team 0, previous team the team given.
    bool RemovePlayerFromTeam(const int& teamId, CDatabase* database, const int& playerId);
    bool FirePlayer(const int& teamId, CDatabase* database, const int& playerId) {
        return RemovePlayerFromTeam(teamId, database, playerId);
    }
    // Recomputes and stores the team's "iValue" and, while a championship is
    // loaded, the "iTeamValue" of its ranking row for the current rule type
    // and season, both in one transaction. False, with the stored value and
    // the rankings kept, when the value cannot be computed or a step fails.
    bool UpdateTeamValue(const int& teamId, CDatabase* database);

    // The team's value in one statement: its fit players' "iValue" (not
    // suspended, not dead) plus (apothecary x price 11 + popularity x price 2
    // + cheerleaders x price 3 + assistant coaches x price 13 + re-rolls x the
    // race's re-roll price) / "TeamValueDividor", truncated. 0 on failure
    // (the team not in the database included).
    int32_t ComputeTeamValue(const CDBRow& team, CDatabase* database) const;
    // The same, telling a failure from a value of 0.
    bool ComputeTeamValue(const CDBRow& team, CDatabase* database, int32_t* value) const;
    // Writes the count of a buyable item (1 balms, 2 popularity, 3
    // cheerleaders, 11 apothecary, 12 re-rolls) into its team column; any
    // other item (assistant coaches included) is refused without a message.
    bool SetTeamItemCount(const int& teamId, CDatabase* database, int32_t itemId, int32_t count);
    // Every "Team_BuyableItems" row of the main database (6 values), appended.
    bool LoadBuyableItems(TRowList* list) const;

    // Replaces the named tactics ("strName" not empty) of the database, with
    // their positions, by the named tactics of the match team, under fresh
    // IDs, in one transaction (rolled back, database unchanged, on any
    // failure). On success the match team's position rows carry the new
    // tactic IDs. (TeamTactics.cpp)
    bool SaveTeamTactics(CMatchTeam& team, CDatabase* database);
    bool StoreAITactics(CMatchTeam& team, CDatabase* database) { return SaveTeamTactics(team, database); }

    // The managers the roster and value operations work through (set by KR::CManager).
    void SetManagerCharacter(const CManagerCharacter* characters) { m_pCharacters = characters; }
    void SetManagerChampionship(const CManagerChampionship* championship) { m_pChampionship = championship; }
    void SetManagerRanking(const CManagerRanking* rankings) { m_pRankings = rankings; }

    // ------------------------------------------------------------- settings
    const std::pair<int32_t, int32_t>& GetRangeNbPlayers() const { return m_RangeNbPlayers; }
    const std::pair<int32_t, int32_t>& GetRangePopularity() const { return m_RangePopularity; }
    uint8_t GetNbMostValuablePlayers() const { return m_uiNbMostValuablePlayers; }
    uint32_t GetTeamValueDividor() const { return m_uiTeamValueDividor; }
    uint32_t GetNbRookiesByTypeToBuy() const { return m_uiNbRookiesByTypeToBuy; }

    // The 23 built-in race keys of the colour files, in ascending byte order.
    static const std::vector<std::string>& GetColorRaceKeys();

    // ---- abbreviations of a match's teams (TeamAbbreviations.cpp)
    // Makes the two team actors' three-letter abbreviations differ (ignoring
    // case) when they are equal, from the teams' names. True when they
    // differ or were made to; false with a team, an abbreviation or a name
    // missing, or a name without words (nothing changes then).
    static bool MakeAbbreviationsDistinct(CActorTeam* home, CActorTeam* away);
    // The same on the names and abbreviations themselves.
    static bool MakeAbbreviationsDistinct(const std::string& homeName, std::string& homeAbbreviation,
                                          const std::string& awayName, std::string& awayAbbreviation);

private:
    // The training step on a roster given as (player row, progress) entries;
    // *chosen is the trained entry's index (-1: no fit player).
    using TTrainingEntry = std::pair<const CDBRow*, std::map<int32_t, float>*>;
    bool TrainOneComputerPlayer(Sdk::CRandomGenerator* random, CDatabase* database, const CDBRow& team,
                                const std::vector<TTrainingEntry>& players, int32_t* chosen,
                                int32_t* characteristicId, float* gain) const;

    std::map<std::string, TRaceEntryList> m_mapPalettes;
    std::map<std::string, int> m_mapDefaultColorIndex;
    std::map<int32_t, int32_t> m_mapItemPrices;
    std::pair<int32_t, int32_t> m_RangeNbPlayers{0, 0};
    std::pair<int32_t, int32_t> m_RangePopularity{1, 18};
    uint8_t m_uiNbMostValuablePlayers = 0;
    uint32_t m_uiTeamValueDividor = 0;
    uint32_t m_uiNbRookiesByTypeToBuy = 0;
    CManagerRace* m_pRaces = nullptr;
    const CManagerCharacter* m_pCharacters = nullptr;
    const CManagerChampionship* m_pChampionship = nullptr;
    const CManagerRanking* m_pRankings = nullptr;
};

} // namespace KR
