#pragma once
// A column descriptor: the column's name as written in SQL and its 0-based
// position in its table. Rows read with "SELECT *" are addressed by the
// position, statements name the column by the name.

#include <string>
#include <utility>

namespace KR {

class CDBColumn {
public:
    CDBColumn(std::string name, int index) : m_strName(std::move(name)), m_iIndex(index) {}

    const std::string& GetName() const { return m_strName; }
    int GetIndex() const { return m_iIndex; }

    bool operator==(const CDBColumn& other) const {
        return m_iIndex == other.m_iIndex && m_strName == other.m_strName;
    }

    std::string m_strName;
    int m_iIndex = 0;
};

} // namespace KR
