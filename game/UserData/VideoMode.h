#pragma once
// KR::C3DVideoMode: one display mode (fullscreen flag, size, depth, refresh
// rate, adapter) and the helpers that list and match modes.
//
// Text form: "%s (%04dx%04dx%02d) %03dHz" with "F" or "W" first.
// The modes of the machine come from SDL2's display modes: each SDL display is
// one adapter, and its display modes are both the adapter's modes and the
// desktop's display settings. Without a usable video driver (headless) the
// machine reports one mode: fullscreen 1024 x 768, 32 bits, 60 Hz, adapter 0.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Sdk {
class CDataTree;
} // namespace Sdk

namespace KR {

class C3DVideoMode {
public:
    C3DVideoMode() = default;
    C3DVideoMode(bool fullscreen, int32_t width, int32_t height, int32_t depth, int32_t frequency, int32_t adapter)
        : bFullscreen(fullscreen), iWidth(width), iHeight(height), iDepth(depth), iFrequency(frequency),
          iAdapter(adapter) {}

    // Overrides the values with the node's children "Depth", "Frequency",
    // "Adapter", "Resolution" ("(w,h)") and "Fullscreen" where present.
    // False for a null node (the mode is left as it was).
    bool Init(const Sdk::CDataTree* videoNode);
    // Writes the same five children (created when missing).
    bool Save(Sdk::CDataTree* videoNode) const;
    std::string ToString() const;

    bool bFullscreen = false;
    int32_t iWidth = 640;
    int32_t iHeight = 480;
    int32_t iDepth = 32;
    int32_t iFrequency = 85;
    int32_t iAdapter = 0;
};

// One mode of an adapter, or one display setting of the desktop.
struct SDisplayMode {
    int32_t iWidth = 0;
    int32_t iHeight = 0;
    int32_t iDepth = 0;
    int32_t iFrequency = 0;
    int32_t iAdapter = 0;
    bool operator==(const SDisplayMode&) const = default;
};

// The machine as the listing sees it: per adapter its modes and its desktop
// display settings.
struct SAdapterModes {
    std::vector<SDisplayMode> modes;
    std::vector<SDisplayMode> displaySettings;
};
using VideoModeSource = std::function<std::vector<SAdapterModes>()>;

// The machine's adapters through SDL2; one adapter with one mode (1024 x
// 768, 32 bits, 60 Hz) when SDL has no video device. A mode whose refresh
// rate the display does not tell (the headless driver's) is given 60 Hz.
inline constexpr int32_t kUnknownRefreshRate = 60;
std::vector<SAdapterModes> EnumerateSystemVideoModes();

// Listing limits read below a "Limits" node (null: defaults).
struct SVideoLimits {
    uint32_t uDepthMin = 32;
    int32_t minSize[2] = {1024, 600};
    int32_t maxSize[2] = {1680, 1200};
    std::vector<std::pair<int32_t, int32_t>> ratios{{4, 3}, {5, 4}, {16, 9}, {16, 10}};
    int32_t refreshRange[2] = {50, 120};

    static SVideoLimits Read(const Sdk::CDataTree* limitsNode);
};

// The adapter's modes filtered in stages (the first stage keeping a mode wins).
std::vector<SDisplayMode> FilterVideoModes(const SAdapterModes& adapter, const SVideoLimits& limits);

// "(a,b)" from the first "(" to the next ")"; false when there is no "(".
bool ParseIntPair(const std::string& text, int32_t out[2]);
// "((w,h),(w,h),...)".
std::vector<std::pair<int32_t, int32_t>> ParsePairList(const std::string& text);

float GetVideoModeDistance(const C3DVideoMode& requested, const C3DVideoMode& candidate);
// The closest listed mode, earliest on ties; null for an empty list.
const C3DVideoMode* FindClosestVideoMode(const std::vector<std::unique_ptr<C3DVideoMode>>& list,
                                         const C3DVideoMode& requested);

} // namespace KR
