#pragma once
// Sdk::C3DVideoMode: the display mode the kit's 3D renderer creates its
// device in (full-screen flag, size, colour depth, refresh rate, adapter).

#include <cstdint>

namespace Sdk {

class C3DVideoMode {
public:
    C3DVideoMode() = default;
    C3DVideoMode(bool fullscreen, uint32_t width, uint32_t height, uint32_t depth, uint32_t frequency,
                 uint32_t adapter)
        : m_bFullscreen(fullscreen), m_uiWidth(width), m_uiHeight(height), m_uiDepth(depth),
          m_uiFrequency(frequency), m_uiAdapter(adapter) {}

    bool m_bFullscreen = false;
    uint32_t m_uiWidth = 640;
    uint32_t m_uiHeight = 480;
    uint32_t m_uiDepth = 32;
    uint32_t m_uiFrequency = 0;  // 0: the device default
    uint32_t m_uiAdapter = 0;
};

} // namespace Sdk
