#pragma once

namespace KR {

// The product's names: the title shown to the player and the internal name
// that starts every log.
inline constexpr const char* kProductTitle = "Krunball Evergild";
inline constexpr const char* kProductInternalName = "KrunballEvergild";
inline constexpr const char* kLogBaseName = "KR_EG";

const char* GetProductTitle();

} // namespace KR
