#include "game/Game/Replay/ReplayManager.h"

#include <algorithm>

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/Database.h"
#include "Sdk/Data/DatabaseQuery.h"
#include "Sdk/Serialize/ArchiveDatabase.h"
#include "game/App/GameVariables.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/DatabaseUserFilter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Game/StateGame.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Net/NetManager.h"
#include "game/UserData/Saves.h"

namespace KR {

namespace {

constexpr const char* kReplayLivePrefix = "[LIVE]";
constexpr int32_t kReplayEndType = 59;
constexpr int32_t kReplayFloatParamType = 27;

} // namespace

CReplayManager::CReplayManager(CActorGame* owner) : m_pOwner(owner) {}

CReplayManager::~CReplayManager() = default;

// ------------------------------------------------------------ services

CSaves* CReplayManager::GetSaves() const { return m_services.pSaves; }

CManagerMatch* CReplayManager::GetMatchManager() const { return m_services.pMatchManager; }

CNetManager* CReplayManager::GetNetManager() const { return m_services.pNetManager; }

Sdk::CLog* CReplayManager::GetLog() const {
    if (m_services.pLog != nullptr) return m_services.pLog;
    return m_pOwner != nullptr ? m_pOwner->GetLog() : Sdk::CLog::GetCurrent();
}

Sdk::CDatabase* CReplayManager::GetDatabase() const {
    CSaves* saves = GetSaves();
    Sdk::CDatabase* database = saves != nullptr ? saves->GetDatabase(kSaveSlot) : nullptr;
    return database != nullptr && database->IsOpen() ? database : nullptr;
}

bool CReplayManager::IsRealTimeMatch() const {
    const CActorMatch* match = m_pOwner != nullptr ? m_pOwner->GetMatchActor() : nullptr;
    return match != nullptr && match->IsRealTime();
}

// ------------------------------------------------------------ open and close

void CReplayManager::Reset() {
    m_pArchive.reset();
    if (m_pSetup) m_pSetup->Clear();
    m_pSetup.reset();
    m_bEndRequested = false;
    m_uLastTurnRead = 0;
    m_bLive = false;
    m_iMode = MODE_RECORDING;
}

bool CReplayManager::Open(int32_t mode, const std::string& requested) {
    // Every check comes before any change: a refused replay leaves the
    // manager as it was (a failed recording must not go on writing rows).
    if (mode != MODE_PLAYBACK && mode != MODE_RECORDING) return false;
    if (mode == MODE_PLAYBACK &&
        (m_pOwner == nullptr || !Sdk::IsKindOf<CStateGameMenus>(m_pOwner->GetState(0)))) {
        SDK_LOG(GetLog()).WriteLine("Replay : a replay is played back from the menus only");
        return false;
    }
    CSaves* saves = GetSaves();
    if (saves == nullptr) {
        SDK_LOG(GetLog()).WriteLine("Replay : no saved-games service");
        return false;
    }
    Close();

    std::string name = requested;
    auto archive = std::make_unique<Sdk::CArchiveDatabase>();
    std::unique_ptr<Sdk::CDataTree> setup;
    const int32_t previousMode = m_iMode;
    m_iMode = mode; // read by WriteHeader and ArchiveHeader

    auto fail = [this, previousMode, saves](const std::string& why) {
        SDK_LOG(GetLog()).WriteLine("Replay : " + why);
        m_pArchive.reset();
        m_pSetup.reset();
        m_iMode = previousMode;
        if (CDatabaseUser* database = saves->GetDatabase(kSaveSlot)) database->Close();
        return false;
    };

    if (mode == MODE_RECORDING) {
        CNetManager* net = GetNetManager();
        if (CGameVariables::GetInstance() != nullptr && CGameVariables::GetBool("TagHostReplayFile", false) &&
            net != nullptr && net->IsHosting())
            name += "_h";
        CDatabaseUserTablesFilterReplay filter;
        if (!saves->CreateSave(kSaveSlot, name, &filter)) return fail("could not create the replay " + name);
        m_pArchive = std::move(archive);
        if (!WriteHeader(name)) return fail("could not write the header of " + name);
        saves->RefreshOpenEntry(kSaveSlot);
        m_pArchive->SetStoring(true);
        m_pSetup = std::make_unique<Sdk::CDataTree>();
    } else {
        if (!saves->Load(kSaveSlot, name, new CDatabaseUserTablesFilterReplay(), true))
            return fail("could not load the replay " + name);
        Sdk::CDatabase* database = GetDatabase();
        std::string text;
        {
            Sdk::CDatabaseQuery query(database, " SELECT Match_strSave FROM SavedGameInfo WHERE ID = ? ",
                                      Sdk::TDatabaseParamList{Sdk::CDatabaseParam(int32_t{1})});
            if (!query.Step()) return fail("the replay " + name + " has no header");
            text = query.GetColumnText(0);
        }
        setup = Sdk::CDataTree::ParseText(text);
        if (!setup) return fail("the header of the replay " + name + " cannot be read");
        m_pArchive = std::move(archive);
        m_pArchive->SetStoring(false);
        m_pSetup = std::move(setup);
    }
    m_pArchive->Open(m_pSetup.get(), GetDatabase(), "SavedGameInfo", "Match_strSave");
    if (!ArchiveHeader()) return fail("the replay " + name + " does not fit this game (set-up or turn settings)");

    m_strFileName = name;
    m_bEndRequested = false;
    m_uLastTurnRead = 0;
    m_bLive = mode == MODE_PLAYBACK && name.rfind(kReplayLivePrefix, 0) == 0;
    if (mode == MODE_PLAYBACK) {
        // The match is loaded from the replay's set-up; the menu leaves.
        m_pOwner->PostChangeState(&CreateStateGameMatchLoad);
        if (CActorGui* gui = m_pOwner->GetGuiActor()) gui->PostPopState();
    }
    return true;
}

void CReplayManager::Close() {
    const bool open = IsOpen();
    Reset();
    if (!open) return;
    if (CSaves* saves = GetSaves())
        if (CDatabaseUser* database = saves->GetDatabase(kSaveSlot)) database->Close();
}

bool CReplayManager::WriteHeader(const std::string& name) {
    Sdk::CDatabase* database = GetDatabase();
    if (!IsOpen() || database == nullptr) return false;
    const CManagerMatch* match = GetMatchManager();
    int32_t stadium = 1;
    if (CGameVariables::GetInstance() != nullptr) stadium = CGameVariables::GetInt("iStadium", 1);
    // A 30-value row: every value the integer 0 but the key (new) and the
    // header fields, all bound.
    std::string sql = " INSERT  INTO SavedGameInfo VALUES  (NULL";
    Sdk::TDatabaseParamList values(29, Sdk::CDatabaseParam(int32_t{0}));
    values[0] = Sdk::CDatabaseParam(name);
    values[2] = Sdk::CDatabaseParam(GetDataVersion().ToString());
    values[16] = Sdk::CDatabaseParam(std::string());
    values[17] = Sdk::CDatabaseParam(match != nullptr ? match->GetDifficultyLevel() : int32_t{0});
    values[18] = Sdk::CDatabaseParam(stadium);
    values[19] = Sdk::CDatabaseParam(int32_t{match != nullptr && match->IsDeathZoneEnabled() ? 1 : 0});
    for (size_t i = 0; i < values.size(); ++i) sql += ",?";
    sql += ")";
    if (!database->ExecuteDML(sql, values)) {
        SDK_LOG(GetLog()).WriteLine(std::string("Query FAILED on TABLE ") + "SavedGameInfo");
        return false;
    }
    // The match manager holds no rule-listing or calendar row of its own
    // yet: the rows the filter copied ("ID=0") stand for them.
    return true;
}

bool CReplayManager::ArchiveHeader() {
    if (!IsOpen()) return true;
    CManagerMatch* match = GetMatchManager();
    CNetManager* net = GetNetManager();
    uint32_t turnDuration = net != nullptr ? net->GetTurnDuration() : 0;
    uint32_t offset = net != nullptr ? net->GetTurnExecutionOffset() : 0;
    uint32_t step = net != nullptr ? net->GetLocalTurnDuration() : 0;
    uint32_t start = net != nullptr ? net->GetCurrentTurn() : 0;
    if (m_pArchive->IsStoring()) {
        if (match != nullptr) match->ArchiveMatchSetup(*m_pArchive);
        m_pArchive->Serialize("uiTurnDuration", turnDuration);
        // The turn settings that decide where recorded turns fall.
        m_pArchive->Serialize("uiTurnExecutionOffset", offset);
        m_pArchive->Serialize("uiFixedStep", step);
        m_pArchive->Serialize("uiStartTurn", start);
    } else {
        // The turn settings are compared before anything is set up, so a
        // refused replay changes nothing. Values a replay does not carry are
        // not compared.
        uint32_t stored = 0;
        if (m_pArchive->Serialize("uiTurnExecutionOffset", stored) && stored != offset) return false;
        if (m_pArchive->Serialize("uiFixedStep", stored) && stored != step) return false;
        if (m_pArchive->Serialize("uiStartTurn", stored) && stored != start) return false;
        // A replay whose set-up cannot be read cannot be played.
        if (match != nullptr && !match->ArchiveMatchSetup(*m_pArchive)) return false;
        if (match != nullptr) {
            match->SetTeamPlayerKind(0, 3);
            match->SetTeamPlayerKind(1, 3);
        }
        if (m_pArchive->Serialize("uiTurnDuration", turnDuration) && net != nullptr)
            net->SetTurnSettings(turnDuration, net->GetResendDuration(),
                                 static_cast<uint32_t>(net->GetLossFraction() * 100.0f + 0.5f));
    }
    m_pArchive->Commit();
    return true;
}

// ------------------------------------------------------------ recording

void CReplayManager::WriteTurn(const CTurnBatch& batch) {
    Sdk::CDatabase* database = IsOpen() ? GetDatabase() : nullptr;
    if (database == nullptr) return;
    static const std::string sql =
        std::string(" INSERT  INTO ") + DBTable_Replay_NetCommands() + " VALUES  (NULL,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
    // One transaction per batch: a turn's rows go in together.
    const bool transaction = !database->IsInTransaction() && database->BeginTransaction();
    for (const CNetCommand* record : batch.commands) {
        if (record == nullptr) continue;
        // The sender's low word: an all-ones 64-bit id does not fit SQLite's integers.
        Sdk::TDatabaseParamList values{Sdk::CDatabaseParam(batch.uTurn), Sdk::CDatabaseParam(batch.uSenderLow),
                                       Sdk::CDatabaseParam(record->GetType())};
        for (const uint8_t byte : record->GetArguments()) values.emplace_back(static_cast<int32_t>(byte));
        if (!database->ExecuteDML(sql, values)) {
            SDK_LOG(GetLog()).WriteLine("INSERT query failed");
            break;
        }
    }
    if (transaction) database->CommitTransaction();
}

// ------------------------------------------------------------ playback

bool CReplayManager::ReadRows(std::map<uint32_t, std::vector<SRow>>& turns) const {
    Sdk::CDatabase* database = IsOpen() ? GetDatabase() : nullptr;
    if (database == nullptr) return false;
    Sdk::CDatabaseQuery query(database, std::string(" SELECT  *  FROM  ") + DBTable_Replay_NetCommands() +
                                            " ORDER BY iTurn, ID");
    while (query.Step()) {
        Sdk::CDatabaseStatement* statement = query.GetStatement();
        int64_t turn = 0, sender = 0;
        int32_t type = 0;
        if (statement == nullptr || statement->GetColumnCount() < 16 || !statement->ReadInt64(1, turn) ||
            !statement->ReadInt64(2, sender) || !statement->ReadInt(3, type))
            continue;
        SRow row;
        row.uTurn = static_cast<uint32_t>(turn);
        row.uSender = static_cast<uint32_t>(sender);
        row.command.SetType(type);
        for (int column = 4; column < 16; ++column) {
            int32_t value = 0;
            statement->ReadInt(column, value);
            row.command.SetByte(static_cast<size_t>(column), static_cast<uint8_t>(value));
        }
        turns[row.uTurn].push_back(row);
    }
    return true;
}

CTurnBatchData CReplayManager::MakeBatch(uint32_t turn, const std::vector<SRow>& rows, bool& stop) {
    CTurnBatchData batch;
    batch.uSenderLow = rows.empty() ? 0 : rows.front().uSender;
    batch.uTurn = turn;
    for (const SRow& row : rows) {
        const int32_t type = row.command.GetType();
        if (type == 18 || type == 44) continue; // pauses are not replayed
        if (type == kReplayEndType) stop = true;
        batch.commands.push_back(row.command);
    }
    return batch;
}

void CReplayManager::HandOver(const CTurnBatchData& batch) const {
    if (CNetManager* net = GetNetManager()) net->AddReceivedBatch(batch);
}

void CReplayManager::ReadAll() {
    std::map<uint32_t, std::vector<SRow>> turns;
    m_uLastTurnRead = 0;
    if (!ReadRows(turns)) return;
    uint32_t previous = 0;
    uint32_t previousSender = 0;
    bool stop = false;
    for (const auto& [turn, rows] : turns) {
        if (stop) break;
        CTurnBatchData batch = MakeBatch(turn, rows, stop);
        FillGap(previous, turn);
        m_uLastTurnRead = std::max(m_uLastTurnRead, turn);
        previous = turn;
        previousSender = batch.uSenderLow;
        HandOver(batch);
    }
    if (stop || m_bLive) return;
    const CNetManager* net = GetNetManager();
    const uint32_t duration = net != nullptr && net->GetTurnDuration() != 0 ? net->GetTurnDuration() : 1;
    CTurnBatchData end;
    end.uSenderLow = previousSender;
    end.uTurn = previous + (IsRealTimeMatch() ? kRealTimeEndDelay : kTurnBasedEndDelay) / duration;
    CNetCommand record(kReplayEndType);
    record.SetUInt32(4, 1);
    end.commands.push_back(record);
    HandOver(end);
}

void CReplayManager::ReadLive() {
    std::map<uint32_t, std::vector<SRow>> turns;
    if (!ReadRows(turns)) return;
    const CNetManager* net = GetNetManager();
    const uint32_t received = net != nullptr ? net->GetLastReceivedTurn() : 0;
    const uint32_t current = net != nullptr ? net->GetCurrentTurn() : 0;
    uint32_t previous = 0;
    bool stop = false;
    for (const auto& [turn, rows] : turns) {
        if (stop) break;
        CTurnBatchData batch = MakeBatch(turn, rows, stop);
        const bool fresh = turn > received && turn > current;
        if (fresh) FillGap(previous, turn);
        m_uLastTurnRead = std::max(m_uLastTurnRead, turn);
        previous = turn;
        if (fresh) HandOver(batch);
    }
}

void CReplayManager::FillGap(uint32_t previous, uint32_t next) {
    int32_t n = (static_cast<int32_t>(next) - static_cast<int32_t>(previous)) / 20;
    n = std::min(n, 35);
    if (n < 2) return;
    auto factorBatch = [this](uint32_t turn, int32_t step) {
        CTurnBatchData batch;
        batch.uSenderLow = 1;
        batch.uTurn = turn;
        CNetCommand record(kReplayFloatParamType);
        record.SetFloat(4, static_cast<float>(1.0 + static_cast<double>(0.2f) * step));
        batch.commands.push_back(record);
        HandOver(batch);
    };
    for (int32_t j = 1; j <= n - 1; ++j) {
        const uint32_t turn = previous + 10u * static_cast<uint32_t>(j);
        if (turn > previous && turn < next) factorBatch(turn, j);
    }
    for (int32_t k = n - 1; k >= 1; --k) {
        const uint32_t turn = next - 10u * static_cast<uint32_t>(k);
        if (turn > previous && turn < next) factorBatch(turn, k);
    }
}

} // namespace KR
