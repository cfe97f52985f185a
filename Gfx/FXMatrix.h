#pragma once
// 4x4 matrix helpers of the effect parameters (row-vector convention, as the
// device layer's matrices).

#include <cstdint>

#include "platform/Device/DevTypes.h"

Dev::Matrix FXMultiply(const Dev::Matrix& a, const Dev::Matrix& b);
// The inverse; the identity for a singular matrix (no inverse exists).
Dev::Matrix FXInverseOrIdentity(const Dev::Matrix& m);
// A matrix from fewer than 16 values: with 3 columns rows 0 to 2 take three
// values each (padded with 0) and row 3 is (0, 0, 0, 1) for 3 rows, else the
// next three values and 1; with 4 columns rows 0 to 2 take four values each
// and row 3 is (0, 0, 0, 1).
void FXMatrixFromValues(const float* values, uint32_t rows, uint32_t columns, Dev::Matrix& out);
