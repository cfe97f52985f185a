#pragma once
// KR::CDBRow: one row of a table as tagged values in column order, so that the
// value of a column sits at its descriptor's position. A row is made with the
// column count of its table (every value the 32-bit integer 0) and keeps its
// size: reads fill it position by position, copies assign position by
// position.
//
// TDBRow<N> is the row of a table with N columns: constructed with N zero
// values; copying and assigning copy the first N values and never resize.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Sdk/Common/Any.h"
#include "game/DB/DBColumn.h"

namespace KR {

class CDBRow : public std::vector<Sdk::CAny> {
public:
    CDBRow() = default;
    // count values, each the 32-bit integer 0.
    explicit CDBRow(size_t count) : std::vector<Sdk::CAny>(count) {}

    // Assigns the values at positions 0 .. count-1 from the other row, in
    // position order, without resizing (positions that either row lacks are
    // left alone). Returns this row.
    CDBRow& CopyFirstValues(const CDBRow& other, size_t count);

    // Accessors by descriptor. A descriptor outside the row is a programming
    // error: it is reported ("Column outside the row") and reads give 0, the
    // empty text or false, writes change nothing.
    Sdk::CAny& GetValue(const CDBColumn& column);
    const Sdk::CAny& GetValue(const CDBColumn& column) const;
    int32_t GetInt(const CDBColumn& column) const;
    float GetFloat(const CDBColumn& column) const;
    bool GetBool(const CDBColumn& column) const;  // the value read as int, non-zero
    void SetInt(const CDBColumn& column, int32_t value);
    void SetFloat(const CDBColumn& column, float value);
    void SetString(const CDBColumn& column, const std::string& value);
    void SetBool(const CDBColumn& column, bool value);
    // The value's text form (tagged-value rules).
    std::string GetValueAsString(const CDBColumn& column) const;
    std::string GetValueAsString(int position) const;

    // The value at a position below size() (the caller's guarantee).
    int32_t GetIntAt(size_t position) const { return (*this)[position].GetInt32(); }
    float GetFloatAt(size_t position) const { return (*this)[position].GetFloat(); }

    bool HasPosition(int position) const { return position >= 0 && static_cast<size_t>(position) < size(); }

private:
    const Sdk::CAny* Find(const CDBColumn& column) const;
};

template <size_t N>
class TDBRow : public CDBRow {
public:
    static constexpr size_t kValueCount = N;

    TDBRow() : CDBRow(N) {}
    TDBRow(const TDBRow& other) : CDBRow(N) { CopyFirstValues(other, N); }
    // From any row (a row read elsewhere, a row of another type): the first N values.
    explicit TDBRow(const CDBRow& other) : CDBRow(N) { CopyFirstValues(other, N); }
    TDBRow& operator=(const TDBRow& other) {
        if (this != &other) CopyFirstValues(other, N);
        return *this;
    }
    TDBRow& operator=(const CDBRow& other) {
        if (this != &other) CopyFirstValues(other, N);
        return *this;
    }
};

// The row of "Team_Rankings" that the ranking manager hands back, and the row
// of "Negotiation_Feedbacks" that the character manager picks a feedback from.
class CDBRowTeamRankings : public TDBRow<11> {
public:
    using TDBRow<11>::TDBRow;
    using TDBRow<11>::operator=;
};
class CDBRowNegotiationFeedbacks : public TDBRow<3> {
public:
    using TDBRow<3>::TDBRow;
    using TDBRow<3>::operator=;
};

} // namespace KR
