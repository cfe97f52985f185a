#include "Sdk/Data/DBTable.h"

#include "Sdk/Common/Any.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DatabaseQuery.h"

namespace Sdk {

namespace {
const std::string kEmpty;
}

bool CDBTable::Read(CDatabaseStatement& statement) {
    m_uColumnCount = static_cast<uint32_t>(statement.GetColumnCount());
    m_uRowCount = 0;
    m_cells.clear();
    m_nulls.clear();
    for (uint32_t c = 0; c < m_uColumnCount; ++c) {
        m_cells.push_back(statement.GetColumnName(static_cast<int>(c)));
        m_nulls.push_back(false);
    }
    while (statement.Step()) {
        for (uint32_t c = 0; c < m_uColumnCount; ++c) {
            std::string text;
            const bool notNull = statement.ReadText(static_cast<int>(c), text);
            m_cells.push_back(std::move(text));
            m_nulls.push_back(!notNull);
        }
        ++m_uRowCount;
    }
    return !statement.HasFailed();
}

bool CDBTable::CheckIndex(uint32_t row, uint32_t column) const {
    if (row >= m_uRowCount) {
        SDK_WARNING("Invalid row index");
        return false;
    }
    if (column >= m_uColumnCount) {
        SDK_WARNING("Invalid column index");
        return false;
    }
    return true;
}

const std::string& CDBTable::GetColumnName(uint32_t column) const {
    if (column >= m_uColumnCount) {
        SDK_WARNING("Invalid column index");
        return kEmpty;
    }
    return m_cells[column];
}

const std::string& CDBTable::GetCell(uint32_t row, uint32_t column) const {
    if (!CheckIndex(row, column)) return kEmpty;
    return m_cells[(static_cast<size_t>(row) + 1) * m_uColumnCount + column];
}

int32_t CDBTable::GetCellInt(uint32_t row, uint32_t column) const {
    return CAny::ParseInt32(GetCell(row, column).c_str());
}

bool CDBTable::IsCellNull(uint32_t row, uint32_t column) const {
    if (row >= m_uRowCount || column >= m_uColumnCount) return true;
    return m_nulls[(static_cast<size_t>(row) + 1) * m_uColumnCount + column];
}

} // namespace Sdk
