// What the match, replay and story lists read from saves through the user data.

#include <sqlite3.h>

#include <memory>
#include <string>

#include "Sdk/Common/Any.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DatabaseQuery.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/DatabaseUserFilter.h"
#include "game/UserData/Saves.h"
#include "game/UserData/UserData.h"

namespace KR {

namespace {

// The first row of a table into row; false without a row.
bool ReadFirstRow(CDatabase* database, const std::string& table, CDBRow& row) {
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = " SELECT  *  FROM " + table + " LIMIT  " + "1" + " ";
    bool ok = false;
    if (sqlite3_prepare_v2(database->GetHandle(), sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        const int count = sqlite3_column_count(stmt);
        row.assign(static_cast<size_t>(count), Sdk::CAny());
        for (int column = 0; column < count; ++column) {
            if (sqlite3_column_type(stmt, column) == SQLITE_INTEGER) {
                row[static_cast<size_t>(column)] = Sdk::CAny(static_cast<int32_t>(sqlite3_column_int(stmt, column)));
            } else {
                const auto* text = sqlite3_column_text(stmt, column);
                row[static_cast<size_t>(column)] =
                    Sdk::CAny(std::string(text ? reinterpret_cast<const char*>(text) : ""));
            }
        }
        ok = true;
    }
    sqlite3_finalize(stmt);
    return ok;
}

} // namespace

bool CUserData::ReadMatchSaveHeader(int kind, const std::string& name, CMatchSaveHeader* header) const {
    if (header == nullptr) {
        SDK_LOG(GetLog()).WriteLine("Null header pointer");
        SDK_WARNING("Null header pointer");
        return false;
    }
    if (!m_pSaves || !m_pSaves->HasSlot(kind, name)) return false;
    CDatabaseUserTablesFilter* filter = nullptr;
    if (kind == CDatabaseSet::USER_REPLAY) filter = new CDatabaseUserTablesFilterReplay;
    else if (kind == CDatabaseSet::USER_MATCH) filter = new CDatabaseUserTablesFilterMatch;
    else return false;
    if (!m_pSaves->Load(kind, name, filter, true)) return false;
    CDatabaseUser* database = m_pSaves->GetDatabase(kind);
    const bool ok = ReadFirstRow(database, "Home_Team_Listing", header->homeTeam) &&
                    ReadFirstRow(database, "Home_Races", header->homeRace) &&
                    ReadFirstRow(database, "Away_Team_Listing", header->awayTeam) &&
                    ReadFirstRow(database, "Away_Races", header->awayRace);
    database->Close();
    return ok;
}

bool CUserData::ReadStorySaveInfo(const std::string& name, std::string& storyName, std::string& storyContext) const {
    const int kind = CDatabaseSet::USER_SAVE;
    if (!m_pSaves || !m_pSaves->HasSlot(kind, name)) return false;
    if (!m_pSaves->Load(kind, name, new CDatabaseUserTablesFilterCampaign, true)) return false;
    CDatabaseUser* database = m_pSaves->GetDatabase(kind);
    bool ok = false;
    {
        Sdk::CDatabaseQuery query(database, " SELECT  Story_strName  ,  Story_strContext  FROM  SavedGameInfo ");
        if (query.Step()) {
            storyName = query.GetColumnText(0);
            storyContext = query.GetColumnText(1);
            ok = true;
        }
    }
    database->Close();
    return ok;
}

} // namespace KR
