// The match manager's records: match players and match teams.

#include <algorithm>
#include <string>

#include "Sdk/Common/Output.h"
#include "Sdk/Data/Database.h"
#include "Sdk/Data/DatabaseQuery.h"
#include "Sdk/Serialize/Archive.h"
#include "Sdk/Serialize/ArchiveDatabase.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/ManagerValues.h"

namespace KR {

// ---------------------------------------------------------------- player

CMatchPlayer::CMatchPlayer() {
    m_iLevel = 1;
    std::fill(std::begin(m_auVisualSets), std::end(m_auVisualSets), uint8_t{1});
}

int32_t CMatchPlayer::GetId() const { return m_player.empty() ? 0 : m_player[0].GetInt32(); }

namespace {

// Inserts a generated player's row into the side's "Player_Listing" copy;
// every value is bound, so a name with quotes or markup is stored as it is.
bool StoreMatchPlayerRow(Sdk::CDatabase* database, const std::string& prefix, const CDBRow& row) {
    const SDBTableSchema& schema = GetDBTableSchema(DBTABLE_Player_Listing);
    std::string columns;
    std::string marks;
    Sdk::TDatabaseParamList params;
    for (int i = 0; i < schema.m_iColumnCount; ++i) {
        if (i > 0) {
            columns += " , ";
            marks += " , ";
        }
        columns += schema.m_pColumns[i].m_szName;
        marks += "?";
        params.push_back(static_cast<size_t>(i) < row.size() ? Sdk::CDatabaseParam(row[static_cast<size_t>(i)])
                                                             : Sdk::CDatabaseParam(int32_t{0}));
    }
    Sdk::CDatabaseQuery query;
    return query.Open(database,
                      " INSERT  INTO " + prefix + DBTable_Player_Listing() + " ( " + columns + " ) VALUES ( " +
                          marks + " ) ",
                      params);
}

// The extra skill of a generated player. The row's key is left to the
// database (NULL): every extra skill row would otherwise carry the key 0 and
// the second one could not be stored.
bool StoreMatchPlayerSkill(Sdk::CDatabase* database, const std::string& prefix, int32_t playerId, int32_t skill) {
    Sdk::CDatabaseQuery query;
    return query.Open(database, " INSERT  INTO " + prefix + "Player_Skills" + " VALUES  ( NULL , ? , ? ) ",
                      Sdk::TDatabaseParamList{Sdk::CDatabaseParam(playerId), Sdk::CDatabaseParam(skill)});
}

} // namespace

bool CMatchPlayer::Serialize(Sdk::CArchive& archive) {
    const bool generated = m_player.size() > 39 && m_player[39].GetInt32() != 0;
    int32_t number = m_player.size() > 12 ? m_player[12].GetInt32() : 0;
    if (archive.Serialize("Number", number) && archive.IsLoading() && m_player.size() > 12)
        m_player[12].SetInt32(number);
    SerializeFloat4(&archive, "afBuffCharacteristics", m_afBuffCharacteristics);
    SerializeFloat4(&archive, "afDebuffCharacteristics", m_afDebuffCharacteristics);
    archive.Serialize("iInjuryDiceModifier", m_iInjuryDiceModifier);

    if (!archive.IsStoring() || !generated) return true;
    auto* stored = Sdk::DynamicCast<Sdk::CArchiveDatabase>(&archive);
    Sdk::CDatabase* database = stored != nullptr ? stored->GetDatabase() : nullptr;
    if (database == nullptr) return true;  // only a database archive keeps the players' rows
    const std::string prefix = m_pTeam != nullptr && m_pTeam->m_eTeam == 0 ? "Home_" : "Away_";
    if (!StoreMatchPlayerRow(database, prefix, m_player)) {
        SDK_WARNING("Failed to store player");
        return false;
    }
    if (m_iExtraSkill != 0 && !StoreMatchPlayerSkill(database, prefix, GetId(), m_iExtraSkill)) {
        SDK_WARNING("Failed to store skill");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- team

CMatchTeam::CMatchTeam() {
    m_playerTypes.reserve(32);
    m_vecPlayersInit.reserve(32);
    m_vecExtraPlayersInit.reserve(32);
    m_aiTactics.reserve(32);
}

CMatchTeam& CMatchTeam::operator=(const CMatchTeam& other) {
    if (this == &other) return *this;
    m_iRaceId = other.m_iRaceId;
    m_ePlayerType = other.m_ePlayerType;
    m_eTeam = other.m_eTeam;
    m_team = other.m_team;
    m_race = other.m_race;
    m_playerTypes = other.m_playerTypes;
    m_vecPlayersInit = other.m_vecPlayersInit;
    m_vecExtraPlayersInit = other.m_vecExtraPlayersInit;
    m_iTrainedPlayer = other.m_iTrainedPlayer;
    m_bTrained = other.m_bTrained;
    m_iTrainingBonusId = other.m_iTrainingBonusId;
    m_fTrainingBonus = other.m_fTrainingBonus;
    m_mapAIPositions = other.m_mapAIPositions;
    m_aiTactics = other.m_aiTactics;
    m_bHasWizard = other.m_bHasWizard;
    m_uiSpectatorsboost = other.m_uiSpectatorsboost;
    m_uiNbBriberyOfReferee = other.m_uiNbBriberyOfReferee;
    m_uiNbApothecary = other.m_uiNbApothecary;
    m_uiNbGrogmeisterBabe = other.m_uiNbGrogmeisterBabe;
    m_iRerollModifer = other.m_iRerollModifer;
    m_bHalflingMasterChef = other.m_bHalflingMasterChef;
    m_bIgor = other.m_bIgor;
    m_uiNbDopedPlayers = other.m_uiNbDopedPlayers;
    m_uiPettyCashSet = other.m_uiPettyCashSet;
    m_uiPettyCashTotal = other.m_uiPettyCashTotal;
    m_uiPettyCashBonus = other.m_uiPettyCashBonus;
    m_uiPettyCashUsed = other.m_uiPettyCashUsed;
    m_vecRemovedStarPlayers = other.m_vecRemovedStarPlayers;
    std::copy(std::begin(other.m_auReserved), std::end(other.m_auReserved), std::begin(m_auReserved));
    return *this;
}

CMatchPlayer* CMatchTeam::GetTrainedPlayer() {
    if (m_iTrainedPlayer < 0 || static_cast<size_t>(m_iTrainedPlayer) >= m_vecPlayersInit.size()) return nullptr;
    return &m_vecPlayersInit[static_cast<size_t>(m_iTrainedPlayer)];
}

} // namespace KR
