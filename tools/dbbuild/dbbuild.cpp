// dbbuild: builds a game database from SQL text sources.
//
//   dbbuild <output.db> <schema.sql> [rows.sql ...]
//
// Runs the schema and then each row file, in the order given, inside one
// transaction on a new database written beside the output ("<output>.tmp").
// Only a database that was built without any error replaces the output; on
// the first failing statement the tool names the file, the line and SQLite's
// message, writes nothing and exits with 1.
//
// After the rows have loaded, the references between the content tables are
// checked (a player type's race, a starting skill's skill, a star player's
// race, a predefined player's type...): every row that names a missing row is
// reported with its table and ID, and the database is not written.

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
    return static_cast<bool>(file) || file.eof();
}

// 1-based line of a position of the text.
int LineAt(const std::string& text, size_t position) {
    int line = 1;
    for (size_t i = 0; i < position && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

// The position of the first character of a statement: past blanks and "--" comment lines.
size_t StatementStart(const std::string& text, size_t position) {
    while (position < text.size()) {
        const char c = text[position];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++position;
        } else if (c == '-' && position + 1 < text.size() && text[position + 1] == '-') {
            const size_t end = text.find('\n', position);
            position = end == std::string::npos ? text.size() : end + 1;
        } else {
            break;
        }
    }
    return position;
}

bool Execute(sqlite3* db, const char* statement) {
    return sqlite3_exec(db, statement, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Runs every statement of the file; on failure reports "<file>:<line>: ...".
bool RunFile(sqlite3* db, const std::string& path, const std::string& text, int& statements) {
    const char* const begin = text.c_str();
    const char* next = begin;
    while (*next) {
        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;
        const int prepared = sqlite3_prepare_v2(db, next, -1, &statement, &tail);
        const size_t at = StatementStart(text, static_cast<size_t>(next - begin));
        if (prepared != SQLITE_OK) {
            std::fprintf(stderr, "%s:%d: SQL error: %s\n", path.c_str(), LineAt(text, at), sqlite3_errmsg(db));
            return false;
        }
        if (statement) {
            int rc = SQLITE_ROW;
            while (rc == SQLITE_ROW) rc = sqlite3_step(statement);
            if (rc != SQLITE_DONE) {
                std::fprintf(stderr, "%s:%d: SQL error: %s\n", path.c_str(), LineAt(text, at), sqlite3_errmsg(db));
                sqlite3_finalize(statement);
                return false;
            }
            sqlite3_finalize(statement);
            ++statements;
        }
        if (!tail || tail == next) break;
        next = tail;
    }
    return true;
}

// A column of a table that holds the ID of a row of another table. With
// zeroAllowed, 0 (and NULL) means "none" and is not checked.
struct SReference {
    const char* table;
    const char* column;
    const char* target;
    bool zeroAllowed;
};

const SReference kReferences[] = {
    {"Races_StarPlayers", "idRaces", "Races", false},
    {"Races_StarPlayers", "idPlayer_Types", "Player_Types", false},
    {"Player_Types", "idRaces", "Races", false},
    {"Player_Types", "idPlayer_BaseTypes", "Player_BaseTypes", false},
    {"Player_Types", "idPlayer_Name_Types", "Player_Name_Types", true},
    {"Player_Type_Skills", "idPlayer_Types", "Player_Types", false},
    {"Player_Type_Skills", "idSkill_Listing", "Skill_Listing", false},
    {"Player_Type_Skill_Categories_Normal", "idPlayer_Types", "Player_Types", false},
    {"Player_Type_Skill_Categories_Normal", "idSkill_Categories", "Skill_Categories", false},
    {"Player_Type_Skill_Categories_Double", "idPlayer_Types", "Player_Types", false},
    {"Player_Type_Skill_Categories_Double", "idSkill_Categories", "Skill_Categories", false},
    {"Player_Listing", "idPlayer_Types", "Player_Types", false},
    {"Player_Listing", "idRaces", "Races", false},
    {"Player_Listing", "idTeam_Listing", "Team_Listing", true},
    {"Player_Skills", "idPlayer_Listing", "Player_Listing", false},
    {"Player_Skills", "idSkill_Listing", "Skill_Listing", false},
    {"Team_Listing", "idRaces", "Races", false},
    {"Equipment_Listing", "idRaces", "Races", true},
    {"Equipment_Listing", "idPlayer_Types", "Player_Types", true},
};

bool TableExists(sqlite3* db, const char* table) {
    sqlite3_stmt* statement = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &statement,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, table, -1, SQLITE_STATIC);
        found = sqlite3_step(statement) == SQLITE_ROW;
    }
    sqlite3_finalize(statement);
    return found;
}

// Reports every row naming a missing row ("<table> row <ID>: <column> <value>
// names no <target> row"); false when there was one. Tables that the sources
// do not create are not checked.
bool CheckReferences(sqlite3* db) {
    bool ok = true;
    for (const SReference& ref : kReferences) {
        if (!TableExists(db, ref.table) || !TableExists(db, ref.target)) continue;
        std::string sql = std::string("SELECT ID, ") + ref.column + " FROM " + ref.table + " WHERE " + ref.column +
                          " NOT IN (SELECT ID FROM " + ref.target + ")";
        if (ref.zeroAllowed) sql += std::string(" AND ") + ref.column + " IS NOT NULL AND " + ref.column + " <> 0";
        else sql += std::string(" OR ") + ref.column + " IS NULL";
        sql += " ORDER BY ID";
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "dbbuild: cannot check %s.%s: %s\n", ref.table, ref.column, sqlite3_errmsg(db));
            sqlite3_finalize(statement);
            ok = false;
            continue;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const char* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            std::fprintf(stderr, "dbbuild: %s row %lld: %s %s names no %s row\n", ref.table,
                         static_cast<long long>(sqlite3_column_int64(statement, 0)), ref.column,
                         value ? value : "NULL", ref.target);
            ok = false;
        }
        sqlite3_finalize(statement);
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: dbbuild <output.db> <schema.sql> [rows.sql ...]\n");
        return 2;
    }
    const std::filesystem::path output = argv[1];
    const std::filesystem::path temporary = output.string() + ".tmp";
    std::vector<std::pair<std::string, std::string>> sources;
    for (int i = 2; i < argc; ++i) {
        std::string text;
        if (!ReadFile(argv[i], text)) {
            std::fprintf(stderr, "dbbuild: cannot read %s\n", argv[i]);
            return 1;
        }
        sources.emplace_back(argv[i], std::move(text));
    }

    std::error_code error;
    if (output.has_parent_path()) std::filesystem::create_directories(output.parent_path(), error);
    std::filesystem::remove(temporary, error);

    sqlite3* db = nullptr;
    if (sqlite3_open(temporary.string().c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "dbbuild: cannot create %s: %s\n", temporary.string().c_str(),
                     db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return 1;
    }

    int statements = 0;
    bool ok = Execute(db, "BEGIN TRANSACTION");
    for (const auto& [path, text] : sources) {
        if (!ok) break;
        ok = RunFile(db, path, text, statements);
    }
    if (ok) ok = CheckReferences(db);
    if (ok && !Execute(db, "COMMIT TRANSACTION")) {
        std::fprintf(stderr, "dbbuild: commit failed: %s\n", sqlite3_errmsg(db));
        ok = false;
    }
    if (!ok) Execute(db, "ROLLBACK TRANSACTION");
    sqlite3_close(db);

    if (!ok) {
        std::filesystem::remove(temporary, error);
        std::fprintf(stderr, "dbbuild: %s not written\n", output.string().c_str());
        return 1;
    }
    std::filesystem::rename(temporary, output, error);
    if (error) {
        std::fprintf(stderr, "dbbuild: cannot write %s: %s\n", output.string().c_str(), error.message().c_str());
        std::filesystem::remove(temporary, error);
        return 1;
    }
    std::printf("dbbuild: %s (%d statements)\n", output.string().c_str(), statements);
    return 0;
}
