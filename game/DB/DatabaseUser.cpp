#include "game/DB/DatabaseUser.h"

#include <vector>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DatabaseQuery.h"
#include "Sdk/Utility/String.h"
#include "game/DB/DatabaseFiles.h"
#include "game/DB/Schema.h"

namespace KR {

SDK_IMPLEMENT_CLASS(CDatabaseUser, "CDatabaseUser", &CDatabase::GetClassDesc())

namespace {

// Deletes a scratch database file and what SQLite may have left beside it.
bool RemoveScratchFile(const std::string& path) {
    bool removed = DatabaseFileRemove(path);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) removed = DatabaseFileRemove(path + suffix) && removed;
    return removed;
}

} // namespace

bool IsDatabaseFileObsolete(const std::string& userFile, const std::string& referenceFile) {
    if (DatabaseFileExists(userFile) && DatabaseFileSize(userFile) == 0) return true;
    return DatabaseFileTime(userFile) <= DatabaseFileTime(referenceFile);
}

bool CDatabaseUser::PrepareInit(Sdk::CLog* log) {
    if (!Sdk::CDatabase::Init()) return false;
    SetLog(log);
    m_bOpen = false;
    if (log) Sdk::CLog::SetCurrent(log);
    return true;
}

bool CDatabaseUser::InitExisting(CDatabase* source, const std::string& path, const CDatabaseUserTablesFilter* filter,
                                 Sdk::CLog* log, bool checkTimestamp, bool mustExist) {
    if (!PrepareInit(log)) return false;
    Sdk::CLogBlock block(log, "Init database");

    SDK_LOG(log).WriteLine("Check file existence");
    if (mustExist) {
        if (!DatabaseFileExists(path)) {
            SDK_WARNING("Could not find DB file " + path);
            return false;
        }
        if (checkTimestamp) {
            SDK_LOG(log).WriteLine("Check timestamp");
            if (IsDatabaseFileObsolete(path, source ? source->m_strFileName : std::string())) {
                SDK_MESSAGE("Obsolete database found " + path);
                return false;
            }
        }
    }

    if (!OpenFile(path)) {
        SDK_WARNING("Could not open DB file " + path);
        return false;
    }
    if (source) return CopyTables(source, filter);
    return true;
}

bool CDatabaseUser::InitMemory(CDatabase* source, const CDatabaseUserTablesFilter* filter, Sdk::CLog* log) {
    if (!PrepareInit(log)) return false;
    Sdk::CLogBlock block(log, "Init database");

    if (!OpenMemory()) {
        SDK_WARNING("Could not create new :memory: DB file ");
        return false;
    }
    return CopyTables(source, filter);
}

bool CDatabaseUser::InitRebuild(CDatabase* source, const std::string& path, const CDatabaseUserTablesFilter* filter,
                                Sdk::CLog* log) {
    return InitRebuildFilled(source, path, filter, log, TFillStep());
}

bool CDatabaseUser::InitRebuildFilled(CDatabase* source, const std::string& path,
                                      const CDatabaseUserTablesFilter* filter, Sdk::CLog* log, const TFillStep& fill) {
    if (!PrepareInit(log)) return false;
    Sdk::CLogBlock block(log, "Init database");

    SDK_LOG(log).WriteLine("Delete previous database if any");
    const std::string scratch = NormalizeDatabasePath(path + ".tmp");
    if (!RemoveScratchFile(scratch)) {
        SDK_WARNING("Could not remove old DB file " + path);
        return false;
    }

    if (!OpenFile(scratch)) {
        SDK_WARNING("Could not open new DB file " + path);
        RemoveScratchFile(scratch);
        return false;
    }
    const bool copied = CopyTables(source, filter) && (!fill || fill(*this));
    Close();
    if (!copied) {
        RemoveScratchFile(scratch);
        return false;
    }

    // The complete new database takes the place of the old file in one step.
    if (!DatabaseFileReplace(scratch, path)) {
        SDK_WARNING("Could not remove old DB file " + path);
        RemoveScratchFile(scratch);
        return false;
    }
    if (!OpenFile(path)) {
        SDK_WARNING("Could not open new DB file " + path);
        return false;
    }
    return true;
}

bool CDatabaseUser::CopyTables(CDatabase* source, const CDatabaseUserTablesFilter* filter) {
    TUserTableRuleList rules;
    if (filter) filter->GetTables(rules, source);
    if (!source) return false;

    // Table names go into statements as they are: only plain names pass.
    for (const CUserTableRule& rule : rules) {
        for (const std::string* name : {&rule.m_strSourceTable, &rule.m_strTargetTable}) {
            if (!IsPlainSqlIdentifier(*name)) {
                SDK_WARNING("Invalid table name " + *name);
                return false;
            }
        }
    }

    // 1. Create the target tables that this database lacks.
    std::vector<bool> existed(rules.size(), true);
    std::vector<std::string> created;
    if (!ExecuteDML("BEGIN TRANSACTION;")) return false;
    bool failed = false;
    for (size_t i = 0; i < rules.size() && !failed; ++i) {
        const CUserTableRule& rule = rules[i];
        existed[i] = TableExists(rule.m_strTargetTable, "main");
        if (existed[i]) continue;

        Sdk::CDatabaseQuery query(source, "SELECT sql FROM sqlite_master WHERE type='table' AND name=" +
                                              Sdk::CDatabase::QuoteText(rule.m_strSourceTable) + ";");
        if (!query.Step()) {
            SDK_WARNING("Unexpected error in database initialization");
            failed = true;
            break;
        }
        std::string sql = query.GetColumnText(0);
        query.Close();
        Sdk::StrReplace(sql, "[", "");
        Sdk::StrReplace(sql, "]", "");
        Sdk::StrReplace(sql, "CREATE TABLE " + rule.m_strSourceTable, "CREATE TABLE " + rule.m_strTargetTable);
        // A statement written otherwise than "CREATE TABLE <name>" cannot be
        // renamed: it would create the source's table instead of the target.
        if (!ExecuteDML(sql) || !TableExists(rule.m_strTargetTable, "main")) {
            failed = true;
            break;
        }
        created.push_back(rule.m_strTargetTable);
    }
    if (failed || !ExecuteDML("COMMIT TRANSACTION;")) {
        ExecuteDML("ROLLBACK TRANSACTION;");
        return false;
    }

    // 2. Copy the rows. Normally this database attaches the source under
    // "src"; an in-memory source cannot be attached by name, so the source
    // attaches this database's file under "dst" instead.
    const bool sourceInMemory = Sdk::StrEndsWith(source->m_strFileName, "memory:");
    CDatabase* runner = sourceInMemory ? source : this;
    const CDatabase* attached = sourceInMemory ? static_cast<CDatabase*>(this) : source;
    const std::string alias = sourceInMemory ? "dst" : "src";
    const std::string from = sourceInMemory ? "main" : "src";
    const std::string to = sourceInMemory ? "dst" : "main";

    if (!runner->ExecuteDML("ATTACH DATABASE " + Sdk::CDatabase::QuoteText(attached->m_strFileName) + " AS " + alias +
                            ";")) {
        DropTables(created);
        return false;
    }
    if (!runner->ExecuteDML("BEGIN TRANSACTION;")) {
        failed = true;
    } else {
        for (size_t i = 0; i < rules.size() && !failed; ++i) {
            if (existed[i]) continue;
            const CUserTableRule& rule = rules[i];
            std::string insert = "INSERT INTO " + to + "." + rule.m_strTargetTable + " SELECT * FROM " + from + "." +
                                 rule.m_strSourceTable + " ";
            if (!rule.m_strCondition.empty()) insert += "WHERE " + rule.m_strCondition;
            insert += ";";
            if (!runner->ExecuteDML(insert)) failed = true;
        }
        if (failed || !runner->ExecuteDML("COMMIT TRANSACTION;")) {
            runner->ExecuteDML("ROLLBACK TRANSACTION;");
            failed = true;
        }
    }
    const bool detached = runner->ExecuteDML("DETACH DATABASE " + alias + ";");
    if (failed || !detached) {
        DropTables(created);
        return false;
    }
    return true;
}

void CDatabaseUser::DropTables(const std::vector<std::string>& tables) {
    if (tables.empty()) return;
    if (!ExecuteDML("BEGIN TRANSACTION;")) return;
    for (const std::string& table : tables) ExecuteDML("DROP TABLE IF EXISTS main." + table + ";");
    if (!ExecuteDML("COMMIT TRANSACTION;")) ExecuteDML("ROLLBACK TRANSACTION;");
}

} // namespace KR
