#pragma once
// Fixed-size arrays of tagged values (rows of 13, 17, 20 and 46 values) with
// their element-wise copy.

#include <cstddef>
#include <vector>

#include "Sdk/Common/Any.h"

namespace KR {

template <size_t N>
class CValueArray : public std::vector<Sdk::CAny> {
public:
    static constexpr size_t kSize = N;
    CValueArray() : std::vector<Sdk::CAny>(N) {}
    // Element i of source into element i of this array (Sdk::CAny::Assign),
    // for every i of the array; returns this array.
    CValueArray& Copy(const CValueArray& source) {
        for (size_t i = 0; i < N; ++i) at(i).Assign(source.at(i));
        return *this;
    }
};

using CValueArray13 = CValueArray<13>;
using CValueArray17 = CValueArray<17>;
using CValueArray20 = CValueArray<20>;
using CValueArray46 = CValueArray<46>;

} // namespace KR
