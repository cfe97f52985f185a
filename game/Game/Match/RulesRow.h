#pragma once
// A database row as the rules read it: the values of one row of a table, each
// addressed by its column's 0-based position. The database layer reads the
// rows; the rules only take rows that were already read.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Sdk/Common/Any.h"

namespace KR {

using CRulesRow = std::vector<Sdk::CAny>;

// The value at a column position, or null when the row is too short.
inline const Sdk::CAny* GetRowValue(const CRulesRow& row, size_t position) {
    return position < row.size() ? &row[position] : nullptr;
}

} // namespace KR
