#pragma once
// The "Window properties" game system: the window title and the display
// gamma.
//
// InitWindowProperties (node "WindowProperties"): the gamma is the node's
// "Gamma" (0 without it or when unreadable), replaced by the command line's
// gamma when that is above 0; with a node the title becomes "KR_EG". A gamma
// above 0 is applied to the display of the window (clamped to 0..1), and
// the display's ramp is put back at process exit. Always true.
// ReleaseWindowProperties puts the display's ramp back (gamma 0).

#include <array>
#include <cstdint>
#include <string>

namespace Sdk {
class CDataTree;
}

namespace KR {

inline constexpr const char* kWindowTitleLoading = "Loading...";
inline constexpr const char* kWindowTitle = "KR_EG";

// The gamma that InitWindowProperties applies (0: none).
float SelectWindowGamma(const Sdk::CDataTree* node, float cmdLineGamma);

// title: set to "KR_EG" when a node is given (the caller shows it).
bool InitWindowProperties(const Sdk::CDataTree* node, float cmdLineGamma, void* window, std::string& title);
void ReleaseWindowProperties(void* window);

// The display's brightness ramp for a gamma clamped to 0..1: entry i is
// ((i + 1) / 256) ^ (1 - gamma) x 65535, rounded, the same for red, green
// and blue. 0 gives the straight ramp, 1 the flat one.
std::array<uint16_t, 256> BuildGammaRamp(float gamma);
// Applies the ramp to the window's display; 0 puts back the ramp saved
// before the first change. False without a window or when the display
// refuses.
bool SetDisplayGamma(float gamma, void* window);

} // namespace KR
