#include "game/Manager/NameGenerator.h"

#include <set>

#include "Sdk/Common/Log.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/Schema.h"
#include "game/Localize/Localize.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerScript.h"

namespace KR {

void CNameTypeState::Restart() {
    m_pGenerator = std::make_unique<CRandomMersenneTwister>(static_cast<uint32_t>(m_iSeed));
    m_pDrawBag = std::make_unique<Sdk::CRandomDrawBag>(0, static_cast<int32_t>(m_uTotal) - 1, m_pGenerator.get());
}

namespace {

using TNameScript = TManagerScriptInstance<CNameGenerator>;

} // namespace

CNameGenerator::CNameGenerator() {
    TNameScript::Set(this);
    using N = CNameGenerator;
    RegisterManagerScriptFunction("NameGeneratorGenerate", ManagerScriptCallInt<N, &N::OnConsoleGenerate>);
    RegisterManagerScriptFunction("NameGeneratorTest", ManagerScriptCallInt<N, &N::OnConsoleTest>);
    RegisterManagerScriptFunction("NameGeneratorDump", ManagerScriptCall<N, &N::OnConsoleDump>);
    RegisterManagerScriptFunction("NameGeneratorInitMain", ManagerScriptCall<N, &N::OnConsoleInitMain>);
}

CNameGenerator::~CNameGenerator() { TNameScript::Clear(this); }

void CNameGenerator::WriteConsole(const std::string& text) const {
    if (CManagerGameLink* game = GetServices().m_pGame) game->WriteConsole(text);
}

int CNameGenerator::OnConsoleGenerate(int32_t nameType) {
    std::string name;
    GenerateName(nameType, &name);
    WriteConsole(name);
    SDK_LOG(GetServices().m_pLog).WriteLine("Name Generated: " + name);
    return 1;
}

int CNameGenerator::OnConsoleTest(int32_t nameType) {
    const CNameTypeState* state = FindNameType(nameType);
    const uint32_t total = state ? state->m_uTotal : 0;
    WriteConsole("Nb: " + std::to_string(total));
    std::set<std::string> seen;
    uint32_t repeats = 0;
    for (uint32_t i = 0; i < total; ++i) {
        std::string name;
        GenerateName(nameType, &name);
        if (!seen.insert(name).second) {
            WriteConsole("Already generated (" + name + ")!!!");
            ++repeats;
        }
    }
    WriteConsole("Already gen: " + std::to_string(repeats));
    return 1;
}

int CNameGenerator::OnConsoleDump() {
    WriteConsole("Processing...");
    std::vector<CDBRow> types;
    GetNameTypes(&types);
    Sdk::CLog* log = GetServices().m_pLog;
    for (const CDBRow& type : types) {
        const int32_t id = type.empty() ? 0 : type[0].GetInt32();
        // One block a type, one name a line.
        Sdk::CLogBlock block = SDK_LOG(log).OpenBlock("Player name type ID : " + std::to_string(id));
        const CNameTypeState* state = FindNameType(id);
        const uint32_t total = state ? state->m_uTotal : 0;
        for (uint32_t i = 0; i < total; ++i) {
            std::string name;
            GenerateName(id, &name);
            SDK_LOG(log).WriteLine(name);
        }
    }
    WriteConsole("OK!");
    return 1;
}

int CNameGenerator::OnConsoleInitMain() {
    InitOnDatabase(GetMainDatabase());
    return 1;
}

CDatabase* CNameGenerator::GetMainDatabase() const {
    const CDatabaseSet* set = GetServices().m_pDatabaseSet;
    return set ? set->GetMain() : nullptr;
}

std::string CNameGenerator::GetLanguageColumn() const {
    // The language names a column: only a known language column is used.
    if (const CLocalize* localize = GetServices().m_pLocalize)
        if (const CLocalizeLanguage* language = localize->GetCurrentLanguage())
            if (IsDBLanguageColumn(language->GetName())) return language->GetName();
    return "English";
}

bool CNameGenerator::Init(const Sdk::CDataTree* /*node*/) {
    CDatabase* main = GetMainDatabase();
    if (!IsManagerDatabaseLoaded(main)) {
        SDK_LOG(GetServices().m_pLog).WriteLine("Main DB is not loaded!");
        return false;
    }
    return LoadNameTypes(main);
}

void CNameGenerator::Release() { m_pNameTypes.reset(); }

bool CNameGenerator::InitOnDatabase(CDatabase* database) {
    if (!KR_CHECK_LOADED(database)) return false;
    return LoadNameTypes(database);
}

bool CNameGenerator::LoadNameTypes(CDatabase* database) {
    Release();
    m_pDatabase = database;
    CDatabase* main = GetMainDatabase();
    m_bPersist = database != main;
    m_pNameTypes = std::make_unique<std::map<int32_t, CNameTypeState>>();
    {
        CDatabaseAttachment attachment;
        if (m_bPersist) attachment.Attach(database, main, "MainDB");
        const std::string names = m_bPersist ? "MainDB.Player_Names" : "Player_Names";
        auto count = [&names](int part) {
            return " ( SELECT  COUNT ( ID )  FROM  " + names + "  WHERE  " + names +
                   ".idPlayer_Name_Types  =  Player_Name_Types.ID  AND  " + names + ".iPart  =  " +
                   std::to_string(part) + " ) ";
        };
        Sdk::CDatabaseQuery query(database, " SELECT  ID  ,  iRandomSeed  ,  iRandomIndex  ,  " + count(1) + " ,  " +
                                                count(2) + "  FROM  Player_Name_Types ");
        if (!query.IsOpen()) {
            KR_WARN_QUERY_FAILED(DBTable_Player_Name_Types());
            return false;
        }
        while (query.Step()) {
            int32_t id = 0, seed = 0, drawn = 0, part1 = 0, part2 = 0;
            query.GetColumnInt(0, id);
            query.GetColumnInt(1, seed);
            query.GetColumnInt(2, drawn);
            query.GetColumnInt(3, part1);
            query.GetColumnInt(4, part2);
            CNameTypeState state;
            state.m_uPart1Count = static_cast<uint32_t>(part1);
            state.m_uPart2Count = static_cast<uint32_t>(part2);
            const uint64_t total = uint64_t(state.m_uPart1Count) * state.m_uPart2Count;
            state.m_uTotal = total == 0 ? 1u : static_cast<uint32_t>(std::min<uint64_t>(total, 0x7FFFFFFEu));
            if (seed == 0) {
                seed = GetUnsyncRandom()->RangeInt(1, static_cast<int32_t>(state.m_uTotal));
                state.m_bSeedChanged = true;
            }
            state.m_iSeed = seed;
            // A stored index beyond the order starts it again.
            state.m_uDrawn = static_cast<uint32_t>(drawn) < state.m_uTotal ? static_cast<uint32_t>(drawn) : 0u;
            state.Restart();
            (*m_pNameTypes)[id] = std::move(state);
        }
    }

    // New seeds are stored all together or not at all.
    const bool transaction = m_bPersist && database->BeginTransaction();
    for (auto& [id, state] : *m_pNameTypes) {
        if (m_bPersist && state.m_bSeedChanged) {
            if (!CQuery::Update(DBTable_Player_Name_Types(), database, DBColumn_iRandomSeed_2(), id, state.m_iSeed)) {
                KR_WARN_QUERY_FAILED(DBTable_Player_Name_Types(), id);
                if (transaction) database->RollbackTransaction();
                return false;
            }
        }
        for (uint32_t i = 0; i < state.m_uDrawn; ++i) state.m_pDrawBag->Draw();
    }
    if (transaction) database->CommitTransaction();
    return true;
}

bool CNameGenerator::GenerateName(const int32_t& nameType, std::string* name) {
    if (!KR_CHECK_OUTPUT(name)) return false;
    if (nameType == 0) return true;
    if (!m_pNameTypes) m_pNameTypes = std::make_unique<std::map<int32_t, CNameTypeState>>();
    CNameTypeState& state = (*m_pNameTypes)[nameType];
    if (state.m_uPart1Count == 0 || state.m_uPart2Count == 0 || !state.m_pDrawBag) {
        SDK_WARNING("Missing parts in name generator");
        return false;
    }
    const uint32_t combination = static_cast<uint32_t>(state.m_pDrawBag->Draw());
    const uint32_t part1 = combination / state.m_uPart2Count;
    const uint32_t part2 = combination % state.m_uPart2Count;
    const std::string language = GetLanguageColumn();
    auto part = [&](int kind, uint32_t offset) {
        return " ( SELECT  " + language + "  FROM  Player_Names  WHERE  idPlayer_Name_Types  =  " +
               std::to_string(nameType) + "  AND  iPart  =  " + std::to_string(kind) + "  LIMIT  " +
               std::to_string(offset) + " , 1 ) ";
    };
    Sdk::CDatabaseQuery query(GetMainDatabase(), " SELECT " + part(1, part1) + " , " + part(2, part2));
    if (!query.Step()) {
        KR_WARN_QUERY_FAILED(DBTable_Player_Names());
        return false;
    }
    const std::string text = query.GetColumnText(0) + query.GetColumnText(1);
    query.Close();

    // After the last combination the order starts again from its beginning.
    if (++state.m_uDrawn >= state.m_uTotal) {
        state.m_uDrawn = 0;
        state.Restart();
    }
    if (m_bPersist && !CQuery::Update(DBTable_Player_Name_Types(), m_pDatabase, DBColumn_iRandomIndex_3(), nameType,
                                      static_cast<int32_t>(state.m_uDrawn))) {
        KR_WARN_QUERY_FAILED(DBTable_Player_Name_Types(), nameType);
        return false;
    }
    *name = text;
    return true;
}

bool CNameGenerator::GetNameTypes(std::vector<CDBRow>* list) const {
    if (!KR_CHECK_OUTPUT(list)) return false;
    return KR_QUERY_ALL_ROWS(m_pDatabase, " SELECT  *  FROM  Player_Name_Types ",
                             DBTable_Player_Name_Types(), list, DBColumnCount_Player_Name_Types);
}

const CNameTypeState* CNameGenerator::FindNameType(int32_t nameType) const {
    if (!m_pNameTypes) return nullptr;
    const auto found = m_pNameTypes->find(nameType);
    return found != m_pNameTypes->end() ? &found->second : nullptr;
}

} // namespace KR
