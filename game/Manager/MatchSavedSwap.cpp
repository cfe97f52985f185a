// The saved-match team swap ("MgrMatchSetSavedMatch"): the match kept in the
// championship save moves to two other teams. And "MgrPreMatchSetMoney".

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Serialize/ArchiveDatabase.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/Query.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/ManagerScript.h"

namespace KR {

namespace {

// Moves the node of that name from one tree to the other and back.
void SwapSavedMatchNode(Sdk::CDataTree& a, Sdk::CDataTree& b, const char* name) {
    Sdk::CDataTree* inA = a.FindChild(name);
    Sdk::CDataTree* inB = b.FindChild(name);
    std::unique_ptr<Sdk::CDataTree> fromA = inA != nullptr ? a.DetachChild(inA) : nullptr;
    std::unique_ptr<Sdk::CDataTree> fromB = inB != nullptr ? b.DetachChild(inB) : nullptr;
    if (fromB) a.AddChild(std::move(fromB));
    if (fromA) b.AddChild(std::move(fromA));
}

// Characters sent off are back in play; no one has played this drive yet.
void ResetSavedMatchStates(Sdk::CDataTree& save) {
    for (const char* team : {"MatchState/TeamHome", "MatchState/TeamAway"}) {
        Sdk::CDataTree* node = save.FindChild(team);
        if (node == nullptr) continue;
        for (int index = 0;; ++index) {
            char name[16];
            std::snprintf(name, sizeof(name), "C%02d", index);
            Sdk::CDataTree* character = node->FindChild(name);
            if (character == nullptr) break;
            if (Sdk::CDataTree* played = character->FindChild("bPlayedThisDrive")) played->SetValue(Sdk::CAny(int32_t{0}));
            Sdk::CDataTree* state = character->FindChild("eState");
            if (state != nullptr && state->GetValue().GetInt32() == 4) state->SetValue(Sdk::CAny(int32_t{0}));
        }
    }
}

} // namespace

void CManagerMatch::SetSavedMatch(int32_t home, int32_t away) {
    CDatabaseSet* set = GetServices().m_pDatabaseSet;
    CDatabase* save = set != nullptr ? set->GetUser(CDatabaseSet::USER_CHAMPIONSHIP) : nullptr;
    if (save == nullptr || !save->IsLoaded()) {
        SDK_WARNING("Database not loaded");
        return;
    }
    CManagerGameLink* game = GetServices().m_pGame;
    const std::string file = std::filesystem::path(save->GetPath()).filename().string();
    const auto console = [game, &file](const std::string& before, const std::string& after) {
        if (game != nullptr) game->WriteConsole(before + file + after);
    };
    CDBRow info(DBColumnCount_SavedGameInfo);
    if (!CQuery::SelectById(DBTable_SavedGameInfo(), save, 1, &info)) {
        console("", " is not a valid save");
        return;
    }
    std::unique_ptr<Sdk::CDataTree> stored = Sdk::ParseDataTreeText(info[17].GetAsString());
    if (!stored) stored = std::make_unique<Sdk::CDataTree>("archive");
    const Sdk::CDataTree* id = stored->FindChild("uiMatchId");
    const int32_t matchId = id != nullptr ? id->GetValue().GetInt32() : 0;
    CDBRow calendar(DBColumnCount_Calendar);
    if (!CQuery::SelectById(DBTable_Calendar(), save, matchId, &calendar)) {
        console("", " has no match row");
        SDK_WARNING("Match not found");
        return;
    }
    calendar[2].SetInt32(home);
    calendar[1].SetInt32(away);
    CDBRow rules(DBColumnCount_Rule_Listing);
    if (!CQuery::SelectById(DBTable_Rule_Listing(), save, 1, &rules)) {
        console("", " has no rule defined");
        return;
    }
    // The new teams are read before anything is written.
    if (!InitMatch(nullptr, 0, save, 1, save, calendar, rules, 2, true, true)) {
        SDK_WARNING("Update failed");
        return;
    }
    // Everything the swap writes (the calendar row, the set-up's columns and
    // the saved match) is one transaction: a failure leaves the save whole.
    if (!save->BeginTransaction()) {
        ResetTeams();
        SDK_WARNING("Update failed");
        return;
    }
    bool ok = CQuery::UpdateTableRow<DBTABLE_Calendar>(DBTable_Calendar(), save, calendar, DBColumn_ID_0());
    Sdk::CDataTree written("archive");
    if (ok) {
        Sdk::CArchiveDatabase archive;
        archive.Open(&written, save, DBTable_SavedGameInfo(), "Match_strSave");
        archive.SetStoring(true);
        CMatchSetup setup;
        ok = SerializeMatchSetup(archive, setup);
    }
    ResetTeams();
    if (ok) {
        SwapSavedMatchNode(*stored, written, "Home");
        SwapSavedMatchNode(*stored, written, "Away");
        ResetSavedMatchStates(*stored);
        ok = CQuery::SelectById(DBTable_SavedGameInfo(), save, 1, &info);
    }
    if (ok) {
        info[17].SetString(Sdk::CArchiveDatabase::ToText(stored.get()));
        info[4].SetInt32(home);
        ok = CQuery::UpdateTableRow<DBTABLE_SavedGameInfo>(DBTable_SavedGameInfo(), save, info, DBColumn_ID_0());
    }
    if (ok && save->CommitTransaction()) {
        console("Update ", "");
        return;
    }
    save->RollbackTransaction();
    SDK_WARNING("Update failed");
}

int CManagerMatch::OnScriptSetSavedMatch() {
    const int32_t home = ManagerScriptIntArg();
    const int32_t away = ManagerScriptIntArg();
    SetSavedMatch(home, away);
    return 1;
}

void CManagerMatch::SetPreMatchMoney(int32_t amount) {
    CManagerGameLink* game = GetServices().m_pGame;
    CPreMatchInducementPanel* panel = game ? game->GetPreMatchInducementPanel() : nullptr;
    if (panel == nullptr) return;
    // Kept within 32 bits whatever a script passes.
    const int64_t expended = int64_t(panel->m_iExpended) + amount - panel->m_iSetAmount;
    panel->m_iExpended = static_cast<int32_t>(std::clamp<int64_t>(
        expended, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    panel->m_iSetAmount = amount;
    panel->Refresh();
}

int CManagerMatch::OnScriptSetPreMatchMoney(int32_t amount) {
    SetPreMatchMoney(amount);
    return 1;
}

} // namespace KR
