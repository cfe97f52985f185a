#pragma once
// Sdk::CDBTable: the whole result of a query held as text cells: the column
// names first, then the rows. Made by CDatabase::LoadTable / SelectTable and
// freed by CDatabase::ReleaseTable.

#include <cstdint>
#include <string>
#include <vector>

namespace Sdk {

class CDatabaseStatement;

class CDBTable {
public:
    CDBTable() = default;

    // Reads every remaining row of the statement; false when a step fails.
    bool Read(CDatabaseStatement& statement);

    uint32_t GetRowCount() const { return m_uRowCount; }
    uint32_t GetColumnCount() const { return m_uColumnCount; }
    // The column's name; "" after "Invalid column index".
    const std::string& GetColumnName(uint32_t column) const;
    // The cell's text, "" for NULL; "" after "Invalid row index" or
    // "Invalid column index" for a cell outside the table.
    const std::string& GetCell(uint32_t row, uint32_t column) const;
    // The cell read as atoi reads it (0 when there is no leading number).
    int32_t GetCellInt(uint32_t row, uint32_t column) const;
    // True for an SQL NULL (and for a cell outside the table).
    bool IsCellNull(uint32_t row, uint32_t column) const;

private:
    bool CheckIndex(uint32_t row, uint32_t column) const;

    uint32_t m_uRowCount = 0;
    uint32_t m_uColumnCount = 0;
    // (row + 1) x column count + column; entries 0 .. column count - 1 are the names.
    std::vector<std::string> m_cells;
    std::vector<bool> m_nulls;
};

} // namespace Sdk
