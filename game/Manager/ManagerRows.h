#pragma once
// The checks and row reads that the data managers share: every failure is one
// warning, located where the manager reports it.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DatabaseQuery.h"
#include "game/DB/DBRow.h"
#include "game/DB/Database.h"
#include "game/DB/Query.h"

namespace KR {

inline constexpr const char* kManagerNullOutput = "Trying to use a null pointer as output";

// The configuration node has a child at every key path, checked in order
// (false at the first missing one, and for a null node).
template <class TKeys>
inline bool HasAllConfigKeys(const Sdk::CDataTree* node, const TKeys& keys) {
    if (!node) return false;
    for (const char* key : keys)
        if (!node->HasChild(key)) return false;
    return true;
}

// A database the managers may query: present and open.
inline bool IsManagerDatabaseLoaded(const CDatabase* database) { return database && database->IsLoaded(); }

} // namespace KR

// Warns (at the caller's place) and answers false when the output is null.
#define KR_CHECK_OUTPUT(output) ::KR::ManagerCheck((output) != nullptr, ::KR::kManagerNullOutput, __FILE__, __LINE__)
// Warns "Database not loaded" (or the text given) when the database is not open.
#define KR_CHECK_LOADED(database) \
    ::KR::ManagerCheck(::KR::IsManagerDatabaseLoaded(database), "Database not loaded", __FILE__, __LINE__)
#define KR_CHECK_LOADED_WITH(database, text) \
    ::KR::ManagerCheck(::KR::IsManagerDatabaseLoaded(database), (text), __FILE__, __LINE__)
// Runs a statement and appends every row it yields (rows of that width);
// "Query FAILED on TABLE <table>" and false when it cannot be prepared.
#define KR_QUERY_ALL_ROWS(database, statement, table, list, width) \
    ::KR::ManagerQueryAllRows((database), (statement), (table), (list), (width), __FILE__, __LINE__)
// Runs a statement of two integer columns into a map (first -> second; a
// later row of the same key wins); the warning and false when it cannot run.
#define KR_QUERY_INT_MAP(database, statement, table, map) \
    ::KR::ManagerQueryIntMap((database), (statement), (table), (map), __FILE__, __LINE__)
// "Query FAILED on TABLE <table>" and, with an ID, " with ID <id>".
#define KR_WARN_QUERY_FAILED(...) ::KR::ManagerWarnQueryFailed(__FILE__, __LINE__, __VA_ARGS__)

namespace KR {

inline bool ManagerCheck(bool ok, const char* text, const char* file, int line) {
    if (!ok) Sdk::Report(file, line, Sdk::OUTPUT_WARNING, text);
    return ok;
}

inline void ManagerWarnQueryFailed(const char* file, int line, const std::string& table) {
    Sdk::Report(file, line, Sdk::OUTPUT_WARNING, "Query FAILED on TABLE " + table);
}

inline void ManagerWarnQueryFailed(const char* file, int line, const std::string& table, int32_t id) {
    Sdk::Report(file, line, Sdk::OUTPUT_WARNING, "Query FAILED on TABLE " + table + " with ID " + std::to_string(id));
}

// Appends every remaining row of the query, each fetched into a row of that
// many values. True (the query ran).
inline bool FetchAllRows(Sdk::CDatabaseQuery& query, std::vector<CDBRow>* list, size_t width) {
    CDBRow row(width);
    while (CQuery::FetchRow(query, &row)) {
        list->push_back(row);
        row = CDBRow(width);
    }
    return true;
}

inline bool ManagerQueryAllRows(CDatabase* database, const std::string& statement, const std::string& table,
                                std::vector<CDBRow>* list, size_t width, const char* file, int line) {
    Sdk::CDatabaseQuery query(database, statement);
    if (!query.IsOpen()) {
        ManagerWarnQueryFailed(file, line, table);
        return false;
    }
    return FetchAllRows(query, list, width);
}

inline bool ManagerQueryIntMap(CDatabase* database, const std::string& statement, const std::string& table,
                               std::map<int32_t, int32_t>& map, const char* file, int line) {
    Sdk::CDatabaseQuery query(database, statement);
    if (!query.IsOpen()) {
        ManagerWarnQueryFailed(file, line, table);
        return false;
    }
    while (query.Step()) {
        int32_t key = 0, value = 0;
        query.GetColumnInt(0, key);
        query.GetColumnInt(1, value);
        map[key] = value;
    }
    return true;
}

// The list text of integers: "(" the integers joined by "," ")"; "()" for none.
inline std::string IntListToString(const std::vector<int32_t>& values) {
    std::string text = "(";
    for (size_t i = 0; i < values.size(); ++i) text += (i ? "," : "") + std::to_string(values[i]);
    return text + ")";
}

} // namespace KR
