#pragma once
// The schema of the game database: one table-name constant per table, one
// column descriptor per distinct (column name, position) pair, the
// column-by-position lookups, and a catalogue of all tables with their
// columns in physical order.
//
// Naming of columns (the prefix gives the storage type): "ID" integer key at
// position 0 of every table; i integer, f floating point, b boolean (0 or 1),
// str text, id the "ID" of a row of another table; a group word and "_" may
// stand before the prefix ("Away_Inflicted_iKO"). "DESCRIPTION",
// "DATA_CONSTANT", "Label" and the language columns are texts, "Priority" an
// integer, the iList_ columns texts holding a list.
//
// The layout itself lives in SchemaTables.inl (tables) and
// SchemaColumns.inl (descriptors); content/db/schema.sql must agree with it.

#include <string>
#include <string_view>
#include <vector>

#include "game/DB/DBColumn.h"

namespace KR {

// ---------------------------------------------------------------- table names
// DBTable_<table>() and its forwarding twin DBTable_<table>_Fwd().
#define KR_DB_TABLE_BEGIN(Table, Count)                                        \
    inline std::string DBTable_##Table() { return #Table; }                     \
    inline std::string DBTable_##Table##_Fwd() { return DBTable_##Table(); }
#define KR_DB_TABLE_COLUMN(Table, Name, Position, Type)
#define KR_DB_TABLE_END(Table)
#include "game/DB/SchemaTables.inl"
#undef KR_DB_TABLE_BEGIN
#undef KR_DB_TABLE_COLUMN
#undef KR_DB_TABLE_END

// ------------------------------------------------------------- table numbers
// DBTABLE_<table>: the table's place in the catalogue (catalogue order).
enum EDBTable : int {
#define KR_DB_TABLE_BEGIN(Table, Count) DBTABLE_##Table,
#define KR_DB_TABLE_COLUMN(Table, Name, Position, Type)
#define KR_DB_TABLE_END(Table)
#include "game/DB/SchemaTables.inl"
#undef KR_DB_TABLE_BEGIN
#undef KR_DB_TABLE_COLUMN
#undef KR_DB_TABLE_END
    DBTABLE_COUNT
};

// Column count of each table, as a constant: DBColumnCount_<table>.
#define KR_DB_TABLE_BEGIN(Table, Count) inline constexpr int DBColumnCount_##Table = Count;
#define KR_DB_TABLE_COLUMN(Table, Name, Position, Type)
#define KR_DB_TABLE_END(Table)
#include "game/DB/SchemaTables.inl"
#undef KR_DB_TABLE_BEGIN
#undef KR_DB_TABLE_COLUMN
#undef KR_DB_TABLE_END

// --------------------------------------------------------- column descriptors
// DBColumn_<name>_<position>(): CDBColumn(name, position).
#define KR_DB_COLUMN(Name, Position) \
    inline CDBColumn DBColumn_##Name##_##Position() { return CDBColumn(#Name, Position); }
#include "game/DB/SchemaColumns.inl"
#undef KR_DB_COLUMN

// Short names of two descriptors that many screens use: "idStrings_Localized"
// at 2 (the text id of "Races", "Difficulty_Levels", "Inducement_Types" ...)
// and "idStrings_Formatted_Info" at 4 (of "Inducements").
inline CDBColumn DBColumn_idStrings_Localized() { return DBColumn_idStrings_Localized_2(); }
inline CDBColumn DBColumn_idStrings_Formatted_Info() { return DBColumn_idStrings_Formatted_Info_4(); }

// ------------------------------------------------------ lookups by position
// The descriptor of the column at a position; "ID" at 0 for position 0 and for
// every position outside the table.
CDBColumn DBColumnAt_Calendar(int position);
CDBColumn DBColumnAt_Rule_Listing(int position);
CDBColumn DBColumnAt_Player_Listing(int position);
CDBColumn DBColumnAt_Statistics_Season_Teams(int position);
CDBColumn DBColumnAt_Statistics_Teams(int position);
CDBColumn DBColumnAt_SavedGameInfo(int position);
CDBColumn DBColumnAt_Statistics_Season_Players(int position);
CDBColumn DBColumnAt_Statistics_Players(int position);
CDBColumn DBColumnAt_Team_Listing(int position);
CDBColumn DBColumnAt_Equipment_Listing(int position);
CDBColumn DBColumnAt_Player_Types(int position);
CDBColumn DBColumnAt_Team_Rankings(int position);
CDBColumn DBColumnAt_Team_Sponsors(int position);
// The text tables "Strings_Localized" and "Strings_Formatted".
CDBColumn DBColumnAt_Strings(int position);

// ---------------------------------------------------------------- catalogue
struct SDBColumnSchema {
    const char* m_szName;
    int m_iIndex;
    const char* m_szType;          // "INTEGER", "REAL" or "TEXT"
    CDBColumn (*m_pfnDescriptor)(); // DBColumn_<name>_<position>
};

struct SDBTableSchema {
    EDBTable m_eTable;
    const char* m_szName;
    int m_iColumnCount;
    const SDBColumnSchema* m_pColumns;

    // The descriptor at the position; "ID" for 0 and for positions outside.
    CDBColumn ColumnAt(int position) const;
    // Position of the column of that name (exact case), or -1.
    int FindColumn(std::string_view name) const;
};

// The table of that number / of that name (exact case), or null.
const SDBTableSchema& GetDBTableSchema(EDBTable table);
const SDBTableSchema* FindDBTableSchema(std::string_view name);
// All tables in catalogue order.
const std::vector<const SDBTableSchema*>& GetDBSchema();

// The table a statement may name: a table of the schema, or a match
// database's copy of one under the prefix "Home_" or "Away_". Null otherwise.
const SDBTableSchema* FindDBTableSchemaOrSide(std::string_view name);

// The language columns of the text and name tables, in column order:
// "French", "English", "Italian", "German", "Russian", "Spanish", "Czech",
// "Hungarian", "Polish".
const std::vector<std::string>& GetDBLanguageColumns();
bool IsDBLanguageColumn(std::string_view name);

// A name made only of ASCII letters, digits and "_", not starting with a
// digit: the only names that the database layer splices into statements
// without quoting.
bool IsPlainSqlIdentifier(std::string_view name);

} // namespace KR
