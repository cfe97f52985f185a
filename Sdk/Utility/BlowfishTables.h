#pragma once
// Initial P-array and S-boxes of the Blowfish cipher.

#include <cstdint>

namespace Sdk::BlowfishTables {

extern const uint32_t kInitialP[18];
extern const uint32_t kInitialS[4][256];

} // namespace Sdk::BlowfishTables
