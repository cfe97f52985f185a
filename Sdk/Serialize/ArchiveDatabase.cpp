#include "Sdk/Serialize/ArchiveDatabase.h"

#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/Database.h"

namespace Sdk {

SDK_IMPLEMENT_CLASS(CArchiveDatabase, "CArchiveDatabase", &CArchiveData::GetClassDesc())

CArchiveDatabase::~CArchiveDatabase() = default;

bool CArchiveDatabase::Open(CDataTree* root, CDatabase* database, const std::string& table,
                            const std::string& column) {
    PushNode(root);
    m_pRoot = root;
    m_pDatabase = database;
    m_strTable = table;
    m_strColumn = column;
    return root != nullptr && database != nullptr && database->TableExists(table);
}

std::string CArchiveDatabase::ToText(const CDataTree* root) {
    std::string text;
    WriteDataTreeText(root, "", "archive", &text, 0, true);
    return text;
}

bool CArchiveDatabase::WriteColumn(const std::string& text) {
    if (!m_pRoot || !m_pDatabase) return false;
    // The text goes in as a bound value rather than between quotes in the
    // statement, so no content of the tree can change the statement. Table
    // and column names are the callers' constants. Only the row of ID 1 (the
    // single row of a save's information table) is written: other rows keep
    // what they hold.
    const std::string statement = " UPDATE " + m_strTable + " SET " + m_strColumn + " =  ?  WHERE ID = 1 ";
    return m_pDatabase->ExecuteDML(statement, TDatabaseParamList{CDatabaseParam(text)});
}

bool CArchiveDatabase::Commit() {
    if (!m_pRoot || !m_pDatabase) return false;
    return WriteColumn(ToText(m_pRoot));
}

bool CArchiveDatabase::Clear() {
    return WriteColumn(std::string());
}

} // namespace Sdk
