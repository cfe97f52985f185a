#pragma once
// Sdk::CArchiveDatabase: a data-tree archive whose whole tree is kept as XML
// text in one column of one table (the saved match, replays, the match
// manager's match state). The tree and the database are not owned.

#include <string>

#include "Sdk/Serialize/ArchiveData.h"

namespace Sdk {

class CDatabase;

class CArchiveDatabase : public CArchiveData {
    SDK_DECLARE_CLASS(CArchiveDatabase)
public:
    CArchiveDatabase() = default;
    ~CArchiveDatabase() override;

    // Pushes the root (always) and keeps the four; true only when root and
    // database are given and the table exists.
    virtual bool Open(CDataTree* root, CDatabase* database, const std::string& table,
                      const std::string& column);
    // Writes the tree as compact XML (root element "archive") into the column
    // of the table's row of ID 1 (other rows are left alone). False without
    // root or database, or when the statement fails.
    bool Commit();
    // Empties the column of the row of ID 1. Same failures as Commit.
    bool Clear();
    CDatabase* GetDatabase() const { return m_pDatabase; }
    const std::string& GetTable() const { return m_strTable; }
    const std::string& GetColumn() const { return m_strColumn; }

    // The compact XML text of a tree as Commit writes it.
    static std::string ToText(const CDataTree* root);

private:
    bool WriteColumn(const std::string& text);

    CDataTree* m_pRoot = nullptr;
    CDatabase* m_pDatabase = nullptr;
    std::string m_strTable;
    std::string m_strColumn;
};

} // namespace Sdk
