#include "game/DB/DBRow.h"

#include <algorithm>

#include "Sdk/Common/Output.h"

namespace KR {

namespace {

void ReportOutside(const CDBColumn& column) {
    SDK_WARNING("Column outside the row : " + column.m_strName);
}

} // namespace

CDBRow& CDBRow::CopyFirstValues(const CDBRow& other, size_t count) {
    const size_t n = std::min({count, size(), other.size()});
    for (size_t i = 0; i < n; ++i) (*this)[i] = other[i];
    return *this;
}

const Sdk::CAny* CDBRow::Find(const CDBColumn& column) const {
    if (HasPosition(column.m_iIndex)) return &(*this)[static_cast<size_t>(column.m_iIndex)];
    ReportOutside(column);
    return nullptr;
}

Sdk::CAny& CDBRow::GetValue(const CDBColumn& column) {
    if (const Sdk::CAny* value = Find(column)) return const_cast<Sdk::CAny&>(*value);
    // A scratch value so that a wrong descriptor never writes outside the row.
    static thread_local Sdk::CAny s_scratch;
    s_scratch.SetInt32(0);
    return s_scratch;
}

const Sdk::CAny& CDBRow::GetValue(const CDBColumn& column) const {
    if (const Sdk::CAny* value = Find(column)) return *value;
    static const Sdk::CAny s_zero;
    return s_zero;
}

int32_t CDBRow::GetInt(const CDBColumn& column) const {
    const Sdk::CAny* value = Find(column);
    return value ? value->GetInt32() : 0;
}

float CDBRow::GetFloat(const CDBColumn& column) const {
    const Sdk::CAny* value = Find(column);
    return value ? value->GetFloat() : 0.0f;
}

bool CDBRow::GetBool(const CDBColumn& column) const { return GetInt(column) != 0; }

void CDBRow::SetInt(const CDBColumn& column, int32_t value) {
    if (Find(column)) (*this)[static_cast<size_t>(column.m_iIndex)].SetInt32(value);
}

void CDBRow::SetFloat(const CDBColumn& column, float value) {
    if (Find(column)) (*this)[static_cast<size_t>(column.m_iIndex)].SetFloat(value);
}

void CDBRow::SetString(const CDBColumn& column, const std::string& value) {
    if (Find(column)) (*this)[static_cast<size_t>(column.m_iIndex)].SetString(value);
}

void CDBRow::SetBool(const CDBColumn& column, bool value) {
    if (Find(column)) (*this)[static_cast<size_t>(column.m_iIndex)].SetBool(value);
}

std::string CDBRow::GetValueAsString(const CDBColumn& column) const {
    const Sdk::CAny* value = Find(column);
    return value ? value->GetAsString() : std::string();
}

std::string CDBRow::GetValueAsString(int position) const {
    if (!HasPosition(position)) {
        ReportOutside(CDBColumn(std::to_string(position), position));
        return std::string();
    }
    return (*this)[static_cast<size_t>(position)].GetAsString();
}

} // namespace KR
